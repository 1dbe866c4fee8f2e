/*
 * Posts a stored document by handing its header row to VorgangVerbuchen, then reloads the caller's
 * value from the row as posted. BelegSpeichernUndVerbuchen puts saving and posting under one
 * transaction. The database undoes itself when that transaction ends without a commit, but the
 * value in memory does not, so it is put back from a copy.
 */
#include "posting/BelegVerbuchen.h"

#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/LogError.h"
#include "posting/VorgangVerbuchen.h"

namespace zarfin {

Ergebnis BelegVerbuchen(Beleg& beleg, bool Storno, jet::Currency* zahlung, bool* exportiert, bool MitVerbuchtenZeilen) {
    // Posting works on local copies, so the caller's payment sum and export flag change only after
    // success.
    jet::Currency rgBuchZahlung = zahlung ? *zahlung : jet::Currency();
    bool rgBuchExport = exportiert && *exportiert;
    jet::Recordset satz = BelegKopfSuchen(beleg.Nummer());
    // Deleted meanwhile at another workstation: nothing was posted, which is no success.
    if (satz.NoMatch()) {
        const jet::JetError fehlt(3167, VorgangFehltText());
        jet::logError(QStringLiteral("BelegVerbuchen"), fehlt);
        return Ergebnis::fehlgeschlagen(fehlt.description());
    }
    // A reversal must take in posted lines, as those are the ones to undo; Storno therefore
    // implies MitVerbuchtenZeilen.
    const Ergebnis verbucht =
        VorgangVerbuchen(satz, {satz.Bookmark()}, Storno || MitVerbuchtenZeilen, Storno, rgBuchZahlung, rgBuchExport);
    if (!verbucht.istErledigt()) return verbucht;
    if (zahlung) *zahlung = rgBuchZahlung;
    if (exportiert) *exportiert = rgBuchExport;
    // The posting wrote the row through a clone: sought again, it is read afresh.
    satz.Seek(QStringLiteral("="), {beleg.Nummer()});
    if (!satz.NoMatch()) BelegNeuLesen(beleg, satz);
    return verbucht;
}

Belegspeicherung BelegSpeichernUndVerbuchen(Beleg& beleg, const Speicherangaben& angaben) {
    // Taken before saving, since both steps may write to the value.
    const Beleg vorher = beleg;
    Belegspeicherung e;
    try {
        database::Transaktion transaktion;
        e = BelegSpeichern(beleg, angaben);
        if (!e.gespeichert()) return e;
        const Ergebnis verbucht = BelegVerbuchen(beleg, false);
        if (!verbucht.istErledigt()) {
            beleg = vorher;
            e.ergebnis = Speicherergebnis::Fehlgeschlagen;
            e.fehlertext = verbucht.meldung();
            return e;
        }
        transaktion.commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("BelegSpeichernUndVerbuchen"), fehler);
        beleg = vorher;
        SpeicherfehlerSetzen(e, fehler);
    }
    return e;
}

} // namespace zarfin
