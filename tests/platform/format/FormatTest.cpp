/*
 * Pins how number, date and text formats render, mostly through tables: a row holds a value, a
 * format, the exact text expected and a locale, and one parameterised test sends it through
 * Value::of and formatValue. The plain tests at the end cover what a row cannot express: the
 * number and date entry points, the percent mode, a value with several readings, and the counting
 * of weeks.
 */
#include "platform/format/Format.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace zarfin::format {
namespace {

// Cases keep a pointer to these locales, so they must outlive the tables and the tests.
const QLocale de(QLocale::German, QLocale::Germany);
const QLocale us(QLocale::English, QLocale::UnitedStates);

// Hour, minute and second all differ, so a mixed-up field shows, and the afternoon hour tells
// 24-hour output from 12-hour output.
const QDateTime leapDay(QDate(2024, 2, 29), QTime(14, 7, 9)); // a Thursday
// Midnight is the edge where General Date drops the time and a 12-hour clock must print 12, not 0.
const QVariant midnight(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
// Single digits throughout show whether a format pads: d.m.yy gives 5.3.24 and h:n:s gives 9:5:3.
const QVariant morning(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3)));

struct Case {
    QVariant value;
    const char* format;
    const char* expected;
    const QLocale* locale = &de;
};

// GoogleTest prints a failing parameter with this operator, so the row can be recognised by its
// value, format and locale.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.value.toString().toStdString() << " | " << c.format << " | "
               << c.locale->name().toStdString();
}

class FormatTable : public ::testing::TestWithParam<Case> {};

TEST_P(FormatTable, RendersTheText) {
    const Case& c = GetParam();
    // The tables hold narrow UTF-8 literals, so both texts are decoded explicitly to keep umlauts
    // and the euro sign intact.
    EXPECT_EQ(formatValue(Value::of(c.value), QString::fromUtf8(c.format), *c.locale),
              QString::fromUtf8(c.expected));
}

const char* const kAmount = "##,###,##0.00;-##,###,##0.00";
const char* const kWhole = "##,###,###,##0;-##,###,###,##0";

// Rounding goes by the decimal digits: 2.675 is slightly less as a binary double, yet must give
// 2,68. A result that rounds to zero loses its minus sign. A quoted % is plain text, while a bare
// one multiplies by 100, so 0.125 reads 12,50%. A comma after the last digit place divides by a
// thousand: 1234567 becomes 1234.567 and prints as 1.235. Rounding can carry into the exponent:
// 99.96 under 0.0E+0 is 1,0E+2.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTable,
    ::testing::Values(Case{1234.5, kAmount, "1.234,50"}, Case{-1234.5, kAmount, "-1.234,50"},
                      Case{0.0, kAmount, "0,00"}, Case{1234567.891, kAmount, "1.234.567,89"},
                      Case{123456789012.0, kAmount, "123.456.789.012,00"}, Case{0.0, kWhole, "0"},
                      Case{-1999.5, kWhole, "-2.000"}, Case{2.675, "0.00", "2,68"},
                      Case{9.995, "0.00", "10,00"}, Case{-0.001, "0.00", "0,00"},
                      Case{-0.001, kAmount, "0,00"}, Case{12.5, "###0.00 \"%\"", "12,50 %"},
                      Case{0.5, "##.00", ",50"}, Case{0.5, "#.##", ",5"}, Case{5.0, "#.##", "5,"},
                      Case{0.125, "0.00%", "12,50%"}, Case{1234567.0, "#,##0,", "1.235"},
                      Case{1.5, "###,##0.000 Kg", "1,500 Kg"}, Case{3.0, "##0 Tg", "3 Tg"},
                      Case{5551234.0, "###-####", "555-1234"}, Case{1234.5, "0.00E+00", "1,23E+03"},
                      Case{0.00012, "0.0E-00", "1,2E-04"}, Case{99.96, "0.0E+0", "1,0E+2"},
                      Case{"abc", "0.00", "abc"}, Case{1234.5, "#,##0.00", "1,234.50", &us}));

INSTANTIATE_TEST_SUITE_P(
    Sections, FormatTable,
    ::testing::Values(Case{-3.0, "0.00;(0.00);\"Null\"", "(3,00)"}, Case{0.0, "0.00;(0.00);\"Null\"", "Null"},
                      Case{0.004, "0.00;(0.00);\"Null\"", "Null"}, Case{2.0, "0.00;(0.00);\"Null\"", "2,00"},
                      Case{-3.0, "0.00;;\"-\"", "-3,00"}, Case{QVariant(), kAmount, ""},
                      Case{QVariant(), "0;-0;0;\"leer\"", "leer"}, Case{"", "@;\"leer\"", "leer"},
                      Case{QVariant(), "@;\"leer\"", "leer"}, Case{"x", "@;\"leer\"", "x"}));

