/*
 * Checks how typed text becomes a date and how the program's mask characters become those of Qt.
 * parseDate returns the date and reports through its last argument whether the text was readable,
 * which keeps an empty input apart from nonsense, as both return nullopt.
 */
#include "platform/input/DateText.h"
#include "platform/input/InputMask.h"

#include <gtest/gtest.h>

using namespace zarfin::input;

TEST(DateText, ReadsGermanShortForms) {
    const QDate today(2026, 12, 13);
    struct Case {
        const char* text;
        QDate expected;
    };
    // Missing parts come from today: 15 gives 15.12.2026, and 1.3. takes the year 2026. Two-digit
    // years turn between 29, read as 2029, and 30, read as 1930.
    for (const Case& c : {Case{"1.3.", {2026, 3, 1}}, Case{"1.3", {2026, 3, 1}}, Case{"1.3.24", {2024, 3, 1}},
                          Case{"01.03.2024", {2024, 3, 1}}, Case{"1-3-1999", {1999, 3, 1}},
                          Case{"15", {2026, 12, 15}}, Case{"5.", {2026, 12, 5}}, Case{"0103", {2026, 3, 1}},
                          Case{"010324", {2024, 3, 1}}, Case{"01031975", {1975, 3, 1}},
                          Case{"31.12.29", {2029, 12, 31}}, Case{"1.1.30", {1930, 1, 1}}}) {
        bool valid = false;
        EXPECT_EQ(parseDate(QString::fromUtf8(c.text), today, &valid), c.expected) << c.text;
        EXPECT_TRUE(valid) << c.text;
    }
}

TEST(DateText, EmptyIsNullAndNonsenseIsInvalid) {
    const QDate today(2026, 12, 13);
    bool valid = false;
    EXPECT_EQ(parseDate("  ", today, &valid), std::nullopt);
    EXPECT_TRUE(valid);
    for (const char* text : {"31.2.", "32", "1.13.", "abc", "123", "1.1.123", "12345"}) {
        EXPECT_EQ(parseDate(text, today, &valid), std::nullopt) << text;
        EXPECT_FALSE(valid) << text;
    }
}

TEST(InputMask, ProgramMasksBecomeQtMasks) {
    EXPECT_EQ(qtInputMask("##.##.####"), "99.99.9999");
    EXPECT_EQ(qtInputMask(">?\?-999"), ">AA-000");
    EXPECT_EQ(qtInputMask("\\#A&"), "\\#NX");
    EXPECT_EQ(qtInputMask("DE ##"), "\\DE 99"); // D is special in Qt
}
