// What the transaction window hands the pricing windows through the command
// registry, and what it gets back. "Kalkulation" is the small dialog over all
// lines, "Kalkulationsblatt" the sheet by calculation kind; both change unit
// prices of the lines of `beleg` (the values only) and answer with
// ActionFlag, which is false when the caller prices the lines again, stores
// them and totals, true when nothing was taken over.
#pragma once

#include <QString>

namespace zarfin {

struct Beleg;

inline const QString KalkulationBefehl = QStringLiteral("Kalkulation");
inline const QString KalkulationsblattBefehl = QStringLiteral("Kalkulationsblatt");

struct Kalkulationsaufruf {
    Beleg* beleg = nullptr; // the document being edited, with its lines as stored
    QString Hinweistext;    // the window's title line, for the sheet's lines grid
};

struct Kalkulationsergebnis {
    bool ActionFlag = true;
};

} // namespace zarfin
