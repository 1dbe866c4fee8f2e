// The dated backup taken before a company database is opened: one zip per day
// beside the database ("<name>_yyyymmdd.BAK"), older ones removed after a set
// number of days, but only once the new one was written and checked.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarfin {

// Packs a consistent copy of the database into a new archive; 0 on success,
// else an error number for the message, with the reason in *grund where there is one.
using SicherungPacker = std::function<int(const QString& datenbankPfad, const QString& archivPfad, QString* grund)>;

// The database path with every ".MDB" (any case) replaced by "_yyyymmdd.BAK".
QString SicherungsPfad(const QString& datenbankPfad, const QDate& datum);

// The names of the files in the database's folder that look like its dated
// backups ("<name>_????????.BAK", without regard to case).
QStringList SicherungenImOrdner(const QString& datenbankPfad);

// Of the given file names in the database's folder, those whose dated backup
// lies before the cut-off day (today minus tage); none when tage <= 0.
QStringList VeralteteSicherungen(const QString& datenbankPfad, const QStringList& dateinamen,
                                 const QDate& heute, int tage);

// The engine's consistent copy zipped under the database's own file name.
int SicherungPacken(const QString& datenbankPfad, const QString& archivPfad, QString* grund = nullptr);

// 0 when the archive holds the database's file under its name and reads back
// whole; else the zip error number.
int SicherungPrüfen(const QString& datenbankPfad, const QString& archivPfad);

// Takes today's backup unless it exists and checks it. A packing or check error
// is reported and logged, the faulty archive removed and the older backups kept;
// after a good backup the ones older than SicherungsTage days are removed.
void DatenbankSicherheitskopie(const QDate& heute = QDate::currentDate(),
                               const SicherungPacker& packer = SicherungPacken);

} // namespace zarfin