// A backslash outside quotes makes the next character literal, which keeps letters such as q from
// being read as codes. Without a negative section the minus goes before everything, literals
// included: -5 under \$0 gives -$5. An escaped slash stays a slash, where a plain one becomes the
// locale's date separator.
INSTANTIATE_TEST_SUITE_P(
    Literals, FormatTable,
    ::testing::Values(Case{5.0, "\\$0", "$5"}, Case{-5.0, "\\$0", "-$5"}, Case{5.0, "0 \"EUR\"", "5 EUR"},
                      // Inside quotes a backslash is itself: it neither escapes nor ends the quote.
                      Case{5.0, "0 \"a\\\"", "5 a\\"}, Case{-5.0, "0\"\\\";(0)", "(5)"},
                      Case{leapDay, "\"a\\b\" yyyy", "a\\b 2024"}, Case{leapDay, "yyyy\\/mm", "2024/02"},
                      Case{leapDay, "\"KW\" ww", "KW 9"},
                      Case{leapDay, "\\Q\\u\\a\\r\\t\\a\\l q", "Quartal 1"}));

// An empty format behaves like General Number or General Date, depending on the value. General
// Number hides binary noise, so 0.1 + 0.2 reads 0,3, and both 1e15 and 0.00001 come out with an
// exponent. The yes/no family takes 1 as well as -1 for true. Text that is no date passes through
// a date format unchanged.
INSTANTIATE_TEST_SUITE_P(
    Named, FormatTable,
    ::testing::Values(
        Case{1234.5, "Standard", "1.234,50"}, Case{0.5, "standard", "0,50"},
        Case{1234.5, "General Number", "1234,5"}, Case{-0.25, "General Number", "-0,25"},
        Case{3.0, "General Number", "3"}, Case{0.1 + 0.2, "General Number", "0,3"},
        Case{1e15, "General Number", "1E+15"}, Case{0.00001, "General Number", "1E-05"},
        Case{1234.25, "", "1234,25"}, Case{1.5, "Fixed", "1,50"}, Case{0.125, "Percent", "12,50%"},
        Case{1234.5, "Scientific", "1,23E+03"}, Case{1234.5, "Currency", "1.234,50 €"},
        Case{-1234.5, "Currency", "-1.234,50 €"}, Case{1.0, "Yes/No", "Ja"}, Case{0.0, "Yes/No", "Nein"},
        Case{true, "True/False", "Wahr"}, Case{0.0, "On/Off", "Aus"}, Case{-1.0, "On/Off", "Ein"},
        Case{leapDay, "Short Date", "29.02.2024"}, Case{leapDay, "Long Date", "Donnerstag, 29. Februar 2024"},
        Case{leapDay, "Medium Date", "29-Feb-24"}, Case{leapDay, "General Date", "29.02.2024 14:07:09"},
        Case{midnight, "General Date", "29.02.2024"}, Case{QTime(14, 7, 9), "General Date", "14:07:09"},
        Case{leapDay, "", "29.02.2024 14:07:09"}, Case{leapDay, "Long Time", "14:07:09"},
        Case{leapDay, "Medium Time", "14:07"}, Case{leapDay, "Short Time", "14:07"},
        Case{"abc", "Short Date", "abc"}, Case{1234.25, "", "1234.25", &us},
        Case{1234.5, "Standard", "1,234.50", &us}, Case{1234.5, "Currency", "$1,234.50", &us},
        Case{1.0, "Yes/No", "Yes", &us}, Case{0.0, "True/False", "False", &us},
        Case{leapDay, "Short Date", "2/29/2024", &us},
        Case{leapDay, "Long Date", "Thursday, February 29, 2024", &us},
        Case{leapDay, "Long Time", "2:07:09 PM", &us}, Case{leapDay, "Medium Time", "02:07 PM", &us},
        Case{leapDay, "General Date", "2/29/2024 2:07:09 PM", &us}));

