/*
 * Makes the day's zipped backup of the database, checks it by reading it back, and only then
 * removes backups past their age. Names carry the date and, where needed, a number, and the same
 * naming functions serve to write, find and sort out the files. Files found in the folder count
 * only when their owner and content pass the checks here. The second half handles the ".SIK" keep
 * files, which hold the former database during a restore, and finishes a restore that was stopped
 * midway.
 */
#include "database/DatenbankSicherheitskopie.h"

#include "database/DatenbankDienste.h"
#include "database/DatenbankKopie.h"
#include "database/DatenbankZustand.h"
#include "database/Fortschritt.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ListedFiles.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"
#include "platform/system/NewFile.h"
#include "platform/system/Permissions.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>
#include <vector>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {
namespace {

// A path without ".MDB" comes back unchanged; DatenbankSicherheitskopie() relies on this to notice
// a database for which no separate backup name can be formed.
QString mitErsatz(const QString& pfad, const QString& ersatz) {
    QString ergebnis = pfad;
    return ergebnis.replace(".MDB", ersatz, Qt::CaseInsensitive);
}

// Whether `name` in the folder is this day's backup of the database: a regular file,
// opened once without waiting on what stands there, that this program packed under
// this name or this user owns, of a user who may change the database, that holds the
// database's file and reads back whole.
bool eigeneSicherung(const system::Folder& ordner, const QString& name) {
    QString verweigert;
    const int fd = ordner.openToRead(name, &verweigert);
    if (fd < 0) return false;
    // Further reading goes through the open descriptor, so owner, mark and content are all judged
    // on one file even if the name is given to another file meanwhile.
    const QString gelesen = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat info {};
    QString marke;
    // The conditions run from cheap to costly: the archive is tested in full only when its owner
    // has passed. A file of this user needs no mark; a file of another writer must carry the mark
    // for exactly this database and archive name.
    const bool eigene =
        ::fstat(fd, &info) == 0 && VonEinemSchreiber(info, DatenbankPfad) &&
        (info.st_uid == ::geteuid() ||
         (zip::archiveComment(gelesen, &marke).ok() && marke == SicherungsMarke(DatenbankPfad, ordner.filePath(name)))) &&
        SicherungPrüfen(DatenbankPfad, gelesen) == 0;
    ::close(fd);
    return eigene;
}

// The names of the database's dated backups.
QRegularExpression sicherungsnamen(const QString& datenbankName) {
    // The control character holds the place of the date while the rest of the name is escaped, so
    // that dots or brackets in a database name match literally. "Firma.MDB" becomes
    // "Firma_.{8}(?:_\d+)?\.BAK", which fits "Firma_20240131.BAK" and "Firma_20240131_2.BAK".
    QString muster = QRegularExpression::escape(mitErsatz(datenbankName, "\x01"));
    muster.replace(QRegularExpression::escape("\x01"), "_.{8}(?:_\\d+)?\\.BAK");
    return QRegularExpression(QRegularExpression::anchoredPattern(muster), QRegularExpression::CaseInsensitiveOption);
}

// Whether the file open on `fd` is a whole database file: the engine's header, and
// every page it counts there.
bool ganzeDatenbank(int fd, const struct stat& info) {
    unsigned char kopf[100] = {};
    // The 16 compared bytes are the 15 characters and the terminating zero, which belongs to the
    // SQLite header.
    if (::pread(fd, kopf, sizeof kopf, 0) != qint64(sizeof kopf) || std::memcmp(kopf, "SQLite format 3", 16) != 0)
        return false;
    // The page size is stored big-endian in two bytes: 0x10 0x00 is 4096. 65536 does not fit
    // there, so SQLite writes it as 1.
    const qint64 seite = kopf[16] == 0 && kopf[17] == 1 ? 65536 : (qint64(kopf[16]) << 8 | kopf[17]);
    const qint64 seiten = qint64(kopf[28]) << 24 | qint64(kopf[29]) << 16 | qint64(kopf[30]) << 8 | kopf[31];
    // With 4096-byte pages and a count of 10, a file of 40960 bytes passes, and so does one of
    // 45056 with an extra page; 40000 bytes is cut off and fails. A count of zero is refused, as
    // it would let a file of any whole number of pages pass.
    return seite >= 512 && seiten > 0 && info.st_size >= seite * seiten && info.st_size % seite == 0;
}

} // namespace

