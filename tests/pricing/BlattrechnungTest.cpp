// The calculation sheet as values: filling, the six rules, Fix marks, kinds
// outside the four names, price units, targets, sums, margins and footers.
#include "pricing/Blattrechnung.h"

#include <gtest/gtest.h>

using namespace zarfin;
namespace A = Artspalte;
namespace B = Blattspalte;

namespace {

// A line of the kind `art`: quantity, unit price, line total and unit EK.
Blattzeile zeile(const char* art, double menge, double vk, double gesamt, double ek, double proMenge = 0) {
    return {QString::fromUtf8(art), QStringLiteral("Zeile"), menge, vk, gesamt, ek, proMenge};
}

struct Blatt : ::testing::Test {
    Blattrechnung blatt{2, 2};
    void regel(int art, QVariant rechenart, QVariant wert) {
        blatt.Arten.setValue(art, A::Rechenart, rechenart);
        blatt.Arten.setValue(art, A::Wert, wert);
    }
    double z(qint64 r, int c) const { return blatt.Zeilen.Value(r, c).toDouble(); }
    double a(int r, int c) const { return blatt.Arten.Value(r, c).toDouble(); }
};

TEST_F(Blatt, JedeRegelGibtDenLinienDerArtNeuePreiseUndSummen) {
    const struct {
        const char* fall;
        QVariant rechenart;
        double x;
        double vk, gesamt; // the new unit price and line total of the first line
    } fälle[] = {
        {"1 Prozentual Basis VK", 1, 10, 10.99, 32.97},
        {"empty rule acts as 1", QVariant(), 10, 10.99, 32.97},
        {"0 acts as 1", 0, 10, 10.99, 32.97},
        {"2 Prozentual Basis EK", 2, 20, 6.00, 18.00},
        {"3 Fixwert Basis VK", 3, 1.5, 11.49, 34.47},
        {"4 Fixwert Basis EK", 4, 2, 7.00, 21.00},
        // Totals 29.97 and 10.00 at opening, the target 79.94 doubles both.
        {"5 Zielwert VK", 5, 79.94, 19.98, 59.94},
        // Profits 14.97 and 5.00: the target 39.94 doubles each unit margin.
        {"6 Zielwert Gewinn", 6, 39.94, 14.98, 44.94},
        // Beyond 6 no price changes.
        {"7 changes no price", 7, 10, 9.99, 29.97},
    };
    for (const auto& f : fälle) {
        blatt.Füllen({zeile("Material", 3, 9.99, 29.97, 5), zeile("Material", 1, 10, 10, 5), zeile("Lohn", 1, 50, 50, 10)});
        regel(1, f.rechenart, f.x);
        blatt.Berechnen();
        EXPECT_TRUE(blatt.Geändert) << f.fall;
        EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), f.vk) << f.fall;
        EXPECT_DOUBLE_EQ(z(0, B::VKGesamt), f.gesamt) << f.fall;
        EXPECT_DOUBLE_EQ(z(0, B::Gewinn), f.gesamt - 15) << f.fall;
        EXPECT_DOUBLE_EQ(z(0, B::Spanne), (f.gesamt - 15) / 15) << f.fall;
        // The other kind is untouched; the kind sums follow the lines.
        EXPECT_DOUBLE_EQ(z(2, B::VKEinzel), 50) << f.fall;
        EXPECT_DOUBLE_EQ(a(1, A::VKNetto), z(0, B::VKGesamt) + z(1, B::VKGesamt)) << f.fall;
        EXPECT_DOUBLE_EQ(a(1, A::EK), 20) << f.fall;
        EXPECT_DOUBLE_EQ(a(1, A::Gewinn), a(1, A::VKNetto) - 20) << f.fall;
        EXPECT_DOUBLE_EQ(a(1, A::Spanne), a(1, A::Gewinn) / 20) << f.fall;
    }
}

