/*
 * Keeps the amounts of the payment entry rows consistent and spreads a lump sum over them, purely
 * in memory. An edited payment goes through ZahlungGeändert and a changed komplett flag through
 * KomplettGeändert; both bring Rest back in step. Restausbuchung releases that Rest for booking
 * only when RestAusbuchen is set.
 */
#include "posting/Zahlungserfassung.h"

#include "platform/jet/Constants.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zarfin {

void ZahlungGeändert(Zahlungseintrag& zeile)
{
    if (zeile.Zahlung == jet::Currency()) {
        zeile.Rest = {};
        zeile.komplett = false;
    } else {
        zeile.Rest = zeile.Offen - zeile.Zahlung;
    }
}

jet::NumberRange Zahlungsbereich(jet::Currency offen)
{
    const jet::NumberRange betrag = *jet::storableRange(jet::dbCurrency);
    // Both the payment and Offen minus the payment have to fit the Currency type.
    const double o = offen.toDouble();
    // Whole limits, told as they are checked.
    return {std::max(betrag.minimum, std::ceil(o - betrag.maximum)), std::min(betrag.maximum, std::floor(o - betrag.minimum))};
}

void KomplettGeändert(Zahlungseintrag& zeile)
{
    zeile.Zahlung = zeile.komplett ? zeile.Offen : jet::Currency();
    zeile.Rest = {};
}

jet::Currency Restausbuchung(const Zahlungseintrag& zeile)
{
    return zeile.RestAusbuchen ? zeile.Rest : jet::Currency();
}

int ZahlungszeilenZählen(const Zahlungseinträge& zeilen, bool RestSpalte)
{
    int n = 0;
    for (const Zahlungseintrag& z : zeilen)
        if ((RestSpalte ? z.Rest : z.Zahlung) != jet::Currency()) ++n;
    return n;
}

void AlleKomplettAusbuchen(Zahlungseinträge& zeilen)
{
    for (Zahlungseintrag& z : zeilen) {
        z.komplett = true;
        z.Zahlung = z.Offen;
        z.Rest = {};
        z.RestAusbuchen = false;
    }
}

void AlleRestAusbuchen(Zahlungseinträge& zeilen)
{
    for (Zahlungseintrag& z : zeilen)
        if (z.Rest != jet::Currency()) z.RestAusbuchen = true;
}

jet::Currency PauschalbetragVerteilen(Zahlungseinträge& zeilen, jet::Currency betrag)
{
    const jet::Currency null;
    jet::Currency rest = betrag;
    std::optional<QString> kunde;
    for (Zahlungseintrag& z : zeilen) {
        if (z.Zahlung != null) continue;
        // The first unpaid row picks the customer, and the next unpaid row of another one ends the
        // loop, so a customer's rows have to stand together.
        if (!kunde) kunde = z.KundenNr;
        if (z.KundenNr != *kunde) break;
        const jet::Currency offen = z.Kurs.inHauptwährung(z.Offen);
        // At a rate of 1, 100 spread over open amounts of 60, -10 and 80 pays the 60 (40 left),
        // takes the -10 (50 left) and pays 50 of the 80, with Rest 30.
        if (offen < null || offen < rest) {
            // A credit note's negative amount makes the rest to spread grow.
            z.Zahlung = z.Offen;
            rest -= offen;
            continue;
        }
        // Converted back, a rest may round past what is open.
        z.Zahlung = std::min(z.Kurs.inBelegwährung(rest), z.Offen);
        z.Rest = z.Offen - z.Zahlung;
        rest = null;
        break;
    }
    // If the rows run out first, only the part spread is returned: 100 over a single open 30 gives
    // 30.
    return rest > null ? betrag - rest : betrag;
}

} // namespace zarfin
