/*
 * Books a payment straight onto a journal row and takes the matching reduction off the customer's
 * open amount. Each database step runs through schritt(), which rethrows an engine error with the
 * step's own message; the outer handler turns that into the result. The transaction undoes saved
 * rows, while pending edits on both recordsets are cancelled separately.
 */
#include "posting/Journalzahlung.h"

#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "posting/Zahlungsbuchung.h"

#include <functional>

namespace zarfin {
namespace {

using jet::Currency;

// Runs one step; a failure becomes the step's message with the engine's number and text.
void schritt(const QString& meldung, const std::function<void()>& tun)
{
    try {
        tun();
    } catch (const jet::JetError& fehler) {
        throw jet::JetError(fehler.number(), jet::errorMessage(meldung, fehler));
    }
}

void abbrechen(jet::Recordset& satz)
{
    // CancelUpdate is called only while an edit is pending, as the failure may have come before or
    // after it.
    if (satz.EditMode() != jet::dbEditNone) satz.CancelUpdate();
}

} // namespace

JournalzahlungErgebnis JournalzahlungBuchen(jet::Recordset& zeile, Currency betrag)
{
    try {
        database::Transaktion transaktion;
        schritt("Fehler beim Versuch der Datenänderung!", [&] {
            // A row already in an edit is left in it, so that inputs set there are kept.
            if (zeile.EditMode() == jet::dbEditNone) zeile.Edit();
        });
        const Currency vorher = Currency::fromVariant(zeile.value("Rest"));
        zeile.setValue("Rest", (vorher - betrag).toDouble());
        zeile.setValue("Zahlung", (Currency::fromVariant(zeile.value("Zahlung")) + betrag).toDouble());
        const QString kundenNr = zeile.value("KundenNr").toString();
        // Needs the rest before and after: a rest of 100 and a payment of 30 pass 100 and 70.
        const Currency minderung = OffenerPostenMinderung(zeile, vorher, vorher - betrag);
        schritt("Fehler beim Verbuchen der Zahlung!", [&] { zeile.Update(); });
        // Without a customer number, or with one not found, only the journal row is booked.
        if (!kundenNr.isEmpty() && KundeFinden(kundenNr)) {
            schritt("Fehler beim Versuch, die Kunden-Daten zu ändern!", [] { KundenSatz.Edit(); });
            KundenSatz.setValue("OPBetrag", (Currency::fromVariant(KundenSatz.value("OPBetrag")) - minderung).toDouble());
            schritt("Fehler beim Speichern der Kunden-Daten!", [] { KundenSatz.Update(); });
        }
        schritt("Fehler beim Verbuchen der Zahlung!", [&] { transaktion.commit(); });
        return {.gebucht = true, .meldung = {}};
    } catch (const jet::JetError& fehler) {
        jet::logError("Zahlung im Rechnungsbuch buchen", fehler);
        abbrechen(zeile);
        abbrechen(KundenSatz);
        return {.gebucht = false, .meldung = fehler.description()};
    }
}

} // namespace zarfin