TEST_F(Blatt, ZielwerteVerteilenÜberDieNichtFixiertenZeilen) {
    // Two lines of 100 and 200 and the target 600: every price doubled.
    blatt.Füllen({zeile("Lohn", 1, 100, 100, 0), zeile("Lohn", 4, 50, 200, 0), zeile("Lohn", 1, 30, 30, 0)});
    blatt.Zeilen.setValue(2, B::Fix, true);
    regel(2, 5, 600);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 200);
    EXPECT_DOUBLE_EQ(z(1, B::VKEinzel), 100);
    EXPECT_DOUBLE_EQ(z(2, B::VKEinzel), 30);
    EXPECT_DOUBLE_EQ(a(2, A::VKNetto), 630); // the target plus the fixed line

    // A loss of 100 with the target profit 50: each unit margin becomes minus half of itself.
    blatt.Füllen({zeile("Lohn", 50, 10, 500, 12)});
    regel(2, 6, 50);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 13);

    // A target over a sum of 0 changes no price.
    blatt.Füllen({zeile("Lohn", 1, 0, 0, 0)});
    regel(2, 5, 100);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 0);
    EXPECT_DOUBLE_EQ(z(0, B::VKGesamt), 0);
}

TEST_F(Blatt, FixmarkenUndFremdeArtenBleibenUnverändert) {
    blatt.Füllen({zeile("Fix", 1, 10, 10, 5), zeile("Sonstiges", 1, 20, 20, 10), zeile("Ohne", 1, 30, 30, 10)});
    EXPECT_TRUE(blatt.Zeilen.Value(0, B::Fix).toBool());
    EXPECT_FALSE(blatt.Zeilen.Value(1, B::Fix).toBool());
    // "Sonstiges" counts in the "Ohne" sums but no rule reaches it.
    EXPECT_DOUBLE_EQ(a(0, A::VKNetto), 50);
    EXPECT_DOUBLE_EQ(a(0, A::EK), 20);
    regel(0, 1, 10);
    regel(3, 1, 10);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 10);
    EXPECT_DOUBLE_EQ(z(1, B::VKEinzel), 20);
    EXPECT_DOUBLE_EQ(z(2, B::VKEinzel), 33);
    EXPECT_DOUBLE_EQ(a(0, A::VKNetto), 53);

    // Without its Fix mark the "Fix" line takes the rule of its row.
    blatt.Zeilen.setValue(0, B::Fix, false);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 11);

    // Every line of the only changing kind fixed: nothing changes, nothing to take over.
    regel(0, 1, 0);
    blatt.Zeilen.setValue(0, B::Fix, true);
    blatt.Berechnen();
    EXPECT_FALSE(blatt.Geändert);
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 10);
}

TEST_F(Blatt, JedeBerechnungBeginntBeiDenPreisenDerÖffnung) {
    blatt.Füllen({zeile("Material", 3, 9.99, 29.97, 0)});
    regel(1, 1, 10);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 10.99);
    regel(1, 3, 1);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 10.99);
    // A rule without value, or with 0, changes nothing.
    regel(1, 3, QVariant());
    blatt.Berechnen();
    EXPECT_FALSE(blatt.Geändert);
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 9.99);
    // The margin of a line without purchase value stays empty.
    EXPECT_TRUE(blatt.Zeilen.Value(0, B::Spanne).isNull());
}

// The purchase price holds for the same unit as the sales price: 250 pieces
// at EK 3,00 per 100 are worth 7,50, not 750,00.
TEST_F(Blatt, PreiseinheitTeiltDenZeilenbetragUndDenEinkaufswert) {
    blatt.Füllen({zeile("Ohne", 250, 4, 10, 3, 100)});
    EXPECT_DOUBLE_EQ(z(0, B::EK), 7.5);
    EXPECT_DOUBLE_EQ(z(0, B::Gewinn), 2.5);
    EXPECT_DOUBLE_EQ(a(0, A::EK), 7.5);
    regel(0, 1, 100);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(z(0, B::VKEinzel), 8);
    EXPECT_DOUBLE_EQ(z(0, B::VKGesamt), 20);
    EXPECT_DOUBLE_EQ(z(0, B::EK), 7.5);
    EXPECT_DOUBLE_EQ(z(0, B::Gewinn), 12.5);
}

