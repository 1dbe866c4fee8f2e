// Document totals over whole documents; every expected value is worked out by
// hand from the rules (VAT 19 % on key 1 and 7 % on key 2).
#include "transactions/VorgangBerechnen.h"
#include "Zeilen.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;
using jet::Currency;

namespace {

// Starts from the default settings and sets commission key 1 to 10 % and key 2 to 2.5 %.
// Commission is taken from turnover unless a test sets ProvisionUmsatzModus to 0.
Berechnungseinstellungen einstellungen(bool brutto = false, bool runden05 = false) {
    Berechnungseinstellungen e;
    e.BruttoModus = brutto;
    e.Rundung05Aktiv = runden05;
    e.ProvisionsSätze[1] = 10;
    e.ProvisionsSätze[2] = 2.5f;
    return e;
}

// Article, text, discount, subtotal, surcharge and sum lines over two VAT keys.
std::vector<Vorgangszeile> gemischterVorgang() {
    // The amounts are chosen so that each total has its own source: purchase value 2 x 30 + 1 x 20
    // = 80, normal price 2 x 55 = 110, commission 10 % of 100.00 and second commission 2.5 % of
    // 50.00.
    Vorgangszeile a1 = zeile("A", "100.00", "119.00", 1);
    a1.Liefermenge = 2;
    a1.EK = geld("30");
    a1.ArtikelPreisNormalVK = geld("55");
    a1.Provision = 1;
    // This weight already covers the whole line: the total is 1.5 + 0.25 = 1.75, not multiplied by
    // the quantity 2.
    a1.ArtikelGesamtGewicht = 1.5f;
    a1.Rabatt = 10;
    a1.ArtikelNr = "A1";
    // Article, ordered quantity and unit price have no place on a percentage line; they are set
    // here so that the test can see them cleared.
    Vorgangszeile minus = prozentzeile("-", 10, 1);
    minus.ArtikelNr = "X";
    minus.Bestellmenge = 3;
    minus.EinzelPreisNetto = geld("1");
    Vorgangszeile a2 = zeile("A", "50.00", "53.50", 2);
    a2.Liefermenge = 1;
    a2.EK = geld("20");
    a2.Provision2 = 2;
    a2.ArtikelGesamtGewicht = 0.25f;
    // The amounts of 1, the quantity and the formula are stale on purpose: the pass has to replace
    // the amounts and clear the other two.
    Vorgangszeile z1 = zeile("Z", "1", "1", 1);
    z1.Liefermenge = 4;
    z1.Formel = "2*2";
    // The text line stands between article and discount to show that it does not break their link.
    // The surcharge follows a subtotal, so it is taken from that subtotal and not from a single
    // article.
    return nummeriert({a1, zeile("T", nullptr, nullptr, 1), minus, a2, z1, prozentzeile("+", 5, 1), zeile("Z", nullptr, nullptr, 2),
                       zeile("S", nullptr, nullptr, 1)});
}

} // namespace

