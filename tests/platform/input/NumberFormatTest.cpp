/*
 * Pins down how formatNumber renders an optional double under a format string and a locale, and
 * how parseNumber reads such text back. Most expectations sit in one parameter table that runs
 * under the German locale; the separate tests add the percent argument, an empty format, a US
 * locale and the round trip from value to text to value.
 */
#include "platform/input/NumberFormat.h"

#include <gtest/gtest.h>

using zarfin::input::formatNumber;
using zarfin::input::parseNumber;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

struct FormatCase {
    // std::nullopt is a missing value, not zero: kAmount turns it into empty text, and a fourth
    // format section, where there is one, supplies its text.
    std::optional<double> value;
    const char* format;
    const char* expected;
};

class NumberFormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTable, FormatsUnderGermanLocale) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format), de), QString::fromUtf8(c.expected))
        << c.format;
}

// The negative section writes its own minus, so none may be added: -1234.5 gives "-1.234,50". With
// a single section, as in "\\$0", the minus is put in front instead.
const char* const kAmount = "##,###,##0.00;-##,###,##0.00";
const char* const kWhole = "##,###,###,##0;-##,###,###,##0";

// Sign and section follow the rounded value: 0.004 rounds to 0,00 and takes the zero section, and
// -0.001 loses its minus. 2.675 is stored slightly below that decimal yet must give 2,68, so
// rounding the raw binary value would fail. A comma at the end divides by 1000: 1234567 becomes
// 1234.567, then "1.235".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormatTable,
    ::testing::Values(
        FormatCase{1234.5, kAmount, "1.234,50"},
        FormatCase{-1234.5, kAmount, "-1.234,50"},
        FormatCase{0.0, kAmount, "0,00"},
        FormatCase{1234567.891, kAmount, "1.234.567,89"},
        FormatCase{123456789012.0, kAmount, "123.456.789.012,00"},
        FormatCase{0.0, kWhole, "0"},
        FormatCase{-1999.5, kWhole, "-2.000"},
        FormatCase{2.675, "0.00", "2,68"},
        FormatCase{9.995, "0.00", "10,00"},
        FormatCase{-0.001, "0.00", "0,00"},
        FormatCase{-0.001, kAmount, "0,00"},
        FormatCase{1234.5, "Standard", "1.234,50"},
        FormatCase{0.5, "standard", "0,50"},
        FormatCase{1234.5, "General Number", "1234,5"},
        FormatCase{-0.25, "General Number", "-0,25"},
        FormatCase{3.0, "General Number", "3"},
        FormatCase{0.1 + 0.2, "General Number", "0,3"},
        FormatCase{1.5, "Fixed", "1,50"},
        FormatCase{0.125, "Percent", "12,50%"},
        FormatCase{12.5, "###0.00 \"%\"", "12,50 %"},
        FormatCase{0.5, "##.00", ",50"},
        FormatCase{5.0, "#.##", "5,"},
        FormatCase{0.125, "0.00%", "12,50%"},
        FormatCase{1234567.0, "#,##0,", "1.235"},
        FormatCase{1.5, "###,##0.000 Kg", "1,500 Kg"},
        FormatCase{3.0, "##0 Tg", "3 Tg"},
        FormatCase{-3.0, "0.00;(0.00);\"Null\"", "(3,00)"},
        FormatCase{0.0, "0.00;(0.00);\"Null\"", "Null"},
        FormatCase{0.004, "0.00;(0.00);\"Null\"", "Null"},
        FormatCase{2.0, "0.00;(0.00);\"Null\"", "2,00"},
        FormatCase{-3.0, "0.00;;\"-\"", "-3,00"},
        FormatCase{5.0, "\\$0", "$5"},
        FormatCase{-5.0, "\\$0", "-$5"},
        FormatCase{5551234.0, "###-####", "555-1234"},
        FormatCase{1234.5, "0.00E+00", "1,23E+03"},
        FormatCase{0.00012, "0.0E-00", "1,2E-04"},
        FormatCase{99.96, "0.0E+0", "1,0E+2"},
        FormatCase{1.0, "Yes/No", "Ja"},
        FormatCase{0.0, "On/Off", "Aus"},
        FormatCase{std::nullopt, kAmount, ""},
        FormatCase{std::nullopt, "0;-0;0;\"leer\"", "leer"}));

TEST(NumberFormat, PercentAsUnitLeavesTheValueUnscaled) {
    // Here the sign is mere text behind a value already in percent. Without the argument an
    // unquoted % multiplies by 100, so 16 becomes 1600.
    EXPECT_EQ(formatNumber(16.0, "###,##0.00 %", de, zarfin::input::Percent::Unit), "16,00 %");
    EXPECT_EQ(formatNumber(16.0, "###,##0.00 %", de), "1.600,00 %");
}

TEST(NumberFormat, GeneralNumberIsTheDefaultForAnEmptyFormat) {
    EXPECT_EQ(formatNumber(1234.25, QString(), de), "1234,25");
    EXPECT_EQ(formatNumber(1234.25, QString(), QLocale(QLocale::English, QLocale::UnitedStates)), "1234.25");
}

TEST(NumberFormat, FollowsTheLocalesSeparators) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Comma and point in the pattern are placeholders for grouping and decimals; the locale
    // chooses the characters written.
    EXPECT_EQ(formatNumber(1234.5, QString::fromUtf8(kAmount), us), "1,234.50");
}

TEST(NumberFormat, ParsesWhatAUserTypes) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Zero and no value must stay apart: "0" gives 0.0, blank text gives std::nullopt. A percent
    // sign behind is dropped without dividing by 100.
    for (const Case& c : {Case{"1.234,50", 1234.5}, Case{"1234,5", 1234.5}, Case{"-12,5", -12.5},
                          Case{"12,5-", -12.5}, Case{"(3,00)", -3.0}, Case{"12,50 %", 12.5},
                          Case{"0", 0.0}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                          Case{"abc", std::nullopt}})
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), de), c.value) << c.text;
}

TEST(NumberFormat, FormattedValuesReadBackUnchanged) {
    for (double v : {0.0, 1.0, -1234567.89, 0.05, 99999999.99})
        EXPECT_DOUBLE_EQ(*parseNumber(formatNumber(v, QString::fromUtf8(kAmount), de), de), v);
}

} // namespace
