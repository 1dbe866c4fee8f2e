#include "shell/Sicherheitskopien.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/system/FileAccess.h"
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

} // namespace

grid::DatenArray SicherheitskopienListe(const QString& datenbankPfad) {
    grid::DatenArray liste(1, 0, 1, 2);
    liste.setColumnType(1, grid::DatenArray::Text);
    liste.setColumnType(2, grid::DatenArray::Datum);
    if (!datenbankPfad.endsWith(kEndung, Qt::CaseInsensitive)) return liste;
    for (const QString& name : SicherungenImOrdner(DateisystemPfad(datenbankPfad))) {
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

QString HaltedateiPfad(const QString& datenbankPfad, const QDate& heute) {
    const QString stamm = datenbankPfad.chopped(kEndung.size()) + "_" + heute.toString("yyyyMMdd");
    QString pfad = stamm + ".SIK";
    for (int n = 2; QFileInfo::exists(DateisystemPfad(pfad)); ++n)
        pfad = stamm + "_" + QString::number(n) + ".SIK";
    return pfad;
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
    const QString haltedatei = HaltedateiPfad(pfad, heute);
    DatenbankSchließen();
    // A failed close has been shown; the file must not be moved from under an open database.
    if (HauptDatenbank.isOpen()) return Rücksicherung::Fehlgeschlagen;

    // The file system lets another workstation go on with a moved file under its
    // new name, so the move alone would not tell; the claim also keeps every other
    // session out until the backup lies in the database's place.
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
    // After a failed copy the former database already lies in a keep file and
    // nothing is left to move aside. Its owner's access goes to the restored file.
    if (!fehler && QFileInfo::exists(DateisystemPfad(pfad))) {
        system::setCompanyFile(DateisystemPfad(pfad));
        fehler = DateiUmbenennen(pfad, haltedatei);
    }
    if (fehler) {
        anspruch.reset();
        DateifehlerMelden("Fehler beim Umbenennen der aktuellen Datenbank", pfad, *fehler);
        DatenbankÖffnen(true);
        return Rücksicherung::Fehlgeschlagen;
    }

    // The restored file is the restoring user's; the other users keep the access they had to the database.
    const zip::ZipCode art = zip::testArchive(DateisystemPfad(quelle)).code;
    if (art == zip::ZipCode::NotAnArchive || art == zip::ZipCode::ArchiveMissing) {
        if (const auto kopierfehler = DateiKopieren(quelle, pfad, haltedatei)) {
            DateifehlerMelden("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)", quelle, *kopierfehler);
            return Rücksicherung::Fehlgeschlagen;
        }
    } else if (const zip::ZipStatus entpackt =
                   zip::extractEntry(DateisystemPfad(quelle), DateinameVonPfad(pfad), DateisystemPfad(OrdnerVonPfad(pfad)),
                                     DateisystemPfad(haltedatei), RückgesicherteDateiPrüfen);
               !entpackt.ok()) {
        // A copy that fails the engine's check took no place: the database goes back to its own.
        const bool zurück = entpackt.code == zip::ZipCode::Damaged && !DateiUmbenennen(haltedatei, pfad);
        dialogs::message(
            "Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\r"
            "Fehler-Nr: " +
                QString::number(int(entpackt.code)) +
                (zurück ? "\r\r" + entpackt.message + "\r\rDie Datenbank bleibt, wie sie war." : QString()),
            dialogs::Icon::None);
        if (zurück) {
            anspruch.reset();
            DatenbankÖffnen(true);
            return Rücksicherung::Fehlgeschlagen;
        }
    }
    anspruch.reset();
    DatenbankÖffnen(true);
    return Rücksicherung::Erledigt;
}

} // namespace zarfin
