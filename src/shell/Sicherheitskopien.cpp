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
#include "platform/system/NewFile.h"
#include "platform/zip/Zip.h"
#include "shell/Dateioperationen.h"
#include "shell/SicherungsArchiv.h"

#include <QFileInfo>
#include <optional>

namespace zarfin {

namespace {

const QString kEndung = QStringLiteral(".MDB");

QString datumText(const QDate& datum) {
    return datum.isValid() ? datum.toString("dd.MM.yyyy") : QStringLiteral("unbekannt");
}

// Copies the plain backup `quelle` (a .BAK of the time before backups were packed)
// beside the company file `pfad` and puts it there only as a whole database, with
// the access of the former one in `haltedatei`. Empty when done, else the message.
QString kopieZurücklegen(const QString& quelle, const QString& pfad, const QString& haltedatei) {
    const QString kopfzeile = QStringLiteral("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)");
    system::NewFile neu(DateisystemPfad(pfad), zip::kExtracting);
    QString grund;
    int fehler = neu.handle() < 0 ? neu.systemError() : system::copyBytes(DateisystemPfad(quelle), neu.handle(), &grund);
    if (fehler == 0)
        if (const QString schaden = jet::DBEngine::CheckCopy(neu); !schaden.isEmpty())
            return kopfzeile + "\r\r" + quelle + "\r\r" + schaden;
    if (fehler == 0 && neu.putInPlace(DateisystemPfad(haltedatei))) return {};
    if (fehler == 0 || neu.handle() < 0) {
        fehler = neu.systemError();
        grund = neu.errorString();
    }
    const Dateifehler art = DateifehlerVon(std::error_code(fehler, std::generic_category()));
    return jet::errorMessage(kopfzeile + "\r\r" + quelle, art.nummer, grund.isEmpty() ? art.text : grund, "\r\r",
                             "Fehler: ");
}

} // namespace

grid::DatenArray SicherheitskopienListe(const QString& datenbankPfad, QStringList* fremde) {
    grid::DatenArray liste(1, 0, 1, 2);
    liste.setColumnType(1, grid::DatenArray::Text);
    liste.setColumnType(2, grid::DatenArray::Datum);
    if (!datenbankPfad.endsWith(kEndung, Qt::CaseInsensitive)) return liste;
    for (const QString& name : SicherungenImOrdner(DateisystemPfad(datenbankPfad), fremde)) {
        // The last twelve characters read yyyymmdd.BAK.
        const QString stelle = name.right(12);
        const QDate datum(stelle.mid(0, 4).toInt(), stelle.mid(4, 2).toInt(), stelle.mid(6, 2).toInt());
        const qint64 zeile = liste.UpperBound(1) + 1;
        liste.InsertRows(zeile);
        liste.setValue(zeile, 1, name);
        liste.setValue(zeile, 2, datum.isValid() ? QVariant(datum) : QVariant());
    }
    liste.Sort(2, false);
    return liste;
}

QString SicherheitskopieText(const QString& datei, const QDate& datum) {
    return "Kopie vom: " + datumText(datum) + ", Datei: " + datei;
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

    const QString quelle = OrdnerVonPfad(pfad) + datei;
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
    const zip::ZipCode art = zip::testArchive(DateisystemPfad(quelle)).code;
    QString verweigert;
    if (art == zip::ZipCode::NotAnArchive || art == zip::ZipCode::ArchiveMissing) {
        verweigert = kopieZurücklegen(quelle, pfad, haltedatei);
    } else if (const zip::ZipStatus entpackt =
                   zip::extractEntry(DateisystemPfad(quelle), DateinameVonPfad(pfad), DateisystemPfad(OrdnerVonPfad(pfad)),
                                     DateisystemPfad(haltedatei), RückgesicherteDateiPrüfen);
               !entpackt.ok()) {
        verweigert = "Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\r"
                     "Fehler-Nr: " +
                     QString::number(int(entpackt.code)) + "\r\r" + entpackt.message;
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
