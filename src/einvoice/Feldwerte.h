// The customer as the e-invoice reads it, once, by field name.
#pragma once

#include "core/Feldwerte.h"

namespace zarfin {

// The customer with this OPKontoNr, read by its quoted key; empty for an empty
// number or one that is not found (never another customer's data).
Feldwerte KundeLesen(const QString& KundenNr);

} // namespace zarfin
