#include "shell/Sicherheitskopien.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/Folder.h"
#include "platform/system/NewFile.h"
#include "platform/system/Permissions.h"
#include "platform/zip/Zip.h"
#include "shell/Dateioperationen.h"
#include "shell/SicherungsArchiv.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin {

namespace {

const QString kEndung = QStringLiteral(".MDB");

QString datumText(const QDate& datum) {
    return datum.isValid() ? datum.toString("dd.MM.yyyy") : QStringLiteral("unbekannt");
}

const QString kUmkopieren = QStringLiteral("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)");

QString umkopierFehler(const QString& quelle, int fehler, const QString& grund) {
    const Dateifehler art = DateifehlerVon(std::error_code(fehler, std::generic_category()));
    return jet::errorMessage(kUmkopieren + "\r\r" + quelle, art.nummer,
                             grund.isEmpty() ? art.text : grund, "\r\r", "Fehler: ");
}

// Copies the plain backup `quelle` (a .BAK of the time before backups were packed),
// read through `gelesen`, the name of its one opening, beside the company file `pfad`
// and puts it there only as a whole database, with the access of the former one in
// `haltedatei`. Empty when done, else the message.
QString kopieZurücklegen(const QString& quelle, const QString& gelesen, const QString& pfad, const QString& haltedatei) {
    system::NewFile neu(DateisystemPfad(pfad), zip::kExtracting);
    QString grund;
    int fehler = neu.handle() < 0 ? neu.systemError() : system::copyBytes(gelesen, neu.handle(), &grund);
    if (fehler == 0)
        if (const QString schaden = jet::DBEngine::CheckCopy(neu); !schaden.isEmpty())
            return kUmkopieren + "\r\r" + quelle + "\r\r" + schaden;
    if (fehler == 0 && neu.putInPlace(DateisystemPfad(haltedatei))) return {};
    if (fehler == 0 || neu.handle() < 0) {
        fehler = neu.systemError();
        grund = neu.errorString();
    }
    return umkopierFehler(quelle, fehler, grund);
}

// The owner of the backup `name` where another user put it there and the program did
// not pack it under that name; empty otherwise.
QString fremderName(const system::Folder& ordner, const QString& name, const QString& datenbankPfad) {
    QString verweigert;
    const int fd = ordner.openToRead(name, &verweigert);
    struct stat info {};
    QString marke;
    const bool eigene = fd >= 0 && ::fstat(fd, &info) == 0 &&
                        (info.st_uid == ::geteuid() ||
                         (zip::archiveComment(QStringLiteral("/proc/self/fd/%1").arg(fd), &marke).ok() &&
                          marke == SicherungsMarke(datenbankPfad, ordner.filePath(name))));
    if (fd < 0) return {};
    ::close(fd);
    return eigene ? QString() : system::userNameOf(info.st_uid);
}

} // namespace

grid::DatenArray SicherheitskopienListe(const QString& datenbankPfad, QStringList* fremde) {
    grid::DatenArray liste(1, 0, 1, 3);
    liste.setColumnType(1, grid::DatenArray::Text);
    liste.setColumnType(2, grid::DatenArray::Datum);
    liste.setColumnType(3, grid::DatenArray::Text);
    if (!datenbankPfad.endsWith(kEndung, Qt::CaseInsensitive)) return liste;
    const QString pfad = DateisystemPfad(datenbankPfad);
    const system::Folder ordner(QFileInfo(pfad).absolutePath());
    for (const QString& name : SicherungenImOrdner(pfad, fremde)) {
        const QDate datum = SicherungsDatum(name);
        const qint64 zeile = liste.UpperBound(1) + 1;
        liste.InsertRows(zeile);
        liste.setValue(zeile, 1, name);
        liste.setValue(zeile, 2, datum.isValid() ? QVariant(datum) : QVariant());
        liste.setValue(zeile, 3, fremderName(ordner, name, pfad));
    }
    liste.Sort(2, false);
    return liste;
}

QString SicherheitskopieText(const QString& datei, const QDate& datum, const QString& von) {
    return "Kopie vom: " + datumText(datum) + ", Datei: " + datei +
           (von.isEmpty() ? QString() : ", von " + von + ", nicht von Zarfin angelegt");
}