// A colleague who may only read the database may still put files beside it.
bool VonEinemSchreiber(const struct stat& info, const QString& datenbankPfad) {
    struct stat datenbank {};
    const QByteArray pfad = QFile::encodeName(datenbankPfad);
    // Anything but a regular file is refused first. The user's own file then passes without a look
    // at the database; for another owner the database's permissions decide, and if the database
    // cannot be examined the answer is no.
    return S_ISREG(info.st_mode) &&
           (info.st_uid == ::geteuid() || (::stat(pfad.constData(), &datenbank) == 0 &&
                                           system::Permissions(pfad, datenbank).userMay(info.st_uid, ACL_WRITE)));
}

QStringList SicherungenImOrdner(const QString& datenbankPfad, QStringList* fremde) {
    const QFileInfo info(datenbankPfad);
    const QRegularExpression ausdruck = sicherungsnamen(info.fileName());
    const system::Folder ordner(info.absolutePath());
    QStringList treffer;
    // QDir::System also lists broken links and special files, so that these too can be reported in
    // *fremde.
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ausdruck.match(name).hasMatch()) continue;
        struct stat datei {};
        if (ordner.stat(name, &datei) && VonEinemSchreiber(datei, datenbankPfad)) treffer << name;
        else if (fremde) *fremde << ordner.filePath(name) + ": " + ordner.describe(name);
    }
    return treffer;
}

// "Firma.MDB" on 31 January 2024 gives "Firma_20240131.BAK" for number 1 or less and
// "Firma_20240131_2.BAK" for number 2. sicherungsnamen() and SicherungsDatum() read this form back
// and must change together with it.
QString SicherungsPfad(const QString& datenbankPfad, const QDate& datum, int nummer) {
    return mitErsatz(datenbankPfad, "_" + datum.toString("yyyyMMdd") +
                                        (nummer > 1 ? "_" + QString::number(nummer) : QString()) + ".BAK");
}

// Only file names go in, without folders, so the mark still fits after database and archive move
// together to another folder. Changing the wording would make backups of other users that were
// packed earlier that day go unrecognised.
QString SicherungsMarke(const QString& datenbankPfad, const QString& archivPfad) {
    return QStringLiteral("Zarfin-Sicherheitskopie %1 als %2")
        .arg(QFileInfo(datenbankPfad).fileName(), QFileInfo(archivPfad).fileName());
}

// "Firma_20240131_2.BAK" gives 31 January 2024. Eight digits such as 20241345 match the pattern,
// but QDate then turns out invalid.
QDate SicherungsDatum(const QString& name) {
    const QRegularExpressionMatch tag =
        QRegularExpression("_(\\d{4})(\\d{2})(\\d{2})(?:_\\d+)?\\.BAK$", QRegularExpression::CaseInsensitiveOption).match(name);
    return tag.hasMatch() ? QDate(tag.captured(1).toInt(), tag.captured(2).toInt(), tag.captured(3).toInt()) : QDate();
}

QStringList VeralteteSicherungen(const QString& datenbankPfad, const QStringList& dateinamen,
                                 const QDate& heute, int tage) {
    // Zero or a negative number of days switches the removal off.
    if (tage <= 0) return {};
    // Both sides differ only in the eight date places, so a text compare
    // sorts the backups by day.
    const QString grenze = SicherungsPfad(datenbankPfad.toUpper(), heute.addDays(-tage));
    const QDir ordner = QFileInfo(datenbankPfad).dir();
    QStringList veraltet;
    // With today 10 March 2024 and 7 days, the limit ends in "_20240303.BAK": a backup of 2 March
    // is outdated, one of 3 March stays. "_20240303_2.BAK" stays too, because "_" sorts after ".".
    // Both sides are in upper case, since the names were matched without regard to case.
    for (const QString& name : dateinamen)
        if (QDir::cleanPath(ordner.filePath(name)).toUpper() < QDir::cleanPath(grenze)) veraltet << name;
    return veraltet;
}

