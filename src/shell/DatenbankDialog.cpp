#include "shell/DatenbankDialog.h"

#include "core/DateiHilfen.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "shell/DateiSuche.h"
#include "shell/Programmstart.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace zarfin {

namespace {

void sanduhr(const DateiBefehlUmgebung& umgebung, bool an) {
    if (umgebung.sanduhr) umgebung.sanduhr(an);
}

bool istAktuelleDatenbank(const QString& pfad) {
    return DateisystemPfad(pfad).compare(DateisystemPfad(DatenbankPfad), Qt::CaseInsensitive) == 0;
}

// The file dialog of the commands; no value when cancelled. It opens on the proposed
// name, else in the database's folder, else in the program folder.
std::optional<QString> dateiWählen(bool speichern, const QString& titel, const QString& name) {
    const QString start = !name.isEmpty()            ? name
                          : !DatenbankPfad.isEmpty() ? OrdnerVonPfad(DatenbankPfad)
                                                     : ProgrammOrdner;
    std::optional<QString> gewählt = speichern ? dialogs::current().saveFile(titel, start, {})
                                               : dialogs::current().openFile(titel, start, {});
    if (!gewählt || gewählt->isEmpty()) return std::nullopt;
    return gewählt;
}

// A save-as target chosen as the open database is refused with this message.
std::optional<QString> neuenNamenWählen(const QString& titel) {
    std::optional<QString> gewählt = dateiWählen(
        true, titel, HauptDatenbank.isOpen() ? NeuerDatenbankVorschlag(DatenbankPfad) : QString());
    if (!gewählt) return std::nullopt;
    if (istAktuelleDatenbank(*gewählt)) {
        dialogs::message("Der gewählte Dateiname wird für die aktuell benutzte Datenbank verwendet!\r"
                         "Bitte wiederholen Sie die Aktion und geben einen anderen Dateinamen an.",
                         dialogs::Icon::None);
        return std::nullopt;
    }
    return gewählt;
}

// The copy goes to a temporary file that replaces the target only when it is whole.
bool dateiKopieren(const QString& quelle, const QString& ziel) {
    QFile ein(DateisystemPfad(quelle));
    QSaveFile aus(DateisystemPfad(ziel));
    if (!ein.open(QIODevice::ReadOnly) || !aus.open(QIODevice::WriteOnly)) return false;
    while (!ein.atEnd()) {
        const QByteArray block = ein.read(1 << 20);
        if (block.isEmpty() || aus.write(block) != block.size()) return false;
    }
    return aus.commit();
}

void öffnen() {
    const std::optional<QString> gewählt = dateiWählen(false, "Zarfin-Datenbank öffnen", DatenbankPfad);
    if (!gewählt || istAktuelleDatenbank(*gewählt)) return;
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
    const std::optional<QString> gewählt = neuenNamenWählen("Neue Zarfin-Datenbank erstellen");
    if (!gewählt) return;
    DatenbankSchließen();
    HilfeZeigen("Datenbank wird gespeichert...");
    sanduhr(umgebung, true);
    if (QFile::exists(DateisystemPfad(*gewählt))) QFile::remove(DateisystemPfad(*gewählt));
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(vorlage, *gewählt, fehlgeschlagen);
    if (!fehlgeschlagen) DatenbankPfad = *gewählt;
    DatenbankÖffnen(true);
    HilfeZeigen(QString());
    sanduhr(umgebung, false);
}

void speichernUnter(const DateiBefehlUmgebung& umgebung) {
    const std::optional<QString> gewählt = neuenNamenWählen("Zarfin-Datenbank speichern unter anderem Namen");
    if (!gewählt) return;
    DatenbankSchließen();
    HilfeZeigen("Datenbank wird gespeichert...");
    sanduhr(umgebung, true);
    if (dateiKopieren(DatenbankPfad, *gewählt)) DatenbankPfad = *gewählt;
    DatenbankÖffnen(false);
    HilfeZeigen(QString());
    sanduhr(umgebung, false);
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
        } catch (const jet::JetError&) {
            // The repair goes on without the empty article numbers.
        }
    }
    DatenbankSchließen();
    QString beschreibung;
    if (const int nummer = DatenbankReparieren(&beschreibung); nummer != 0)
        dialogs::message("Bei der Reparatur sind Fehler aufgetreten!\rProgrammende wird empfohlen!\r\rNr: " +
                             QString::number(nummer) + "\rBeschreibung: " + beschreibung,
                         dialogs::Icon::None);
    DatenbankÖffnen(false);
}

} // namespace zarfin