// m means minutes after an hour or before seconds, and the month otherwise: hh:mm gives 14:07 and
// mm:ss gives 07:09, but dd.mm gives 29.02. The codes w, ww, q and y are weekday, week, quarter
// and day of the year; for 29 February the last is 31 + 29 = 60.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatTable,
    ::testing::Values(
        Case{leapDay, "dd.mm.yyyy", "29.02.2024"}, Case{morning, "d.m.yy", "5.3.24"},
        Case{morning, "d.m.yyyy", "5.3.2024"}, Case{leapDay, "dd/mm/yyyy", "29.02.2024"},
        Case{leapDay, "dd.mm.yyyy hh:nn", "29.02.2024 14:07"}, Case{leapDay, "ddd, dddd", "Do, Donnerstag"},
        Case{leapDay, "mmm mmmm", "Feb Februar"}, Case{morning, "mmm", "Mrz"},
        Case{leapDay, "ddddd", "29.02.2024"}, Case{leapDay, "dddddd", "Donnerstag, 29. Februar 2024"},
        Case{leapDay, "w ww q y", "5 9 1 60"}, Case{leapDay, "hh:nn:ss", "14:07:09"},
        Case{morning, "h:n:s", "9:5:3"}, Case{leapDay, "hh:mm", "14:07"}, Case{leapDay, "mm:ss", "07:09"},
        Case{leapDay, "hh:nn AM/PM", "02:07 PM"}, Case{leapDay, "h am/pm", "2 pm"},
        Case{leapDay, "h A/P", "2 P"}, Case{morning, "h a/p", "9 a"}, Case{morning, "h AM/PM", "9 AM"},
        Case{midnight, "hh AM/PM", "12 AM"}, Case{leapDay, "h AMPM", "2 PM", &us},
        Case{leapDay, "ttttt", "14:07:09"}, Case{leapDay, "c", "29.02.2024 14:07:09"},
        Case{leapDay, "dd/mm/yyyy", "29/02/2024", &us}, Case{leapDay, "ddd mmm", "Thu Feb", &us},
        Case{leapDay, "yyyy-mm-dd hh:nn:ss", "2024-02-29 14:07:09"}));

// @ prints a space for a missing character, & prints nothing. Places fill from the right unless !
// comes first, so ab under four @ is padded in front, and behind with the !. Text longer than the
// places is kept whole.
INSTANTIATE_TEST_SUITE_P(Texts, FormatTable,
                         ::testing::Values(Case{"ab", "@@@@", "  ab"}, Case{"ab", "!@@@@", "ab  "},
                                           Case{"ab", "&&&&", "ab"}, Case{"abcd", "@@", "abcd"},
                                           Case{"abcd", "!@@", "abcd"},
                                           Case{"123456", "(@@@) @@@", "(123) 456"}, Case{"abc", ">", "ABC"},
                                           Case{"ÄBC", "<", "äbc"}, Case{"ab", ">@@@", " AB"},
                                           Case{"5", "\"Nr. \"@", "Nr. 5"}, Case{5.0, "@@@", "  5"}));

TEST(Format, NumberAndDateEntriesMatchTheValueEntry) {
    EXPECT_EQ(formatNumber(std::nullopt, "0;-0;0;\"leer\"", de), "leer");
    EXPECT_EQ(formatNumber(2.5, "Standard", de), "2,50");
    EXPECT_EQ(formatDate(leapDay, "Short Date", de), "29.02.2024");
}

// Percent::Unit treats the sign as a mere unit, so 16 stays 16,00 %; the default scales it to
// 1600.
TEST(Format, PercentAsUnitLeavesTheValueUnscaled) {
    EXPECT_EQ(formatNumber(16.0, "###,##0.00 %", de, Percent::Unit), "16,00 %");
    EXPECT_EQ(formatNumber(16.0, "###,##0.00 %", de), "1.600,00 %");
}

TEST(Format, ANumberReadsAsADateOnlyUnderADateFormat) {
    // One value carries a number, a date and a text, and the format decides which is read; an
    // empty format must not turn it into a date.
    const Value both{45351.5, leapDay, QStringLiteral("45351,5")};
    EXPECT_EQ(formatValue(both, "0.00", de), "45351,50");
    EXPECT_EQ(formatValue(both, "dd.mm.yyyy", de), "29.02.2024");
    EXPECT_EQ(formatValue(both, "", de), "45351,5");
}

// Week 1 is the week holding 1 January, however short. In 2022 that day is a Saturday, so counted
// from Sunday the week lasts one day, while counted from Monday it still includes 2 January.
TEST(Format, WeeksCountFromTheFirstDayGiven) {
    EXPECT_EQ(weekday(QDate(2024, 2, 29)), 5);    // Sunday first
    EXPECT_EQ(weekday(QDate(2024, 2, 29), 2), 4); // Monday first
    EXPECT_EQ(weekOfYear(QDate(2022, 1, 1)), 1);
    EXPECT_EQ(weekOfYear(QDate(2022, 1, 2)), 2); // a Sunday starts week 2
    EXPECT_EQ(weekOfYear(QDate(2022, 1, 2), 2), 1);
}

} // namespace
} // namespace zarfin::format
