// The tool "Kalkulieren": the pricing area's dialog or sheet changes unit
// prices of the stored lines; when it took something over, every line is
// priced again from its unit price and the transaction totalled.
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/Kalkulationsaufruf.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QTableView>

namespace zarfin {

void Vorgangsmaske::Kalkulieren() {
    if (!VorgangInBearbeitung) return;
    if (TDBGrid2->DataChanged() && TDBGrid2->update() != grid::Outcome::Done) return;
    if (!Data2.isOpen() || (Data2.Bof() && Data2.Eof())) return;
    const QString befehl = KalkulationKleinAktiv ? KalkulationBefehl : KalkulationsblattBefehl;
    const std::optional<Kalkulationsergebnis> ergebnis =
        BefehlAufrufen<Kalkulationsergebnis>(befehl, Kalkulationsaufruf{&Data2, SSDBData1->caption()});
    if (!ergebnis) {
        NichtVerfügbar(QStringLiteral("Kalkulieren"));
        return;
    }
    if (!ergebnis->ActionFlag) {
        try {
            database::Transaktion transaktion;
            jet::Recordset zeilen =
                HauptDatenbank.OpenRecordset(ZeilenAbfrage(Kopfwert("Nummer").toInt()), jet::dbOpenDynaset);
            ZeilenNeuBepreisen(zeilen, AktuelleBerechnungseinstellungen());
            zeilen.Close();
            transaktion.commit();
        } catch (const std::exception& fehler) {
            Fehlermeldung(QStringLiteral("Fehler beim Neuberechnen der Einzelzeilen!"), fehler);
        }
        ZeilenGeändert = true;
    }
    // The lines as stored: a dialog that failed has rolled its prices back.
    VorgangszeilenLaden();
    VorgangBerechnen(false);
    TDBGrid2->view()->setFocus();
}

} // namespace zarfin
