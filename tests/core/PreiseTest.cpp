/*
 * Tests price calculation: shipping costs by weight, exchange rates, quantity prices, formula
 * factors and the total of a bill of material. Most tests fill the tables through the helpers of
 * the fixture, set the global switches or the main currency and compare exact Currency amounts.
 * Several functions change a price or purchase price passed to them, so the tests look at that
 * variable as well as at the result. The last two tests take tables away to see what is reported
 * and what is returned when the database fails.
 */
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "KernDatenbank.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"

#include <gtest/gtest.h>

using namespace zarfin;
using jet::Currency;

namespace {

Currency geld(const char* text) { return Currency::fromString(text); }

class Preise : public test::KernDatenbankTest {
protected:
    // Without proMenge the price unit stays Null and the price applies to a single piece.
    void artikel(const QString& nummer, const QVariant& preis, const QVariant& ek, const QVariant& ekMittel,
                 const QVariant& proMenge = {}, const QString& formel = {}) {
        ArtikelSatz.AddNew();
        ArtikelSatz.setValue("Nummer", nummer);
        ArtikelSatz.setValue("Preis", preis);
        ArtikelSatz.setValue("EK", ek);
        ArtikelSatz.setValue("EKMittel", ekMittel);
        ArtikelSatz.setValue("PreisProMenge", proMenge);
        ArtikelSatz.setValue("Formel", formel);
        ArtikelSatz.setValue("Mengeneinheit", "Stk");
        ArtikelSatz.setValue("Bezeichnung", "Teil " + nummer);
        ArtikelSatz.Update();
    }
    // All components hang on the main article H, which is also the one that stückliste() selects.
    void komponente(const QString& artikelNr, const QVariant& menge, int lfdNr) {
        HauptDatenbank.Execute("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', ?, ?, ?)", 0,
                               {artikelNr, menge, lfdNr});
    }
    void mengenpreis(const QString& nummer, double von, double bis, const char* preis) {
        HauptDatenbank.Execute("INSERT INTO Mengenpreise (Nummer, VonMenge, BisMenge, Preis) VALUES (?, ?, ?, ?)", 0,
                               {nummer, von, bis, geld(preis).toDouble()});
    }
    jet::Recordset stückliste() {
        return HauptDatenbank.OpenRecordset("SELECT * FROM Stückliste WHERE HauptArtikelNr = 'H' ORDER BY LfdNr",
                                            jet::dbOpenDynaset);
    }
};

} // namespace

TEST(Versandkosten, TextIsReadWithCommaOrPointAndWrittenInTheLocale) {
    const QList<VersandkostenZeile> zeilen = VersandkostenAusText("10;6,9/5;4,9/");
    ASSERT_EQ(zeilen.size(), 2);
    // The lines come back sorted by weight, so the 5 that stands second in the text is first here.
    EXPECT_FLOAT_EQ(*zeilen[0].gewicht, 5);
    EXPECT_EQ(*zeilen[0].kosten, geld("4.9"));
    EXPECT_EQ(VersandkostenAlsText(zeilen), "5;4,9/10;6,9/");
    EXPECT_EQ(VersandkostenAlsText(VersandkostenAusText("5;4.9/1250;6.9/")), "5;4,9/1250;6,9/")
        << "written elsewhere with a point; no group separator";

    // Of the six pieces between the slashes, the ones without a weight or without a cost text, ;3
    // and 1;, give no line. An unreadable cost such as x keeps its line without a value, and a
    // third part such as egal is ignored. After sorting, 2,5;x stands at index 1, behind weight 0.
    const QList<VersandkostenZeile> kaputt = VersandkostenAusText("2,5;x/;3/1;/0;5/7;0/3,25;1,5;egal");
    ASSERT_EQ(kaputt.size(), 4); // 2,5;x  0;5  7;0  3,25;1,5
    EXPECT_FALSE(kaputt[1].kosten.has_value());
    EXPECT_EQ(VersandkostenAlsText(kaputt), "3,25;1,5/"); // no cost, weight 0 and cost 0 are dropped
    EXPECT_TRUE(VersandkostenAusText("").isEmpty());
    EXPECT_EQ(VersandkostenAlsText({}), "");
}

TEST_F(Preise, VersandkostenRoundTripThroughTheSetting) {
    EinstellungSchreiben("VersandKostenNachGewicht", "10;6,9/5;4,9/");
    VersandkostenTabelleLaden();
    ASSERT_EQ(VersandkostenTabelle.size(), 2);
    EXPECT_FLOAT_EQ(*VersandkostenTabelle[1].gewicht, 10);
    // Appended at the end although it is the lightest; saving sorts the table in memory too, not
    // just the text written to the setting.
    VersandkostenTabelle << VersandkostenZeile{1.5f, geld("2.5")};
    VersandkostenTabelleSpeichern();
    EXPECT_EQ(EinstellungLesen("VersandKostenNachGewicht"), "1,5;2,5/5;4,9/10;6,9/");
    EXPECT_FLOAT_EQ(*VersandkostenTabelle[0].gewicht, 1.5f);
}

