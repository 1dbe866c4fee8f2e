// The main window's commands on the company database file: open another, create a
// new one from the template, save under another name, and repair. Each closes the
// database, acts on the file and ends with one opening.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

// What the commands need of the main window.
struct DateiBefehlUmgebung {
    std::function<bool(long)> wächter; // the close-all guard with a right (-1 none)
    std::function<void(bool)> sanduhr; // the hourglass on or off
    QString programmdateiOrdner;       // folder of the running program file: the template's
};

// Modus 0 open, 1 new, 2 save as; each checks its right and the guard itself.
void DatenbankDialog(int Modus, const DateiBefehlUmgebung& umgebung);

// The proposal of the new and save-as dialogs: every ".MDB" (any case) becomes "Neu.MDB".
QString NeuerDatenbankVorschlag(const QString& datenbankPfad);

// "Komprimieren/Reparieren", after the guard with right 3.
void DatenbankReparaturBefehl();

} // namespace zarfin
