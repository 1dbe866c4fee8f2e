// The switch of the main currency on a small company: amounts converted with
// both rounding formats, the rate rows turned round, the setting stored, and
// nothing changed at all when a table fails half way.
#include "admin/WährungUmstellen.h"
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "support/Abfragewerte.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Runs the currency switch on a company with one customer, one article and three price rows, so a
// single wrong conversion shows up in the text compared. SetUp fills the tables and makes EUR the
// main currency with three rate rows; the tests then call HauptwährungUmstellen and read the
// result back through beträge() and kurse(), which flatten whole tables into one string. Besides
// the tables, a switch touches the stored setting and the global AktuelleHauptwährung, so the
// tests look at those as well. PreisDezimalstellen is a further global that steers the rounding of
// prices.
struct Hauptwährung : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Umsatz, UmsatzVorjahr, OPBetrag, KreditLimit) VALUES ('K1', 1001, Null, -40, 0)");
        sql("INSERT INTO Artikel (Nummer, Umsatz, Preis, EK, EKMittel, GesamtEKWert) VALUES ('A1', 3, 9.99, 1.005, Null, 0)");
        sql("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES ('A1', 1, 10, 2.5)");
        sql("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES ('A1', 1, 7)");
        sql("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', 'A1', -3.33)");
        sql("DELETE FROM Wechselkurse");
        sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'EUR', 1, 1)");
        sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'usd', 1, 1.1)");
        sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'CHF', 1, 0.9)");
        AktuelleHauptwährung = "EUR";
    }
    // The conversion test leaves PreisDezimalstellen at 0 after its last case. Being a global, it
    // would otherwise change the rounding in whichever test runs next.
    void TearDown() override {
        PreisDezimalstellen = 2;
        OffeneFirma::TearDown();
    }
    // dbFailOnError turns a statement that cannot be carried out into an error; without it a test
    // could go on with rows missing and fail somewhere misleading.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    // Columns are joined by "|" and tables by " / ", in the order customers, articles, quantity
    // prices, price groups, special prices. Null gives an empty piece and 0 gives "0", so
    // "1001||-40|0" tells an untouched Null from an untouched zero.
    static QString beträge() {
        return wert("SELECT Umsatz, UmsatzVorjahr, OPBetrag, KreditLimit FROM Kunden") + " / " +
               wert("SELECT Umsatz, Preis, EK, EKMittel, GesamtEKWert FROM Artikel") + " / " +
               wert("SELECT Preis FROM Mengenpreise") + " / " + wert("SELECT Preis FROM Preisgruppen") + " / " +
               wert("SELECT Preis FROM Sonderpreise");
    }
    // Sorted by LfdNr and not by currency, so a row keeps its place when its two codes are swapped
    // and the expected strings can be compared row by row.
    static QString kurse() { return wert("SELECT Hauptwährung, Währung, Einheit, Kurs FROM Wechselkurse ORDER BY LfdNr"); }
};

// Rounding works in two stages: first to 15 significant digits, then to the wanted decimals with
// halves away from zero. 0.00004999999999999999 has 16 digits and becomes 0.00005 in the first
// stage, hence 0.0001 in the second, while 0.004999 is short enough to stay below the half and
// gives 0.
TEST_F(Hauptwährung, RoundingFollowsTheFormatWithHalvesAwayFromZero) {
    struct Fall {
        double x;
        int dezimalen;
        double erwartet;
    };
    for (const Fall& f : {Fall{4.995, 2, 5.0}, Fall{-4.995, 2, -5.0}, Fall{500.5, 2, 500.5}, Fall{2.5, 0, 3.0},
                          Fall{-2.5, 0, -3.0}, Fall{1.0 / 3, 2, 0.33}, Fall{0.004999, 2, 0.0}, Fall{1.23456, 4, 1.2346},
                          // 15 significant digits first: 0.125000000000000, 1234567890123.46, 123456789012346.
                          Fall{0.1249999999999999, 2, 0.13}, Fall{1234567890123.4567, 4, 1234567890123.46},
                          Fall{123456789012345.6, 2, 123456789012346.0}, Fall{99999.99999999999, 2, 100000.0},
                          Fall{1e-20, 4, 0.0}, Fall{0.00004999999999999999, 4, 0.0001}}) {
        SCOPED_TRACE(f.x);
        const std::optional<jet::Currency> c = UmrechnungRunden(f.x, f.dezimalen);
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->toDouble(), f.erwartet);
    }
    // Currency is a 64-bit integer counting ten-thousandths, so it ends near 9.2e14. 1e16 does not
    // fit and comes back as an empty optional, which the caller has to check before using the
    // amount.
    EXPECT_FALSE(UmrechnungRunden(1e16, 2));
}

