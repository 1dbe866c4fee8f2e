#include "shell/Sicherheitskopien.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/zip/Zip.h"

#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zarfin {

namespace {

const QString kEndung = QStringLiteral(".MDB");

struct Dateifehler {
    int nummer;
    QString text;
};

// The error numbers and texts the program's file messages have always shown.
Dateifehler dateifehler(const std::error_code& fehler) {
    switch (fehler.value()) {
    case ENOENT:
        return {53, "Datei nicht gefunden"};
    case EEXIST:
        return {58, "Datei existiert bereits"};
    case ENOSPC:
    case EDQUOT:
        return {61, "Datenträger voll"};
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return {70, "Zugriff verweigert"};
    case ENOTDIR:
        return {76, "Pfad nicht gefunden"};
    default:
        return {75, "Fehler beim Zugriff auf Pfad/Datei"};
    }
}

std::filesystem::path dateipfad(const QString& pfad) {
    return std::filesystem::path(DateisystemPfad(pfad).toStdString());
}

void fehlerMelden(const QString& erste, const QString& pfad, const Dateifehler& fehler) {
    dialogs::message(erste + "\r\r" + pfad + "\r\rFehler: " + QString::number(fehler.nummer) +
                         "\rBeschreibung: " + fehler.text,
                     dialogs::Icon::None);
}

QString datumText(const QDate& datum) {
    return datum.isValid() ? datum.toString("dd.MM.yyyy") : QStringLiteral("unbekannt");
}

// Whether another workstation still has the file open: the file system lets a
// renamed file live on under its new name, so the move alone would not tell.
std::optional<Dateifehler> anderweitigGeöffnet(const QString& pfad) {
    try {
        jet::Database probe = jet::DBEngine::Workspaces(0).OpenDatabase(DateisystemPfad(pfad), true);
        probe.Close();
    } catch (const jet::JetError& fehler) {
        return Dateifehler{fehler.number(), fehler.description()};
    }
    return std::nullopt;
}

// Moves the database aside; never onto an existing file.
std::optional<Dateifehler> umbenennen(const QString& von, const QString& nach) {
    std::error_code fehler;
    if (std::filesystem::exists(dateipfad(nach), fehler))
        return dateifehler(std::make_error_code(std::errc::file_exists));
    std::filesystem::rename(dateipfad(von), dateipfad(nach), fehler);
    if (fehler) return dateifehler(fehler);
    return std::nullopt;
}

// Copies under a temporary name first, so a failed copy leaves no half database.
std::optional<Dateifehler> kopieren(const QString& quelle, const QString& ziel) {
    const std::filesystem::path zielPfad = dateipfad(ziel);
    std::filesystem::path zwischen = zielPfad;
    zwischen += ".kopie";
    std::error_code fehler;
    std::filesystem::copy_file(dateipfad(quelle), zwischen, std::filesystem::copy_options::overwrite_existing,
                               fehler);
    if (!fehler) std::filesystem::rename(zwischen, zielPfad, fehler);
    if (!fehler) return std::nullopt;
    std::error_code egal;
    std::filesystem::remove(zwischen, egal);
    return dateifehler(fehler);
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

    // After a failed copy the former database already lies in a keep file and
    // nothing is left to move aside.
    std::optional<Dateifehler> fehler;
    if (QFileInfo::exists(DateisystemPfad(pfad))) {
        fehler = anderweitigGeöffnet(pfad);
        if (!fehler) fehler = umbenennen(pfad, haltedatei);
    }
    if (fehler) {
        fehlerMelden("Fehler beim Umbenennen der aktuellen Datenbank", pfad, *fehler);
        DatenbankÖffnen(true);
        return Rücksicherung::Fehlgeschlagen;
    }

    const zip::ZipCode art = zip::testArchive(DateisystemPfad(quelle)).code;
    if (art == zip::ZipCode::NotAnArchive || art == zip::ZipCode::ArchiveMissing) {
        if (const auto kopierfehler = kopieren(quelle, pfad)) {
            fehlerMelden("Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)", quelle, *kopierfehler);
            return Rücksicherung::Fehlgeschlagen;
        }
    } else if (const zip::ZipStatus entpackt = zip::extractEntry(
                   DateisystemPfad(quelle), DateinameVonPfad(pfad), DateisystemPfad(OrdnerVonPfad(pfad)));
               !entpackt.ok()) {
        dialogs::message(
            "Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\r"
            "Fehler-Nr: " +
                QString::number(int(entpackt.code)),
            dialogs::Icon::None);
    }
    DatenbankÖffnen(true);
    return Rücksicherung::Erledigt;
}

} // namespace zarfin