TEST(VorgangBerechnen, MixedDocumentRewritesComputedLinesAndTotalsPerKey) {
    std::vector<Vorgangszeile> zeilen = gemischterVorgang();
    // The lines are rewritten in place, while the returned object holds the totals and the indexes
    // of the rewritten lines.
    const Vorgangsberechnung b = VorgangBerechnen(zeilen, {}, einstellungen());

    // line: net, gross
    const char* erwartet[][2] = {{"100.00", "119.00"}, {nullptr, nullptr}, {"-10.00", "-11.90"}, {"50.00", "53.50"},
                                 {"90.00", "107.10"},  {"4.50", "5.36"},   {"50.00", "53.50"},   {"94.50", "112.46"}};
    // The surcharge takes 5 % of the subtotal above it: 90.00 gives 4.50, and 107.10 gives 5.355,
    // rounded to 5.36. The closing sum of key 1 adds the rounded lines, 119.00 - 11.90 + 5.36 =
    // 112.46, and leaves out the 53.50 of key 2.
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        EXPECT_EQ(zeilen[i].GesamtPreisNetto, betrag(erwartet[i][0])) << "line " << i + 1;
        EXPECT_EQ(zeilen[i].GesamtPreisBrutto, betrag(erwartet[i][1])) << "line " << i + 1;
    }
    // Indexes count from 0. The articles (0 and 3) and the text line (1) are missing because the
    // pass does not change them.
    EXPECT_EQ(b.geänderteZeilen, (std::vector<std::size_t>{2, 4, 5, 6, 7}));
    // A percentage line loses unit prices, article and ordered quantity, keeps its percentage.
    EXPECT_FALSE(zeilen[2].EinzelPreisNetto);
    EXPECT_EQ(zeilen[2].ArtikelNr, "");
    EXPECT_FALSE(zeilen[2].Bestellmenge);
    EXPECT_EQ(zeilen[2].Liefermenge, 10.0);
    // A subtotal line loses quantity and formula.
    EXPECT_FALSE(zeilen[4].Liefermenge);
    EXPECT_EQ(zeilen[4].Formel, "");

    const Vorgangssummen& s = b.summen;
    EXPECT_EQ(s.Netto[1], geld("94.50"));
    EXPECT_EQ(s.USt[1], geld("17.96")); // 17.955 rounds up
    EXPECT_EQ(s.Brutto[1], geld("112.46"));
    EXPECT_EQ(s.Netto[2], geld("50.00"));
    EXPECT_EQ(s.USt[2], geld("3.50"));
    EXPECT_EQ(s.Brutto[2], geld("53.50"));
    // No line uses key 0, so its total stays zero.
    EXPECT_EQ(s.Netto[0], Currency());
    EXPECT_EQ(s.GesamtNetto, geld("144.50"));
    EXPECT_EQ(s.GesamtUSt, geld("21.46"));
    EXPECT_EQ(s.GesamtBrutto, geld("165.96"));
    EXPECT_EQ(s.GesamtEK, geld("80.00"));
    EXPECT_EQ(s.ArtikelPreisNormalVK, geld("110.00"));
    // Taken from the article line's own 100.00; the discount line below it does not reduce the
    // commission.
    EXPECT_EQ(s.GesamtProvision, geld("10.00"));
    EXPECT_EQ(s.GesamtProvision2, geld("1.25"));
    EXPECT_FLOAT_EQ(s.GesamtGewicht, 1.75f);
    EXPECT_TRUE(s.RabattVorhanden);

    // A second pass finds nothing to rewrite.
    EXPECT_TRUE(VorgangBerechnen(zeilen, {}, einstellungen()).geänderteZeilen.empty());
}

// With 0.05 rounding the tax goes 17.96 -> 17.95, and the mode decides which amount gives way. Net
// mode keeps the net and lowers the gross, 94.50 + 17.95 = 112.45; gross mode keeps the gross and
// raises the net, 112.46 - 17.95 = 94.51.
TEST(VorgangBerechnen, MixedDocumentInNetAndGrossModeWithAndWithoutRoundingTo005) {
    // Gross mode taxes the gross amounts: 112.46 x 19 / 119 = 17.9558; net mode 94.50 x 19 % = 17.955.
    const struct {
        bool brutto, runden05;
        const char *netto1, *ust1, *brutto1;
    } fälle[] = {
        {false, false, "94.50", "17.96", "112.46"},
        {false, true, "94.50", "17.95", "112.45"},
        {true, false, "94.50", "17.96", "112.46"},
        {true, true, "94.51", "17.95", "112.46"},
    };
    for (const auto& f : fälle) {
        std::vector<Vorgangszeile> zeilen = gemischterVorgang();
        const Vorgangssummen s = VorgangBerechnen(zeilen, {}, einstellungen(f.brutto, f.runden05)).summen;
        const char* modus = f.brutto ? (f.runden05 ? "gross, 0.05" : "gross") : (f.runden05 ? "net, 0.05" : "net");
        // The sum line reads the same in all four cases: mode and 0.05 rounding act on the totals
        // per key, not on the line amounts.
        EXPECT_EQ(zeilen[7].GesamtPreisNetto, betrag("94.50")) << modus;
        EXPECT_EQ(zeilen[7].GesamtPreisBrutto, betrag("112.46")) << modus;
        EXPECT_EQ(s.Netto[1], geld(f.netto1)) << modus;
        EXPECT_EQ(s.USt[1], geld(f.ust1)) << modus;
        EXPECT_EQ(s.Brutto[1], geld(f.brutto1)) << modus;
        EXPECT_EQ(s.Netto[2], geld("50.00")) << modus;
        // Key 2 does not move either, since 3.50 is already a multiple of 0.05.
        EXPECT_EQ(s.USt[2], geld("3.50")) << modus;
        EXPECT_EQ(s.GesamtBrutto, geld(f.brutto1) + geld("53.50")) << modus;
    }
}

