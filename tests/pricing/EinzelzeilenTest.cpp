// The small recalculation: the three rules with rounding by the price
// decimals, which lines take part, net and gross mode.
#include "pricing/Einzelzeilen.h"
#include "transactions/Belege.h"

using namespace zarfin;
using namespace zarfin::test;
using jet::Currency;

namespace {

Currency geld(const char* text) { return Currency::fromString(QString::fromLatin1(text)); }

TEST(Einzelzeilen, DieDreiRegelnRundenAufDiePreisstellen) {
    using R = Einzelzeilenregel;
    const struct {
        R regel;
        const char *alt, *ek;
        double p;
        int stellen;
        const char* neu; // nullptr: the price stays
    } fälle[] = {
        {R::VKPlusProzent, "9.99", "0", 10, 2, "10.99"},
        {R::VKMinusProzent, "12.34", "0", 20, 2, "9.87"},
        {R::VKPlusProzent, "9.99", "0", 10, 0, "11"},
        {R::VKPlusProzent, "9.99", "0", 10, 1, "11"},
        {R::VKPlusProzent, "9.99", "0", 10, 3, "10.989"},
        {R::VKPlusProzent, "9.99", "0", 10, 4, "10.989"},
        // Halves away from zero, on both sides.
        {R::VKPlusProzent, "0.05", "0", 50, 2, "0.08"},
        {R::VKPlusProzent, "-0.05", "0", 50, 2, "-0.08"},
        // Negative percentages turn the rules round; 100 % off is 0, more is negative.
        {R::VKPlusProzent, "10", "0", -10, 2, "9"},
        {R::VKMinusProzent, "10", "0", -10, 2, "11"},
        {R::VKMinusProzent, "10", "0", 100, 2, "0"},
        {R::VKMinusProzent, "10", "0", 150, 2, "-5"},
        // p counts with four decimals.
        {R::VKPlusProzent, "10000", "0", 0.00004, 4, "10000"},
        // The purchase price rule adds no VAT and needs a positive purchase price.
        {R::EKPlusProzent, "99", "5", 20, 2, "6"},
        {R::EKPlusProzent, "99", "0", 20, 2, nullptr},
        {R::EKPlusProzent, "99", "-1", 20, 2, nullptr},
    };
    for (const auto& f : fälle) {
        const std::optional<Currency> neu = EinzelpreisNeu(f.regel, geld(f.alt), geld(f.ek), f.p, f.stellen);
        const std::optional<Currency> erwartet = f.neu ? std::optional(geld(f.neu)) : std::nullopt;
        EXPECT_EQ(neu, erwartet) << int(f.regel) << " " << f.alt << " " << f.p << " " << f.stellen;
    }
}

// An article line with EK, a priced text line, a text line without price, a
// subtotal line with a price, an article line without EK.
std::vector<Vorgangszeile> fünfZeilen() {
    const auto zeile = [](const char* art, const char* preis, const char* ek) {
        Vorgangszeile z;
        z.Zeilenart = QString::fromLatin1(art);
        if (preis) {
            z.EinzelPreisNetto = geld(preis);
            z.EinzelPreisBrutto = Currency::fromDouble(geld(preis).toDouble() * 1.19);
        }
        if (ek) z.EK = geld(ek);
        return z;
    };
    return {zeile("A", "10", "5"), zeile("T", "20", nullptr), zeile("T", nullptr, nullptr), zeile("Z", "7", "3"),
            zeile("A", "8", nullptr)};
}

TEST(EinzelzeilenWerte, NettoModusÄndertNurPreiseVonArtikelUndTextzeilen) {
    std::vector<Vorgangszeile> zeilen = fünfZeilen();
    const QStringList bruttoVorher = Belege::preise(zeilen, &Vorgangszeile::EinzelPreisBrutto);
    EinzelzeilenKalkulieren(zeilen, Einzelzeilenregel::VKPlusProzent, 10, false, 2);
    EXPECT_EQ(Belege::preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"11", "22", "", "7", "8.8"}));
    EXPECT_EQ(Belege::preise(zeilen, &Vorgangszeile::EinzelPreisBrutto), bruttoVorher);
}

TEST(EinzelzeilenWerte, BruttoModusSchreibtNurDenBruttopreisUndDieEKRegelBrauchtEinenEK) {
    std::vector<Vorgangszeile> zeilen = fünfZeilen();
    const QStringList nettoVorher = Belege::preise(zeilen, &Vorgangszeile::EinzelPreisNetto);
    EinzelzeilenKalkulieren(zeilen, Einzelzeilenregel::EKPlusProzent, 20, true, 2);
    EXPECT_EQ(Belege::preise(zeilen, &Vorgangszeile::EinzelPreisNetto), nettoVorher);
    // No EK: unchanged; no price: none; the subtotal keeps its price although it has an EK.
    EXPECT_EQ(Belege::preise(zeilen, &Vorgangszeile::EinzelPreisBrutto), (QStringList{"6", "23.8", "", "8.33", "9.52"}));
}

} // namespace
