// The window options in the workstation INI file.
#include "transactions/VorgangOptionen.h"
#include "Vorgangsdatenbank.h"
#include "core/Ini.h"
#include "core/Ordner.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks that the window options survive the way through the INI file, with defaults for missing
// keys and tolerance for odd values. SetUp points LokalerOrdner at the test's own directory before
// any option is read, so each test starts without stored options and leaves the real workstation
// settings alone.
class VorgangOptionenTest : public Vorgangsdatenbank {
protected:
    void SetUp() override {
        Vorgangsdatenbank::SetUp();
        LokalerOrdner = dir.path() + "/";
    }
};

TEST_F(VorgangOptionenTest, FrischerArbeitsplatzSchreibtAlleSchlüsselMitVorgaben) {
    VorgangOptionen o;
    // No key exists yet, so the values checked below are the defaults.
    VorgangOptionenLesen(o);
    EXPECT_EQ(o.SpeicherfeldModus, 0);
    EXPECT_EQ(o.ZeilenSpaltenAufbau, 1);
    EXPECT_FALSE(o.NeueingabenAutomatischDrucken);
    VorgangOptionenSchreiben(o);
    struct Fall {
        const char *schlüssel, *wert;
    };
    for (const Fall& f : {Fall{"Speicherfeld", "0"}, Fall{"NeueingabenAutomatischDrucken", "0"},
                          Fall{"SpaltenAufbau", "1"}, Fall{"ZeilenSummierung", "0"}, Fall{"HintergrundHervorheben", "0"},
                          Fall{"VarioTabelleEingabemodusGrößer", "0"}, Fall{"Ausblenden0", "0"},
                          Fall{"Ausblenden8", "0"}})
        EXPECT_EQ(IniLesen("Vorgangsmaske", f.schlüssel, "fehlt"), f.wert) << f.schlüssel;
}

TEST_F(VorgangOptionenTest, WerteAußerhalbDesBereichsAlteBooleschesTexteUndLeereSchlüssel) {
    // Outside the valid range, so it is read as 0 and not as the default 1.
    IniSchreiben("Vorgangsmaske", "SpaltenAufbau", "9");
    IniSchreiben("Vorgangsmaske", "Speicherfeld", "2");
    // "Wahr", "-1" and "True" are three spellings that all have to be read as true.
    IniSchreiben("Vorgangsmaske", "NeueingabenAutomatischDrucken", "Wahr");
    IniSchreiben("Vorgangsmaske", "HintergrundHervorheben", "-1");
    IniSchreiben("Vorgangsmaske", "Ausblenden3", "True");
    IniSchreiben("Vorgangsmaske", "ZeilenSummierung", "");
    VorgangOptionen o;
    // Set against the default of false, so that the last check can tell a kept value from a reset
    // one.
    o.ZeilenSummierung = true;
    VorgangOptionenLesen(o);
    EXPECT_EQ(o.ZeilenSpaltenAufbau, 0);
    EXPECT_EQ(o.SpeicherfeldModus, 2);
    EXPECT_TRUE(o.NeueingabenAutomatischDrucken);
    EXPECT_TRUE(o.HintergrundHervorheben);
    EXPECT_TRUE(o.KopfGruppeAusgeblendet[3]);
    // A group without a key of its own is not affected by the key of group 3.
    EXPECT_FALSE(o.KopfGruppeAusgeblendet[0]);
    EXPECT_TRUE(o.ZeilenSummierung); // an empty key leaves the value
}

} // namespace
