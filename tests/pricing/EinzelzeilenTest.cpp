// The small recalculation: the three rules with rounding by the price
// decimals, which lines take part, net and gross mode, and a failure in the
// middle that leaves every price as it was.
#include "pricing/Einzelzeilen.h"
#include "support/Einfuegesperre.h"
#include "transactions/Belege.h"
#include "transactions/Zeileneingabe.h"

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

struct EinzelzeilenDB : Belege {
    // Invoice 1: an article line with EK, a priced text line, a text line
    // without price, a subtotal line with a price, an article line without EK.
    void SetUp() override {
        Belege::SetUp();
        vorgang(1, "R", "R-1");
        artikelzeile(1, 1, "10", 1, 1, 10, {{"EK", 5}});
        artikelzeile(1, 2, "", 1, 1, 20, {{"Zeilenart", "T"}});
        artikelzeile(1, 3, "", 1, 1, 0, {{"Zeilenart", "T"}, {"EinzelPreisNetto", QVariant()}, {"EinzelPreisBrutto", QVariant()}});
        artikelzeile(1, 4, "", 1, 1, 7, {{"Zeilenart", "Z"}});
        artikelzeile(1, 5, "11", 2, 2, 8);
    }
    QString kalkulieren(Einzelzeilenregel regel, double p, bool brutto) {
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(1), jet::dbOpenDynaset);
        jet::Recordset eigene = zeilen.Clone();
        return EinzelzeilenKalkulieren(eigene, regel, p, brutto, 2);
    }
};

TEST_F(EinzelzeilenDB, NettoModusÄndertNurPreiseVonArtikelUndTextzeilen) {
    const QStringList bruttoVorher = spalte(1, "EinzelPreisBrutto");
    EXPECT_EQ(kalkulieren(Einzelzeilenregel::VKPlusProzent, 10, false), "");
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"11", "22", "", "7", "8.8"}));
    EXPECT_EQ(spalte(1, "EinzelPreisBrutto"), bruttoVorher);
}

TEST_F(EinzelzeilenDB, BruttoModusSchreibtNurDenBruttopreisUndDieEKRegelBrauchtEinenEK) {
    const QStringList nettoVorher = spalte(1, "EinzelPreisNetto");
    EXPECT_EQ(kalkulieren(Einzelzeilenregel::EKPlusProzent, 20, true), "");
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), nettoVorher);
    const QStringList brutto = spalte(1, "EinzelPreisBrutto");
    EXPECT_EQ(brutto[0], "6");
    EXPECT_EQ(brutto[1], "23.8"); // no EK: unchanged
    EXPECT_EQ(brutto[2], "");
    EXPECT_EQ(brutto[4], "9.52");
}

TEST_F(EinzelzeilenDB, FehlerAnDerDrittenZeileLässtAllePreiseWieSieWaren) {
    artikelzeile(1, 6, "12", 1, 1, 30);
    ändernScheitertBei(firma, "Vorgangszeilen", "NEW.ZeilenNr = 5");
    const QStringList nettoVorher = spalte(1, "EinzelPreisNetto");
    const QString meldung = kalkulieren(Einzelzeilenregel::VKMinusProzent, 10, false);
    EXPECT_TRUE(meldung.startsWith("Fehler beim Aktualisieren der Einzelzeilen!\rNr: ")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("\rBeschreibung: Schreibfehler auf dem Datenträger")) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains('\n'));
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), nettoVorher);
}

TEST_F(EinzelzeilenDB, OhneArtikelUndTextzeilenIstNichtsZuTun) {
    HauptDatenbank.Execute("DELETE FROM Vorgangszeilen WHERE Zeilenart IN ('A', 'T')", jet::dbFailOnError);
    EXPECT_EQ(kalkulieren(Einzelzeilenregel::VKPlusProzent, 10, false), "");
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), QStringList{"7"});
}

} // namespace
