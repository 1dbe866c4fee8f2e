#include "shell/DatenbankDialog.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/DateiSuche.h"
#include "shell/Dateioperationen.h"
#include "shell/Programmstart.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace zarfin {

namespace {

void sanduhr(const DateiBefehlUmgebung& umgebung, bool an) {
    if (umgebung.sanduhr) umgebung.sanduhr(an);
}

// Also the same file under another spelling, such as a link.
bool istAktuelleDatenbank(const QString& pfad) {
    if (DatenbankPfad.isEmpty()) return false;
    const QFileInfo gewählt(DateisystemPfad(pfad)), aktuell(DateisystemPfad(DatenbankPfad));
    return gewählt.absoluteFilePath().compare(aktuell.absoluteFilePath(), Qt::CaseInsensitive) == 0 ||
           (gewählt.exists() && gewählt.canonicalFilePath() == aktuell.canonicalFilePath());
}

// The file dialog of the commands; no value when cancelled. It opens on the proposed
// name, else in the database's folder, else in the program folder. The save dialog
// asks nothing about an existing file: the command asks its own question.
std::optional<QString> dateiWählen(bool speichern, const QString& titel, const QString& name) {
    const QString start = !name.isEmpty()            ? name
                          : !DatenbankPfad.isEmpty() ? OrdnerVonPfad(DatenbankPfad)
                                                     : ProgrammOrdner;
    std::optional<QString> gewählt = speichern ? dialogs::current().saveFile(titel, start, {}, false)
                                               : dialogs::current().openFile(titel, start, {});
    if (!gewählt || gewählt->isEmpty()) return std::nullopt;
    return gewählt;
}

// With the extended backup concept a company database about to be replaced goes
// into the day's safety copy first: the copy the opening takes afterwards would
// otherwise hold only what replaced it.
bool ersetzteDatenbankSichern(const QString& pfad) {
    const QString archiv = SicherungsPfad(DateisystemPfad(pfad), QDate::currentDate());
    if (!ErweiterteSicherungAktiv || QFileInfo::exists(archiv) ||
        !FirmendatenbankPrüfen(DateinameVonPfad(pfad), OrdnerVonPfad(pfad)))
        return true;
    const int fehler = SicherungPacken(DateisystemPfad(pfad), archiv);
    if (fehler == 0) return true;
    dialogs::message("Die vorhandene Datenbank konnte nicht in ihre Sicherheitskopie(.BAK) gepackt werden und "
                     "wird daher nicht ersetzt.\r\r" +
                         archiv + "\r\rFehler-Nr: " + QString::number(fehler),
                     dialogs::Icon::None);
    return false;
}

// The target of new and save as. An existing file is replaced only after the
// question and only while no session has it open; the claim keeps every other
// session out of it until it has been replaced.
struct Ziel {
    QString pfad;
    std::unique_ptr<jet::FileClaim> anspruch;
};

std::optional<Ziel> zielWählen(const QString& titel) {
    std::optional<QString> gewählt = dateiWählen(
        true, titel, HauptDatenbank.isOpen() ? NeuerDatenbankVorschlag(DatenbankPfad) : QString());
    if (!gewählt) return std::nullopt;
    // The backup and the repair form their file names from the ".MDB".
    Ziel ziel{gewählt->endsWith(".MDB", Qt::CaseInsensitive) ? *gewählt : *gewählt + ".MDB", nullptr};
    if (istAktuelleDatenbank(ziel.pfad)) {
        dialogs::message("Der gewählte Dateiname wird für die aktuell benutzte Datenbank verwendet!\r"
                         "Bitte wiederholen Sie die Aktion und geben einen anderen Dateinamen an.",
                         dialogs::Icon::None);
        return std::nullopt;
    }
    // Another user's link under the name, one leading nowhere too, is named in the question.
    const QString hinweis = FremderNameHinweis(ziel.pfad);
    if (hinweis.isEmpty() && !QFileInfo::exists(DateisystemPfad(ziel.pfad))) return ziel;
    if (dialogs::current().messageBox("Die Datei\r\r" + ziel.pfad + "\r\rist bereits vorhanden. " +
                                          (hinweis.isEmpty() ? QString() : hinweis + " ") + "Möchten Sie sie ersetzen?",
                                      ProgrammTitel, dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::No) != dialogs::Answer::Yes ||
        !ersetzteDatenbankSichern(ziel.pfad))
        return std::nullopt;
    try {
        ziel.anspruch = std::make_unique<jet::FileClaim>(DateisystemPfad(ziel.pfad));
    } catch (const jet::JetError& belegt) {
        dialogs::message(jet::errorMessage("Die Datei\r\r" + ziel.pfad + "\r\rkann nicht ersetzt werden.", belegt, "\r\r"),
                         dialogs::Icon::None);
        return std::nullopt;
    }
    return ziel;
}

void öffnen() {
    const std::optional<QString> gewählt = dateiWählen(false, "Zarfin-Datenbank öffnen", DatenbankPfad);
    if (!gewählt || istAktuelleDatenbank(*gewählt)) return;
    // Read-only first: the opening would pack any file into a safety copy, offer a
    // repair and leave no database open.
    std::optional<jet::JetError> belegt;
    if (!FirmendatenbankPrüfen(DateinameVonPfad(*gewählt), OrdnerVonPfad(*gewählt), &belegt)) {
        dialogs::message(belegt ? jet::errorMessage("Die Datei\r\r" + *gewählt + "\r\rkann nicht geöffnet werden.",
                                                    *belegt, "\r\r")
                                : "Die Datei\r\r" + *gewählt + "\r\rist keine Zarfin-Datenbank und wird nicht geöffnet.",
                         dialogs::Icon::Warning);
        return;
    }
    DatenbankWechseln(*gewählt);
}

void neu(const DateiBefehlUmgebung& umgebung) {
    const QString vorlage = PfadMitSchrägstrich(umgebung.programmdateiOrdner) + "ZARF.MDB";
    if (!DateiVorhanden(vorlage)) {
        dialogs::message(
            "Für eine neue Zarfin-Datenbank wird diese Vorgabe-Datei im Programmverzeichnis benötigt:\r\r" +
                vorlage + "\r\rBitte das Programm erneut installieren",
            dialogs::Icon::None);
        return;
    }
    std::optional<Ziel> ziel = zielWählen("Neue Zarfin-Datenbank erstellen");
    if (!ziel) return;
    DatenbankSchließen();
    HilfeZeigen("Datenbank wird gespeichert...");
    sanduhr(umgebung, true);
    if (ziel->anspruch) {
        QFile::remove(DateisystemPfad(ziel->pfad));
        ziel->anspruch.reset();
    }
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(vorlage, ziel->pfad, fehlgeschlagen);
    if (!fehlgeschlagen) DatenbankPfad = ziel->pfad;
    DatenbankÖffnen(true);
    HilfeZeigen(QString());
    sanduhr(umgebung, false);
}

void speichernUnter(const DateiBefehlUmgebung& umgebung) {
    std::optional<Ziel> ziel = zielWählen("Zarfin-Datenbank speichern unter anderem Namen");
    if (!ziel) return;
    DatenbankSchließen();
    HilfeZeigen("Datenbank wird gespeichert...");
    sanduhr(umgebung, true);
    const std::optional<Dateifehler> fehler = DatenbankUmkopieren(DatenbankPfad, ziel->pfad);
    ziel->anspruch.reset();
    if (!fehler) DatenbankPfad = ziel->pfad;
    DatenbankÖffnen(false);
    HilfeZeigen(QString());
    sanduhr(umgebung, false);
    if (fehler) DateifehlerMelden("Die Datenbank konnte nicht gespeichert werden unter", ziel->pfad, *fehler);
}

} // namespace