// Packs a copy made by DatenbankKopieren() rather than the database file itself, which others may
// be changing. The result is either a Jet error number or a zip code in one int;
// DatenbankSicherheitskopie() compares it with values of both kinds.
int SicherungPacken(const QString& datenbankPfad, const QString& archivPfad, QString* grund) {
    const Kopienordner ordner;
    const QString name = QFileInfo(datenbankPfad).fileName();
    // The copy goes into a folder of its own and so can keep the database's file name, which is
    // also the entry name SicherungPrüfen() looks for.
    const QString kopie = ordner.filePath(name);
    try {
        DatenbankKopieren(datenbankPfad, kopie, true);
    } catch (const jet::JetError& fehler) {
        errorlog::record(QStringLiteral("SicherungPacken"), fehler.number(), datenbankPfad + ": " + fehler.description());
        if (grund) *grund = fehler.description();
        return fehler.number();
    }
    // Every user of the database may have to restore it from the backup.
    const zip::ZipStatus gepackt =
        zip::createZip(archivPfad, {{kopie, name}}, datenbankPfad, 07777, SicherungsMarke(datenbankPfad, archivPfad));
    if (!gepackt.ok() && grund) *grund = gepackt.message;
    return gepackt.ok() ? 0 : static_cast<int>(gepackt.code);
}

int SicherungPrüfen(const QString& datenbankPfad, const QString& archivPfad) {
    const QString name = QFileInfo(datenbankPfad).fileName();
    QList<zip::ZipEntry> einträge;
    if (const zip::ZipStatus liste = zip::listEntries(archivPfad, einträge); !liste.ok()) return int(liste.code);
    // A sound archive of some other file must not pass as a backup of this database, so the entry
    // is looked for before the contents are tested.
    const bool enthalten = std::any_of(einträge.cbegin(), einträge.cend(), [&](const zip::ZipEntry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!enthalten) return int(zip::ZipCode::EntryMissing);
    return int(zip::testArchive(archivPfad).code);
}

// The last four characters are cut off unchecked, so the path must end in ".MDB" in some spelling.
// "Firma.MDB" on 31 January 2024 gives "Firma_20240131.SIK", then "Firma_20240131_2.SIK". The name
// is only free at the moment of the look; Aufbewahren() deals with one taken since.
QString HaltedateiPfad(const QString& datenbankPfad, const QDate& heute) {
    const QString stamm = datenbankPfad.chopped(QStringLiteral(".MDB").size()) + "_" + heute.toString("yyyyMMdd");
    QString pfad = stamm + ".SIK";
    struct stat info {};
    for (int n = 2; ::lstat(QFile::encodeName(pfad).constData(), &info) == 0; ++n)
        pfad = stamm + "_" + QString::number(n) + ".SIK";
    return pfad;
}

// Adds a hard link, so no data is copied and both names lead to the same file until one of them is
// replaced. `grund` must not be null here, as it is written without a check.
QString Aufbewahren(const QString& datenbankPfad, const QDate& heute, QString* grund) {
    QString name;
    const system::Folder ordner = system::Folder::of(datenbankPfad, &name);
    if (!ordner.isOpen()) {
        *grund = ordner.errorString();
        return {};
    }
    // A name another user takes between the look and the link: the next one.
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QString halte = HaltedateiPfad(datenbankPfad, heute);
        // linkat() fails when the new name exists and so cannot overwrite another file. Both names
        // are resolved against the same open folder.
        if (::linkat(ordner.handle(), QFile::encodeName(name).constData(), ordner.handle(),
                     QFile::encodeName(QFileInfo(halte).fileName()).constData(), 0) == 0)
            return halte;
        // Only a name that was just taken is worth another try; other errors would simply recur.
        // After 100 lost races the reason reported is EEXIST.
        if (errno != EEXIST) break;
    }
    *grund = QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QString NeuesteHaltedatei(const QString& datenbankPfad, QStringList* übergangen) {
    const QFileInfo datenbank(datenbankPfad);
    // HaltedateiPfad() assumes this ending, so a path without it can have no keep files.
    if (!datenbankPfad.endsWith(".MDB", Qt::CaseInsensitive)) return {};
    // The names HaltedateiPfad() gives.
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(datenbank.completeBaseName()) + "_\\d{8}(?:_\\d+)?\\.SIK"));
    const system::Folder ordner(datenbank.absolutePath());
    struct Halte {
        QString pfad;
        struct timespec zeit;
        bool taugt;
    };
    std::vector<Halte> alle;
    // The candidates are collected first and sorted afterwards, since the order of the listing
    // says nothing about their age.
    for (const QString& halte : datenbank.dir().entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!name.match(halte).hasMatch()) continue;
        QString verweigert;
        const int fd = ordner.openToRead(halte, &verweigert);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        const QByteArray pfad = "/proc/self/fd/" + QByteArray::number(fd);
        const system::Permissions rechte(pfad, info);
        // A file of another user counts only if both he and this user may write to it. The
        // permissions are read from the opened file, not by its name.
        const bool vonSchreiber = info.st_uid == ::geteuid() ||
                                  (rechte.userMay(::geteuid(), ACL_WRITE) && rechte.userMay(info.st_uid, ACL_WRITE));
        // The header is read only for files whose owner passed. Unsuitable files are kept in the
        // list as well, so that newer ones can be reported in *übergangen.
        alle.push_back({ordner.filePath(halte), info.st_mtim, vonSchreiber && ganzeDatenbank(fd, info)});
        ::close(fd);
    }
    // Newest first; the nanoseconds decide between files of the same second.
    std::sort(alle.begin(), alle.end(), [](const Halte& a, const Halte& b) {
        return std::tie(a.zeit.tv_sec, a.zeit.tv_nsec) > std::tie(b.zeit.tv_sec, b.zeit.tv_nsec);
    });
    // The search ends at the first usable file, so *übergangen receives only those sorted before
    // it, or all of them when none is usable.
    for (const Halte& h : alle) {
        if (h.taugt) return h.pfad;
        if (übergangen) *übergangen << h.pfad + ": " + system::describeName(h.pfad);
    }
    return {};
}

