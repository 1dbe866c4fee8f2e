// The article price block in net and gross mode, and the target profit.
#include "masterdata/Preisblock.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Flags the eight listed fields as present but leaves their values unset, so each test fills in
// just the inputs it needs. Presence matters as well as the value: with VKPreisanzeige.da false
// the calculation leaves that field alone.
Preisblock vollerBlock() {
    Preisblock b;
    for (Preisfeld* f : {&b.Preis, &b.UStSchlüssel, &b.EK, &b.VKPreisanzeige, &b.VKBruttoWährung, &b.VKNettoWährung,
                         &b.GewinnAlsBetrag, &b.GewinnAlsProzent})
        f->da = true;
    b.HatWährungsElement = true;
    return b;
}

// Key 1 stands for 19 percent and key 2 for 7 percent. With the default kurs of 0 no currency
// price is worked out, so the currency fields keep what the test put there.
Preisregeln regeln(bool brutto, bool ekNetto = false, double kurs = 0, double einheit = 0) {
    Preisregeln r;
    r.BruttoModus = brutto;
    r.EKNettoModus = ekNetto;
    r.UStSätze[1] = 19;
    r.UStSätze[2] = 7;
    r.Kurs = kurs;
    r.Einheit = einheit;
    return r;
}

// Compares an optional result in two stages. The assertion on presence must come first because it
// ends this helper before an empty value could be dereferenced; the calling test still goes on
// with its next check. Two empty values count as equal.
void nahe(Zahlwert ist, Zahlwert soll, const char* was) {
    ASSERT_EQ(ist.has_value(), soll.has_value()) << was;
    if (soll) {
        EXPECT_NEAR(*ist, *soll, 1e-9) << was;
    }
}

TEST(Preisblock, PriceChangeInNetAndGrossMode) {
    struct Fall {
        bool brutto, ekNetto;
        Zahlwert preis, schlüssel, ek;
        double kurs;
        Zahlwert vk, bruttoW, nettoW, betrag, prozent;
    };
    // In net mode 100 at 19 percent shows 119, in gross mode 119 shows 100. The profit follows the
    // mode too: 119 - 80 = 39, which is 48.75 percent of 80, unless purchase prices are net. With
    // a rate of 0.9 the net 90 becomes 90 / 0.9 = 100 and the gross 107.1 becomes 119. A purchase
    // price of 0 gives an amount but no percentage, as there is nothing to divide by.
    const Fall fälle[] = {
        {false, false, 100, 1, std::nullopt, 0, 119, 0, 0, std::nullopt, std::nullopt},
        {true, false, 119, 1, std::nullopt, 0, 100, 0, 0, std::nullopt, std::nullopt},
        // Keys outside 0 to 4 count as rate 0.
        {false, false, 100, 7, 80, 0, 100, 0, 0, 20, 25},
        {false, false, 150, 0, 100, 0, 150, 0, 0, 50, 50},
        {false, false, 100, 1, 0, 0, 119, 0, 0, 100, std::nullopt},
        {false, false, std::nullopt, 1, 80, 0, std::nullopt, 0, 0, std::nullopt, std::nullopt},
        // Purchase prices net in gross mode: the profit is measured against the net price.
        {true, true, 119, 1, 80, 0, 100, 0, 0, 20, 25},
        {true, false, 119, 1, 80, 0, 100, 0, 0, 39, 48.75},
        {false, false, 90, 1, std::nullopt, 0.9, 107.1, 119, 100, std::nullopt, std::nullopt},
        {true, false, 107.1, 1, std::nullopt, 0.9, 90, 119, 100, std::nullopt, std::nullopt},
    };
    for (const Fall& f : fälle) {
        Preisblock b = vollerBlock();
        b.Preis.wert = f.preis;
        b.UStSchlüssel.wert = f.schlüssel;
        b.EK.wert = f.ek;
        // Both currency fields start at 0, so the rows without an exchange rate can tell "left
        // untouched" (0) from "cleared" (empty).
        b.VKBruttoWährung.wert = 0;
        b.VKNettoWährung.wert = 0;
        PreisblockRechnen(b, Preiseingabe::Preis, regeln(f.brutto, f.ekNetto, f.kurs, 1));
        nahe(b.VKPreisanzeige.wert, f.vk, "VK-Preisanzeige");
        nahe(b.VKBruttoWährung.wert, f.bruttoW, "VKBruttoWährung");
        nahe(b.VKNettoWährung.wert, f.nettoW, "VKNettoWährung");
        nahe(b.GewinnAlsBetrag.wert, f.betrag, "GewinnAlsBetrag");
        nahe(b.GewinnAlsProzent.wert, f.prozent, "GewinnAlsProzent");
    }
}