QString NeuerDatenbankVorschlag(const QString& datenbankPfad) {
    return TextErsetztLiefern(datenbankPfad, ".MDB", "Neu.MDB");
}

void DatenbankDialog(int Modus, const DateiBefehlUmgebung& umgebung) {
    if (Modus < 0 || Modus > 2 || !RechtPrüfen(Modus) || !umgebung.wächter(-1)) return;
    switch (Modus) {
    case 0:
        öffnen();
        break;
    case 1:
        neu(umgebung);
        break;
    default:
        speichernUnter(umgebung);
        break;
    }
}

void DatenbankReparaturBefehl() {
    if (!DatenbankPfad.isEmpty()) {
        if (dialogs::current().messageBox("Möchten Sie die Reparatur der aktuellen Datenbank:\r\r" +
                                              DatenbankPfad + "\r\rjetzt durchführen?",
                                          ProgrammTitel, dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                          dialogs::Answer::Yes) != dialogs::Answer::Yes)
            return;
    } else {
        const std::optional<QString> gewählt =
            dialogs::current().openFile("Auswahl der zu reparierenden Zarfin-Datenbank", ProgrammOrdner, {});
        if (!gewählt || gewählt->isEmpty()) return;
        DatenbankPfad = *gewählt;
    }
    if (XPDesignPrüfung && HauptDatenbank.isOpen()) {
        try {
            HauptDatenbank.Execute("UPDATE Vorgangszeilen SET ArtikelNr = '' Where IsNull(ArtikelNr)",
                                   jet::dbFailOnError);
        } catch (const jet::JetError& fehler) {
            // The repair goes on without the empty article numbers.
            jet::logError(QStringLiteral("DatenbankReparatur"), fehler);
        }
    }
    DatenbankSchließen();
    QString beschreibung;
    if (const int nummer = DatenbankReparieren(&beschreibung); nummer != 0)
        dialogs::message(jet::errorMessage("Bei der Reparatur sind Fehler aufgetreten!\rProgrammende wird empfohlen!", nummer,
                                           beschreibung, "\r\r"),
                         dialogs::Icon::None);
    DatenbankÖffnen(false);
}

} // namespace zarfin