// Assigns the company-wide settings and checks that they arrive in the settings object. The other
// tests pass their own object and do not depend on the values assigned here.
TEST(VorgangBerechnen, SettingsComeFromTheCompanySettings) {
    UStSätze = {0, 16, 5, 0, 0};
    BruttoModus = true;
    Rundung05Aktiv = true;
    ProvisionsSätze[7] = 3.5f;
    ProvisionUmsatzModus = 0;
    VersandkostenManuellAktiv = true;
    VersandkostenTabelle = {{1.0f, geld("3")}};
    // The decimal places for amounts are expected as 3, matching the three decimals of this
    // format; no count of 3 is assigned separately.
    ZahlenFormate[0] = "##,###,###,##0.000;-##,###,###,##0.000";
    PreisDezimalstellen = 4;
    ZahlenFormate[2] = "##,###,###,##0.0000;-##,###,###,##0.0000";
    const Berechnungseinstellungen e = AktuelleBerechnungseinstellungen();
    EXPECT_EQ(e.UStSätze[1], 16.0f);
    EXPECT_TRUE(e.BruttoModus);
    EXPECT_TRUE(e.Rundung05Aktiv);
    EXPECT_EQ(e.ProvisionsSätze[7], 3.5f);
    EXPECT_EQ(e.ProvisionUmsatzModus, 0);
    EXPECT_TRUE(e.VersandKostenManuellAktiv);
    EXPECT_EQ(e.Versandkostentabelle.size(), 1);
    EXPECT_EQ(e.Betragsdezimalstellen, 3);
    EXPECT_EQ(e.Preisdezimalstellen, 4);
}

TEST(VorgangBerechnen, CommissionOnMarginAndKeysThatAddNothing) {
    Berechnungseinstellungen e = einstellungen();
    // Mode 0 takes the commission from the margin, the line's net amount less quantity times
    // purchase price.
    e.ProvisionUmsatzModus = 0;
    std::vector<Vorgangszeile> zeilen = gemischterVorgang();
    Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
    EXPECT_EQ(s.GesamtProvision, geld("4.00"));  // (100 - 2 x 30) x 10 %
    EXPECT_EQ(s.GesamtProvision2, geld("0.75")); // (50 - 1 x 20) x 2.5 %

    e.ProvisionUmsatzModus = 1;
    // Key 199 still counts and gives 100 x 50 % = 50.00. Key 200 and a line without a key add
    // nothing, so the total is exactly that of the third line.
    e.ProvisionsSätze[199] = 50;
    Vorgangszeile ohne = zeile("A", "100", "119");
    Vorgangszeile zweihundert = ohne;
    zweihundert.Provision = 200;
    Vorgangszeile hundertneunundneunzig = ohne;
    hundertneunundneunzig.Provision = 199;
    zeilen = nummeriert({ohne, zweihundert, hundertneunundneunzig});
    s = VorgangBerechnen(zeilen, {}, e).summen;
    EXPECT_EQ(s.GesamtProvision, geld("50.00"));
}

// A unit price holds for PreisProMenge pieces: the purchase value, the margin
// the commission is taken from and the normal-price total count by that unit
// as the line total does (250 m at 12,50 per 100 m, EK 8,00 per 100 m).
TEST(VorgangBerechnen, PurchaseValueCommissionAndNormalPriceCountByThePriceUnit) {
    // With a unit of 100, 250 pieces are 2.5 units: 2.5 x 12.50 = 31.25 and 2.5 x 8 = 20.00. A
    // unit of 0 or none counts as 1, so 250 x 12.50 = 3125.00 and 250 x 8 = 2000.00, and the
    // commission is 10 % of 1125.00.
    const struct {
        std::optional<double> preisProMenge;
        const char* netto;
        const char* ek, *normalVK, *provision;
    } fälle[] = {
        {100, "31.25", "20.00", "31.25", "1.125"}, // (31,25 - 20,00) x 10 %
        {0, "3125.00", "2000.00", "3125.00", "112.50"},
        {std::nullopt, "3125.00", "2000.00", "3125.00", "112.50"},
    };
    Berechnungseinstellungen e = einstellungen();
    e.ProvisionUmsatzModus = 0;
    for (const auto& f : fälle) {
        // The trace shows -1 for a missing unit, which keeps that case apart from the unit 0.
        SCOPED_TRACE(f.preisProMenge.value_or(-1));
        // The net amount is given because the pass takes article totals as they stand; the
        // quantity and unit price below do not recompute it.
        Vorgangszeile z = zeile("A", f.netto, nullptr, 1);
        z.Liefermenge = 250;
        z.PreisProMenge = f.preisProMenge;
        z.EinzelPreisNetto = geld("12.50");
        z.EK = geld("8");
        z.ArtikelPreisNormalVK = geld("12.50");
        z.Provision = 1;
        std::vector<Vorgangszeile> zeilen = nummeriert({z});
        const Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
        EXPECT_EQ(s.GesamtNetto, geld(f.netto));
        EXPECT_EQ(s.GesamtEK, geld(f.ek));
        EXPECT_EQ(s.ArtikelPreisNormalVK, geld(f.normalVK));
        // The commission is not rounded to cents: 1.125 is expected with all three decimals.
        EXPECT_EQ(s.GesamtProvision, geld(f.provision));
    }
}

