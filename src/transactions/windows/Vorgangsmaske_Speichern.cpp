// Saving the edited transaction ("Neu" while editing): the credit-note and
// customer checks, the header inputs into the row, the store with its document
// number, and back to browsing on the saved transaction.
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "posting/VerbuchteAenderung.h"
#include "transactions/BelegSpeichern.h"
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

    if (!SummenFehler.isEmpty()) {
        dialogs::message(QStringLiteral("Der Vorgang wird nicht gespeichert.\r\r") + SummenFehler, dialogs::Icon::Warning,
                         windowTitle());
        TDBGrid2->setFocus();
        return;
    }

    // The header inputs go into the value, the lines as the grid has stored
    // them; header and lines are written in one database transaction.
    Speicherangaben angaben = AktuelleSpeicherangaben();
    angaben.ersteSpeicherung = VorgangNeu;
    try {
        angaben.eingabenGeändert = KopfInDatensatz();
        // Saving rewrites every line: a line that cannot be read back stops it.
        BelegInArbeit.zeilen = GespeicherteZeilen(nullptr);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Speichern"), fehler);
        Fehlermeldung("Fehler beim Speichern des neuen Datensatzes!", fehler);
        return;
    }
    const Belegspeicherung ergebnis = BelegSpeichern(BelegInArbeit, angaben);
    switch (ergebnis.ergebnis) {
    case Speicherergebnis::Gespeichert: break;
    case Speicherergebnis::NummerVergeben:
        dialogs::message(IdentNrVergebenMeldung(BelegInArbeit.IdentNr()), dialogs::Icon::Information, windowTitle());
        MskText[1]->setFocus();
        return;
    case Speicherergebnis::KeineNummer:
        dialogs::message(KeineIdentNrMeldung(), dialogs::Icon::Information, windowTitle());
        return;
    case Speicherergebnis::OhneSteuersatz:
        dialogs::message(ergebnis.fehlertext, dialogs::Icon::Warning, windowTitle());
        TDBGrid2->setFocus();
        return;
    case Speicherergebnis::Fehlgeschlagen:
        Fehlermeldung("Fehler beim Speichern des neuen Datensatzes!",
                      jet::JetError(ergebnis.fehlerNr, ergebnis.fehlertext));
        return;
    }
    // The edit of the row ends: its lock goes, the value was stored.
    NeuerVorgangGehalten.Close();
    try {
        Data1Vorgang.CancelUpdate();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Speichern"), fehler);
    }
    ÄnderungGespeichert(Buchungsänderung, BelegInArbeit);

    const bool drucken = VorgangNeu && Optionen.NeueingabenAutomatischDrucken;
    const int nummer = BelegInArbeit.Nummer();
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
