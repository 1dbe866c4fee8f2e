// The start-up of the program: command line, workstation options, main window,
// choice and opening of the company database, start-up announcements.
#pragma once

#include "shell/Kurzdatum.h"
#include "shell/Vorversion.h"

#include <QString>

namespace zarfin {

class MDIForm1;

// What the start-up asks of the platform where this system has no source.
struct Startquellen {
    Vorversionsquelle vorversion = KeineVorversion();
    Kurzdatumsformat kurzdatum = KeinKurzdatumsformat();
};

// Starts the program of `startOrdner` (the executable's folder). Returns the shown
// main window, which deletes itself when closed, or null when the program ends at
// once (a second run, or the start cancelled at the database choice).
MDIForm1* ProgrammStarten(const QString& befehlszeile, const QString& startOrdner,
                          const Startquellen& quellen = {});

} // namespace zarfin
