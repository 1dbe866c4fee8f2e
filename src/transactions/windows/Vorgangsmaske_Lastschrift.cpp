// The direct-debit export of the current invoice: F8, the tool "SEPAExport"
// and the automatic export after printing.
#include "banking/Lastschriftaufruf.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/Lastschriftpruefung.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

namespace zarfin {

void Vorgangsmaske::LastschriftExportieren(bool nachfragen) {
    if (!Data1Vorgang.isOpen() || Data1Vorgang.Eof() || Data1Vorgang.Bof()) return;
    const bool sepa = SEPAVerwendenStattDTA;
    if (!LastschriftExportFreigeben(WertAlsText(Kopfwert("Vorgangsart")), Kopfwert("TolvuExport"), sepa, nachfragen))
        return;
    if (!BefehlAufrufen<bool>(LastschriftBefehl, Lastschriftaufruf{Kopfwert("Nummer").toInt(), sepa}))
        return NichtVerfügbar(sepa ? "SEPA-Export" : "DTA-Export");
    // The dialog marked the invoice on its own: the list and the header read
    // the row again, on the same transaction.
    const QByteArray zeile = TDBGrid1->bookmark();
    TDBGrid1->reload();
    if (!zeile.isEmpty()) TDBGrid1->setBookmark(zeile);
    Data1_Reposition();
}

} // namespace zarfin
