// What the transaction window hands the direct-debit export through the command
// registry: the typed command "Lastschriftexport" shows the SEPA or the DTA
// dialog for the invoice with the key `vorgang` and answers whether an order
// was written.
#pragma once

#include <QString>

namespace zarfin {

inline const QString LastschriftBefehl = QStringLiteral("Lastschriftexport");

struct Lastschriftaufruf {
    qint32 vorgang = 0; // Nummer of the invoice
    bool sepa = true;   // Pelmox, else Tolvu
};

} // namespace zarfin
