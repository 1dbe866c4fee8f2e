#include "database/DatenbankSicherheitskopie.h"

#include "database/DatenbankDienste.h"
#include "database/DatenbankKopie.h"
#include "database/DatenbankZustand.h"
#include "database/Fortschritt.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/Folder.h"
#include "platform/system/Leftovers.h"
#include "platform/system/NewFile.h"
#include "platform/system/Permissions.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {
namespace {

QString mitErsatz(const QString& pfad, const QString& ersatz) {
    QString ergebnis = pfad;
    return ergebnis.replace(".MDB", ersatz, Qt::CaseInsensitive);
}

// Whether `info` is a file of this user's or of one who may change the database: the
// only ones whose word its backups are. A colleague who may only read it may still
// put files there.
bool vonEinemSchreiber(const struct stat& info, const QString& datenbankPfad) {
    struct stat datenbank {};
    const QByteArray pfad = QFile::encodeName(datenbankPfad);
    return S_ISREG(info.st_mode) &&
           (info.st_uid == ::geteuid() || (::stat(pfad.constData(), &datenbank) == 0 &&
                                           system::Permissions(pfad, datenbank).userMay(info.st_uid, ACL_WRITE)));
}

// Whether `name` in the folder is a backup of the database: a regular file, read
// without waiting on what stands there, that holds the database's file and reads back whole.
bool sicherungDerDatenbank(const system::Folder& ordner, const QString& name) {
    QString verweigert;
    const int fd = ordner.openToRead(name, &verweigert);
    if (fd < 0) return false;
    const bool geprüft = SicherungPrüfen(DatenbankPfad, QStringLiteral("/proc/self/fd/%1").arg(fd)) == 0;
    ::close(fd);
    return geprüft;
}

// The names of the database's dated backups, followed by `danach`.
QRegularExpression sicherungsnamen(const QString& datenbankName, const QString& danach = {}) {
    QString muster = QRegularExpression::escape(mitErsatz(datenbankName, "\x01"));
    muster.replace(QRegularExpression::escape("\x01"), "_.{8}\\.BAK");
    return QRegularExpression(QRegularExpression::anchoredPattern(muster + danach),
                              QRegularExpression::CaseInsensitiveOption);
}

// What this user's backups of any day left when they were killed while packing.
void halbfertigeEntfernen(const system::Folder& ordner) {
    const QRegularExpression ausdruck =
        sicherungsnamen(QFileInfo(DatenbankPfad).fileName(), "\\." + QRegularExpression::escape(zip::kWriting) + "\\..*");
    for (const QString& name : QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ausdruck.match(name).hasMatch()) system::removeLeftovers(ordner, name);
}

} // namespace

QStringList SicherungenImOrdner(const QString& datenbankPfad, QStringList* fremde) {
    const QFileInfo info(datenbankPfad);
    const QRegularExpression ausdruck = sicherungsnamen(info.fileName());
    const system::Folder ordner(info.absolutePath());
    QStringList treffer;
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ausdruck.match(name).hasMatch()) continue;
        struct stat datei {};
        if (ordner.stat(name, &datei) && vonEinemSchreiber(datei, datenbankPfad)) treffer << name;
        else if (fremde) *fremde << ordner.filePath(name) + ": " + ordner.describe(name);
    }
    return treffer;
}

QString SicherungsPfad(const QString& datenbankPfad, const QDate& datum) {
    return mitErsatz(datenbankPfad, "_" + datum.toString("yyyyMMdd") + ".BAK");
}

QStringList VeralteteSicherungen(const QString& datenbankPfad, const QStringList& dateinamen,
                                 const QDate& heute, int tage) {
    if (tage <= 0) return {};
    // Both sides differ only in the eight date places, so a text compare
    // sorts the backups by day.
    const QString grenze = SicherungsPfad(datenbankPfad.toUpper(), heute.addDays(-tage));
    const QDir ordner = QFileInfo(datenbankPfad).dir();
    QStringList veraltet;
    for (const QString& name : dateinamen)
        if (QDir::cleanPath(ordner.filePath(name)).toUpper() < QDir::cleanPath(grenze)) veraltet << name;
    return veraltet;
}

