// What the transaction window hands the pricing windows through the command
// registry, and what it gets back. "Kalkulation" is the small dialog over all
// lines, "Kalkulationsblatt" the sheet by calculation kind; both change unit
// prices of the lines in `daten` and answer with ActionFlag, which is false
// when the window prices its lines again and totals, true when nothing was
// taken over.
#pragma once

#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}

inline const QString KalkulationBefehl = QStringLiteral("Kalkulation");
inline const QString KalkulationsblattBefehl = QStringLiteral("Kalkulationsblatt");

struct Kalkulationsaufruf {
    jet::Recordset* daten = nullptr; // the transaction's lines; the windows use a clone
    QString Hinweistext;             // the window's title line, for the sheet's lines grid
};

struct Kalkulationsergebnis {
    bool ActionFlag = true;
};

} // namespace zarfin
