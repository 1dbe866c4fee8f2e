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
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {
namespace {

QString mitErsatz(const QString& pfad, const QString& ersatz) {
    QString ergebnis = pfad;
    return ergebnis.replace(".MDB", ersatz, Qt::CaseInsensitive);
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

} // namespace

QStringList SicherungenImOrdner(const QString& datenbankPfad) {
    const QFileInfo info(datenbankPfad);
    QString muster = QRegularExpression::escape(mitErsatz(info.fileName(), "\x01"));
    muster.replace(QRegularExpression::escape("\x01"), "_.{8}\\.BAK");
    const QRegularExpression ausdruck(QRegularExpression::anchoredPattern(muster),
                                      QRegularExpression::CaseInsensitiveOption);
    QStringList treffer;
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden))
        if (ausdruck.match(name).hasMatch()) treffer << name;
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
        const bool datei = S_ISREG(info.st_mode);
        if (datei && sicherungDerDatenbank(ordner, name)) return;
        const QString steht = ordner.describe(name);
        errorlog::record(QStringLiteral("DatenbankSicherheitskopie"), 0, archiv + ": " + steht);
        dialogs::message("Die Sicherheitskopie(.BAK) der aktuellen Datenbank kann nicht angelegt werden, da unter "
                         "ihrem Namen bereits " + steht + " steht" +
                         (datei ? ", die keine Sicherheitskopie dieser Datenbank ist" : "") + ":\n\n" + archiv);
        return;
    }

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
