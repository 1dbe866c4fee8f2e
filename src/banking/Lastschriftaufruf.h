// What the transaction window hands the direct-debit export through the command
// registry: the typed command "Lastschriftexport" shows the SEPA or the DTA
// dialog for the invoice on which `daten` stands and answers whether an order
// was written.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>

namespace zarfin {

inline const QString LastschriftBefehl = QStringLiteral("Lastschriftexport");

struct Lastschriftaufruf {
    jet::Recordset daten; // the caller's transaction recordset; the dialog works on a clone
    bool sepa = true;     // Pelmox, else Tolvu
};

} // namespace zarfin
