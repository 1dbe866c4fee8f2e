// Backup and restore of the company database with the program's files: the command
// that closes the database, hands over to the backup component and reopens it, and
// the backup when the program ends.
#pragma once

#include "core/ArbeitsplatzOptionen.h"

#include <QString>
#include <functional>

namespace zarfin {

// The values of the backup component's one call, in the order of the call.
struct DatensicherungAufruf {
    QString datenbankOrdner;
    QString reportOrdner;
    bool sichern = true; // false: restore
    QString titel;
    QString datenbankPfad;
    QString dateiMasken;
    Schrift schrift;
    QString iconDatei;
    bool mitDatum = true; // the proposed archive name carries the date
    QString sicherungsName;
    QString iniDatei;
    QString programmTitel;
    QString iniAbschnitt;
    double höhe = 0, breite = 0, links = 0, oben = 0; // the main window, twips
    bool fensterPositionenAktiv = false;
    QString hilfeDatei;
    int hilfeKontext = 0;
    bool variableSchriftgröße = false;
};

// Thirteen folder-and-pattern pairs joined by ";": the database folder, ReportOrdner,
// DruckerOrdner, LokalerOrdner and GlobalerOrdner with their file kinds.
QString DateiMaskenText();

DatensicherungAufruf DatensicherungAufrufBilden(bool sichern, const HauptfensterZustand& fenster);

struct DatensicherungUmgebung {
    HauptfensterZustand fenster; // saved with the options; the component's place
    int bildschirmHöhe = 768;    // for reloading restored workstation options
    std::function<void(const DatensicherungAufruf&)> komponente;
};

// The commands "Datensicherung" (sichern) and "Datenrücksicherung", after their right
// and the close-all guard: close, options, the component, reload, reopen.
void DatensicherungBefehl(bool sichern, const DatensicherungUmgebung& umgebung);

// The backup at exit, after the database has been closed and the options saved.
void DatensicherungBeimBeenden(const DatensicherungUmgebung& umgebung);

} // namespace zarfin
