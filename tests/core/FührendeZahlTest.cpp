#include "core/FührendeZahl.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(FührendeZahl, ReadsTheWholeNumberATextBeginsWith) {
    struct Fall { QString text; int zahl; };
    const Fall fälle[] = {
        {"14 Tage", 14},
        {"  7", 7},
        {"-3 Tage", -3},
        {"+5", 5},
        {"12.5", 12},
        {"1.234", 1},             // no thousands separators in stored texts
        {"Tage", 0},
        {"", 0},
        {"-", 0},
        {"99999999999", 0},      // does not fit: 0, not a wrapped value
        {"\u0661\u0664", 0},     // only ASCII digits count
    };
    for (const Fall& f : fälle) EXPECT_EQ(FührendeZahl(f.text), f.zahl) << f.text.toStdString();
}

TEST(FührendeZahl, ReadsTheNumberAForeignFieldBeginsWith) {
    struct Fall { QString text; double zahl; };
    const Fall fälle[] = {
        {"0001234", 1234},
        {" 1 2.5x", 12.5},
        {"-0.75", -0.75},
        {"12.3.4", 12.3},
        {"1,5", 1},               // a comma ends the number
        {"", 0},
        {"abc", 0},
        {".", 0},
    };
    for (const Fall& f : fälle) EXPECT_EQ(FührenderZahlwert(f.text), f.zahl) << f.text.toStdString();
}
