// Amounts of the row in edit: quantity, formula, price unit, weight, the net
// and gross twins, 0.05 rounding, and percentage and subtotal rows computed as
// the totals compute them once stored.
#include "transactions/VorgangBerechnen.h"
#include "Zeilen.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

// Each case sets one typed price and the column just edited, then checks both prices and both
// totals. In net mode the gross total comes from the net total, not from the rounded gross price:
// 3 x 2.50 is 7.50, and with 19 percent 8.925, so 8.93, where 3 x 2.98 would give 8.94. With a
// price unit, 250 at 12.00 per 100 gives 30.00.
TEST(ZeileBerechnen, AmountsFromQuantityFormulaPriceUnitAndVatKey) {
    const struct {
        const char* fall;
        const char* art = "A";
        std::optional<double> menge;
        const char* formel = "";
        std::optional<double> proMenge;
        const char* einzel; // the typed price: main column, or the other one
        Zeilenspalte spalte = Zeilenspalte::EinzelPreis;
        bool brutto = false;
        bool runden05 = false;
        int schlüssel = 1;
        int preisstellen = 2;
        const char *netto, *bruttoPreis, *gesamtNetto, *gesamtBrutto;
    } fälle[] = {
        {"3 x 2.50", "A", 3, "", {}, "2.50", Zeilenspalte::Liefermenge, false, false, 1, 2, "2.50", "2.98", "7.50", "8.93"},
        {"price unit 100", "A", 250, "", 100, "12.00", Zeilenspalte::PreisProMenge, false, false, 1, 2, "12.00", "14.28", "30.00", "35.70"},
        {"formula 2*3", "A", 4, "2*3", {}, "1.00", Zeilenspalte::Formel, false, false, 1, 2, "1.00", "1.19", "24.00", "28.56"},
        {"formula with decimal comma", "A", 2, "2,5", {}, "1.00", Zeilenspalte::Formel, false, false, 1, 2, "1.00", "1.19", "5.00", "5.95"},
        {"formula rejected", "A", 4, "2*", {}, "1.00", Zeilenspalte::Formel, false, false, 1, 2, "1.00", "1.19", "4.00", "4.76"},
        {"priced text line", "T", {}, "", {}, "50.00", Zeilenspalte::EinzelPreis, false, false, 1, 2, "50.00", "59.50", "50.00", "59.50"},
        {"gross typed in net mode", "A", 1, "", {}, "119.00", Zeilenspalte::EinzelPreisAbgeleitet, false, false, 1, 2, "100.00", "119.00", "100.00", "119.00"},
        {"gross mode", "A", 1, "", {}, "119.00", Zeilenspalte::EinzelPreis, true, false, 1, 2, "100.00", "119.00", "100.00", "119.00"},
        {"net typed in gross mode", "A", 1, "", {}, "100.00", Zeilenspalte::EinzelPreisAbgeleitet, true, false, 1, 2, "100.00", "119.00", "100.00", "119.00"},
        {"rate 0", "A", 2, "", {}, "10.00", Zeilenspalte::EinzelPreis, false, false, 3, 2, "10.00", "10.00", "20.00", "20.00"},
        {"0.05 up", "A", 1, "", {}, "10.03", Zeilenspalte::EinzelPreis, false, true, 1, 2, "10.03", "11.94", "10.05", "11.95"},
        {"0.05 down", "A", 1, "", {}, "10.02", Zeilenspalte::EinzelPreis, false, true, 1, 2, "10.02", "11.92", "10.00", "11.90"},
        {"0.05 credit", "A", -1, "", {}, "10.03", Zeilenspalte::EinzelPreis, false, true, 1, 2, "10.03", "11.94", "-10.05", "-11.95"},
        // Totals are rounded by the amount format, prices by the price format.
        {"four price decimals", "A", 3, "", {}, "0.3333", Zeilenspalte::EinzelPreis, false, false, 1, 4, "0.3333", "0.3966", "1.00", "1.19"},
        // 1 m at 1.4999 per 100 m is 0.014999: rounded once, not to 0.0150 first.
        {"one rounding", "A", 1, "", 100, "1.4999", Zeilenspalte::PreisProMenge, false, false, 1, 4, "1.4999", "1.7849", "0.01", "0.01"},
        {"no unit price", "A", 3, "", {}, nullptr, Zeilenspalte::Liefermenge, false, false, 1, 2, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& f : fälle) {
        Berechnungseinstellungen e;
        e.BruttoModus = f.brutto;
        // The 0.05 rounding changes the totals, not the prices: 10.03 becomes 10.05 and 10.02
        // becomes 10.00. A credit rounds by its amount, -10.03 to -10.05.
        e.Rundung05Aktiv = f.runden05;
        e.Preisdezimalstellen = f.preisstellen;
        // The totals start at 999, so a value left untouched shows up, also in the case where a
        // missing unit price must leave them empty.
        Vorgangszeile z = zeile(f.art, "999", "999", f.schlüssel);
        z.ZeilenNr = 1;
        z.Liefermenge = f.menge;
        // A formula multiplies the quantity, and one that cannot be evaluated counts as 1: 4 with
        // "2*3" gives 24.00, 4 with "2*" gives 4.00. In the priced text line the missing quantity
        // counts as 1 too.
        z.Formel = f.formel;
        z.PreisProMenge = f.proMenge;
        // The main price column is net in net mode and gross in gross mode; the derived column is
        // the other one. So net was typed when both sides are equal: net mode with the main
        // column, or gross mode with the derived one.
        const bool getipptNetto = f.brutto == (f.spalte == Zeilenspalte::EinzelPreisAbgeleitet);
        (getipptNetto ? z.EinzelPreisNetto : z.EinzelPreisBrutto) = betrag(f.einzel);
        ZeileBerechnen(z, f.spalte, {}, e);
        EXPECT_EQ(z.EinzelPreisNetto, betrag(f.netto)) << f.fall;
        EXPECT_EQ(z.EinzelPreisBrutto, betrag(f.bruttoPreis)) << f.fall;
        EXPECT_EQ(z.GesamtPreisNetto, betrag(f.gesamtNetto)) << f.fall;
        EXPECT_EQ(z.GesamtPreisBrutto, betrag(f.gesamtBrutto)) << f.fall;
    }
}

TEST(ZeileBerechnen, WeightUsesThePlainQuantity) {
    Vorgangszeile z = zeile("A");
    z.Liefermenge = 4;
    z.Formel = "2*3";
    z.PreisProMenge = 10;
    z.ArtikelEinzelGewicht = 0.25f;
    z.EinzelPreisNetto = geld("1");
    // The weight is 4 x 0.25 = 1.0. The formula would make it 6.0, and the price unit of 10 does
    // not divide it.
    ZeileBerechnen(z, Zeilenspalte::ArtikelEinzelGewicht, {}, {});
    EXPECT_FLOAT_EQ(*z.ArtikelGesamtGewicht, 1.0f);
    z.ArtikelEinzelGewicht = 0.3333f;
    z.Liefermenge = 1;
    ZeileBerechnen(z, Zeilenspalte::Liefermenge, {}, {});
    // Weights are rounded to three decimals.
    EXPECT_FLOAT_EQ(*z.ArtikelGesamtGewicht, 0.333f);
}

TEST(ZeileBerechnen, VatKeyPassOnlyRenewsTheDerivedColumns) {
    Vorgangszeile z = zeile("A", "100.00", nullptr, 2);
    z.EinzelPreisNetto = geld("50");
    z.Liefermenge = 7; // not used: the total stays
    // With the tax key as the edited column the net values stay and the gross ones are renewed at
    // 7 percent: 107.00 and 53.50. A full pass would have set the net total to 7 x 50 = 350.
    ZeileBerechnen(z, Zeilenspalte::UStSchlüssel, {}, {});
    EXPECT_EQ(z.GesamtPreisNetto, betrag("100.00"));
    EXPECT_EQ(z.GesamtPreisBrutto, betrag("107.00"));
    EXPECT_EQ(z.EinzelPreisBrutto, betrag("53.50"));
}

TEST(ZeileBerechnen, PercentageAndSumRowsGetTheAmountsTheTotalsGiveThem) {
    // Row 3 is a subtotal of 230 over both tax keys. A later Z starts after it and counts the 10
    // of row 4, while S starts at the top and skips the Z row: 200 + 10 = 210 for key 2.
    const std::vector<Vorgangszeile> gespeichert =
        nummeriert({zeile("A", "200.00", "214.00", 2), zeile("A", "30", "35.70", 1), zeile("Z", "230", "249.70", 2),
                    zeile("A", "10", "10.70", 2)});
    // A percentage row takes its base and its tax key from the article above it: 10 percent of row
    // 1 is 20.00, and key 1 turns into 2. In position 1 nothing stands above, so the amount is
    // 0.00 and the key stays.
    const struct {
        const char* fall;
        Vorgangszeile zeile;
        std::int16_t nr;
        const char *netto, *brutto;
        int schlüssel;
    } fälle[] = {
        {"surcharge after the article", prozentzeile("+", 10, 1), 2, "20.00", "21.40", 2},
        {"discount after the article", prozentzeile("-", 10, 1), 2, "-20.00", "-21.40", 2},
        {"surcharge in position 1", prozentzeile("+", 10, 1), 1, "0.00", "0.00", 1},
        {"subtotal since the previous one", zeile("Z", nullptr, nullptr, 2), 5, "10.00", "10.70", 2},
        {"sum from the start", zeile("S", nullptr, nullptr, 2), 5, "210.00", "224.70", 2},
        {"sum of the other key", zeile("S", nullptr, nullptr, 1), 5, "30.00", "35.70", 1},
        {"new row at the end", prozentzeile("-", 50, 2), 0, "-5.00", "-5.35", 2},
    };
    for (const auto& f : fälle) {
        Vorgangszeile z = f.zeile;
        // Number 0 counts as a place after the last stored row: 50 percent of the 10 in row 4 is
        // 5.00.
        z.ZeilenNr = f.nr;
        // A left-over unit price, which has to be cleared for these kinds of row.
        z.EinzelPreisNetto = geld("1");
        ZeileBerechnen(z, Zeilenspalte::Liefermenge, gespeichert, {});
        EXPECT_EQ(z.GesamtPreisNetto, betrag(f.netto)) << f.fall;
        EXPECT_EQ(z.GesamtPreisBrutto, betrag(f.brutto)) << f.fall;
        EXPECT_EQ(z.UStSchlüssel, f.schlüssel) << f.fall;
        EXPECT_FALSE(z.EinzelPreisNetto) << f.fall;
    }
}

// A second discount after a first one: while edited it showed a share of the
// first discount, once stored 0.00.
TEST(ZeileBerechnen, DiscountRowShowsWhileEditedWhatItGetsOnceStored) {
    std::vector<Vorgangszeile> zeilen = nummeriert({zeile("A", "100", "119"), prozentzeile("-", 10)});
    // Gives the first discount its -10.00, so the row above the new discount already carries an
    // amount.
    VorgangBerechnen(zeilen, {}, {});
    Vorgangszeile zweiter = prozentzeile("-", 5);
    zweiter.ZeilenNr = 3;
    ZeileBerechnen(zweiter, Zeilenspalte::Liefermenge, zeilen, {});
    EXPECT_EQ(zweiter.GesamtPreisNetto, betrag("0.00"));

    const ZeileInBearbeitung bearbeitung{zweiter, true};
    // The edited row is passed beside the stored ones. These totals have to be taken before
    // push_back, which makes it a stored row.
    const Vorgangssummen während = VorgangBerechnen(zeilen, {}, {}, false, &bearbeitung).summen;
    zeilen.push_back(zweiter);
    const Vorgangssummen danach = VorgangBerechnen(zeilen, {}, {}).summen;
    EXPECT_EQ(zeilen[2].GesamtPreisNetto, betrag("0.00"));
    EXPECT_EQ(während.GesamtBrutto, danach.GesamtBrutto);
    // 100 less 10: the second discount adds nothing, because the row above it is a discount and
    // not an article.
    EXPECT_EQ(danach.GesamtNetto, geld("90.00"));
}