QString RücksicherungsProtokoll(const QString& datenbankPfad) { return datenbankPfad + ".Rücksicherung-offen"; }

void UnterbrocheneRücksicherungAbschließen(const QString& datenbankPfad) {
    if (datenbankPfad.isEmpty()) return;
    QStringList eingesetzt, offen;
    const zip::ZipStatus status = zip::finishExtraction(RücksicherungsProtokoll(datenbankPfad), &eingesetzt, &offen);
    if (!status.ok()) {
        errorlog::record(QStringLiteral("Datenrücksicherung"), int(status.code), status.message);
        dialogs::message("Eine Datenrücksicherung wurde unterbrochen, während sie ihre Dateien einsetzte; Zarfin "
                         "kann sie nicht abschließen:\n\n" + status.message +
                         "\n\nEinige Dateien können aus der Sicherung stammen, andere nicht.",
                         dialogs::Icon::Warning);
        return;
    }
    // Both lists empty means that no restore was waiting to be finished, so the usual case passes
    // without a message.
    if (eingesetzt.isEmpty() && offen.isEmpty()) return;
    QString text = "Eine Datenrücksicherung wurde unterbrochen, während sie ihre Dateien einsetzte. Sie wurde jetzt "
                   "abgeschlossen; aus der Sicherung stammen:\n\n" + dialogs::listed(eingesetzt, "\n");
    if (!offen.isEmpty()) {
        errorlog::record(QStringLiteral("Datenrücksicherung"), 0, offen.join(QStringLiteral("; ")));
        text += "\n\nNicht zurückgesichert werden konnten:\n\n" + dialogs::listed(offen, "\n");
    }
    dialogs::message(text, offen.isEmpty() ? dialogs::Icon::Information : dialogs::Icon::Warning);
}

