// The drop-down lists of the line grid: sorting by heading clicks, their query,
// layout names, width and the search for the highlighted row.
#include "transactions/VorgangDropDowns.h"

#include <gtest/gtest.h>

using namespace zarfin;

// Checks the list helpers by value, without a window or database: a DropDownSortierung is changed
// by heading clicks and turned into the ORDER BY of the query.
TEST(VorgangDropDowns, KopfklickSortiertUndWechseltDieRichtung) {
    DropDownSortierung s;
    EXPECT_EQ(DropDownAbfrage(0, s), "SELECT * FROM Artikel ORDER BY Nummer ASC");
    struct Fall {
        const char* feld;
        bool memo;
        bool design;
        bool geändert;
        const char* abfrage;
    };
    // The rows build on each other, since one sort state runs through all of them. A click on the
    // current field turns the direction, ignoring case but taking over the new spelling. A memo
    // field, an empty name or design mode returns false and leaves the order alone.
    const Fall fälle[] = {
        {"Nummer", false, false, true, "SELECT * FROM Textbausteine ORDER BY Nummer DESC"},
        {"Text", false, false, true, "SELECT * FROM Textbausteine ORDER BY Text DESC"},
        {"text", false, false, true, "SELECT * FROM Textbausteine ORDER BY text ASC"},
        {"RTFText", true, false, false, "SELECT * FROM Textbausteine ORDER BY text ASC"},
        {"", false, false, false, "SELECT * FROM Textbausteine ORDER BY text ASC"},
        {"Nummer", false, true, false, "SELECT * FROM Textbausteine ORDER BY text ASC"},
    };
    for (const Fall& f : fälle) {
        EXPECT_EQ(DropDownSortieren(s, f.feld, f.memo, f.design), f.geändert) << f.feld;
        EXPECT_EQ(DropDownAbfrage(1, s), f.abfrage);
    }
}

TEST(VorgangDropDowns, NamenBreiteUndSuche) {
    EXPECT_EQ(DropDownLayoutName(0), "StammListeVorgangArtikelV15");
    EXPECT_EQ(DropDownLayoutName(1), "StammListeVorgangTexte");
    EXPECT_DOUBLE_EQ(DropDownBreite(3000, 8832), 3350);
    // 3000 grows to 3350 while there is room, but 9000 does not fit into 8000 and is held below it
    // at 7600.
    EXPECT_DOUBLE_EQ(DropDownBreite(9000, 8000), 7600);
    // The apostrophe is doubled so that it does not end the SQL string.
    EXPECT_EQ(DropDownSuchkriterium("Nummer", "O'Brien-1"), "Nummer = 'O''Brien-1'");
}
