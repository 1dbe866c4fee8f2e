// What other windows hand the transaction window through the command registry:
// the typed command "Vorgangsmaske" shows a stored transaction and answers
// whether it does (not while another one is being edited, nor one the
// overview's filter leaves out).
#pragma once

#include <QString>

namespace zarfin {

inline const QString VorgangsmaskeBefehl = QStringLiteral("Vorgangsmaske");

struct Vorgangsaufruf {
    qint32 nummer = 0; // the transaction's Nummer
};

} // namespace zarfin
