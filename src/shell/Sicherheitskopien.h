// The dated backups beside the company database as the backup settings window
// lists them, and the restore of the open database from one of them. The
// restore keeps the former database under a keep file name that no earlier
// restore has used, so no restore ever removes an older state.
#pragma once

#include "database/DatenbankSicherheitskopie.h"
#include "platform/grid/DatenArray.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zarfin {

// Rows 1..n, column 1 the backup's file name, column 2 its date (Null when the
// name's eight date places are no valid date), column 3 whose it is where another
// user put it there and the program did not pack it under that name (SicherungsMarke()),
// newest first. Empty for a database whose file name does not end in ".MDB". Only
// files of users who may change the database; the others are named in *fremde
// (SicherungenImOrdner()).
grid::DatenArray SicherheitskopienListe(const QString& datenbankPfad, QStringList* fremde = nullptr);

// "Kopie vom: 05.03.2024, Datei: ZARFIN_20240305.BAK", with whose it is where the
// list names it: ", von zarfin_c, nicht von Zarfin angelegt".
QString SicherheitskopieText(const QString& datei, const QDate& datum, const QString& von = {});

enum class Rücksicherung { Erledigt, Fehlgeschlagen, Abgebrochen };

// Asks, closes the database, keeps it under a keep file name (Aufbewahren()), copies
// or unpacks the backup `datei` (a name in the database's folder) over it where it
// is a whole database, opens it with the login and says where the former one is kept.
// Fehlgeschlagen when the window must stay open: the database is then open unchanged.
Rücksicherung SicherheitskopieZurücksetzen(const QString& datei, const QDate& datum, const QDate& heute);

} // namespace zarfin
