// Price determination over a small company database: special prices (each
// choice), price group with price 0, quantity scale, bill of material, the
// customer's and the supplier's discount, purchase orders and a foreign currency.
#include "transactions/Preisermittlung.h"
#include "transactions/VorgangBerechnen.h"
#include "Vorgangsdatenbank.h"
#include "Zeilen.h"
#include "database/FirmenEinstellungen.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Builds the small stock of prices that the tests below share. Where an article has several prices
// they differ from one another, so the result alone shows which source was used.
class Preisermittlung : public Vorgangsdatenbank {
protected:
    void SetUp() override {
        // The base class is set up before the first row is written; the rows below build on what
        // it prepares.
        Vorgangsdatenbank::SetUp();
        // A global that decides which transactions count as foreign; it is set here so that a
        // value left by another test does not matter.
        AktuelleHauptwährung = "EUR";
        kunde("K1");
        kunde("K'2");
        artikel("S1", "20.00");
        // The order of insertion matters: 12 is the highest, 10 the lowest and 11 the last, so
        // each of the three choices picks a different row. Sorted prices would let "last" agree
        // with "highest" or "lowest".
        for (const auto& [preis, bemerkung] : {std::pair{12.0, "Messe"}, {10.0, "Aktion"}, {11.0, ""}})
            ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis, Bemerkung) VALUES ('K1', 'S1', ?, ?)",
                      {preis, QString::fromUtf8(bemerkung)});
        artikel("O'Neil", "20.00");
        // The account and the article both hold an apostrophe, doubled here only because they
        // stand in SQL literals. The article has a special price of 15, a group price of 17 and a
        // scale price of 16 against its own 20, so a lookup that fails on the apostrophe shows up
        // as 20.00.
        ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K''2', 'O''Neil', 15)");
        ausführen("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES ('O''Neil', 3, 17)");
        ausführen("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES ('O''Neil', 10, 99, 16)");
        artikel("S0", "20.00");
        // A special price of 0 is passed over, unlike the group price of 0 for G below, which
        // counts as a real price.
        ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', 'S0', 0)");
        artikel("G", "30.00");
        ausführen("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES ('G', 2, 0)");
        artikel("M", "10.00");
        ausführen("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES ('M', 10, 99, 8)");
        // The article's own 99.00 must not appear while it has components: sale is 3 x 2.00 + 1 x
        // 5.00 = 11.00, purchase is 3 x 1.00 + 1 x 4.00 = 7.00.
        artikel("H", "99.00", {"StücklisteBenutzen", true});
        artikel("K1a", "2.00", {"EK", 1.0});
        artikel("K2a", "5.00", {"EK", 4.0});
        ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'K1a', 3, 1)");
        ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'K2a', 1, 2)");
        // Marked as a bill of material but without components, so its own price of 25.00 is used.
        artikel("LEER", "25.00", {"StücklisteBenutzen", true});
        artikel("R", "100.00", {"OhneKundenRabatt", true});
        artikel("L", "100.00", {"LieferantenNrArtikel", "LX"});
        // The discount belongs to the pair of account and LX. K1 has it and K'2 does not, so the
        // same article gives 85.00 for one and 90.00 for the other with a customer discount of 10.
        ausführen("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('K1', 'LX', 15)");
        artikel("P", "100.00");
    }
};

// One priced line: first the input, then the expected result. The defaults describe a single piece
// sold to K1 without discounts or special prices, so a case names only what differs. The
// designated initialisers must follow the order of the members, so a new member has to be placed
// with the cases in mind.
struct Fall {
    const char* fall = "";
    QString nummer = {};
    double menge = 1;
    QString vorgangsart = "R";
    QString konto = "K1";
    std::int16_t preisgruppe = 0;
    double kundenRabatt = 0;
    bool sonderpreise = false;
    std::int16_t auswahl = 0;
    std::optional<double> zeilenRabatt = {};
    const char* ek = nullptr;
    QString währung = {};
    const char* einzel = nullptr;   // expected main unit price
    const char* normalVK = nullptr; // expected ArtikelPreisNormalVK
    // Left empty it still is an expectation: the line must end without a discount, even where
    // `zeilenRabatt` put one in.
    std::optional<double> rabatt = {};
    bool rabattManuell = false;
};

} // namespace

