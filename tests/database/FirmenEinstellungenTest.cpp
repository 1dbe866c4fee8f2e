/*
 * Runs the settings loader against an in-memory table and checks the global settings it leaves
 * behind. Each test fills rows, calls laden, then compares the globals and the recorded writes.
 * The globals outlive a test, so a test that depends on an earlier value sets it before loading.
 * Together the cases separate three outcomes: an empty entry gives the default, an unconvertible
 * one keeps the previous value, and a number out of range is replaced by zero.
 */
#include "database/FirmenEinstellungen.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// A settings table in memory that records reads and writes.
struct Tabelle {
    QMap<QString, QString> zeilen;
    QStringList gelesen;
    QMap<QString, QString> geschrieben;
    // Number of reads made when the shipping-cost callback ran; -1 means it was not called.
    int versandkostenNachSchlüssel = -1;

    // The callbacks hold a pointer to this object, so it must stay in place for as long as the
    // returned access is used.
    EinstellungsZugriff zugriff() {
        return {[this](const QString& s, const QString& vorgabe) {
                    gelesen << s;
                    // A missing, empty or blank row yields the caller's default, as lesen does for
                    // the real database.
                    const QString wert = zeilen.value(s).trimmed();
                    return wert.isEmpty() ? vorgabe : wert;
                },
                [this](const QString& s, const QString& w) {
                    // Writes also go into zeilen, so later reads see them, while geschrieben tells
                    // them apart from rows a test put there.
                    zeilen[s] = w;
                    geschrieben[s] = w;
                },
                [this] { versandkostenNachSchlüssel = int(gelesen.size()); }};
    }
    // The fixed date keeps the currency default independent of the day the tests run.
    void laden(const QDate& heute = QDate(2024, 5, 1)) { FirmenEinstellungenLaden(zugriff(), heute); }
};

} // namespace

TEST(FirmenEinstellungen, EmptyTableGivesTheDefaultsAndWritesTheCategoriesBack) {
    Tabelle t;
    // Starts from a value other than zero, so the zeros expected below prove that the loader sets
    // the rates.
    ProvisionsSätze.fill(3);
    t.laden();

    EXPECT_TRUE(UmsatzVerbuchungAktiv);
    EXPECT_TRUE(BestandsVerbuchungAktiv);
    EXPECT_TRUE(DruckVerbuchungAktiv);
    EXPECT_FALSE(BestellungVerbuchungAktiv);
    EXPECT_FALSE(BruttoModus);
    EXPECT_TRUE(StammdatenProtokollAktiv);
    EXPECT_EQ(UStSätze, (std::array<float, 5>{0, 19, 7, 0, 0}));
    EXPECT_EQ(ZUGFeRDKategorien, (std::array<QString, 5>{"E", "S", "S", "E", "E"}));
    // Comparing the whole map also proves that no other default is written to the table. The
    // categories follow the rates 0, 19, 7, 0, 0: "S" where a rate is charged, "E" where it is
    // zero.
    EXPECT_EQ(t.geschrieben, (QMap<QString, QString>{{"ZUGFeRDUStKategorie0", "E"},
                                                     {"ZUGFeRDUStKategorie1", "S"},
                                                     {"ZUGFeRDUStKategorie2", "S"},
                                                     {"ZUGFeRDUStKategorie3", "E"},
                                                     {"ZUGFeRDUStKategorie4", "E"}}));
    for (float satz : ProvisionsSätze) EXPECT_EQ(satz, 0);
    EXPECT_EQ(ProvisionUmsatzModus, 1);
    EXPECT_EQ(AktuelleHauptwährung, "EUR");
    EXPECT_EQ(ERechnungVersion, "2.1");
    EXPECT_EQ(PreisDezimalstellen, 2);
    EXPECT_EQ(MengenDezimalstellen, 2);
    EXPECT_EQ(VorgabeZeilentexte.Zwischensumme, "Zwischensumme");
    // The shipping-cost table loads right after "BestellungmitEK:".
    ASSERT_GT(t.versandkostenNachSchlüssel, 0);
    // With n reads done when the callback ran, index n - 1 is the last key read before it.
    EXPECT_EQ(t.gelesen[t.versandkostenNachSchlüssel - 1], "BestellungmitEK:");
}

TEST(FirmenEinstellungen, IntegersOutOfRangeBecomeZero) {
    struct Fall {
        const char* gespeichert;
        std::int16_t erwartet;
    };
    // 3 is accepted while 5 and -1 become 0, not the default 2. "2,6" has a decimal comma and
    // rounds to 3. "99999" does not fit into 16 bits, so it counts as unconvertible and the preset
    // 1 stays.
    for (const Fall& f : {Fall{"5", 0}, Fall{"-1", 0}, Fall{"3", 3}, Fall{"0", 0}, Fall{"2,6", 3},
                          Fall{"99999", 1}}) {
        Tabelle t;
        PreisDezimalstellen = 1;
        t.zeilen["ArtikelVKNachkomma"] = f.gespeichert;
        t.laden();
        EXPECT_EQ(PreisDezimalstellen, f.erwartet) << f.gespeichert;
    }
}

