// Computed header values: currency unit and rate, profit and margin.
#include "core/Preise.h"
#include "database/HauptDatenbank.h"
#include "support/OffeneFirma.h"
#include "transactions/Beleg.h"
#include "transactions/VorgangKopf.h"

#include <gtest/gtest.h>

using namespace zarfin;

// Checks the header calculations, mostly as plain functions on given values. The rate test also
// goes through the database: it stores rates, loads them and reads them back from the header of a
// document. Missing results, such as a margin without cost or a field without lookup, come back as
// an empty optional.
TEST(VorgangKopf, WährungseinheitUndKurs) {
    EXPECT_EQ(WährungsumrechnungAus({100, "JPY", 0.6543}), std::make_pair(100.0, 0.6543));
    // A unit of 0 becomes 1, while a rate of 0 is passed on unchanged, as the next case shows.
    EXPECT_EQ(WährungsumrechnungAus({0, "CHF", 1.05}), std::make_pair(1.0, 1.05));
    EXPECT_EQ(WährungsumrechnungAus({0, "USD", 0}), std::make_pair(1.0, 0.0));
}

namespace {
using KursTabelle = test::OffeneFirma;
}

// A document takes the stored rate as a number: the rates a text would write
// in the exponent form ("5,88E-05") come back as they were, never negative.
TEST_F(KursTabelle, KleineKurseKommenUnverändertInDenVorgang) {
    AktuelleHauptwährung = "EUR";
    const struct {
        const char* währung;
        double einheit, kurs;
    } kurse[] = {{"VND", 1, 0.0000588}, {"IDR", 1, 0.0000572}, {"IRR", 1000, 0.0000001}, {"JPY", 100, 0.6543},
                 {"BTC", 1, 1e15}};
    // Unit and rate are bound as parameters, so no number passes through SQL text on its way in.
    for (const auto& k : kurse)
        HauptDatenbank.Execute("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', ?, ?, ?)",
                               0, {k.währung, k.einheit, k.kurs});
    // Has to follow the inserts, since the loop below expects the rates just written.
    ASSERT_TRUE(WechselkurseLaden());
    for (const auto& k : kurse) {
        // A new document for each currency, so that no value left by the previous one can satisfy
        // the check.
        Beleg beleg;
        WährungSetzen(beleg, k.währung);
        EXPECT_DOUBLE_EQ(beleg.kopf.value("Währungkurs").toDouble(), k.kurs) << k.währung;
        EXPECT_DOUBLE_EQ(beleg.kopf.value("Währungseinheit").toDouble(), k.einheit) << k.währung;
    }
}

TEST(VorgangKopf, GewinnUndSpanne) {
    const GewinnErgebnis mitEk = GewinnErmitteln(120, 100);
    EXPECT_DOUBLE_EQ(mitEk.gewinn, 20);
    // The margin is relative to the cost: 20 / 100 gives 20 percent, where 20 / 120 would give
    // about 16.7.
    EXPECT_DOUBLE_EQ(*mitEk.spanne, 20);
    // Without a cost there is nothing to divide by: the whole 120 is profit and the margin stays
    // empty.
    const GewinnErgebnis ohneEk = GewinnErmitteln(120, 0);
    EXPECT_DOUBLE_EQ(ohneEk.gewinn, 120);
    EXPECT_FALSE(ohneEk.spanne);
}

TEST(VorgangKopf, NachschlagenPerF5) {
    struct Fall {
        int index;
        const char* abfrage;
        const char* übernahme;
    };
    const Fall fälle[] = {
        {2, "SELECT * FROM Textbausteine WHERE Textart = 'B'", "Text"},
        {3, "SELECT * FROM Textbausteine WHERE Textart = 'V'", "Text"},
        {4, "SELECT * FROM Textbausteine WHERE Textart = 'A'", "Text"},
        {7, "SELECT * FROM Kunden WHERE OPKontoArt = 'V'", "OPKontoNr"},
        {8, "SELECT * FROM Kunden WHERE OPKontoArt = 'V'", "OPKontoNr"},
    };
    for (const Fall& f : fälle) {
        const std::optional<KopfNachschlagen> n = KopfNachschlagenFür(f.index);
        // Ends the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(n) << f.index;
        EXPECT_EQ(n->abfrage(), f.abfrage);
        EXPECT_EQ(n->übernahmefeld, f.übernahme);
    }
    // These header fields have no lookup.
    for (int ohne : {0, 1, 5, 6, 9}) EXPECT_FALSE(KopfNachschlagenFür(ohne)) << ohne;
}