// Runs every case through ArtikelpreisErmitteln in net mode and compares unit price, normal price
// and discount. The normal price stays before discount and in the main currency: with 100.00, a
// rate of 0.5 and USD the unit price is 200.00 and the normal price 100.00.
TEST_F(Preisermittlung, SourcesInTheirOrderWithDiscountsAndCurrency) {
    // Special and group prices are not discounted and clear the line's discount. Otherwise the
    // supplier's discount goes before the customer's, and the customer's replaces the one in the
    // line: 100.00 with 5 in the line and 10 for the customer gives 90.00. A discount typed by the
    // user arrives in `kundenRabatt` with `rabattManuell` set, and a typed 0 clears the line's. A
    // purchase order takes the line's EK as it stands, so 40 stays 40.00 even in USD, except that
    // a bill of material is priced from the EK of its components.
    const Fall fälle[] = {
        {.fall = "special prices off", .nummer = "S1", .einzel = "20.00", .normalVK = "20.00"},
        {.fall = "highest special price", .nummer = "S1", .sonderpreise = true, .auswahl = 0, .einzel = "12.00", .normalVK = "12.00"},
        {.fall = "lowest special price", .nummer = "S1", .sonderpreise = true, .auswahl = 1, .einzel = "10.00", .normalVK = "10.00"},
        {.fall = "last special price", .nummer = "S1", .sonderpreise = true, .auswahl = 2, .einzel = "11.00", .normalVK = "11.00"},
        {.fall = "special price is not discounted", .nummer = "S1", .kundenRabatt = 10, .sonderpreise = true,
         .einzel = "12.00", .normalVK = "12.00"},
        {.fall = "special price clears a typed discount", .nummer = "S1", .sonderpreise = true, .zeilenRabatt = 5,
         .einzel = "12.00", .normalVK = "12.00"},
        {.fall = "special price 0 is ignored", .nummer = "S0", .kundenRabatt = 10, .sonderpreise = true,
         .einzel = "18.00", .normalVK = "20.00", .rabatt = 10},
        {.fall = "apostrophes in account and article", .nummer = "O'Neil", .konto = "K'2", .sonderpreise = true,
         .einzel = "15.00", .normalVK = "15.00"},
        {.fall = "price group with an apostrophe", .nummer = "O'Neil", .konto = "K'2", .preisgruppe = 3,
         .einzel = "17.00", .normalVK = "17.00"},
        {.fall = "quantity scale with an apostrophe", .nummer = "O'Neil", .menge = 10, .einzel = "16.00", .normalVK = "16.00"},
        {.fall = "price group with price 0", .nummer = "G", .preisgruppe = 2, .kundenRabatt = 10, .einzel = "0.00", .normalVK = "0.00"},
        {.fall = "no group row: article price", .nummer = "G", .preisgruppe = 5, .einzel = "30.00", .normalVK = "30.00"},
        {.fall = "below the scale", .nummer = "M", .menge = 5, .einzel = "10.00", .normalVK = "10.00"},
        {.fall = "on the scale", .nummer = "M", .menge = 10, .einzel = "8.00", .normalVK = "8.00"},
        {.fall = "quantity 0 skips the scale", .nummer = "M", .menge = 0, .einzel = "10.00", .normalVK = "10.00"},
        {.fall = "bill of material", .nummer = "H", .menge = 2, .kundenRabatt = 10, .einzel = "9.90", .normalVK = "11.00", .rabatt = 10},
        {.fall = "bill of material on a purchase order", .nummer = "H", .vorgangsart = "B", .ek = "50", .einzel = "7.00", .normalVK = "7.00"},
        {.fall = "bill of material without components", .nummer = "LEER", .vorgangsart = "B", .ek = "50", .einzel = "25.00", .normalVK = "25.00"},
        {.fall = "purchase order takes the line's EK", .nummer = "P", .vorgangsart = "B", .ek = "40",
         .währung = "USD", .einzel = "40.00", .normalVK = "40.00"},
        {.fall = "purchase order without EK", .nummer = "P", .vorgangsart = "B", .ek = "0", .einzel = "100.00", .normalVK = "100.00"},
        {.fall = "article without discount", .nummer = "R", .kundenRabatt = 10, .zeilenRabatt = 4, .einzel = "100.00", .normalVK = "100.00"},
        {.fall = "customer discount", .nummer = "P", .kundenRabatt = 12.5, .einzel = "87.50", .normalVK = "100.00", .rabatt = 12.5},
        {.fall = "supplier discount wins", .nummer = "L", .kundenRabatt = 10, .einzel = "85.00", .normalVK = "100.00", .rabatt = 15},
        {.fall = "supplier discount of another account", .nummer = "L", .konto = "K'2", .kundenRabatt = 10,
         .einzel = "90.00", .normalVK = "100.00", .rabatt = 10},
        {.fall = "a later pass takes the customer's discount", .nummer = "P", .menge = 3, .kundenRabatt = 10,
         .zeilenRabatt = 5, .einzel = "90.00", .normalVK = "100.00", .rabatt = 10},
        {.fall = "a customer without discount drops the line's", .nummer = "P", .menge = 2, .kundenRabatt = 0,
         .zeilenRabatt = 10, .einzel = "100.00", .normalVK = "100.00"},
        {.fall = "the supplier's discount replaces the line's", .nummer = "L", .kundenRabatt = 0, .zeilenRabatt = 5,
         .einzel = "85.00", .normalVK = "100.00", .rabatt = 15},
        {.fall = "typed discount", .nummer = "P", .kundenRabatt = 7, .zeilenRabatt = 5, .einzel = "93.00",
         .normalVK = "100.00", .rabatt = 7, .rabattManuell = true},
        {.fall = "typed 0 clears the discount", .nummer = "P", .kundenRabatt = 0, .zeilenRabatt = 5, .einzel = "100.00",
         .normalVK = "100.00", .rabattManuell = true},
        {.fall = "foreign currency", .nummer = "P", .währung = "USD", .einzel = "200.00", .normalVK = "100.00"},
        {.fall = "main currency", .nummer = "P", .währung = " EUR ", .einzel = "100.00", .normalVK = "100.00"},
    };
    for (const Fall& f : fälle) {
        // Both settings are global and are set anew for each case; otherwise a case with special
        // prices would change the ones after it.
        SonderpreisVorgabeAktiv = f.sonderpreise;
        SonderpreisPreisauswahl = f.auswahl;
        Vorgangszeile z = zeile("A");
        z.ArtikelNr = f.nummer;
        z.Liefermenge = f.menge;
        z.Rabatt = f.zeilenRabatt;
        z.EK = betrag(f.ek);
        Preiskontext k;
        k.Vorgangsart = f.vorgangsart;
        k.KontoNr = f.konto;
        k.KundenPreisgruppe = f.preisgruppe;
        k.KundenRabatt = f.kundenRabatt;
        k.RabattManuell = f.rabattManuell;
        // The rate of 0.5 is present in every case, also where the currency is empty. Those prices
        // must stay unconverted, so it is the code and not the rate that decides.
        k.Währung = {f.währung, 1, 0.5};
        ArtikelpreisErmitteln(z, k, false, 2);
        EXPECT_EQ(z.EinzelPreisNetto, betrag(f.einzel)) << f.fall;
        EXPECT_EQ(z.ArtikelPreisNormalVK, betrag(f.normalVK)) << f.fall;
        EXPECT_EQ(z.Rabatt, f.rabatt) << f.fall;
        // Net mode must leave the gross column empty; only one of the two unit prices is set here.
        EXPECT_FALSE(z.EinzelPreisBrutto) << f.fall;
    }
}

