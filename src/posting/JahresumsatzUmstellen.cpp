/*
 * Asks the user, then moves the current revenue into the previous-year field with one UPDATE per
 * table, both under a single transaction. The busy callback brackets the database work and is
 * switched off on either outcome.
 */
#include "posting/JahresumsatzUmstellen.h"

#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"

namespace zarfin {

void JahresumsatzUmstellen(const std::function<void(bool)>& Beschäftigt)
{
    if (!dialogs::askYesNo("Möchten Sie für die aktuelle Datenbank:\r\r" + DatenbankPfad +
                               "\r\rjetzt die Umsatzwerte umstellen?\r\r"
                               "(Jahresumsatz dem Vorjahresumsatz hinzuaddieren, Jahresumsatz auf Null)",
                           false, dialogs::programTitle()))
        return;
    // The callback is optional, and calling an empty std::function would throw.
    const auto beschäftigt = [&](bool an) {
        if (Beschäftigt) Beschäftigt(an);
    };
    beschäftigt(true);
    try {
        database::Transaktion transaktion;
        // Null counts as 0 on both sides, since a sum with Null would be Null. With 500 in
        // UmsatzVorjahr and 120 in Umsatz the row ends at 620 and 0; a second run then adds 0.
        for (const char* tabelle : {"Kunden", "Artikel"})
            HauptDatenbank.Execute(QString("UPDATE ") + tabelle +
                                       " SET UmsatzVorjahr = IIF(ISNULL(UmsatzVorjahr), 0, UmsatzVorjahr) + "
                                       "IIF(ISNULL(Umsatz), 0, UMSATZ), Umsatz = 0",
                                   jet::dbFailOnError);
        transaktion.commit();
        beschäftigt(false);
    } catch (const jet::JetError& fehler) {
        beschäftigt(false);
        dialogs::message(jet::errorMessage("Es ist bei der Umstellung ein Fehler aufgetreten!", fehler));
    }
}

} // namespace zarfin
