/*
 * Checks the rounding and conversion of amounts with tables of inputs and expected results, both
 * turned into Currency by `geld`. Amounts are taken to steps of 0.05 by way of hundredths, foreign
 * amounts are converted to hundredths, a double becomes money in a single rounding, and a number
 * format yields its count of decimals.
 */
#include "transactions/Betragsrundung.h"
#include "Zeilen.h"
#include "platform/jet/JetError.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;
using jet::Currency;

TEST(BetragRunden05, EachSideOfEveryBoundaryOnBothSidesOfZero) {
    const struct {
        const char* betrag;
        const char* erwartet;
    } fälle[] = {
        {"1.20", "1.20"},   {"1.21", "1.20"},   {"1.22", "1.20"},     {"1.23", "1.25"},   {"1.25", "1.25"},
        {"1.27", "1.25"},   {"1.28", "1.30"},   {"1.29", "1.30"},     {"9.99", "10.00"},  {"999.98", "1000.00"},
        {"-1.22", "-1.20"}, {"-1.23", "-1.25"}, {"-1.27", "-1.25"},   {"-1.28", "-1.30"}, {"-0.03", "-0.05"},
        {"-0.02", "0"},     {"0", "0"},         {"0.02", "0"},        {"0.03", "0.05"},   {"0.08", "0.10"},
        {"10.03", "10.05"}, {"10.02", "10.00"}, {"-10.03", "-10.05"}, {"-9.99", "-10.00"},
        // Four decimals are rounded to hundredths first, half away from zero.
        {"1.2249", "1.20"}, {"1.225", "1.25"},  {"1.2749", "1.25"},   {"1.275", "1.30"},  {"-1.275", "-1.30"},
    };
    for (const auto& f : fälle) EXPECT_EQ(BetragRunden05(geld(f.betrag)), geld(f.erwartet)) << f.betrag;
}

TEST(BetragUmrechnen, ConvertsForeignAmountsToHundredthsAndLeavesOthers) {
    EXPECT_EQ(BetragUmrechnen(geld("100"), true, 1, 0.9), geld("90"));
    EXPECT_EQ(BetragUmrechnen(geld("100"), true, 100, 90), geld("90"));
    EXPECT_EQ(BetragUmrechnen(geld("10.0049"), true, 3, 1), geld("3.33"));
    EXPECT_EQ(BetragUmrechnen(geld("0.0050"), true, 1, 1), geld("0.01"));
    EXPECT_EQ(BetragUmrechnen(geld("10.0049"), false, 3, 1), geld("10.0049"));
    // A unit of 0 cannot divide, and 900000000000 / 0.0001 is beyond the range of Currency; both
    // give zero and do not throw.
    EXPECT_EQ(BetragUmrechnen(geld("10"), true, 0, 1), Currency());
    EXPECT_EQ(BetragUmrechnen(geld("900000000000"), true, 0.0001, 1), Currency());
}

// Rounding to four decimals first would turn 0.014999 into 0.0150 and then 0.02. 1.005 has no
// exact double and lies just below, yet must count as a half.
TEST(GeldAusDouble, RoundsOnceHalfAwayFromZero) {
    const struct {
        double wert;
        int stellen;
        const char* erwartet;
    } fälle[] = {
        {0.014999, 2, "0.01"}, {-0.014999, 2, "-0.01"}, {0.00015, 2, "0"},    {1.005, 2, "1.01"},   {-1.005, 2, "-1.01"},
        {2.675, 2, "2.68"},    {1.23455, 4, "1.2346"},  {1.5, 0, "2"},        {-2.5, 0, "-3"},      {0.3333333, 4, "0.3333"},
        {1.004999, 2, "1.00"}, {123456.785, 2, "123456.79"}, {0.1 + 0.2, 2, "0.30"},
    };
    for (const auto& f : fälle) EXPECT_EQ(GeldAusDouble(f.wert, f.stellen), geld(f.erwartet)) << f.wert << " " << f.stellen;
    EXPECT_THROW(GeldAusDouble(1e16, 2), jet::JetError);
}

TEST(FormatDezimalstellen, CountsTheDecimalsOfThePositiveSection) {
    EXPECT_EQ(FormatDezimalstellen("##,###,###,##0.00;-##,###,###,##0.00", 9), 2);
    EXPECT_EQ(FormatDezimalstellen("##,###,###,##0.0000;-##0.0000", 9), 4);
    EXPECT_EQ(FormatDezimalstellen("#,##0", 9), 0);
    // Without a format the second argument comes back; "#,##0" has a format, so its answer is 0
    // and not 9.
    EXPECT_EQ(FormatDezimalstellen("", 9), 9);
}
