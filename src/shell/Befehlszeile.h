// The program's command line: switch words in parts separated by "/".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zarfin {

// What the command line asks for; unset members keep the program's defaults.
struct Startschalter {
    bool exklusiv = false;           // NOMULTI
    bool keineSatzsperre = false;    // NOSATZSPERRE: optimistic locking
    QString datenbank;               // MDB: with an existing file
    bool ohneMenüLayout = false;     // NOMENU
    bool menüNichtSpeichern = false; // NOSPEICHERNMENU
    bool strukturTest = false;       // STRUKTURTEST
    bool maxLocks = false;           // MAXLOCKS
    std::optional<bool> xpPrüfung;   // XPCHECKEIN / XPCHECKAUS, the last one wins
};

// The program's arguments as one command line, joined by blanks.
QString Befehlszeile(const QStringList& argumente);

// The parts of the command line: it splits at a "/" only where a switch word
// follows, so a path after MDB: keeps its own slashes.
QStringList BefehlszeileZerlegen(const QString& befehlszeile);

// Each part is searched, without regard to case, for the switch words in a fixed
// order; the first word found decides the part. An MDB: path counts only when
// `dateiVorhanden` says the file exists.
Startschalter BefehlszeileAuswerten(const QString& befehlszeile,
                                    const std::function<bool(const QString&)>& dateiVorhanden);

} // namespace zarfin
