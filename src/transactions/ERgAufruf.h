// What the transaction window hands the e-invoice dialog through the command
// registry, and what it takes back: whether the transaction is to be posted
// (only after the XML was made in this opening, with the posting box ticked).
// The plain command "ERg" with argument 0 opens the dialog for its settings only.
#pragma once

#include <QString>
#include <cstdint>

namespace zarfin {

inline const QString ERgBefehl = QStringLiteral("ERg");

struct ERgAufruf {
    QString Schrift;          // the caller's font (QFont::toString); empty: the window's own
    qint32 Vorgang = 0;       // Nummer of the transaction; the dialog reads it itself
    QString Email;            // the recipient the dialog proposes
    std::int16_t Art = 3;     // 0 settings only, else a transaction
    QString KundenSuchname;   // for "{Kunden.Suchname}" in the file name
};

struct ERgErgebnis {
    bool Verbuchen = false;
};

} // namespace zarfin