// A missing rate, a rate of 0 (which could not serve as a divisor) and a code of blanks are
// refused, but a negative rate is let through. A refused grid cell is nullopt, which is not the
// same as an empty QVariant.
TEST_F(Hauptwährung, TheSwitchNeedsACodeAndARateOtherThanZero) {
    EXPECT_FALSE(WährungsumstellungFrei("USD", QVariant()));
    EXPECT_FALSE(WährungsumstellungFrei("USD", 0.0));
    EXPECT_FALSE(WährungsumstellungFrei("  ", 2.0));
    EXPECT_TRUE(WährungsumstellungFrei("USD", -2.0));
    // Grid cells: numbers of the field's type in German form, anything else refused.
    EXPECT_EQ(WechselkursZelle(jet::dbDouble, "1,5"), QVariant(1.5));
    EXPECT_EQ(WechselkursZelle(jet::dbDouble, "x"), std::nullopt);
    // As every number input reads it: a point only between groups of three.
    EXPECT_EQ(WechselkursZelle(jet::dbDouble, "1.000"), QVariant(1000.0));
    // Three digits follow the point, yet the text is refused, so a decimal typed the English way
    // is not quietly taken for 125.
    EXPECT_EQ(WechselkursZelle(jet::dbDouble, "0.125"), std::nullopt);
    // dbInteger is the 16-bit type and ends at 32767.
    EXPECT_EQ(WechselkursZelle(jet::dbInteger, "40000"), std::nullopt);
    EXPECT_EQ(WechselkursZelle(jet::dbText, "usd"), QVariant("usd"));
}

// Sales prices follow PreisDezimalstellen, while turnovers, balances and EK keep two decimals in
// both cases. That is why the second case, with 0 price decimals, expects 2.01 beside 20.
TEST_F(Hauptwährung, DivisorAndMultiplierConvertWithBothRoundingFormats) {
    struct Fall {
        bool divisor;
        int preisDezimalen;
        const char* beträge;
    };
    // With 2 as divisor, 9.99 gives 4.995 and so 5, 1.005 gives 0.5025 and so 0.5, and -3.33 gives
    // -1.665 and so -1.67. With 2 as multiplier and no price decimals, 9.99 gives 19.98 and so 20,
    // and -3.33 gives -6.66 and so -7.
    for (const Fall& f : {Fall{true, 2, "500.5||-20|0 / 1.5|5|0.5||0 / 1.25 / 3.5 / -1.67"},
                          Fall{false, 0, "2002||-80|0 / 6|20|2.01||0 / 5 / 14 / -7"}}) {
        SCOPED_TRACE(f.beträge);
        // The case before has converted the amounts in place, so they are set back before the next
        // switch.
        sql("UPDATE Kunden SET Umsatz = 1001, OPBetrag = -40");
        sql("UPDATE Artikel SET Umsatz = 3, Preis = 9.99, EK = 1.005");
        sql("UPDATE Mengenpreise SET Preis = 2.5");
        sql("UPDATE Preisgruppen SET Preis = 7");
        sql("UPDATE Sonderpreise SET Preis = -3.33");
        PreisDezimalstellen = std::int16_t(f.preisDezimalen);
        std::vector<int> prozente;
        const Umstellungsergebnis e = HauptwährungUmstellen(
            {"USD", 2, f.divisor}, [&](const QString&, int p) { prozente.push_back(p); }, OhneFortschritt());
        ASSERT_TRUE(e.umgestellt) << e.meldung.toStdString();
        // Null and 0 stay; negatives convert like positives.
        EXPECT_EQ(beträge(), f.beträge);
        // One changed row per table. The message sums the four tables after Kunden into its
        // "Artikelpreise: 4".
        EXPECT_EQ(e.zähler, (std::array<qint64, 5>{1, 1, 1, 1, 1}));
        EXPECT_EQ(e.meldung, "Die neue Hauptwährung wurde eingestellt auf: USD\r\rFolgende Daten wurden bei der "
                             "Umrechnung bearbeitet:\r\rKunden: 1\rArtikelpreise: 4");
        // Progress goes from 0 to 100 once per table, five times over, since one row takes a table
        // straight to its end.
        EXPECT_EQ(prozente, (std::vector<int>{0, 100, 0, 100, 0, 100, 0, 100, 0, 100}));
        // The switch has turned this row round, so it is put back for the second case. It is found
        // under "usd" because the row keeps its stored spelling although "USD" was typed.
        sql("UPDATE Wechselkurse SET Hauptwährung = 'EUR', Währung = 'usd', Einheit = 1, Kurs = 1.1 WHERE Hauptwährung = 'usd'");
    }
}