// Looks for the day's backup, packs one if there is none, checks it and then clears out old ones.
// The packer is a parameter, so another can take the place of SicherungPacken(); whatever it
// writes still has to pass SicherungPrüfen().
void DatenbankSicherheitskopie(const QDate& heute, const SicherungPacker& packer) {
    const QString tagesname = SicherungsPfad(DatenbankPfad, heute);
    // A path without ".MDB" names the database itself as its backup: none is taken.
    if (DatenbankPfad.isEmpty() || tagesname == DatenbankPfad) return;
    QString name;
    const system::Folder ordner = system::Folder::of(tagesname, &name);
    // Only this program's backup of this database that reads back whole is the day's
    // backup; anything else under a name of the day (another user's file or link) is
    // neither taken for it nor written through: the backup goes under the next free name.
    constexpr int kNamenJeTag = 100;
    QString archiv;
    QStringList belegt;
    // Tries the names of the day in turn, from number 1 to at most 100. A name that is free ends
    // the loop through `archiv`, a valid backup ends the whole function, and anything else is
    // noted in `belegt`. `name` stays in step with `archiv`, because a faulty archive is removed
    // by it later.
    for (int nummer = 1; archiv.isEmpty(); ++nummer) {
        const QString pfad = SicherungsPfad(DatenbankPfad, heute, nummer);
        name = QFileInfo(pfad).fileName();
        struct stat info {};
        if (!ordner.stat(name, &info)) {
            archiv = pfad;
            continue;
        }
        if (eigeneSicherung(ordner, name)) return;
        belegt << pfad + ": " + ordner.describe(name);
        if (nummer < kNamenJeTag) continue;
        errorlog::record(QStringLiteral("DatenbankSicherheitskopie"), 0, belegt.join(QStringLiteral("; ")));
        dialogs::message("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden, da unter "
                         "allen Namen des Tages bereits Dateien stehen, die Zarfin nicht als Sicherheitskopie dieser "
                         "Datenbank angelegt hat:\n\n" + dialogs::listed(belegt, "\n"));
        return;
    }
    if (!belegt.isEmpty())
        errorlog::record(QStringLiteral("DatenbankSicherheitskopie"), 0, belegt.join(QStringLiteral("; ")));

    QString grund;
    int fehler = packer(DatenbankPfad, archiv, &grund);
    // A packer that reports success is not enough: the archive is read back, and a failed check is
    // treated like a failed packing.
    if (fehler == 0) fehler = SicherungPrüfen(DatenbankPfad, archiv);
    DatenbankFortschritt().melden();
    if (fehler != 0) {
        // A backup that failed its check is no backup; the next opening tries again.
        QString entfernt;
        ordner.removeName(name, &entfernt);
        errorlog::record(QStringLiteral("DatenbankSicherheitskopie"), fehler, archiv);
        if (fehler == jet::kDiskFull)
            dialogs::message("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden:\n\n" +
                             grund + "\n\n" + archiv);
        else if (fehler == int(zip::ZipCode::ReadOnly))
            dialogs::message("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden, da der "
                             "Ordner schreibgeschützt ist:\n\n" + QFileInfo(archiv).absolutePath());
        else
            dialogs::message("Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). "
                             "Die Datei könnte beschädigt sein.\n\nFehler-Nr: " +
                             QString::number(fehler));
        // The older backups stay: after days of failures they are the only ones left.
        return;
    }

    // Reached only with a checked new backup. The list leaves out files of users who may not
    // change the database, so these are not removed however old their names are.
    for (const QString& alt : VeralteteSicherungen(DatenbankPfad, SicherungenImOrdner(DatenbankPfad), heute,
                                                   SicherungsTage)) {
        // A removal that fails is passed over; the file is listed again when the next backup is
        // made.
        QString grund;
        ordner.removeName(alt, &grund);
    }
    // Told only now, since the message names the archive that was really written. The log entry
    // was made before packing and exists even if that failed.
    if (!belegt.isEmpty())
        dialogs::message("Unter dem Namen der heutigen Sicherheitskopie(.BAK) steht bereits, was Zarfin nicht als "
                         "Sicherheitskopie dieser Datenbank angelegt hat:\n\n" + dialogs::listed(belegt, "\n") +
                         "\n\nDie Sicherheitskopie wurde angelegt unter:\n\n" + archiv);
}

} // namespace zarfin