// NIX is not stored and NULL is stored with price 0. In both cases no price is found, and then the
// discount stays at 3 as well, although the context offers 10 per cent.
TEST_F(Preisermittlung, UnknownArticleOrNoPriceLeavesATypedPrice) {
    artikel("NULL", "0");
    for (const QString nummer : {"NIX", "NULL"}) {
        Vorgangszeile z = zeile("A");
        z.ArtikelNr = nummer;
        z.EinzelPreisNetto = geld("7.77");
        z.Rabatt = 3;
        ArtikelpreisErmitteln(z, {.KundenRabatt = 10}, false, 2);
        EXPECT_EQ(z.EinzelPreisNetto, betrag("7.77")) << qPrintable(nummer);
        EXPECT_EQ(z.Rabatt, 3.0) << qPrintable(nummer);
    }
}

TEST_F(Preisermittlung, SpecialPriceRemarkGoesIntoTheDescriptionOnce) {
    SonderpreisVorgabeAktiv = true;
    SonderpreisPreisauswahl = 1; // 10.00 "Aktion"
    // Mode 1 puts the remark below the description, mode 2 above it, and mode 0 leaves it out.
    for (const auto& [modus, erwartet] : {std::pair{1, "Schraube\r\nAktion"}, {2, "Aktion\r\nSchraube"}, {0, "Schraube"}}) {
        SonderpreisBemerkungModus = std::int16_t(modus);
        Vorgangszeile z = zeile("A");
        z.ArtikelNr = "S1";
        z.Bezeichnung = "Schraube";
        ArtikelpreisErmitteln(z, {.KontoNr = "K1"}, false, 2);
        // The second call stands for pricing the same line again, as after a change of quantity; a
        // remark already in the description must not be added twice.
        ArtikelpreisErmitteln(z, {.KontoNr = "K1"}, false, 2);
        EXPECT_EQ(z.Bezeichnung, QString::fromLatin1(erwartet)) << modus;
    }
}

