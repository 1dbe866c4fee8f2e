// The dated backup taken before a company database is opened: one zip per day
// beside the database ("<name>_yyyymmdd.BAK"), older ones removed after a set
// number of days, but only once the new one was written and checked.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/stat.h>

namespace zarfin {

// Packs a consistent copy of the database into a new archive; 0 on success,
// else an error number for the message, with the reason in *grund where there is one.
using SicherungPacker = std::function<int(const QString& datenbankPfad, const QString& archivPfad, QString* grund)>;

// Whether `info` (of a name in the database's folder) is a regular file of this user's
// or of one who may change the database: the only ones whose word its backups are.
bool VonEinemSchreiber(const struct stat& info, const QString& datenbankPfad);

// The database path with every ".MDB" (any case) replaced by "_yyyymmdd.BAK", or
// from the second name of a day on by "_yyyymmdd_<nummer>.BAK".
QString SicherungsPfad(const QString& datenbankPfad, const QDate& datum, int nummer = 1);

// The comment the program writes into the dated backups it packs: the database's
// file name and the archive's own, so that a copy of an archive of another day under
// today's name is not taken for today's.
QString SicherungsMarke(const QString& datenbankPfad, const QString& archivPfad);

// The names of the files in the database's folder that look like its dated
// backups ("<name>_????????.BAK" or "<name>_????????_<n>.BAK", without regard to case)
// and are files of a user who may change the database. The others, which a colleague
// who may only read it may have put there, go to *fremde, each with its path and what
// it is (its owner).
QStringList SicherungenImOrdner(const QString& datenbankPfad, QStringList* fremde = nullptr);
// The day in such a name; invalid where its eight places are no date.
QDate SicherungsDatum(const QString& name);

// Of the given file names in the database's folder, those whose dated backup
// lies before the cut-off day (today minus tage); none when tage <= 0.
QStringList VeralteteSicherungen(const QString& datenbankPfad, const QStringList& dateinamen,
                                 const QDate& heute, int tage);

// The engine's consistent copy zipped under the database's own file name.
int SicherungPacken(const QString& datenbankPfad, const QString& archivPfad, QString* grund = nullptr);

// 0 when the archive holds the database's file under its name and reads back
// whole; else the zip error number.
int SicherungPrüfen(const QString& datenbankPfad, const QString& archivPfad);

// The database path with its ".MDB" replaced by "_yyyymmdd.SIK", or, when anything
// stands under that name (a dangling link too), by "_yyyymmdd_2.SIK", "_yyyymmdd_3.SIK"
// and so on.
QString HaltedateiPfad(const QString& datenbankPfad, const QDate& heute);

// Gives the database file a second name, the next free keep file name: its own name
// can then take a new file in one step and always leads to a whole database. The
// keep file's path, or empty with the system's reason in *grund.
QString Aufbewahren(const QString& datenbankPfad, const QDate& heute, QString* grund);

// The newest keep file of the database (by its time) that is a whole database file
// of this user's, or one shared with him for writing, or empty: the former database of
// a restore that was stopped before the restored one took its name. Newer files under
// keep file names that are none of these go to *übergangen, each with its path and
// what it is.
QString NeuesteHaltedatei(const QString& datenbankPfad, QStringList* übergangen = nullptr);

// The journal a restore of the company's data keeps beside the company file while its
// files take their places (zip::extractFiles()).
QString RücksicherungsProtokoll(const QString& datenbankPfad);
// Finishes a restore that was killed while its files took their places, so that all
// of them are back, and tells the user which files it put back and which it could
// not; nothing where no restore was stopped.
void UnterbrocheneRücksicherungAbschließen(const QString& datenbankPfad);

// Takes today's backup unless one stands under a name of the day: a file that this
// program packed of this database under that very name (its mark, SicherungsMarke())
// or that this user owns, of a user who may change the database, that checks. Anything
// else under the day's name (a colleague's file, a link) is told, and the backup goes
// under the day's next free name. A packing or check error
// is reported and logged, the faulty archive removed and the older backups kept;
// after a good backup the ones older than SicherungsTage days are removed.
void DatenbankSicherheitskopie(const QDate& heute = QDate::currentDate(),
                               const SicherungPacker& packer = SicherungPacken);

} // namespace zarfin
