/*
 * Decides whether an invoice may be exported for direct debit; other kinds are refused with a
 * message, and a repeated export is left to the user.
 */
#include "transactions/Lastschriftpruefung.h"

#include "platform/dialogs/Dialogs.h"

namespace zarfin {

bool LastschriftExportFreigeben(const QString& vorgangsart, const QVariant& tolvuExport, bool sepa, bool nachfragen) {
    const QString programm = sepa ? QStringLiteral("Pelmox") : QStringLiteral("Tolvu");
    if (vorgangsart != QLatin1String("R")) {
        dialogs::message("Der Export nach " + programm + " ist nur für eine Rechnung möglich!");
        return false;
    }
    // The question offers to cancel, so the answer is negated: yes returns false. A Null mark
    // counts as not yet exported.
    if (nachfragen && !tolvuExport.isNull() && tolvuExport.toBool())
        return !dialogs::askYesNo("Die Rechnung ist bereits nach " + programm + " exportiert worden!\r"
                                  "Durch einen erneuten Export kann ein Doppeleinzug in " + programm +
                                  " entstehen.\r\rMöchten Sie den Export abbrechen?");
    return true;
}

} // namespace zarfin
