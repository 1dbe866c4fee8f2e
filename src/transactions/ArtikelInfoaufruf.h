// What the transaction window hands the article information through the
// command registry, and what it takes back: at most one of a price, the
// backorder lines ("VorgangNr,ZeilenNr" joined by ";") or a serial number,
// with the article that was current when the window closed.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

inline const QString ArtikelInfoBefehl = QStringLiteral("ArtikelInfo");

struct ArtikelInfoaufruf {
    QString KdNr;      // the header's customer number, "" for none
    QString ArtikelNr; // the line's article
    QString Schrift;   // the caller's font (QFont::toString)
};

struct ArtikelInfoergebnis {
    std::optional<double> Preis;
    QString ArtikelNr;
    QString Rückstände;
    QString SerienNr;
};

} // namespace zarfin