TEST(VorgangBerechnen, VatPerKeyInNetAndGrossModeWithAndWithoutRoundingTo005) {
    // In gross mode 100.00 x 19 / 119 = 15.966 gives 15.97 and a net of 84.03; rounded on to 15.95
    // the net becomes 84.05. In net mode 10.17 x 19 % = 1.932 gives 1.93, then 1.95, and the gross
    // moves to 12.12. The credit note mirrors this with negative signs, so rounding treats both
    // signs alike.
    const struct {
        bool brutto, runden05;
        // brutto_ is the gross amount of the input line, while brutto above selects the mode.
        const char *netto, *brutto_, *ust1, *netto1, *brutto1;
    } fälle[] = {
        {false, false, "100.00", "119.00", "19.00", "100.00", "119.00"},
        {true, false, "100.00", "119.00", "19.00", "100.00", "119.00"},
        {true, false, "84.03", "100.00", "15.97", "84.03", "100.00"},
        {true, true, "84.03", "100.00", "15.95", "84.05", "100.00"},
        {false, false, "10.17", "12.10", "1.93", "10.17", "12.10"},
        {false, true, "10.17", "12.10", "1.95", "10.17", "12.12"},
        {false, true, "10.10", "12.02", "1.90", "10.10", "12.00"},  // 1.919 -> 1.92 -> 1.90
        {false, true, "10.40", "12.38", "2.00", "10.40", "12.40"},  // 1.976 -> 1.98 -> 2.00
        {false, true, "-10.17", "-12.10", "-1.95", "-10.17", "-12.12"}, // credit note
        {false, false, "-10.17", "-12.10", "-1.93", "-10.17", "-12.10"},
    };
    for (const auto& f : fälle) {
        std::vector<Vorgangszeile> zeilen = nummeriert({zeile("A", f.netto, f.brutto_, 1)});
        const Vorgangssummen s = VorgangBerechnen(zeilen, {}, einstellungen(f.brutto, f.runden05)).summen;
        EXPECT_EQ(s.USt[1], geld(f.ust1)) << f.netto << (f.brutto ? " gross" : " net");
        EXPECT_EQ(s.Netto[1], geld(f.netto1)) << f.netto;
        EXPECT_EQ(s.Brutto[1], geld(f.brutto1)) << f.netto;
    }
}