TEST_F(Preise, WechselkurseAlwaysHoldTheMainCurrency) {
    AktuelleHauptwährung = "EUR";
    WechselkurseLaden();
    // The rate table is still empty, so the main currency is added with unit 1 and rate 1.
    ASSERT_EQ(WechselkursTabelle.size(), 1);
    EXPECT_EQ(WechselkursTabelle[0].währung, "EUR");
    EXPECT_EQ(WechselkursTabelle[0].einheit, 1.0);
    EXPECT_EQ(WechselkursTabelle[0].kurs, 1.0);

    HauptDatenbank.Execute("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'CHF', 1, 0.95)");
    // Belongs to the main currency USD and must not appear among the rates for EUR, which leaves
    // CHF and EUR itself.
    HauptDatenbank.Execute("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('USD', 'GBP', 1, 0.8)");
    WechselkurseLaden();
    ASSERT_EQ(WechselkursTabelle.size(), 2);
    EXPECT_EQ(WechselkursTabelle[0].währung, "CHF");
    EXPECT_EQ(WechselkursTabelle[0].kurs, 0.95);

    AktuelleHauptwährung = "O'K";
    WechselkurseLaden(); // the apostrophe no longer breaks the statement
    ASSERT_EQ(WechselkursTabelle.size(), 1);
    EXPECT_EQ(WechselkursTabelle[0].währung, "O'K");
}

TEST_F(Preise, MengenpreisAppliesInsideInclusiveBounds) {
    mengenpreis("A1", 1, 2.5, "9");
    mengenpreis("A1", 2.6, 10, "8");
    mengenpreis("O'Neil", 1, 10, "7");
    struct Fall { float menge; QString nummer; Currency preis; };
    // Both bounds belong to the range: 1 and 2.5 cost 9, and 10 costs 8. Outside the ranges, as
    // with 0 or 11, or for an article without ranges, the price passed in stays at 10.
    const Fall fälle[] = {
        {2.5f, "A1", geld("9")}, {1, "A1", geld("9")}, {10, "A1", geld("8")}, {11, "A1", geld("10")},
        {0, "A1", geld("10")},   {5, "O'Neil", geld("7")}, {5, "B", geld("10")},
    };
    for (const Fall& f : fälle) {
        // Set anew for each case, because the call overwrites it when a range fits.
        Currency preis = geld("10");
        // True means that the lookup could run, not that a quantity price was found.
        EXPECT_TRUE(MengenpreisErmitteln(f.menge, f.nummer, preis));
        EXPECT_EQ(preis, f.preis) << f.menge << f.nummer.toStdString();
    }
}

TEST_F(Preise, FormelMengeUsesTheFactorAndFallsBackOnAFaultyFormula) {
    struct Fall { const char* preis; float menge, proMenge; QString formel; const char* ek, *ergebnis, *ekNeu; bool fehler; };
    // The price is multiplied by quantity and formula value and divided by proMenge unless that is
    // 0: 10 * 3 / 100 = 0.3, and 10 * 2 * 5 = 100. A formula that cannot be evaluated counts as
    // factor 1 and sets fehler, so 10 * 2 / 4 = 5. The purchase price goes through the same
    // calculation.
    const Fall fälle[] = {
        {"10", 3, 100, "", "1", "0.3", "0.03", false},
        {"10", 2, 0, "2,5*2", "1", "100", "10", false},
        {"10", 2, 0, "2*(", "1", "20", "2", true},
        {"10", 2, 4, "Breite*2", "1", "5", "0.5", true},
    };
    for (const Fall& f : fälle) {
        Currency ek = geld(f.ek);
        bool fehler = false;
        EXPECT_EQ(FormelMengeBerechnen(geld(f.preis), f.menge, f.proMenge, f.formel, ek, "A1", f.menge, &fehler),
                  geld(f.ergebnis))
            << f.formel.toStdString();
        EXPECT_EQ(ek, geld(f.ekNeu)) << f.formel.toStdString();
        EXPECT_EQ(fehler, f.fehler) << f.formel.toStdString();
    }
}

