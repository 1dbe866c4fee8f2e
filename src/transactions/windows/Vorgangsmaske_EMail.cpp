// The tool "EMail": the mail composer for the shown transaction, addressed to
// its customer. The composer gets the overview's row, which carries the
// customer's search name beside the transaction's fields.
#include "correspondence/EmailAufruf.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBCombo.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/VorgangKunde.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"


namespace zarfin {

void Vorgangsmaske::EMailSchreiben() {
    if (!hatDatensätze() || Data1.Eof() || Data1.Bof()) return;
    // Without a customer, or with one not found, the composer opens without a recipient.
    const VorgangKunde kunde = VorgangKundeSuchen(KundenNr->text());
    const EmailAufruf aufruf{font().toString(), Data1, kunde.BTX, 3};
    if (!BefehlAufrufen<bool>(EmailVersandBefehl, aufruf))
        return NichtVerfügbar(QString(WerkzeugBand->tool(QStringLiteral("EMail"))->caption).remove(u'&'));
    FokusZurück();
}

} // namespace zarfin