int SicherungPacken(const QString& datenbankPfad, const QString& archivPfad, QString* grund) {
    const Kopienordner ordner;
    const QString name = QFileInfo(datenbankPfad).fileName();
    const QString kopie = ordner.filePath(name);
    try {
        DatenbankKopieren(datenbankPfad, kopie, true);
    } catch (const jet::JetError& fehler) {
        errorlog::record(QStringLiteral("SicherungPacken"), fehler.number(), datenbankPfad + ": " + fehler.description());
        if (grund) *grund = fehler.description();
        return fehler.number();
    }
    // Every user of the database may have to restore it from the backup.
    const zip::ZipStatus gepackt = zip::createZip(archivPfad, kopie, name, datenbankPfad);
    if (!gepackt.ok() && grund) *grund = gepackt.message;
    return gepackt.ok() ? 0 : static_cast<int>(gepackt.code);
}

int SicherungPrüfen(const QString& datenbankPfad, const QString& archivPfad) {
    const QString name = QFileInfo(datenbankPfad).fileName();
    QList<zip::ZipEntry> einträge;
    if (const zip::ZipStatus liste = zip::listEntries(archivPfad, einträge); !liste.ok()) return int(liste.code);
    const bool enthalten = std::any_of(einträge.cbegin(), einträge.cend(), [&](const zip::ZipEntry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!enthalten) return int(zip::ZipCode::EntryMissing);
    return int(zip::testArchive(archivPfad).code);
}

QString HaltedateiPfad(const QString& datenbankPfad, const QDate& heute) {
    const QString stamm = datenbankPfad.chopped(QStringLiteral(".MDB").size()) + "_" + heute.toString("yyyyMMdd");
    QString pfad = stamm + ".SIK";
    struct stat info {};
    for (int n = 2; ::lstat(QFile::encodeName(pfad).constData(), &info) == 0; ++n)
        pfad = stamm + "_" + QString::number(n) + ".SIK";
    return pfad;
}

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
        if (::linkat(ordner.handle(), QFile::encodeName(name).constData(), ordner.handle(),
                     QFile::encodeName(QFileInfo(halte).fileName()).constData(), 0) == 0)
            return halte;
        if (errno != EEXIST) break;
    }
    *grund = QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QString NeuesteHaltedatei(const QString& datenbankPfad) {
    const QFileInfo datenbank(datenbankPfad);
    if (!datenbankPfad.endsWith(".MDB", Qt::CaseInsensitive)) return {};
    // The names HaltedateiPfad() gives: the day, then the number of the day's keep file.
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(datenbank.completeBaseName()) + "_(\\d{8})(?:_(\\d+))?\\.SIK"));
    QString neueste;
    std::pair<QString, int> stand;
    for (const QString& halte : datenbank.dir().entryList(QDir::Files)) {
        const QRegularExpressionMatch treffer = name.match(halte);
        if (!treffer.hasMatch()) continue;
        const std::pair<QString, int> dieser{treffer.captured(1), treffer.captured(2).isEmpty() ? 1 : treffer.captured(2).toInt()};
        if (!neueste.isEmpty() && dieser < stand) continue;
        stand = dieser;
        neueste = datenbank.dir().filePath(halte);
    }
    return neueste;
}

void DatenbankSicherheitskopie(const QDate& heute, const SicherungPacker& packer) {
    const QString archiv = SicherungsPfad(DatenbankPfad, heute);
    // A path without ".MDB" names the database itself as its backup: none is taken.
    if (DatenbankPfad.isEmpty() || archiv == DatenbankPfad) return;
    QString name;
    const system::Folder ordner = system::Folder::of(archiv, &name);
    // Only a backup of this database that reads back whole is today's backup; anything
    // else under its name (another user's file or link) is neither taken for it nor
    // written through.
    if (struct stat info {}; ordner.stat(name, &info)) {
        const bool datei = S_ISREG(info.st_mode), vomSchreiber = vonEinemSchreiber(info, DatenbankPfad);
        if (vomSchreiber && sicherungDerDatenbank(ordner, name)) return;
        const QString steht = ordner.describe(name);
        errorlog::record(QStringLiteral("DatenbankSicherheitskopie"), 0, archiv + ": " + steht);
        dialogs::message("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden, da unter "
                         "ihrem Namen bereits " + steht + " steht" +
                         (!datei         ? QString()
                          : vomSchreiber ? QStringLiteral(", die keine Sicherheitskopie dieser Datenbank ist")
                                         : QStringLiteral(", deren Eigentümer die Datenbank nicht ändern darf")) +
                         ":\n\n" + archiv);
        return;
    }

    halbfertigeEntfernen(ordner);
    QString grund;
    int fehler = packer(DatenbankPfad, archiv, &grund);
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

    for (const QString& alt : VeralteteSicherungen(DatenbankPfad, SicherungenImOrdner(DatenbankPfad), heute,
                                                   SicherungsTage)) {
        QString grund;
        ordner.removeName(alt, &grund);
    }
}

} // namespace zarfin
