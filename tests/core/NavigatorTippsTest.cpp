/*
 * Compares the tooltip texts of the navigator for a table of button codes, record counts and field
 * names.
 */
#include "core/NavigatorTipps.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(NavigatorTipp, TextsByButtonCode) {
    struct Case {
        int code;
        long datensätze;
        const char* feld;
        std::optional<QString> tipp;
    };
    // A count of 0 is shown but -1 leaves the count out. Code 0 gives an empty text, whereas 2 and
    // 19 give no value at all, and the comparison keeps these two results apart.
    for (const Case& c : {Case{3, 25, "", "Erster Datensatz (Datensätze: 25)"},
                          Case{3, -1, "", "Erster Datensatz"},
                          Case{8, 0, "", "Nächster Datensatz (Datensätze: 0)"},
                          Case{16, 25, "", "Lesezeichen setzen"},
                          Case{18, 25, "", "zu einem Lesezeichen springen"},
                          Case{1, 25, "Suchname", "Aktueller Datensatz Feld: Suchname"},
                          Case{1, 25, "", "Aktueller Modus (Datensätze: 25)"},
                          Case{0, 25, "", ""},
                          Case{2, 25, "", std::nullopt},
                          Case{19, 25, "", std::nullopt}})
        EXPECT_EQ(NavigatorTipp(c.code, c.datensätze, QString::fromUtf8(c.feld)), c.tipp) << c.code;
}
