/*
 * Sets out two degrees of strictness in reading numbers a user typed. parseNumber is lenient about
 * what follows the number, while isNumberText judges whether the whole text is a well-formed
 * number in the locale, and readNumber gives a value just for such text. "12 kg" shows the strict
 * side: readNumber returns std::nullopt, as no unit is named. The tests share nothing but the
 * German locale and can run in any order.
 */
#include "platform/format/Format.h"
#include "platform/input/NumberText.h"

#include <gtest/gtest.h>

using zarfin::input::isNumberText;
using zarfin::input::parseNumber;
using zarfin::input::readNumber;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

TEST(NumberText, ParsesWhatAUserTypes) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The decimal separator decides what a dash behind means: "5-" is -5, "5,-" is 5. A minus in
    // front still counts, so "-5,-" is -5.
    for (const Case& c : {Case{"1.234,50", 1234.5}, Case{"1234,5", 1234.5}, Case{"-12,5", -12.5},
                          Case{"12,5-", -12.5}, Case{"(3,00)", -3.0}, Case{"12,50 %", 12.5},
                          Case{"0", 0.0}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                          Case{"abc", std::nullopt},
                          // Dashes for the decimals are whole euros, no minus.
                          Case{"5,-", 5.0}, Case{"5,- EUR", 5.0}, Case{"5,--", 5.0}, Case{"-5,-", -5.0},
                          Case{"5,\u2013", 5.0}, Case{"5-", -5.0}})
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), de), c.value) << c.text;
}

TEST(NumberText, FormattedValuesReadBackUnchanged) {
    // None of these values has more than two decimals, so the format cuts nothing off and the text
    // can restore the number.
    for (double v : {0.0, 1.0, -1234567.89, 0.05, 99999999.99})
        EXPECT_DOUBLE_EQ(*parseNumber(zarfin::format::formatNumber(v, "##,###,##0.00;-##,###,##0.00", de), de), v);
}

TEST(NumberText, OnlyWhatTheLocaleReadsAsANumberIsNumberText) {
    struct Case {
        const char* text;
        // The unit that may stand behind the number, compared without regard to case: "1,5 kg"
        // passes for "Kg". With an empty unit "12,50 %" is refused.
        const char* unit;
        bool readable;
    };
    // Empty text counts as readable here although readNumber returns no value for it, so a caller
    // has to tell the two apart. One sign is allowed, in front or behind: "-1-" and "--1" fail.
    // "12.5" is refused rather than guessed at, since dropping the point as a grouping mark would
    // make it 125.
    for (const Case& c : {Case{"1.234,50", "", true}, Case{"-12,5", "", true}, Case{"+3", "", true},
                          Case{"12,5-", "", true}, Case{"(3,00)", "", true}, Case{",5", "", true},
                          Case{"", "", true}, Case{"12,50 %", "%", true}, Case{"1,5 kg", "Kg", true},
                          Case{"abc", "", false}, Case{"12abc", "", false}, Case{"1,2,3", "", false},
                          Case{"1-2", "", false}, Case{"-", "", false}, Case{"--1", "", false},
                          Case{"-1-", "", false}, Case{"12,50 %", "", false}, Case{"1e5", "", false},
                          // A point only between groups of three after a first group that is no 0.
                          Case{"1.000", "", true}, Case{"1.000.000,5", "", true}, Case{"-12.345", "", true},
                          Case{"12.5", "", false}, Case{"1.2", "", false}, Case{"0.125", "", false},
                          Case{"1.2345", "", false}, Case{"1234.567", "", false}, Case{"1.000,", "", true}})
        EXPECT_EQ(isNumberText(QString::fromUtf8(c.text), de, QString::fromUtf8(c.unit)), c.readable) << c.text;
}

// The one reading of a number in cells, inputs and global change.
TEST(NumberText, ReadsOnlyWhatIsNumberText) {
    struct Case {
        const char* text;
        // std::nullopt stands for empty text as well as for text that is no number.
        std::optional<double> value;
    };
    // At most two dashes may replace the decimals, directly behind the separator and with a digit
    // before it. In "5,5 -" decimals are present, so the dash is a minus behind and the value is
    // -5.5.
    for (const Case& c : {Case{"1.000", 1000.0}, Case{"2.500", 2500.0}, Case{"1.234,56", 1234.56}, Case{"12,5-", -12.5},
                          Case{"12.5", std::nullopt}, Case{"0.125", std::nullopt}, Case{"", std::nullopt},
                          Case{"12 kg", std::nullopt},
                          // The typeset minus sign is a minus.
                          Case{"\u22125", -5.0}, Case{"\u22121.234,5", -1234.5}, Case{"12,5\u2212", -12.5},
                          Case{"(5)", -5.0}, Case{"\u2212\u22125", std::nullopt},
                          // "5,-" and "5,--" write whole euros; "5-" stays a minus behind.
                          Case{"5,-", 5.0}, Case{"5,--", 5.0}, Case{"1.250,-", 1250.0}, Case{"-5,-", -5.0},
                          Case{"5,\u2013", 5.0}, Case{"5-", -5.0}, Case{"5,-5", std::nullopt},
                          Case{"5,---", std::nullopt}, Case{",-", std::nullopt}, Case{"5,- -", std::nullopt},
                          // A minus apart from a decimal separator with no decimals is neither.
                          Case{"5, -", std::nullopt}, Case{"5,  \u2013", std::nullopt}, Case{"5,5 -", -5.5},
                          Case{"5 -", -5.0}})
        EXPECT_EQ(readNumber(QString::fromUtf8(c.text), de), c.value) << c.text;
    // Under a locale with the decimal point the point takes the dashes.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(readNumber("1,250.-", en), 1250.0);
    // The comma groups thousands in this locale, so no dash can stand for decimals behind it.
    EXPECT_EQ(readNumber("5,-", en), std::nullopt);
}

} // namespace
