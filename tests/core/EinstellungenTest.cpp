/*
 * Checks how settings are read and written through the shared recordset EinstellungenSatz, where
 * each key has a short value and a memo. Reading trims and falls back to a default, writing
 * changes one of the two fields and reports success. The fixture reaches the table directly, so
 * that what a function returns can be compared with what is really stored. The range check at the
 * end needs no database.
 */
#include "core/Einstellungen.h"
#include "KernDatenbank.h"
#include "database/HauptDatenbank.h"
#include "support/Fehlerprotokollprüfung.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class Einstellungen : public test::KernDatenbankTest {
protected:
    // Bypasses EinstellungSchreiben, so reading is tested independently of writing and rows can
    // hold Null or nothing but blanks.
    void zeile(const QString& schlüssel, const QVariant& wert, const QVariant& memo = {}) {
        EinstellungenSatz.AddNew();
        EinstellungenSatz.setValue("Einstellung", schlüssel);
        EinstellungenSatz.setValue("Wert", wert);
        EinstellungenSatz.setValue("memowert", memo);
        EinstellungenSatz.Update();
    }
    // The text for a missing row keeps it distinct from a row whose field is Null.
    QVariant gespeichert(const QString& schlüssel, const QString& feld) {
        EinstellungenSatz.Seek("=", {schlüssel});
        return EinstellungenSatz.NoMatch() ? QVariant("(keine Zeile)") : EinstellungenSatz.value(feld);
    }
};

} // namespace

TEST_F(Einstellungen, ReadsWithTrimMemoAndDefaultRules) {
    zeile("Blanks:", "   ");
    zeile("Sieben:", " 7 ");
    zeile("NurWert:", "x", QString());
    zeile("Memo:", QVariant(), "  lang  ");
    zeile("Null:", QVariant());
    // The default replaces a value that is empty after the requested trimming: "   " gives "0"
    // trimmed, but stays "   " untrimmed. A memo is trimmed even when untrimmed text is asked for,
    // and neither field stands in for the other. A default of 2.5 comes back as "2,5", with a
    // decimal comma.
    struct Fall { QString schlüssel; QVariant vorgabe; bool memo, ungetrimmt; QString wert; };
    const Fall fälle[] = {
        {"Fehlt:", {}, false, false, ""},
        {"Fehlt:", 0, false, false, "0"},
        {"Fehlt:", QString("1"), false, false, "1"},
        {"Fehlt:", 2.5, false, false, "2,5"},
        {"Blanks:", 0, false, false, "0"},
        {"Blanks:", 0, false, true, "   "},
        {"Sieben:", 0, false, false, "7"},
        {"Sieben:", {}, false, true, " 7 "},
        {"NurWert:", QString("v"), true, false, "v"},
        {"Memo:", {}, true, true, "lang"},
        {"Memo:", QString("v"), false, false, "v"},
        {"Null:", {}, false, false, ""},
        {"sieben:", {}, false, false, "7"}, // keys compare like the engine's text
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(EinstellungLesen(f.schlüssel, f.vorgabe, f.memo, f.ungetrimmt), f.wert)
            << f.schlüssel.toStdString() << f.memo << f.ungetrimmt;
}

TEST_F(Einstellungen, WritesOneValueFieldAndLeavesTheOther) {
    EXPECT_TRUE(EinstellungSchreiben("Liste:", "a;b", true));
    // The new row was created by a memo write, so its short value is still Null.
    EXPECT_TRUE(gespeichert("Liste:", "Wert").isNull());
    EXPECT_TRUE(EinstellungSchreiben("Liste:", " 5 "));
    EXPECT_EQ(gespeichert("Liste:", "Wert").toString(), " 5 ");
    EXPECT_EQ(gespeichert("Liste:", "memowert").toString(), "a;b");
    EXPECT_EQ(EinstellungLesen("Liste:"), "5");

    EXPECT_TRUE(EinstellungSchreiben("Liste:", ""));
    // An empty text is stored as such, yet reading treats it as not set and returns the default.
    EXPECT_EQ(gespeichert("Liste:", "Wert").toString(), "");
    EXPECT_EQ(EinstellungLesen("Liste:", "d"), "d");

    // Too long for Wert: nothing changes and the caller can tell.
    EXPECT_FALSE(EinstellungSchreiben("Liste:", QString(300, 'x')));
    test::ErwarteteFehlerprotokollEinträge(1); // the refused write
    // The value is still the empty text from the write before, not a shortened piece of the 300
    // characters.
    EXPECT_EQ(gespeichert("Liste:", "Wert").toString(), "");
    EXPECT_TRUE(EinstellungSchreiben("Neu:", "1"));
    EXPECT_EQ(EinstellungLesen("Neu:"), "1");
}

TEST_F(Einstellungen, WithoutADatabaseReadsGiveDefaultsAndWritesNothing) {
    // With the database closed, a read must still return its default, and a write must report
    // failure.
    schließen();
    EXPECT_EQ(EinstellungLesen("Fehlt:", 3), "3");
    EXPECT_EQ(EinstellungLesen("Fehlt:"), "");
    EXPECT_FALSE(EinstellungSchreiben("Fehlt:", "1"));
}

// A value outside the bounds gives the last argument, not the nearest bound: 5 in 0 to 4 becomes
// 2.
TEST(WertImBereich, BoundsAreInclusive) {
    EXPECT_EQ(WertImBereich(5, 0, 4, 2), 2);
    EXPECT_EQ(WertImBereich(4, 0, 4, 2), 4);
    EXPECT_EQ(WertImBereich(0, 0, 4, 2), 0);
    EXPECT_EQ(WertImBereich(-1, 0, 4, 2), 2);
}