// The walk carries a base for percentage lines. An article or subtotal sets it, a text line or a
// percentage of 0 leaves it, and the first real percentage uses it up, so a second one directly
// after it gives 0.00. Without a preceding line the base is zero.
TEST(VorgangBerechnen, LineRulesOfTheWalk) {
    const struct {
        const char* fall;
        std::vector<Vorgangszeile> zeilen;
        // In the case per key, a subtotal counts from the previous subtotal of its own key: key 1
        // gives 100.00, then 10.00, while key 2 still gives 40.00 because the key 1 subtotals do
        // not reset it. Sum lines span the document: 100 + 10 = 110.00.
        std::vector<const char*> netto; // expected net amount per line
    } fälle[] = {
        {"text line keeps the base",
         {zeile("A", "100", "119"), zeile("T"), prozentzeile("-", 10)},
         {"100", nullptr, "-10.00"}},
        {"first discount uses up the base",
         {zeile("A", "100", "119"), prozentzeile("-", 10), prozentzeile("-", 5)},
         {"100", "-10.00", "0.00"}},
        {"percentage 0 leaves the base",
         {zeile("A", "100", "119"), prozentzeile("+", 0), prozentzeile("-", 10)},
         {"100", nullptr, "-10.00"}},
        {"discount before any line", {prozentzeile("-", 10), zeile("A", "100", "119")}, {"0.00", "100"}},
        {"discount of a subtotal",
         {zeile("A", "100", "119"), zeile("A", "50", "59.50"), zeile("Z"), prozentzeile("-", 10)},
         {"100", "50", "150.00", "-15.00"}},
        {"subtotals and sums per key",
         {zeile("A", "100", "119", 1), zeile("A", "40", "42.80", 2), zeile("Z", nullptr, nullptr, 1),
          zeile("A", "10", "11.90", 1), zeile("Z", nullptr, nullptr, 1), zeile("Z", nullptr, nullptr, 2),
          zeile("S", nullptr, nullptr, 1), zeile("S", nullptr, nullptr, 2)},
         {"100", "40", "100.00", "10", "10.00", "40.00", "110.00", "40.00"}},
        {"empty kind counts toward no subtotal",
         {zeile("A", "100", "119"), zeile("", "20", "23.80"), zeile("Z")},
         {"100", "20", "100.00"}},
        {"lower-case kind compares upper-cased", {zeile("A", "100", "119"), zeile("z", "7", "7")}, {"100", "100.00"}},
        {"subtotal with a key outside 0 to 4 keeps its amounts",
         {zeile("A", "100", "119"), zeile("Z", "3", "3", 9)},
         {"100", "3"}},
    };
    for (const auto& f : fälle) {
        std::vector<Vorgangszeile> zeilen = nummeriert(f.zeilen);
        // The result is dropped because the rewritten amounts stand in the lines themselves.
        VorgangBerechnen(zeilen, {}, einstellungen());
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            EXPECT_EQ(zeilen[i].GesamtPreisNetto, betrag(f.netto[i])) << f.fall << ", line " << i + 1;
    }
    // A document without lines is valid input and gives zero totals.
    std::vector<Vorgangszeile> leer;
    const Vorgangssummen s = VorgangBerechnen(leer, {}, einstellungen()).summen;
    EXPECT_EQ(s.GesamtBrutto, Currency());
    EXPECT_EQ(s.GesamtEK, Currency());
    EXPECT_FLOAT_EQ(s.GesamtGewicht, 0);
}

// The counterpart to the subtotal rule: a line of empty kind is left out of the subtotal but stays
// in the tax base, 100 + 20 = 120.00, and earns commission, 10 % of 20 = 2.00.
TEST(VorgangBerechnen, EmptyKindCountsTowardTaxBaseAndCommission) {
    Vorgangszeile leer = zeile("", "20", "23.80");
    leer.Provision = 1;
    std::vector<Vorgangszeile> zeilen = nummeriert({zeile("A", "100", "119"), leer, zeile("Z")});
    const Vorgangssummen s = VorgangBerechnen(zeilen, {}, einstellungen()).summen;
    EXPECT_EQ(s.Netto[1], geld("120.00")); // the subtotal line adds nothing
    EXPECT_EQ(s.GesamtProvision, geld("2.00"));
}