TEST_F(Preise, StücklistenPreisSumsTheComponents) {
    jet::Recordset leer = stückliste();
    Currency ekSumme = geld("99");
    // Without component lines the article's own price of 12 comes back and ekSumme is not touched.
    EXPECT_EQ(StücklistenPreisBerechnen(leer, geld("12"), ekSumme, false, nullptr, 1), geld("12"));
    EXPECT_EQ(ekSumme, geld("99"));
    leer.Close();

    artikel("K1", 10.0, 4.0, 5.0);
    // The average is kept per piece, the purchase price per price unit of 100.
    artikel("K2", 100.0, 60.0, 0.5, 100.0);
    komponente("K1", 2, 3);
    komponente("K2", 3, 7);
    komponente("FEHLT", 1, 9);
    mengenpreis("K1", 20, 30, "9");
    jet::Recordset zeilen = stückliste();
    // 2 * 10 + 3 * 100 / 100 = 23, and for the purchase price 2 * 4 + 3 * 60 / 100 = 9.8. The
    // missing article FEHLT adds nothing. The argument true also renumbers the lines, from 3, 7, 9
    // to 1, 2, 3.
    EXPECT_EQ(StücklistenPreisBerechnen(zeilen, geld("0"), ekSumme, true, nullptr, 10), geld("23"));
    EXPECT_EQ(ekSumme, geld("9.8"));

    QList<int> nummern;
    jet::Recordset neu = stückliste();
    for (; !neu.Eof(); neu.MoveNext()) nummern << neu.value("LfdNr").toInt();
    EXPECT_EQ(nummern, (QList<int>{1, 2, 3}));

    GewinnMitEKMittelAktiv = true;
    StücklistenMengenpreisAktiv = true;
    QString text;
    // For 10 main articles, 20 pieces of K1 are needed, which reaches the quantity price of 9: 2 *
    // 9 + 3 = 21. The loop above left neu behind its last record, so the calculation has to go
    // back to the first by itself.
    EXPECT_EQ(StücklistenPreisBerechnen(neu, geld("0"), ekSumme, false, &text, 10), geld("21"));
    // The averages apply here, 2 * 5 + 3 * 0.5 = 11.5; dividing K2 by its price unit of 100 as
    // well would give 10.015.
    EXPECT_EQ(ekSumme, geld("11.5"));
    EXPECT_EQ(text, "2 Stk\r\nTeil K1\r\n3 Stk\r\nTeil K2");
    EXPECT_EQ(StücklistenPreisBerechnen(neu, geld("0"), ekSumme, false, nullptr, 10), geld("21"));
    EXPECT_EQ(ekSumme, geld("9.8")); // EK without the component text
    neu.Close();
    zeilen.Close();
}

TEST_F(Preise, LookupsThatCannotRunReportItAndKeepThePrice) {
    AktuelleHauptwährung = "EUR";
    ASSERT_TRUE(WechselkurseLaden());
    // With the tables gone, the lookups fail with Jet's error 3078 for a table that cannot be
    // found, which is different from finding no row.
    HauptDatenbank.TableDefs().Delete("Mengenpreise");
    HauptDatenbank.TableDefs().Delete("Wechselkurse");

    Currency preis = geld("10");
    EXPECT_FALSE(MengenpreisErmitteln(5, "A1", preis));
    EXPECT_EQ(preis, geld("10"));
    EXPECT_FALSE(WechselkurseLaden());
    ASSERT_EQ(WechselkursTabelle.size(), 1) << "the rates loaded before stay";
    EXPECT_EQ(WechselkursTabelle[0].währung, "EUR");

    QStringList schritte;
    for (const errorlog::Entry& e : errorlog::entries()) {
        schritte << e.step;
        EXPECT_EQ(e.number, 3078) << e.text.toStdString();
    }
    // The single failing call of WechselkurseLaden leaves two entries, so three are expected in
    // all.
    EXPECT_EQ(schritte, (QStringList{"MengenpreisErmitteln", "WechselkurseLaden", "WechselkurseLaden"}));
    test::ErwarteteFehlerprotokollEinträge(3);
}

// A database error inside a bill of material gives no price at all: neither
// the lines read before it nor the component's price without its scale.
TEST_F(Preise, StücklistenPreisFailsWholeOnADatabaseError) {
    artikel("K1", 10.0, 4.0, 5.0);
    artikel("K2", 100.0, 60.0, 50.0, 100.0);
    komponente("K1", 2, 1);
    komponente("K2", 3, 2);
    struct Fall {
        const char* störung;
        std::function<void()> einrichten;
        QString schritt;
    };
    // The order counts: nothing opens ArtikelSatz again, so the case that closes it has to be the
    // last.
    const Fall fälle[] = {
        {"quantity prices unreadable",
         [] {
             StücklistenMengenpreisAktiv = true;
             HauptDatenbank.TableDefs().Delete("Mengenpreise");
         },
         "MengenpreisErmitteln"},
        {"article table closed", [] { ArtikelSatz.Close(); }, "StücklistenPreisBerechnen"},
    };
    for (const Fall& f : fälle) {
        jet::Recordset zeilen = stückliste();
        Currency ekSumme;
        // Makes sure that the calculation works before the disturbance, so the failure below can
        // only come from einrichten.
        ASSERT_EQ(StücklistenPreisBerechnen(zeilen, geld("7"), ekSumme, false, nullptr, 10), geld("23")) << f.störung;
        ASSERT_TRUE(errorlog::entries().isEmpty());

        f.einrichten();
        // No value at all, neither the 7 passed in nor a part of the sum.
        EXPECT_EQ(StücklistenPreisBerechnen(zeilen, geld("7"), ekSumme, false, nullptr, 10), std::nullopt) << f.störung;
        const QList<errorlog::Entry> einträge = errorlog::entries();
        ASSERT_EQ(einträge.size(), 1) << f.störung;
        EXPECT_EQ(einträge[0].step, f.schritt);
        EXPECT_NE(einträge[0].number, 0);
        errorlog::clear();
        zeilen.Close();
        // Mengenpreise stays deleted after the first case; with the switch still on, the second
        // case would fail in its calculation before the disturbance.
        StücklistenMengenpreisAktiv = false;
    }
}