// Follows one line from the price lookup through the line totals to the sums of the transaction,
// all in gross mode.
TEST_F(Preisermittlung, GrossModePricesTheGrossColumnAndTheChainGivesTheTotals) {
    Vorgangszeile z = zeile("A", nullptr, nullptr, 1);
    z.ArtikelNr = "M";
    z.Liefermenge = 12;
    ArtikelpreisErmitteln(z, {.KundenRabatt = 12.5, .Währung = {"CHF", 2, 0.8}}, true, 2);
    // 8.00 on the scale, less 12.5 % = 7.00, / 0.8 x 2 = 17.50 in the transaction's currency.
    EXPECT_EQ(z.EinzelPreisBrutto, betrag("17.50"));
    // The net unit price stays empty, as the gross one does in net mode.
    EXPECT_FALSE(z.EinzelPreisNetto);
    Berechnungseinstellungen e;
    // The calculation takes its mode from these settings, not from the column that is filled, so
    // they must agree with the `true` passed to ArtikelpreisErmitteln above.
    e.BruttoModus = true;
    ZeileBerechnen(z, Zeilenspalte::EinzelPreis, {}, e);
    // 12 x 17.50 = 210.00, worked out from the gross unit price.
    EXPECT_EQ(z.GesamtPreisBrutto, betrag("210.00"));
    EXPECT_EQ(z.GesamtPreisNetto, betrag("176.47")); // 210 - 210 x 19 / 119 = 176.470...
    std::vector<Vorgangszeile> zeilen{z};
    const Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
    // The tax is the rest, 210.00 - 176.47 = 33.53, so net and tax add up to the gross total
    // again. The index is the VAT key of the line.
    EXPECT_EQ(s.USt[1], geld("33.53"));
    EXPECT_EQ(s.Netto[1], geld("176.47"));
    EXPECT_EQ(s.ArtikelPreisNormalVK, geld("96.00")); // 12 x 8.00, main currency
}

// The amount is changed in place: 90.00 / 90 x 100 = 100.00. A rate of 0 leaves it alone instead
// of dividing, a unit of 0 counts as 1, and 10.00 / 3 keeps four decimals. An empty code, or the
// main currency with a blank around it, converts nothing.
TEST(VorgangswährungUmrechnen, DividesByTheRateAndMultipliesByTheUnit) {
    // There is no fixture here to set the main currency, and the EUR case depends on it.
    AktuelleHauptwährung = "EUR";
    const struct {
        const char* code;
        double einheit, kurs;
        const char *betrag, *erwartet;
    } fälle[] = {
        {"USD", 1, 0.5, "10.00", "20.00"},  {"USD", 100, 90, "90.00", "100.00"}, {"USD", 1, 0, "10.00", "10.00"},
        {"USD", 0, 0.5, "10.00", "20.00"},  {"USD", 1, 3, "10.00", "3.3333"},    {" EUR", 1, 0.5, "10.00", "10.00"},
        {"", 1, 0.5, "10.00", "10.00"},
    };
    for (const auto& f : fälle) {
        jet::Currency betrag = geld(f.betrag);
        VorgangswährungUmrechnen(betrag, {QString::fromLatin1(f.code), f.einheit, f.kurs});
        EXPECT_EQ(betrag, geld(f.erwartet)) << f.code << ' ' << f.einheit << ' ' << f.kurs;
    }
}

TEST(PreisgruppenPreisErmitteln, GroupZeroOrBelowAsksNothing) {
    jet::Currency preis = geld("5");
    // No database is open: a query would fail and leave an entry in the error log.
    EXPECT_FALSE(PreisgruppenPreisErmitteln("X", 0, preis));
    EXPECT_FALSE(PreisgruppenPreisErmitteln("X", -1, preis));
    // The price is an output argument; when there is no group price it must keep what the caller
    // put in.
    EXPECT_EQ(preis, geld("5"));
}
