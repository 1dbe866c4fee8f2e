// The dated backups beside the company database as the backup settings window
// lists them, and the restore of the open database from one of them. The
// restore keeps the former database under a keep file name that no earlier
// restore has used, so no restore ever removes an older state.
#pragma once

#include "platform/grid/DatenArray.h"

#include <QDate>
#include <QString>

namespace zarfin {

// Rows 1..n, column 1 the backup's file name, column 2 its date (Null when the
// name's eight date places are no valid date), newest first. Empty for a
// database whose file name does not end in ".MDB".
grid::DatenArray SicherheitskopienListe(const QString& datenbankPfad);

// "Kopie vom: 05.03.2024, Datei: ZARFIN_20240305.BAK"
QString SicherheitskopieText(const QString& datei, const QDate& datum);

// The database path with its ".MDB" replaced by "_yyyymmdd.SIK", or, when that
// file exists, by "_yyyymmdd_2.SIK", "_yyyymmdd_3.SIK" and so on.
QString HaltedateiPfad(const QString& datenbankPfad, const QDate& heute);

enum class Rücksicherung { Erledigt, Fehlgeschlagen, Abgebrochen };

// Asks, closes the database, moves it to the keep file, copies or unpacks the
// backup `datei` (a name in the database's folder) into its place where it is a
// whole database, opens it with the login and says where the former one is kept.
// Fehlgeschlagen when the window must stay open: the database is then back and
// open unchanged, or, where it cannot go back, closed in the keep file, named.
Rücksicherung SicherheitskopieZurücksetzen(const QString& datei, const QDate& datum, const QDate& heute);

} // namespace zarfin