TEST_F(Blatt, ArtenOhneZeilenSindErstLeerDannNull) {
    blatt.Füllen({zeile("Ohne", 1, 120, 120, 100)});
    EXPECT_TRUE(blatt.Arten.Value(2, A::VKNetto).isNull());
    EXPECT_TRUE(blatt.Arten.Value(2, A::Spanne).isNull());
    EXPECT_DOUBLE_EQ(a(0, A::Spanne), 0.2); // profit over purchase value, not over sales
    EXPECT_DOUBLE_EQ(z(0, B::Spanne), 0.2);
    blatt.Berechnen();
    EXPECT_EQ(blatt.Arten.Value(2, A::VKNetto).toDouble(), 0);
    EXPECT_FALSE(blatt.Arten.Value(2, A::VKNetto).isNull());
    EXPECT_TRUE(blatt.Arten.Value(2, A::EK).isNull());
}

TEST_F(Blatt, F6KopiertRegelUndWertInAlleArten) {
    blatt.Füllen({zeile("Ohne", 1, 100, 100, 0), zeile("Material", 1, 50, 50, 0), zeile("Lohn", 2, 100, 200, 0)});
    regel(1, 5, 500);
    blatt.AufAlleArtenKopieren(1);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(blatt.Arten.Value(r, A::Rechenart).toInt(), 5);
        EXPECT_EQ(blatt.Arten.Value(r, A::Wert).toDouble(), 500);
    }
    EXPECT_DOUBLE_EQ(a(0, A::VKNetto), 500);
    EXPECT_DOUBLE_EQ(a(1, A::VKNetto), 500);
    EXPECT_DOUBLE_EQ(a(2, A::VKNetto), 500);
    EXPECT_FALSE(blatt.Beschäftigt);
    // While busy the computation does nothing.
    blatt.Beschäftigt = true;
    regel(0, 1, 10);
    blatt.Berechnen();
    EXPECT_DOUBLE_EQ(a(0, A::VKNetto), 500);
}

TEST_F(Blatt, FußzeilenZeigenSummenUndSpanneDerGezeigtenSummen) {
    blatt.Füllen({zeile("Ohne", 2, 60, 120, 50), zeile("Lohn", 1, 1000, 1000, 0)});
    const Blattfuß fuß = BlattfußTexte(blatt, "#,##0.00", "#,##0.000");
    EXPECT_EQ(fuß.Zeilen, (QStringList{"", "", "Gesamtsummen:", "", "1.060,000", "1.120,00", "100,00", "1.020,00",
                                       "1.020,00%"}));
    EXPECT_EQ(fuß.Arten, (QStringList{"", "Gesamtsummen:", "", "1.120,00", "100,00", "1.020,00", "1.020,00%"}));
    // Sums of 0 and a margin over a purchase value of 0 show nothing.
    blatt.Füllen({zeile("Ohne", 1, 0, 0, 0)});
    const Blattfuß leer = BlattfußTexte(blatt, "#,##0.00", "#,##0.00");
    EXPECT_EQ(leer.Zeilen[B::VKGesamt], "");
    EXPECT_EQ(leer.Zeilen[B::Spanne], "");
    EXPECT_EQ(leer.Arten[A::Spanne], "");
}

TEST(Blattformate, WertformatNachRechenart) {
    EXPECT_EQ(Wertformat(QVariant(), "#,##0.00"), "+###,##0.00\\%;-###,##0.00\\%");
    EXPECT_EQ(Wertformat(2, "#,##0.00"), "+###,##0.00\\%;-###,##0.00\\%");
    EXPECT_EQ(Wertformat(3, "#,##0.00"), "+#,##0.00");
    EXPECT_EQ(Wertformat(6, "#,##0.00"), "#,##0.00");
    // The lines grid's caption: one line, without the mode prefix.
    EXPECT_EQ(BlattHinweis("Ändern > Rechnung R-1  vom: 01.12.2026\r\nKunde: K1 Meier"),
              " Rechnung R-1  vom: 01.12.2026  Kunde: K1 Meier");
    EXPECT_EQ(BlattHinweis("Rechnung R-1"), "Rechnung R-1");
}

} // namespace
