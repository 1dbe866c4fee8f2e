/*
 * Sums a document's item lines per VAT key and compares the sums with the stored nets, using the
 * same five key slots throughout.
 */
#include "transactions/Zeilensummen.h"

#include "database/Feldbereiche.h"

namespace zarfin {

using jet::Currency;

bool ZeileIstPosition(const Vorgangszeile& Zeile) {
    const QString art = ZeilenartGroß(Zeile);
    if (art == Zeilenarten::Zwischensumme || art == Zeilenarten::Summe) return false;
    return art != Zeilenarten::Text || Zeile.GesamtPreisNetto.value_or(Currency()) != Currency();
}

int ZeilenSchlüssel(const Vorgangszeile& Zeile) {
    const int k = Zeile.UStSchlüssel.value_or(0);
    // The result is used as an array index, so it has to stay within the five slots.
    return UStSchlüsselGültig(k) ? k : 0;
}

Zeilensummen ZeilensummenBilden(const std::vector<Vorgangszeile>& Zeilen) {
    Zeilensummen s;
    for (const Vorgangszeile& z : Zeilen) {
        if (!ZeileIstPosition(z)) continue;
        // Rounded per line, before adding: two lines of 0.005 make 0.02, not 0.01.
        const Currency summe = z.GesamtPreisNetto.value_or(Currency()).roundHalfUp(2);
        const auto k = std::size_t(ZeilenSchlüssel(z));
        s.Verwendet[k] = true;
        s.Schlüssel[k] += summe;
        s.Gesamt += summe;
    }
    return s;
}

int VersandSchlüssel(const QVariant& VorgabeUSt) {
    const int k = VorgabeUSt.isNull() ? 1 : VorgabeUSt.toInt();
    // -1 equals no key in Rundungsdifferenzen, so no shipping is deducted.
    return k < 0 || k > 4 ? -1 : k;
}

std::array<Currency, 5> Rundungsdifferenzen(const Zeilensummen& Summen, const std::array<Currency, 5>& Netto,
                                            Currency VersandNetto, int VersandSchlüssel) {
    std::array<Currency, 5> rest{};
    // A net of 100.00 with lines of 90.01 and shipping of 10.00 leaves -0.01.
    for (int k = 0; k < 5; ++k)
        rest[std::size_t(k)] = Netto[std::size_t(k)] - Summen.Schlüssel[std::size_t(k)] -
                               (k == VersandSchlüssel ? VersandNetto.roundHalfUp(2) : Currency());
    return rest;
}

} // namespace zarfin