TEST(VorgangBerechnen, RenumbersAllButTheLineInEdit) {
    std::vector<Vorgangszeile> zeilen = {zeile("A", "100", "119"), zeile("A", "50", "59.50"), zeile("S")};
    zeilen[0].ZeilenNr = 3;
    zeilen[1].ZeilenNr = 7;
    zeilen[2].ZeilenNr = 9;
    // Copied before the first pass, so that the second one also starts from the numbers 3, 7 and
    // 9.
    std::vector<Vorgangszeile> ohneBearbeitung = zeilen;
    // The fourth argument turns renumbering on. A changed number alone marks a line as changed,
    // which is why the article lines are listed here too.
    EXPECT_EQ(VorgangBerechnen(ohneBearbeitung, {}, einstellungen(), true).geänderteZeilen,
              (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(ohneBearbeitung[2].ZeilenNr, 3);

    ZeileInBearbeitung bearbeitung{zeilen[1]};
    bearbeitung.zeile.GesamtPreisNetto = geld("80");
    VorgangBerechnen(zeilen, {}, einstellungen(), true, &bearbeitung);
    EXPECT_EQ(zeilen[0].ZeilenNr, 1);
    // The line in edit keeps its 7 and uses up no number, so the line after it gets 2 and not 3.
    EXPECT_EQ(zeilen[1].ZeilenNr, 7);
    EXPECT_EQ(zeilen[2].ZeilenNr, 2);
}

// Recomputed, the discount would be -10.00, but the callback refuses to store it. Everything that
// follows has to agree with what is really stored, -7.00 and -8.33.
TEST(VorgangBerechnen, LineThatCannotBeStoredCountsWithItsStoredAmounts) {
    Vorgangszeile alt = prozentzeile("-", 10);
    alt.GesamtPreisNetto = geld("-7.00");
    alt.GesamtPreisBrutto = geld("-8.33");
    std::vector<Vorgangszeile> zeilen =
        nummeriert({zeile("A", "100", "119"), alt, prozentzeile("-", 5), zeile("Z"), zeile("S")});
    std::vector<std::size_t> gespeichert;
    // The callback is asked before a changed line is accepted; returning false makes the line keep
    // its old amounts. Index 0 never reaches the list because an article line is not rewritten.
    const auto speichern = [&](std::size_t i, const Vorgangszeile&) {
        if (i == 1) return false;
        gespeichert.push_back(i);
        return true;
    };
    const Vorgangsberechnung b = VorgangBerechnen(zeilen, {}, einstellungen(), false, nullptr, speichern);
    EXPECT_EQ(zeilen[1].GesamtPreisNetto, geld("-7.00"));
    EXPECT_EQ(zeilen[2].GesamtPreisNetto, geld("0.00")); // the locked line still used up the base
    // 100.00 - 7.00 + 0.00, so the stored discount counts and not the recomputed one. The gross
    // follows in the same way: 119.00 - 8.33 = 110.67.
    EXPECT_EQ(zeilen[3].GesamtPreisNetto, geld("93.00"));
    EXPECT_EQ(zeilen[4].GesamtPreisBrutto, geld("110.67"));
    EXPECT_EQ(b.summen.Netto[1], geld("93.00"));
    EXPECT_EQ(gespeichert, (std::vector<std::size_t>{2, 3, 4}));
    // The refused line is missing from the reported changes as well.
    EXPECT_EQ(b.geänderteZeilen, gespeichert);
}

TEST(VorgangBerechnen, RowInEditCountsWithItsGridValues) {
    Vorgangszeile gespeichert = zeile("A", "50", "59.50");
    gespeichert.ArtikelGesamtGewicht = 2;
    std::vector<Vorgangszeile> zeilen = nummeriert({zeile("A", "100", "119"), gespeichert, zeile("S")});

    // Holds a copy of the stored line with values typed but not yet saved. The typed 80 replaces
    // the stored 50 in the totals and in the sum line: 100 + 80 = 180.00.
    ZeileInBearbeitung geändert{zeilen[1]};
    geändert.zeile.GesamtPreisNetto = geld("80");
    geändert.zeile.ArtikelGesamtGewicht = 5;
    geändert.zeile.Rabatt = 3;
    Vorgangssummen s = VorgangBerechnen(zeilen, {}, einstellungen(), false, &geändert).summen;
    EXPECT_EQ(s.Netto[1], geld("180.00"));
    EXPECT_EQ(zeilen[2].GesamtPreisNetto, geld("180.00"));
    EXPECT_EQ(zeilen[1].GesamtPreisNetto, geld("50")); // the stored line is not written
    EXPECT_FLOAT_EQ(s.GesamtGewicht, 2);               // weight and discount flag: stored values
    EXPECT_FALSE(s.RabattVorhanden);

    // The second member marks a row that is not among the stored lines. Its 20 is added to the
    // document total, 100 + 50 + 20 = 170.00, while the sum line goes back to the stored 150.00.
    ZeileInBearbeitung neu{zeile("A", "20", "23.80"), true};
    s = VorgangBerechnen(zeilen, {}, einstellungen(), false, &neu).summen;
    EXPECT_EQ(s.Netto[1], geld("170.00"));
    EXPECT_EQ(zeilen[2].GesamtPreisNetto, geld("150.00")); // a new row adds to no sum line
}

// Table charges are net in both modes: 4.90 + 19 % = 5.83. The entry with the highest weight not
// above the goods' weight applies, so 19.9 kg still costs 6.90, and a weight of 0 costs nothing
// despite the 0 kg entry. The fixed charge applies strictly below the threshold; at exactly 100
// the table does.
TEST(VorgangBerechnen, ShippingByTableFixedChargeAndByHand) {
    // Goods on key 2, shipping on key 1 unless stated, table 0 kg 4.90, 5 kg 6.90, 20 kg 12.00.
    const struct {
        const char* fall;
        float gewicht;
        const char* warenNetto;
        bool brutto = false;
        bool manuell = false;
        // The typed amount is net or gross according to the mode: 11.90 gross gives 10.00 + 1.90.
        // On a credit note the goods set the sign, so 9.90 and -9.90 both give -9.90.
        const char* getippt = "0";
        int schlüssel = 1;
        // Hidden shipping charges nothing, even with an amount typed in.
        bool sichtbar = true;
        // The threshold is compared by size without the sign: goods of -50 lie below 100 and
        // credit the fixed 5.00, while -200 lies above 50. A threshold of 0 turns the fixed charge
        // off.
        const char* bisNetto = "0";
        const char *netto, *ust, *brutto_;
    } fälle[] = {
        {"3 kg", 3, "50", false, false, "0", 1, true, "0", "4.90", "0.93", "5.83"},
        {"5 kg", 5, "50", false, false, "0", 1, true, "0", "6.90", "1.31", "8.21"},
        {"19.9 kg", 19.9f, "50", false, false, "0", 1, true, "0", "6.90", "1.31", "8.21"},
        {"25 kg", 25, "50", false, false, "0", 1, true, "0", "12.00", "2.28", "14.28"},
        {"no weight", 0, "50", false, false, "0", 1, true, "0", "0", "0", "0"},
        {"below threshold", 3, "80", false, false, "0", 1, true, "100", "5.00", "0.95", "5.95"},
        {"at threshold", 3, "100", false, false, "0", 1, true, "100", "4.90", "0.93", "5.83"},
        // A credit credits what an invoice of the same goods charges.
        {"credit note below threshold", 0, "-50", false, false, "0", 1, true, "100", "-5.00", "-0.95", "-5.95"},
        {"credit note above threshold", 0, "-200", false, false, "0", 1, true, "50", "0", "0", "0"},
        {"credit note by weight", -3, "-200", false, false, "0", 1, true, "0", "-4.90", "-0.93", "-5.83"},
        {"credit note typed net", 3, "-100", false, true, "9.90", 1, true, "0", "-9.90", "-1.88", "-11.78"},
        {"credit note typed negative", 3, "-100", false, true, "-9.90", 1, true, "0", "-9.90", "-1.88", "-11.78"},
        {"credit note typed gross", 3, "-100", true, true, "11.78", 1, true, "0", "-9.90", "-1.88", "-11.78"},
        {"typed net", 3, "50", false, true, "10", 1, true, "0", "10.00", "1.90", "11.90"},
        {"typed gross", 3, "50", true, true, "11.90", 1, true, "0", "10.00", "1.90", "11.90"},
        {"typed on key 0", 3, "50", false, true, "10", 0, true, "0", "10.00", "0", "10.00"},
        {"hidden", 3, "50", false, true, "10", 1, false, "0", "0", "0", "0"},
        {"gross mode table", 3, "50", true, false, "0", 1, true, "0", "4.90", "0.93", "5.83"},
        {"table on key 0", 3, "50", false, false, "0", 0, true, "0", "4.90", "0", "4.90"},
        {"key outside 0 to 4", 3, "50", false, false, "0", 7, true, "0", "4.90", "0", "4.90"},
    };
    for (const auto& f : fälle) {
        Berechnungseinstellungen e = einstellungen(f.brutto);
        e.VersandKostenManuellAktiv = f.manuell;
        e.Versandkostentabelle = {{0.0f, geld("4.90")}, {5.0f, geld("6.90")}, {20.0f, geld("12.00")}};
        Versandangaben v;
        v.VorgabeUSt = std::int16_t(f.schlüssel);
        // Both fields get the typed amount, and the mode under test decides which one is used.
        v.VersandNetto = v.VersandBrutto = geld(f.getippt);
        v.Sichtbar = f.sichtbar;
        v.VersandBisNetto = geld(f.bisNetto);
        v.VersandKosten = geld("5.00");
        // Goods net = gross on key 2 of 0 %, so they leave key 1 to the shipping.
        e.UStSätze[2] = 0;
        Vorgangszeile ware = zeile("A", f.warenNetto, f.warenNetto, 2);
        ware.ArtikelGesamtGewicht = f.gewicht;
        std::vector<Vorgangszeile> zeilen = nummeriert({ware});
        const Vorgangssummen s = VorgangBerechnen(zeilen, v, e).summen;
        EXPECT_EQ(s.VersandNetto, geld(f.netto)) << f.fall;
        EXPECT_EQ(s.VersandUSt, geld(f.ust)) << f.fall;
        EXPECT_EQ(s.VersandBrutto, geld(f.brutto_)) << f.fall;
        // With a key outside 0 to 4 the shipping still shows in its own fields, untaxed, but
        // enters neither a key total nor the document totals.
        const bool aufSchlüssel = f.schlüssel >= 0 && f.schlüssel <= 4;
        EXPECT_EQ(s.GesamtNetto, geld(f.warenNetto) + (aufSchlüssel ? s.VersandNetto : Currency())) << f.fall;
        EXPECT_EQ(s.GesamtBrutto, geld(f.warenNetto) + (aufSchlüssel ? s.VersandBrutto : Currency())) << f.fall;
        // The goods sit on key 2, so key 1 must hold exactly the shipping.
        if (f.schlüssel == 1) {
            EXPECT_EQ(s.Netto[1], s.VersandNetto) << f.fall;
            EXPECT_EQ(s.USt[1], s.VersandUSt) << f.fall;
        }
    }
    // A weight below the lowest table entry costs nothing: 0.5 kg against a table that starts at 1
    // kg.
    EXPECT_EQ(VersandkostenBerechnen(0.5f, {{1.0f, geld("3.00")}}), Currency());
}

// ZeileOhneSteuersatz returns a message naming the line when a counting line has a key outside 0
// to 4, and no value otherwise. Text lines and lines of empty kind are checked too; a missing key
// is accepted.
TEST(VorgangBerechnen, LineWhoseKeyHasNoRateIsNamedNotDropped) {
    struct Fall {
        const char* art;
        std::optional<std::int16_t> schlüssel;
        const char* artikel;
        const char* meldungBeginn; // nullptr: every line counts
    } fälle[] = {
        {"A", 9, "A9", "Zeile 2 (Artikel A9) hat den USt-Schlüssel 9,"},
        {"a", 7, "", "Zeile 2 hat den USt-Schlüssel 7,"},
        {"T", 5, "", "Zeile 2 hat den USt-Schlüssel 5,"},
        {"+", -1, "", "Zeile 2 hat den USt-Schlüssel -1,"},
        {"", 9, "B", "Zeile 2 (Artikel B) hat den USt-Schlüssel 9,"},
        // Sums and subtotals take their amounts from the lines; they count in no total themselves.
        {"Z", 9, "", nullptr},
        {"S", 7, "", nullptr},
        {"A", 4, "A4", nullptr},
        {"A", 0, "A0", nullptr},
        {"A", std::nullopt, "A", nullptr},
    };
    for (const Fall& f : fälle) {
        // -99 stands for a missing key in the trace, since -1 is itself one of the tested keys.
        SCOPED_TRACE(std::string(f.art) + " " + std::to_string(f.schlüssel.value_or(-99)));
        Vorgangszeile z = zeile(f.art, "100.00", "100.00");
        z.UStSchlüssel = f.schlüssel;
        z.ArtikelNr = QString::fromUtf8(f.artikel);
        std::vector<Vorgangszeile> zeilen = nummeriert({zeile("A", "10.00", "11.90", 1), z});
        const std::optional<QString> meldung = ZeileOhneSteuersatz(zeilen);
        if (!f.meldungBeginn) {
            // The streamed text is evaluated only when the check fails, and then meldung holds a
            // value.
            EXPECT_FALSE(meldung) << meldung->toStdString();
            continue;
        }
        ASSERT_TRUE(meldung);
        EXPECT_TRUE(meldung->startsWith(QString::fromUtf8(f.meldungBeginn))) << meldung->toStdString();
        // The message must also tell the user which keys are allowed, not just which line is
        // wrong.
        EXPECT_TRUE(meldung->contains(QStringLiteral("\u201EUSt\u201C einen Schlüssel von 0 bis 4"))) << meldung->toStdString();
    }
}
