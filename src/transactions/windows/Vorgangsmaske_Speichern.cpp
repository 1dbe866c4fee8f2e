// Saving the edited transaction ("Neu" while editing): the credit-note and
// customer checks, the header inputs into the row, the store with its document
// number, and back to browsing on the saved transaction.
#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/SystemAbfragen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableView>

namespace zarfin {

void Vorgangsmaske::Speichern() {
    const QString art = MskCB[1]->BoundText().toString();
    if (GutschriftFrageNötig(art, MskZahl[1]->variantValue()) &&
        !dialogs::askYesNo(GutschriftFrage(), false))
        return;
    if (TextAlsSchalter(EinstellungLesen("VorgangNurSpeichernMitKundenNr", "0")).value_or(false) &&
        KundenNr->BoundText().toString().isEmpty()) {
        dialogs::message(OhneKundennummerMeldung(), dialogs::Icon::Information, windowTitle());
        KundenNr->setFocus();
        return;
    }
    // A value still open in the Vario table goes into the row first.
    if (VarioEditorOffen()) {
        TDBGrid3->setFocus();
        // The editor commits and closes on losing the focus; its posted close runs now.
        QCoreApplication::sendPostedEvents();
        if (VarioEditorOffen()) return;
    }

    KopfSpeicherung k{art, static_cast<input::TDBText*>(MskText[1])->text(), VorgangNeu, false,
                      IdentNrNachVariofeld4, AngemeldeterBenutzer.Name, WindowsBenutzername(),
                      QDateTime::currentDateTime()};
    KopfErgebnis ergebnis = KopfErgebnis::KeineNummer;
    SpeichernLäuft = true;
    try {
        k.eingabenGeändert = KopfInDatensatz();
        ergebnis = VorgangKopfSpeichern(HauptDatenbank, Data1Vorgang, k);
    } catch (const std::exception& fehler) {
        SpeichernLäuft = false;
        Fehlermeldung("Fehler beim Speichern des neuen Datensatzes!", fehler);
        return;
    }
    SpeichernLäuft = false;
    if (ergebnis == KopfErgebnis::NummerVergeben) {
        dialogs::message(IdentNrVergebenMeldung(k.identNr), dialogs::Icon::Information, windowTitle());
        MskText[1]->setFocus();
        return;
    }
    if (ergebnis == KopfErgebnis::KeineNummer) {
        dialogs::message(KeineIdentNrMeldung(), dialogs::Icon::Information, windowTitle());
        return;
    }
    ÄnderungGespeichert(Buchungsänderung, Data1Vorgang);

    const bool drucken = VorgangNeu && Optionen.NeueingabenAutomatischDrucken;
    const int nummer = Data1Vorgang.value("Nummer").toInt();
    EreignisseAktiv = false;
    EingabeModusSetzen(true, false);
    ÜbersichtAbfragen();
    ÜbersichtAufVorgang(nummer);
    EreignisseAktiv = true;
    Data1_Reposition();
    WerkzeugeFreigeben(false);
    C1Tab1->setFocus();
    if (drucken) ActiveBar21_ToolClick("Drucken");
}

} // namespace zarfin