// The steps share one block and build on each other, so their order matters: the 107 from the VAT
// key step is what the EK step must leave standing.
TEST(Preisblock, OtherInputsSelectTheirCase) {
    Preisblock b = vollerBlock();
    b.Preis.wert = 100;
    b.UStSchlüssel.wert = 2;
    b.EK.wert = 80;
    PreisblockRechnen(b, Preiseingabe::UStSchlüssel, regeln(false));
    nahe(b.VKPreisanzeige.wert, 107, "VAT key refreshes the block");
    // Now 100 - 50 = 50, and 50 / 50 is 100 percent.
    b.EK.wert = 50;
    PreisblockRechnen(b, Preiseingabe::EK, regeln(false));
    nahe(b.GewinnAlsBetrag.wert, 50, "profit after EK");
    nahe(b.GewinnAlsProzent.wert, 100, "percent after EK");
    nahe(b.VKPreisanzeige.wert, 107, "EK leaves the price display");

    b.VKPreisanzeige.da = false;
    // The 1 is a marker: a recalculation with key 1 would replace it with 119.
    b.VKPreisanzeige.wert = 1;
    b.UStSchlüssel.wert = 1;
    PreisblockRechnen(b, Preiseingabe::UStSchlüssel, regeln(false));
    nahe(b.VKPreisanzeige.wert, 1, "no display, no recalculation");

    // The average is total value divided by pieces, 500 / 4 = 125.
    b.GesamtEKWert = {true, 500};
    b.GesamtEKStück = {true, 4};
    b.EKMittel = {true, std::nullopt};
    PreisblockRechnen(b, Preiseingabe::GesamtEK, regeln(false));
    nahe(b.EKMittel.wert, 125, "EKMittel");
    // With 0 pieces there is no average, and the 125 from the step before must be cleared rather
    // than kept.
    b.GesamtEKStück.wert = 0;
    PreisblockRechnen(b, Preiseingabe::GesamtEK, regeln(false));
    nahe(b.EKMittel.wert, std::nullopt, "EKMittel without pieces");
}

TEST(Zielpreis, VatOnTopOnlyWhenPurchasePricesAreNet) {
    struct Fall {
        bool brutto, ekNetto;
        Zahlwert ek, ziel;
        std::vector<double> geschrieben;
    };
    // The target is a markup on the purchase price: 80 * 1.25 = 100. Just the gross mode with net
    // purchase prices goes on to write the tax, 19, and then the sum, 119. A purchase price of 0
    // or a missing target writes nothing at all.
    const Fall fälle[] = {
        {false, false, 80, 25, {100}},
        {true, true, 80, 25, {100, 19, 119}},
        {true, false, 80, 25, {100}},
        {false, false, 0, 25, {}},
        {false, false, 80, std::nullopt, {}},
    };
    for (const Fall& f : fälle) {
        Preisblock b = vollerBlock();
        b.UStSchlüssel.wert = 1;
        b.EK.wert = f.ek;
        std::vector<double> geschrieben;
        // The callback plays the input field: it records each value written and returns what the
        // field then holds. Here that is the value itself, so the sequence can be compared
        // exactly.
        ZielpreisSetzen(b, f.ziel, regeln(f.brutto, f.ekNetto), [&](double wert) {
            geschrieben.push_back(wert);
            return wert;
        });
        EXPECT_EQ(geschrieben, f.geschrieben);
    }
    // What the input holds afterwards (here one decimal), not what was computed, goes on.
    Preisblock b = vollerBlock();
    b.UStSchlüssel.wert = 1;
    b.EK.wert = 80.04;
    std::vector<double> geschrieben;
    // 80.04 * 1.25 = 100.05 is held as 100.1. The tax is taken from that, 19.019, and held as
    // 19.0, so the sum is 119.1. Carrying on with unrounded values would give 19.0095 and 119.0595
    // instead.
    ZielpreisSetzen(b, 25, regeln(true, true), [&](double wert) {
        geschrieben.push_back(wert);
        return std::round(wert * 10) / 10;
    });
    // The size has to be settled before the three elements are read by index.
    ASSERT_EQ(geschrieben.size(), 3u);
    EXPECT_NEAR(geschrieben[0], 100.05, 1e-9);
    EXPECT_NEAR(geschrieben[1], 19.019, 1e-9);
    EXPECT_NEAR(geschrieben[2], 119.1, 1e-9);
}

} // namespace
} // namespace zarfin
