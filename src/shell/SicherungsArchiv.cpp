#include "shell/SicherungsArchiv.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankKopie.h"
#include "database/DatenbankSicherheitskopie.h"
#include "platform/jet/Errors.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/Folder.h"
#include "platform/system/NewFile.h"
#include "platform/system/SharedReaders.h"
#include "shell/Sicherheitskopien.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <list>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {

namespace {

QString eintragName(qsizetype maske, const QString& datei) {
    return QString("%1/%2").arg(maske + 1, 2, 10, QChar('0')).arg(datei);
}

bool passt(const QString& datei, const QString& muster) {
    const QRegularExpression ausdruck(QRegularExpression::wildcardToRegularExpression(muster),
                                      QRegularExpression::CaseInsensitiveOption);
    return ausdruck.match(datei).hasMatch();
}

// The target of an entry, or "" when the entry is not one of ours: a mask number of
// the restore, then a plain file name that the mask's pattern takes.
QString zielVon(const QString& eintrag, const QList<DateiMaske>& masken) {
    const qsizetype trenner = eintrag.indexOf('/');
    if (trenner < 1) return {};
    bool zahl = false;
    const int maske = eintrag.left(trenner).toInt(&zahl);
    const QString datei = eintrag.mid(trenner + 1);
    if (!zahl || maske < 1 || maske > masken.size() || datei.isEmpty() || datei == "." || datei == ".." ||
        datei.contains('/') || datei.contains('\\'))
        return {};
    const DateiMaske& m = masken[maske - 1];
    if (!passt(datei, m.muster)) return {};
    return DateisystemPfad(m.ordner) + datei;
}

// One file under any of its names.
QString dateiSchlüssel(const QString& pfad) {
    const QFileInfo info(pfad);
    const QString echt = info.canonicalFilePath();
    return echt.isEmpty() ? info.absoluteFilePath() : echt;
}

// Whether both names lead to one file.
bool dieselbeDatei(const QString& eins, const QString& zwei) {
    struct stat a {}, b {};
    return ::lstat(QFile::encodeName(eins).constData(), &a) == 0 && ::lstat(QFile::encodeName(zwei).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the restore leaves the file at `pfad` as it is (German, naming it): another
// user's file is never written over, nor anything but a file, nor a file the user may
// not replace. Empty where it may be restored.
QString nichtZuErsetzen(const QString& pfad) {
    QString name;
    const system::Folder ordner = system::Folder::of(pfad, &name);
    struct stat info {};
    // A missing folder is made by the restore; one that cannot be is told by it.
    if (!ordner.isOpen() || !ordner.stat(name, &info)) return {};
    if (!S_ISREG(info.st_mode)) return pfad + ": unter dem Namen steht " + ordner.describe(name) + u'.';
    if (info.st_uid != ::geteuid())
        return pfad + ": die Datei eines anderen Benutzers wird nicht überschrieben; es ist " + ordner.describe(name) + u'.';
    return ordner.whyNotReplaced(name);
}

// Why not each who may read the company file, and so its archive, may reach and read
// the file at `pfad` (German, naming him); empty where each may.
QString enger(system::SharedReaders& leser, const QString& pfad) {
    QString verweigert;
    const int fd = system::openToRead(pfad, &verweigert);
    if (fd < 0) return verweigert.isEmpty() ? pfad + ": " + system::describeName(pfad) : verweigert;
    const QString warum = leser.whyNot(fd, pfad);
    ::close(fd);
    return warum;
}

} // namespace

QList<DateiMaske> DateiMaskenZerlegen(const QString& maskenText) {
    QList<DateiMaske> masken;
    for (const QString& teil : maskenText.split(';', Qt::SkipEmptyParts)) {
        const qsizetype ende = std::max(teil.lastIndexOf('\\'), teil.lastIndexOf('/')) + 1;
        masken.append({teil.left(ende), teil.mid(ende)});
    }
    return masken;
}

QList<SicherungsDatei> SicherungsDateienSammeln(const QList<DateiMaske>& masken, const QString& ausgenommen) {
    QList<SicherungsDatei> dateien;
    QSet<QString> genommen;
    if (!ausgenommen.isEmpty()) genommen.insert(QFileInfo(DateisystemPfad(ausgenommen)).absoluteFilePath());
    for (qsizetype i = 0; i < masken.size(); ++i) {
        if (masken[i].ordner.isEmpty() || masken[i].muster.isEmpty()) continue;
        const QDir ordner(DateisystemPfad(masken[i].ordner));
        if (!ordner.exists()) continue;
        // Name filters compare without regard to case unless QDir::CaseSensitive is set.
        for (const QFileInfo& info : ordner.entryInfoList({masken[i].muster}, QDir::Files, QDir::Name)) {
            if (genommen.contains(info.absoluteFilePath())) continue;
            genommen.insert(info.absoluteFilePath());
            dateien.append(
                {eintragName(i, info.fileName()), info.absoluteFilePath(), info.size(), info.lastModified()});
        }
    }
    return dateien;
}

zip::ZipStatus SicherungSchreiben(const QString& archiv, const QList<SicherungsDatei>& alle,
                                  const QString& datenbank, SicherungsBericht* bericht) {
    SicherungsBericht eigener;
    SicherungsBericht& b = bericht ? *bericht : eigener;
    b = {};
    system::SharedReaders leser(DateisystemPfad(datenbank), QStringLiteral("die Firmendatei"), ACL_READ);
    // A file the user may not read stays out, named with its owner: the rest is backed up.
    QList<SicherungsDatei> dateien;
    QHash<QString, std::pair<dev_t, ino_t>> identität; // each file as it was judged
    for (const SicherungsDatei& d : alle) {
        QString verweigert;
        const int fd = system::openToRead(d.pfad, &verweigert);
        if (fd < 0) {
            b.ausgelassen.append(verweigert.isEmpty() ? d.pfad + ": " + system::describeName(d.pfad) : verweigert);
            continue;
        }
        if (const QString warum = leser.whyNot(fd, d.pfad); !warum.isEmpty()) b.nurFürSie.append(warum);
        struct stat info {};
        ::fstat(fd, &info);
        ::close(fd);
        dateien.append(d);
        identität.insert(d.pfad, {info.st_dev, info.st_ino});
    }
    const Kopienordner ordner;
    if (!ordner.isValid())
        return {zip::ZipCode::WriteFailed,
                "Der Ordner für die Kopien der Datenbanken kann nicht angelegt werden: " + ordner.errorString()};
    // The company file first: the files its attached tables come from go in as
    // copies of the same moment, whichever mask names them too.
    QList<SicherungsDatei> reihe = dateien;
    const QString firma = dateiSchlüssel(DateisystemPfad(datenbank));
    std::stable_partition(reihe.begin(), reihe.end(),
                          [&](const SicherungsDatei& d) { return dateiSchlüssel(d.pfad) == firma; });
    QHash<QString, QString> kopien;
    QList<QString> verknüpft;
    int nr = 0;
    for (const SicherungsDatei& d : std::as_const(reihe)) {
        if (!d.pfad.endsWith(".MDB", Qt::CaseInsensitive) || kopien.contains(dateiSchlüssel(d.pfad))) continue;
        // Each database's copies in a folder of their own: attached files of one name do not meet.
        const QString eigener = ordner.filePath(QString::number(++nr));
        if (!QDir().mkdir(eigener))
            return {zip::ZipCode::WriteFailed, "Der Ordner " + eigener + " kann nicht angelegt werden."};
        try {
            for (const Datenbankkopie& k : DatenbankMitVerknüpftenKopieren(d.pfad, eigener)) {
                const QString schlüssel = dateiSchlüssel(k.datei);
                if (kopien.contains(schlüssel)) continue;
                kopien.insert(schlüssel, k.kopie);
                if (schlüssel == dateiSchlüssel(d.pfad)) continue;
                verknüpft.append(k.datei);
                if (const QString warum = enger(leser, k.datei); !warum.isEmpty() && !b.nurFürSie.contains(warum))
                    b.nurFürSie.append(warum);
            }
        } catch (const jet::JetError& fehler) {
            // A file of another program under a database's name goes in as it is.
            if (fehler.number() == jet::kUnrecognizedFormat) {
                jet::logIgnored(QStringLiteral("Datensicherung"), fehler);
                continue;
            }
            jet::logError(QStringLiteral("Datensicherung"), fehler);
            // A full folder of the copies is no fault of the database's.
            if (fehler.number() == jet::kDiskFull) return {zip::ZipCode::WriteFailed, fehler.description()};
            return {zip::ZipCode::SourceMissing, QStringLiteral("Die Datenbank %1 kann nicht gesichert werden: %2")
                                                     .arg(d.pfad, fehler.description())};
        }
    }
    QList<zip::ZipSource> quellen;
    for (const SicherungsDatei& d : std::as_const(dateien)) {
        const QString kopie = kopien.take(dateiSchlüssel(d.pfad));
        const auto [gerät, inode] = kopie.isEmpty() ? identität.value(d.pfad) : std::pair<dev_t, ino_t>{};
        quellen.append({kopie.isEmpty() ? d.pfad : kopie, d.eintrag, gerät, inode});
    }
    // An attached file that no mask names goes along beside them; a restore leaves it out.
    QSet<QString> namen;
    for (const QString& datei : std::as_const(verknüpft)) {
        const QString kopie = kopien.take(dateiSchlüssel(datei));
        if (kopie.isEmpty()) continue;
        QString name = "Verknüpft/" + QFileInfo(datei).fileName();
        for (int n = 2; namen.contains(name.toUpper()); ++n)
            name = QString("Verknüpft/%1/%2").arg(n).arg(QFileInfo(datei).fileName());
        namen.insert(name.toUpper());
        quellen.append({kopie, name});
    }
    // Only its maker writes the archive; where a file in it is narrower, only he reads it.
    // A file that another user exchanged since it was judged stays out, named, as one
    // the user may not read: the archive is written anew without it.
    const QString ziel = DateisystemPfad(archiv);
    zip::ZipStatus status;
    for (;;) {
        status = zip::createZip(ziel, quellen, DateisystemPfad(datenbank), b.nurFürSie.isEmpty() ? 0644 : 0600);
        if (status.ok() || status.source < 0 || quellen[status.source].inode == 0) break;
        b.ausgelassen.append(status.message);
        quellen.removeAt(status.source);
    }
    if (!status.ok()) return status;
    // A backup is made only where it reads back whole.
    if (zip::ZipStatus gelesen = zip::testArchive(ziel); !gelesen.ok()) {
        QString grund;
        if (system::removeName(ziel, &grund) != 0) errorlog::record(QStringLiteral("Datensicherung"), 0, grund);
        return gelesen;
    }
    b.gesichert = int(quellen.size());
    return status;
}

zip::ZipStatus RücksicherungLesen(const QString& archiv, const QList<DateiMaske>& masken,
                                  QList<SicherungsDatei>& dateien) {
    dateien.clear();
    const QString pfad = DateisystemPfad(archiv);
    if (zip::ZipStatus status = zip::testArchive(pfad); !status.ok()) return status;
    QList<zip::ZipEntry> einträge;
    if (zip::ZipStatus status = zip::listEntries(pfad, einträge); !status.ok()) return status;
    for (const zip::ZipEntry& e : einträge) {
        const QString ziel = zielVon(e.name, masken);
        if (!ziel.isEmpty()) dateien.append({e.name, ziel, e.size, e.modified});
    }
    if (dateien.isEmpty())
        return {zip::ZipCode::EntryMissing,
                QString("Das Archiv %1 enthält keine Dateien einer Zarfin-Datensicherung.").arg(archiv)};
    return {};
}

zip::ZipStatus RücksicherungSchreiben(const QString& archiv, const QList<SicherungsDatei>& alle,
                                      const QString& datenbank, RücksicherungsBericht* bericht) {
    RücksicherungsBericht eigener;
    RücksicherungsBericht& b = bericht ? *bericht : eigener;
    b = {};
    const QString firma = datenbank.isEmpty() ? QString() : dateiSchlüssel(DateisystemPfad(datenbank));
    QList<SicherungsDatei> dateien;
    for (const SicherungsDatei& d : alle) {
        const QString warum = dateiSchlüssel(d.pfad) == firma ? QString() : nichtZuErsetzen(d.pfad);
        if (warum.isEmpty()) dateien.append(d);
        else b.ausgelassen.append(warum);
    }
    if (dateien.isEmpty())
        return {zip::ZipCode::ReadOnly, "Keine der Dateien des Archivs darf ersetzt werden:\r\r" +
                                            b.ausgelassen.join("\r") + "\r\rEs wurde keine Datei verändert."};
    // The restored company file takes exactly the access of the one it replaces, judged
    // here once, whoever restores it; where it could not, nothing is restored.
    std::optional<system::AccessOf> firmenzugriff;
    if (!firma.isEmpty()) {
        QString name;
        const system::Folder ordner = system::Folder::of(DateisystemPfad(datenbank), &name);
        firmenzugriff.emplace(ordner, name, system::AccessOf::Role::CompanyFile);
        if (const QString warum = system::whyNotTakenPlace(*firmenzugriff, ordner); !warum.isEmpty())
            return {zip::ZipCode::ReadOnly, warum + "\r\rEs wurde keine Datei verändert."};
    }
    // A database another workstation has open must not be replaced under it; the
    // claims keep every session out until all files are back.
    std::list<jet::FileClaim> ansprüche;
    for (const SicherungsDatei& d : std::as_const(dateien)) {
        if (!d.pfad.endsWith(".MDB", Qt::CaseInsensitive)) continue;
        try {
            ansprüche.emplace_back(d.pfad);
        } catch (const jet::JetError& belegt) {
            return {zip::ZipCode::WriteFailed, belegt.description() + "\r\rEs wurde keine Datei verändert."};
        }
    }
    // A database the restore replaces keeps a second name of its own: the restored
    // one may yet fail to open.
    QList<std::pair<QString, QString>> behalten; // the database, its keep file
    const auto zurücknehmen = [&] {
        QStringList bleiben;
        for (const auto& [pfad, halte] : std::as_const(behalten)) {
            // Once a restored file took its place, the keep file holds the only copy of today's data.
            if (dieselbeDatei(pfad, halte)) {
                QString grund;
                if (system::removeName(halte, &grund) != 0) errorlog::record(QStringLiteral("Datenrücksicherung"), 0, grund);
            } else {
                bleiben << halte;
            }
        }
        return bleiben.isEmpty() ? QString()
                                 : "\r\rDie bisherigen Datenbanken liegen unter:\r\r" + bleiben.join("\r");
    };
    for (const SicherungsDatei& d : std::as_const(dateien)) {
        if (!d.pfad.endsWith(".MDB", Qt::CaseInsensitive)) continue;
        struct stat info {};
        if (::lstat(QFile::encodeName(d.pfad).constData(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        QString grund;
        const QString halte = Aufbewahren(d.pfad, QDate::currentDate(), &grund);
        if (halte.isEmpty()) {
            zurücknehmen();
            return {zip::ZipCode::WriteFailed,
                    QStringLiteral("Die bisherige Datenbank %1 kann nicht unter %2 aufbewahrt werden (%3).\r\r"
                                   "Es wurde keine Datei verändert.")
                        .arg(d.pfad, HaltedateiPfad(d.pfad, QDate::currentDate()), grund)};
        }
        behalten.append({d.pfad, halte});
    }
    // The extraction makes the folders and opens each once: one that another user
    // exchanges meanwhile takes no file anywhere else.
    // Another database (the tax-audit export's beside the company file) that is not whole
    // stays as it is, named: it never keeps the rest from being restored.
    QList<zip::ZipTarget> ziele;
    for (const SicherungsDatei& d : std::as_const(dateien)) {
        const bool istFirma = dateiSchlüssel(d.pfad) == firma;
        ziele.append({d.eintrag, d.pfad, istFirma && firmenzugriff ? &*firmenzugriff : nullptr, !istFirma});
    }
    zip::ZipStatus status =
        zip::extractFiles(DateisystemPfad(archiv), ziele, [](const zip::ZipTarget& ziel, const system::NewFile& datei) {
            if (ziel.optional) return AndereDatenbankPrüfen(ziel, datei);
            const QString schaden = RückgesicherteDateiPrüfen(ziel, datei);
            return schaden.isEmpty() ? schaden : schaden + "\r\rEs wurde keine Datei verändert.";
        }, firma.isEmpty() ? QString() : RücksicherungsProtokoll(DateisystemPfad(datenbank)));
    if (!status.ok()) {
        status.message += zurücknehmen();
        return status;
    }
    b.ausgelassen << status.leftOut;
    b.zurückgesichert = int(dateien.size() - status.leftOut.size());
    // A database left out kept its place: its second name goes.
    for (const auto& [pfad, halte] : std::as_const(behalten)) {
        if (!dieselbeDatei(pfad, halte)) {
            b.aufbewahrt << halte;
            continue;
        }
        QString grund;
        if (system::removeName(halte, &grund) != 0) errorlog::record(QStringLiteral("Datenrücksicherung"), 0, grund);
    }
    return status;
}

QString AndereDatenbankPrüfen(const zip::ZipTarget& ziel, const system::NewFile& datei) {
    if (!ziel.file.endsWith(".MDB", Qt::CaseInsensitive)) return {};
    const QString schaden = jet::DBEngine::CheckCopy(datei);
    return schaden.isEmpty() ? schaden : schaden + QStringLiteral(" Die Datei %1 bleibt, wie sie war.").arg(ziel.file);
}

QString RückgesicherteDateiPrüfen(const zip::ZipTarget& ziel, const system::NewFile& datei) {
    // An archive from the time the company file was packed byte by byte may hold a torn one.
    if (!ziel.file.endsWith(".MDB", Qt::CaseInsensitive)) return {};
    // Tables every company database has held since the first template: a database of
    // another program, or an empty one, is no company.
    static const QStringList firmentabellen{"Kunden", "Artikel", "Vorgang", "RechnungsBuch", "Formulartexte"};
    return jet::DBEngine::CheckCopy(datei, firmentabellen);
}

} // namespace zarfin
