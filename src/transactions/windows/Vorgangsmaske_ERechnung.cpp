// The tools "ERg" and "Kunden": the e-invoice dialog for the shown invoice or
// credit note, posting it afterwards when the dialog asks, and the customer
// window on the transaction's customer.
#include "core/TextHilfen.h"
#include "lists/Listenwerkzeuge.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "posting/VerbuchteAenderung.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "transactions/ERgAufruf.h"
#include "transactions/VorgangKunde.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

namespace zarfin {

void Vorgangsmaske::ERechnungAufrufen() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.KundenSuchname.clear();
    if (!Data1Vorgang.isOpen() || Data1Vorgang.Eof() || Data1Vorgang.Bof()) return FokusZurück();
    const QString art = WertAlsText(Data1Vorgang.value("Vorgangsart"));
    if (art != u"R" && art != u"G") {
        dialogs::message(QStringLiteral("Die E-Rechnung steht nur für eine Rechnung oder\reine Gutschrift zur Verfügung!"));
        return FokusZurück();
    }
    // Leaves KundenSatz on the customer for the mail's placeholders.
    const VorgangKunde kunde = VorgangKundeSuchen(KundenNr->text());
    p.KundenSuchname = kunde.Suchname;
    const QByteArray vorgang = Data1Vorgang.Bookmark();
    const std::optional<ERgErgebnis> ergebnis =
        BefehlAufrufen<ERgErgebnis>(ERgBefehl, ERgAufruf{font().toString(), Kopfwert("Nummer").toInt(), kunde.BTX, 3, kunde.Suchname});
    if (!ergebnis) return NichtVerfügbar(QString(WerkzeugBand->tool(QStringLiteral("ERg"))->caption).remove(u'&'));
    if (ergebnis->Verbuchen) {
        // Exactly the transaction the dialog was opened for; its header then shows "Verbucht".
        GedruckteVorgängeVerbuchen(Data1Vorgang, {vorgang});
        NachÄnderungNeuAnzeigen(vorgang);
    }
    FokusZurück();
}

void Vorgangsmaske::KundenZeigen() {
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->StammdatenLaden(2, QStringLiteral("Kunden"));
    const QString nummer = KundenNr->text().trimmed();
    if (nummer.isEmpty()) return;
    // The customer window moves only while it browses; one that edits stays as it is.
    BefehlAusführen(QStringLiteral("StammsatzZeigen"),
                    {QStringLiteral("Kunden"), QStringLiteral("Kunden"), 2, StammsatzKriterium(2, nummer)});
}

} // namespace zarfin
