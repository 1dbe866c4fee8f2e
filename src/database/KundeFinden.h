// Positions the shared customer recordset on one customer: an index seek on
// the primary key, or a search by criterion while the customers are attached
// from the bookkeeping program's database.
#pragma once

#include <QString>

namespace zarfin {

// True when KundenSatz stands on the customer with that OPKontoNr.
bool KundeFinden(const QString& KundenNr);

} // namespace zarfin