TEST_F(Hauptwährung, RateOneSwapsTheRowsOfTheCodeInAnyCaseAndStoresItAsTyped) {
    const Umstellungsergebnis e = HauptwährungUmstellen({"USD", 1, true}, {}, OhneFortschritt());
    ASSERT_TRUE(e.umgestellt);
    EXPECT_TRUE(e.meldung.endsWith("Kunden: 0\rArtikelpreise: 0"));
    EXPECT_EQ(beträge(), "1001||-40|0 / 3|9.99|1.005||0 / 2.5 / 7 / -3.33");
    EXPECT_EQ(kurse(), "EUR|EUR|1|1;usd|EUR|1.1|1;EUR|CHF|1|0.9");
    EXPECT_EQ(EinstellungLesen("Hauptwährung"), "USD");
    EXPECT_EQ(AktuelleHauptwährung, "USD");
}

TEST_F(Hauptwährung, AFailureInTheThirdTableLeavesTablesRowsAndSettingAsBefore) {
    EinstellungSchreiben("Hauptwährung", "EUR");
    // Updates that change a price in Mengenpreise now fail. Customers and articles come earlier in
    // the order, so their unchanged amounts below show that work already done was taken back.
    test::ändernScheitertBei(firma, "Mengenpreise", "NEW.Preis <> OLD.Preis");
    const QString vorher = beträge();
    const Umstellungsergebnis e = HauptwährungUmstellen({"usd", 2, true}, {}, OhneFortschritt());
    EXPECT_FALSE(e.umgestellt);
    EXPECT_TRUE(e.meldung.contains("\rNr: ")) << e.meldung.toStdString();
    EXPECT_TRUE(e.meldung.contains("\rBeschreibung: "));
    EXPECT_EQ(beträge(), vorher);
    EXPECT_EQ(kurse(), "EUR|EUR|1|1;EUR|usd|1|1.1;EUR|CHF|1|0.9");
    EXPECT_EQ(EinstellungLesen("Hauptwährung"), "EUR");
    EXPECT_EQ(AktuelleHauptwährung, "EUR");
    // The failed switch is expected to leave one entry in the error log.
    test::ErwarteteFehlerprotokollEinträge(1);
}

// Joined into the SQL text as it stands, the apostrophe would end the literal early. The code is
// typed in lower case to show that the search ignores case here too, while the row keeps its
// stored "A'B".
TEST_F(Hauptwährung, AnApostropheInTheCodeIsAValueNotSql) {
    sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'A''B', 1, 3)");
    ASSERT_TRUE(HauptwährungUmstellen({"a'b", 1, true}, {}, OhneFortschritt()).umgestellt);
    // Einheit 1 and Kurs 3 have changed places, so the swapped row is found by Kurs 1 and Einheit
    // 3.
    EXPECT_EQ(wert("SELECT Hauptwährung, Währung FROM Wechselkurse WHERE Kurs = 1 AND Einheit = 3"), "A'B|EUR");
}

} // namespace
} // namespace zarfin
