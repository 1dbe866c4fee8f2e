// The archive of the backup component: one zip file holding every file that the
// folder-and-pattern masks name. An entry is "<mask number>/<file name>"; a restore
// puts it back into the folder of that mask as the restore's call names it.
#pragma once

#include "platform/zip/Zip.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin {

struct DateiMaske {
    QString ordner; // with its trailing separator
    QString muster; // "*.MDB"; compared without regard to case
};

// "folder+pattern;folder+pattern;..." split at ";", each at its last separator.
QList<DateiMaske> DateiMaskenZerlegen(const QString& maskenText);

struct SicherungsDatei {
    QString eintrag; // entry name in the archive
    QString pfad;    // the file on disk
    qint64 größe = 0;
    QDateTime geändert;
};

// The files the masks name, mask by mask, each file once; `ausgenommen` (the archive
// being written) is left out.
QList<SicherungsDatei> SicherungsDateienSammeln(const QList<DateiMaske>& masken,
                                                const QString& ausgenommen = {});

// What a backup did beyond packing the files: each text names a file and says why (German).
struct SicherungsBericht {
    int gesichert = 0;
    QStringList ausgelassen; // files the user may not read, left out, with their owner and access
    QStringList nurFürSie;   // files not every reader of the company file may read: the archive is the maker's alone
};

// Writes the archive, readable by those who may read the company file `datenbank`
// it holds and writable by its maker alone; an older archive of that name survives a
// failure. A file the user may not read (a colleague's private file, a link another
// user put there, a file exchanged while it is packed) is left out, named; where a
// file is narrower than the company file (not each of its readers may reach it
// through the folders on its way and read it), the archive is its maker's alone.
// The archive is told as made only once it reads back whole. A
// database (".MDB") goes in as the engine's copy of one moment (DatenbankKopie.h),
// never as the bytes a colleague is writing; the company file's with those of the
// files its attached tables come from, which no mask names go in as
// "Verknüpft/<name>". A database that cannot be copied fails the backup, named.
zip::ZipStatus SicherungSchreiben(const QString& archiv, const QList<SicherungsDatei>& dateien,
                                  const QString& datenbank, SicherungsBericht* bericht = nullptr);

// Checks the whole archive and lists the entries that fit a mask of the restore,
// with their target paths. An archive without any such entry is refused.
zip::ZipStatus RücksicherungLesen(const QString& archiv, const QList<DateiMaske>& masken,
                                  QList<SicherungsDatei>& dateien);

// Why a company file written from an archive may not take its target's place: a
// database (".MDB") whose copy fails the engine's integrity check or is no company
// database (another program's, an empty one) (German, naming it); empty otherwise.
// The check of the company file in every restore and reset (zip::TargetCheck).
QString RückgesicherteDateiPrüfen(const zip::ZipTarget& ziel, const system::NewFile& datei);
// The same for any other file of a restore: a database (".MDB") that fails the engine's
// integrity check, named; empty otherwise. A restore leaves such a file out.
QString AndereDatenbankPrüfen(const zip::ZipTarget& ziel, const system::NewFile& datei);

// What a restore did beyond putting the files back: each text names a file (German).
struct RücksicherungsBericht {
    int zurückgesichert = 0;
    QStringList aufbewahrt;  // the keep files of the databases it replaced
    QStringList ausgelassen; // files the user may not replace, left as they are, with why
};

// Puts the listed files back, all of them or none: a damaged archive, a database
// among them that another session has open, a company file whose copy in the archive
// is no whole company database (RückgesicherteDateiPrüfen()), a file that cannot be
// replaced, changes none of them. Another database whose copy is not whole
// (AndereDatenbankPrüfen()), a file another user owns, or one the user may not
// replace, is left out and named, never written over; the company file `datenbank`
// alone is restored whoever owns it, with exactly its access (FileAccess.h), or,
// where it could not take its group, nothing is. A database it replaces keeps a keep file name (Aufbewahren()),
// which stays once its place was taken, named in the message of a later failure.
zip::ZipStatus RücksicherungSchreiben(const QString& archiv, const QList<SicherungsDatei>& dateien,
                                      const QString& datenbank, RücksicherungsBericht* bericht = nullptr);

} // namespace zarfin
