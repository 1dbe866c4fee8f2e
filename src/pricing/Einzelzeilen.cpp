/*
 * Recalculates unit prices by one percentage, line by line. EinzelzeilenKalkulieren picks the
 * lines and the price field, EinzelpreisNeu works out one price, and an empty result leaves the
 * line alone.
 */
#include "pricing/Einzelzeilen.h"

#include "transactions/Betragsrundung.h"
#include "transactions/Vorgangszeile.h"

namespace zarfin {

using jet::Currency;

std::optional<Currency> EinzelpreisNeu(Einzelzeilenregel regel, Currency alt, Currency ek, double p,
                                       int preisdezimalstellen) {
    // 100 ± p in the currency type, so p counts with four decimals; the rest in double.
    const Currency prozent = Currency::fromDouble(p);
    // With p = 12.5 the factor is 112.5 / 100 = 1.125, so a price of 80 becomes 90.
    const Currency hundert = Currency::fromInteger(100);
    switch (regel) {
    case Einzelzeilenregel::VKPlusProzent:
        return GeldAusDouble(alt.toDouble() * ((hundert + prozent).toDouble() / 100), preisdezimalstellen);
    case Einzelzeilenregel::VKMinusProzent:
        return GeldAusDouble(alt.toDouble() * ((hundert - prozent).toDouble() / 100), preisdezimalstellen);
    case Einzelzeilenregel::EKPlusProzent:
        // A line without EK arrives here as 0; multiplying that would set its price to 0.
        if (ek <= Currency()) return std::nullopt;
        return GeldAusDouble(ek.toDouble() * ((hundert + prozent).toDouble() / 100), preisdezimalstellen);
    }
    // Reached only when regel holds none of the three named values.
    return std::nullopt;
}

void EinzelzeilenKalkulieren(std::vector<Vorgangszeile>& zeilen, Einzelzeilenregel regel, double p, bool bruttoModus,
                             int preisdezimalstellen) {
    for (Vorgangszeile& zeile : zeilen) {
        if (zeile.Zeilenart != u"A" && zeile.Zeilenart != u"T") continue;
        // A reference, so the assignment below writes straight into the line.
        std::optional<Currency>& preis = bruttoModus ? zeile.EinzelPreisBrutto : zeile.EinzelPreisNetto;
        if (!preis) continue;
        const std::optional<Currency> neu = EinzelpreisNeu(regel, *preis, zeile.EK.value_or(Currency()), p, preisdezimalstellen);
        if (neu) preis = neu;
    }
}

} // namespace zarfin
