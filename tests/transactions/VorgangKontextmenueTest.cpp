// The context menus of the transaction window: which entries are disabled or
// checked in which state, and which group a field-group choice stands for.
#include "transactions/VorgangKontextmenue.h"

#include <gtest/gtest.h>

using namespace zarfin;

// Checks the menu builders, which turn a state into a list of strings. An entry is split by
// semicolons: caption, key, a 1 for disabled, a 1 for checked. Entries are addressed by position,
// so inserting one shifts the indexes used here.
TEST(VorgangKontextmenü, BearbeitungUndBlättern) {
    EXPECT_EQ(BearbeitungsmenüEinträge(true)[1], "Neuen Vorgang speichern;Neu");
    EXPECT_EQ(BearbeitungsmenüEinträge(false)[1], "Vorgang speichern;Neu");
    EXPECT_EQ(BearbeitungsmenüEinträge(false).size(), 8);

    struct Fall {
        Blätternlage lage;
        const char* löschen;
        const char* export_;
    };
    // Without a current transaction (0) deleting and exporting are both disabled; the third row
    // disables them for an existing one and also changes the export caption with the kind.
    const Fall fälle[] = {
        {{0, "R"}, "Aktuellen Vorgang löschen;Löschen;1", "Export nach Tolvu...;Export;1"},
        {{2, "R"}, "Aktuellen Vorgang löschen;Löschen;", "Export nach Tolvu...;Export;"},
        {{2, "N", true, true}, "Aktuellen Vorgang löschen;Löschen;1", "Export nach Pelmox...;Export;1"},
    };
    for (const Fall& f : fälle) {
        const QStringList e = BlätternmenüEinträge(f.lage);
        // Stops before the fixed positions 6 and 9 are read from a list that is too short.
        ASSERT_EQ(e.size(), 18);
        EXPECT_EQ(e[6], f.löschen);
        EXPECT_EQ(e[9], f.export_);
    }
    const QStringList optionen = BlätternmenüEinträge({1, "R", false, false, true, true, true, true});
    EXPECT_EQ(optionen[11], "Symbolleiste ausblenden;;;1");
    EXPECT_EQ(optionen[12], "Eingabefelder farblich hervorheben;;;1");
    // The 1 stands in the third part here, so this entry is disabled, while its neighbours carry
    // it in the fourth and are checked.
    EXPECT_EQ(optionen[13], "Eingabefelder ein/ausblenden...;;1");
    EXPECT_EQ(optionen[15], "Summierung in Übersichtsliste;;;1");
}

TEST(VorgangKontextmenü, UmwandelnSperrtDieEigeneArt) {
    EXPECT_EQ(UmwandelnmenüEinträge("R", false)[0], "in &Rechnung umwandeln;;1");
    // The kind is matched without regard to case, and the flag additionally locks the invoice
    // entry; with false, "L" leaves it free.
    const QStringList lieferschein = UmwandelnmenüEinträge("l", true);
    EXPECT_EQ(lieferschein[0], "in &Rechnung umwandeln;;1");
    EXPECT_EQ(lieferschein[3], "in &Lieferschein umwandeln;;1");
    EXPECT_EQ(UmwandelnmenüEinträge("L", false)[0], "in &Rechnung umwandeln");
    EXPECT_EQ(UmwandelnmenüEinträge("", false)[0], "in &Rechnung umwandeln");
    EXPECT_EQ(VorgangsartPosition("g"), 5);
    // Positions count from 1, which leaves 0 for an unknown kind.
    EXPECT_EQ(VorgangsartPosition("X"), 0);
}

TEST(VorgangKontextmenü, FeldgruppenUndSpeicheroptionen) {
    std::array<bool, 9> aus{};
    // Group 3 is hidden, and its entry is the second one, so e[1] loses its check mark while the
    // others keep theirs.
    aus[3] = true;
    const QStringList e = FeldgruppenmenüEinträge(aus);
    ASSERT_EQ(e.size(), 12);
    EXPECT_EQ(e[0], "Zahlungsbedingung;;;1");
    EXPECT_EQ(e[1], "Anzahlung / Rest;;;0");
    EXPECT_EQ(e[6], "EK / Gewinn-Ermittlung;;;1");
    EXPECT_EQ(e[8], "Alle Eingabefelder ausblenden");
    EXPECT_EQ(FeldgruppeDerWahl(1), 1);
    // Choices count from 1 and skip some groups: choice 2 is group 3 and choice 7 is group 8.
    // Choice 9 is the entry that hides all fields, so it stands for no group and gives -1.
    EXPECT_EQ(FeldgruppeDerWahl(2), 3);
    EXPECT_EQ(FeldgruppeDerWahl(7), 8);
    EXPECT_EQ(FeldgruppeDerWahl(9), -1);

    // Mode 1 checks the second of the storage field entries and leaves the first unchecked; the
    // flag checks the entry for automatic printing.
    const QStringList s = SpeicheroptionenEinträge(1, true);
    EXPECT_EQ(s[0], "kein Speicherfeld eingestellt;;;");
    EXPECT_EQ(s[1], "Speicherfeld: Versand;;;1");
    EXPECT_EQ(s[4], "Neueingaben automatisch ausdrucken;;;1");
}
