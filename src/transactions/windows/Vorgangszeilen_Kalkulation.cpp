// The tool "Kalkulieren": the pricing area's dialog or sheet changes unit
// prices of the document's lines; when it took something over, every line is
// priced again from its unit price, the lines stored and the transaction
// totalled.
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/Beleg.h"
#include "transactions/Kalkulationsaufruf.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QTableView>

namespace zarfin {

void Vorgangsmaske::Kalkulieren() {
    if (!VorgangInBearbeitung) return;
    if (TDBGrid2->update() != grid::Outcome::Done) return;
    try {
        BelegInArbeit.zeilen = GespeicherteZeilen(nullptr);
    } catch (const std::exception& fehler) {
        Protokollieren("Kalkulieren", fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Aktualisieren der Einzelzeilen!"), fehler));
        return;
    }
    if (BelegInArbeit.zeilen.empty()) return;
    const QString befehl = KalkulationKleinAktiv ? KalkulationBefehl : KalkulationsblattBefehl;
    const std::optional<Kalkulationsergebnis> ergebnis =
        BefehlAufrufen<Kalkulationsergebnis>(befehl, Kalkulationsaufruf{&BelegInArbeit, SSDBData1->caption()});
    if (!ergebnis) {
        NichtVerfügbar(QStringLiteral("Kalkulieren"));
        return;
    }
    if (!ergebnis->ActionFlag) {
        // The new unit prices and the amounts that follow from them are stored together or not at all.
        ZeilenNeuBepreisen(BelegInArbeit.zeilen, AktuelleBerechnungseinstellungen());
        try {
            BepreisteZeilenSpeichern(BelegInArbeit.Nummer(), BelegInArbeit.zeilen);
        } catch (const std::exception& fehler) {
            Protokollieren("Kalkulieren", fehler);
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Aktualisieren der Einzelzeilen!"), fehler));
        }
        ZeilenGeändert = true;
    }
    VorgangszeilenLaden();
    VorgangBerechnen(false);
    TDBGrid2->view()->setFocus();
}

} // namespace zarfin