TEST(FirmenEinstellungen, TaxCategoryFollowsTheRate) {
    struct Fall {
        const char* satz;
        const char* kategorie;
        float satzDanach;
        const char* kategorieDanach;
        bool zurückgeschrieben;
    };
    // With a positive rate an empty category becomes "S" and a stored one stays, even "s" or "E".
    // With rate zero "S" in either case turns into "E", while "AE" and "Z" stay. A rate of -7 is
    // first raised to 0 and then treated like zero. The category is written back just when it
    // changed.
    for (const Fall& f : {Fall{"16", "", 16, "S", true}, Fall{"16", "E", 16, "E", false},
                          Fall{"16", "s", 16, "s", false}, Fall{"0", "s", 0, "E", true},
                          Fall{"0", "S", 0, "E", true}, Fall{"0", "AE", 0, "AE", false},
                          Fall{"0", "Z", 0, "Z", false}, Fall{"-7", "S", 0, "E", true},
                          Fall{"7,5", "", 7.5f, "S", true}}) {
        Tabelle t;
        t.zeilen["USt3:"] = f.satz;
        t.zeilen["ZUGFeRDUStKategorie3"] = f.kategorie;
        t.laden();
        EXPECT_EQ(UStSätze[3], f.satzDanach) << f.satz << " " << f.kategorie;
        EXPECT_EQ(ZUGFeRDKategorien[3], f.kategorieDanach) << f.satz << " " << f.kategorie;
        EXPECT_EQ(t.geschrieben.contains("ZUGFeRDUStKategorie3"), f.zurückgeschrieben) << f.satz << " " << f.kategorie;
        // A corrected rate lives in memory alone: "-7" loads as 0 but remains "-7" in the table.
        EXPECT_EQ(t.zeilen["USt3:"], f.satz) << "the stored rate stays";
    }
}

TEST(FirmenEinstellungen, UnconvertibleValuesKeepThePreviousValue) {
    Tabelle t;
    // These presets differ from the empty-table defaults 0, 2 and false, so falling back to a
    // default would be noticed.
    ProvisionsSätze[5] = 4.5f;
    MengenDezimalstellen = 3;
    BruttoModus = true;
    t.zeilen["VertreterProvision5:"] = "viel";
    // A readable entry after an unreadable one shows that loading carries on.
    t.zeilen["VertreterProvision6:"] = "2,5";
    t.zeilen["MengenNachkommaStellen:"] = "x";
    t.zeilen["Bruttoeinstellung:"] = "ja";
    t.zeilen["Rundung05:"] = "True";
    t.laden();
    EXPECT_EQ(ProvisionsSätze[5], 4.5f);
    EXPECT_EQ(ProvisionsSätze[6], 2.5f);
    EXPECT_EQ(MengenDezimalstellen, 3);
    EXPECT_TRUE(BruttoModus);
    EXPECT_TRUE(Rundung05Aktiv);
}

TEST(FirmenEinstellungen, VersionAndMainCurrency) {
    struct Fall {
        const char* gespeichert;
        const char* erwartet;
    };
    // "1.0" is replaced by "2.1", the value an empty entry also gives; "2.0" and "XRECHNUNG" are
    // kept.
    for (const Fall& f : {Fall{"1.0", "2.1"}, Fall{"2.0", "2.0"}, Fall{"", "2.1"}, Fall{"XRECHNUNG", "XRECHNUNG"}}) {
        Tabelle t;
        t.zeilen["ZUGFeRDVersion"] = f.gespeichert;
        t.laden();
        EXPECT_EQ(ERechnungVersion, f.erwartet) << f.gespeichert;
    }

    Tabelle alt;
    // Without a stored currency the date decides: "DM" on this day, "EUR" for the 2024 default of
    // laden. The result is not written back, so a later load decides afresh.
    alt.laden(QDate(2001, 12, 31));
    EXPECT_EQ(AktuelleHauptwährung, "DM");
    EXPECT_FALSE(alt.geschrieben.contains("Hauptwährung"));
    Tabelle gespeichert;
    // A stored currency wins over the one derived from the date.
    gespeichert.zeilen["Hauptwährung"] = "CHF";
    gespeichert.laden();
    EXPECT_EQ(AktuelleHauptwährung, "CHF");
}