Rücksicherung SicherheitskopieZurücksetzen(const QString& datei, const QDate& datum, const QDate& heute) {
    const QString pfad = DatenbankPfad;
    if (!pfad.endsWith(kEndung, Qt::CaseInsensitive)) {
        dialogs::message("Die Datenbank kann nicht auf eine Sicherheitskopie zurückgesetzt werden, "
                         "weil ihr Dateiname nicht auf \".MDB\" endet:\r\r" +
                             pfad,
                         dialogs::Icon::Warning);
        return Rücksicherung::Fehlgeschlagen;
    }
    if (!dialogs::askYesNo("Möchten Sie den Datenstand auf die folgende Sicherheitskopie\r\rvom:" +
                               datumText(datum) + "\rDatei: " + datei + "\r\rzurücksetzen?",
                           false))
        return Rücksicherung::Abgebrochen;

    // The backup is opened once, before anything changes: its owner and content are
    // judged on that opening, and only it is read, whatever stands under its name later.
    const QString quelle = OrdnerVonPfad(pfad) + datei;
    QString quellname;
    const system::Folder quellordner = system::Folder::of(DateisystemPfad(quelle), &quellname);
    QString verweigert;
    const int sicherung = quellordner.isOpen() ? quellordner.openToRead(quellname, &verweigert) : -1;
    const auto schließen = qScopeGuard([sicherung] {
        if (sicherung >= 0) ::close(sicherung);
    });
    struct stat info {};
    if (sicherung < 0 && verweigert.isEmpty())
        verweigert = umkopierFehler(quelle, quellordner.isOpen() ? errno : quellordner.systemError(), {});
    else if (sicherung < 0 || ::fstat(sicherung, &info) != 0 || !VonEinemSchreiber(info, DateisystemPfad(pfad)))
        verweigert = "Die Sicherheitskopie " + quelle +
                     " ist keine Datei eines Benutzers, der die Datenbank ändern darf:\r\r" +
                     (verweigert.isEmpty() ? quellordner.describe(quellname) : verweigert);
    if (!verweigert.isEmpty()) {
        dialogs::message(verweigert + QStringLiteral("\r\rDie Datenbank bleibt, wie sie war."), dialogs::Icon::None);
        return Rücksicherung::Fehlgeschlagen;
    }
    const QString gelesen = QStringLiteral("/proc/self/fd/%1").arg(sicherung);
    DatenbankSchließen();
    // A failed close has been shown; the file must not be replaced under an open database.
    if (HauptDatenbank.isOpen()) return Rücksicherung::Fehlgeschlagen;

    // The file system lets another workstation go on with a replaced file, so the
    // replacing alone would not tell; the claim also keeps every other session out
    // until the backup lies in the database's place.
    std::optional<jet::FileClaim> anspruch;
    std::optional<Dateifehler> fehler;
    try {
        anspruch.emplace(DateisystemPfad(pfad));
    } catch (const jet::JetError& belegt) {
        fehler = Dateifehler{belegt.number(), belegt.description()};
    }
    // A journal beside the file would be played into the restored one: named, and nothing moves.
    if (!fehler)
        if (QString journal = jet::DBEngine::UnfinishedJournal(DateisystemPfad(pfad)); !journal.isEmpty())
            fehler = Dateifehler{70, journal};
    // The former database keeps a second name; the backup then takes its place in one
    // step, so that the name leads to a whole database whenever the program is stopped.
    QString haltedatei;
    if (!fehler) {
        system::setCompanyFile(DateisystemPfad(pfad));
        // The restored file must take exactly the database's group: where it could not, nothing moves.
        QString name;
        const system::Folder ordner = system::Folder::of(DateisystemPfad(pfad), &name);
        if (const QString grund = system::whyNotTakenPlace(
                system::AccessOf(ordner, name, system::AccessOf::Role::CompanyFile), ordner);
            !grund.isEmpty())
            fehler = Dateifehler{75, grund};
    }
    if (!fehler) {
        QString grund;
        haltedatei = Aufbewahren(DateisystemPfad(pfad), heute, &grund);
        if (haltedatei.isEmpty()) fehler = Dateifehler{75, grund};
    }
    if (fehler) {
        anspruch.reset();
        DateifehlerMelden("Fehler beim Umbenennen der aktuellen Datenbank", pfad, *fehler);
        DatenbankÖffnen(true);
        return Rücksicherung::Fehlgeschlagen;
    }

    // The restored file is the restoring user's; the other users keep the access they had to the database.
    // Only a whole database takes the company file's place: anything else leaves it as it was.
    const zip::ZipCode art = zip::testArchive(gelesen).code;
    if (art == zip::ZipCode::NotAnArchive || art == zip::ZipCode::ArchiveMissing) {
        verweigert = kopieZurücklegen(quelle, gelesen, pfad, haltedatei);
    } else if (const zip::ZipStatus entpackt =
                   zip::extractEntry(gelesen, DateinameVonPfad(pfad), DateisystemPfad(OrdnerVonPfad(pfad)),
                                     DateisystemPfad(haltedatei), RückgesicherteDateiPrüfen);
               !entpackt.ok()) {
        // A full disk or a folder that may not be written is no fault of the backup's.
        const bool amZiel = entpackt.code == zip::ZipCode::WriteFailed || entpackt.code == zip::ZipCode::ReadOnly;
        // The archive was read through its opening; the user knows it by its name.
        const QString text = QString(entpackt.message).replace(gelesen, DateisystemPfad(quelle));
        verweigert = (amZiel ? QStringLiteral("Die Sicherheitskopie(.BAK) %1 kann nicht zurückgelegt werden.").arg(quelle)
                             : QStringLiteral("Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte "
                                              "beschädigt sein.\r\rFehler-Nr: %1")
                                   .arg(int(entpackt.code))) +
                     "\r\r" + text;
    }
    if (!verweigert.isEmpty()) {
        // Nothing took the database's place: its second name goes.
        QString grund;
        if (system::removeName(DateisystemPfad(haltedatei), &grund) != 0)
            errorlog::record(QStringLiteral("SicherheitskopieZurücksetzen"), 0, grund);
        dialogs::message(verweigert + QStringLiteral("\r\rDie Datenbank bleibt, wie sie war."), dialogs::Icon::None);
        anspruch.reset();
        DatenbankÖffnen(true);
        return Rücksicherung::Fehlgeschlagen;
    }
    anspruch.reset();
    DatenbankÖffnen(true);
    dialogs::message("Der Datenstand wurde auf die Sicherheitskopie " + datei +
                         " zurückgesetzt.\r\rDie bisherige Datenbank liegt unter:\r\r" + haltedatei,
                     dialogs::Icon::Information);
    return Rücksicherung::Erledigt;
}

} // namespace zarfin
