#include "posting/BelegVerbuchen.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "posting/VorgangVerbuchen.h"
#include "transactions/BelegSpeichern.h"

namespace zarfin {

Ergebnis BelegVerbuchen(Beleg& beleg, bool Storno, jet::Currency* zahlung, bool* exportiert, bool MitVerbuchtenZeilen) {
    jet::Currency rgBuchZahlung = zahlung ? *zahlung : jet::Currency();
    bool rgBuchExport = exportiert && *exportiert;
    jet::Recordset satz = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Vorgang WHERE Nummer = %1").arg(beleg.Nummer()), jet::dbOpenDynaset);
    const Ergebnis verbucht = VorgangVerbuchen(satz, {}, Storno || MitVerbuchtenZeilen, Storno, rgBuchZahlung, rgBuchExport);
    satz.Close();
    if (!verbucht.istErledigt()) return verbucht;
    if (zahlung) *zahlung = rgBuchZahlung;
    if (exportiert) *exportiert = rgBuchExport;
    if (std::optional<Beleg> gespeichert = BelegLaden(beleg.Nummer())) beleg = *gespeichert;
    return verbucht;
}

} // namespace zarfin
