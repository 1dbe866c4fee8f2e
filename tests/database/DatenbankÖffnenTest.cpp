/*
 * Checks two steps of opening a company database: whether the structure check may be skipped, and
 * how the first main currency is obtained from the user.
 */
#include "database/DatenbankÖffnen.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(DatenbankÖffnen, UpgradeDecisionByVersionSwitchAndAttachedCustomers) {
    struct Fall {
        const char* version;
        bool strukturTest;
        std::optional<bool> angehängt;
        bool überspringen;
    };
    // Skipping takes a version such as 1807 or 1902, the switch off and a definite false for
    // attached customers. 1807 alone is not enough: the switch on, true or nullopt each turn the
    // result to false.
    for (const Fall& f : {Fall{"1807", false, false, true}, Fall{"1902", false, false, true},
                          Fall{"1806", false, false, false}, Fall{"0", false, false, false},
                          Fall{"", false, false, false}, Fall{"abc", false, false, false},
                          Fall{"1807", true, false, false}, Fall{"1807", false, true, false},
                          Fall{"1807", false, std::nullopt, false}})
        EXPECT_EQ(StrukturPrüfungÜberspringen(f.version, f.strukturTest, f.angehängt), f.überspringen)
            << f.version << " " << f.strukturTest << " " << f.angehängt.value_or(-1);
}

TEST(DatenbankÖffnen, FirstMainCurrencyIsAskedUntilGiven) {
    test::ScriptedDialogsScope d;
    d->answerText(std::nullopt);
    d->answerText(QString("   "));
    d->answerText(QString("  O'Reil "));
    // Blanks are trimmed before the cut to five characters: "  O'Reil " becomes "O'Reil", then
    // "O'Rei". Cutting first would leave just "O'R".
    EXPECT_EQ(ErsteHauptwährungErfragen(), "O'Rei");
    // Three prompts plus a notice after each of the two rejected answers; index 1 is the first
    // notice.
    ASSERT_EQ(d->shown().size(), 5u);
    EXPECT_EQ(d->shown()[1].text, "Die Währungsbezeichnung wird für die\nUmstellung unbedingt benötigt!\n\n"
                                  "Bitte wiederholen Sie die Eingabe.");
    EXPECT_EQ(d->pendingReplies(), 0u);
}
