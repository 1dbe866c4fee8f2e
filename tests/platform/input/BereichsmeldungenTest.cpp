// The range messages of date and number inputs, lines separated as the message box shows them.
#include "platform/input/Bereichsmeldungen.h"

#include <gtest/gtest.h>

namespace zarfin::input {
namespace {

// The forms with a name add a Feld line before the limits; without one that line is left out
// entirely. Whole limits show no decimals, -1.5 shows as -1,5, and years such as 1900 stay without
// a separator.
TEST(Bereichsmeldungen, LinesSeparatedByCarriageReturns) {
    EXPECT_EQ(DatumsbereichMeldung(QDate(2000, 1, 1), QDate(2030, 12, 31)),
              "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: 01.01.2000\rMaximalwert: "
              "31.12.2030\r\rBitte korrigieren Sie die Eingabe!");
    EXPECT_EQ(DatumsbereichMeldung(QDate(2000, 1, 1), QDate(2030, 12, 31), "Lieferdatum"),
              "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Lieferdatum\rMinimalwert: 01.01.2000\r"
              "Maximalwert: 31.12.2030\r\rBitte korrigieren Sie die Eingabe!");
    EXPECT_EQ(WertebereichMeldung(-1.5, 100),
              "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: -1,5\rMaximalwert: 100\r\rBitte "
              "korrigieren Sie die Eingabe!");
    EXPECT_EQ(WertebereichMeldung(1900, 2100),
              "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rMinimalwert: 1900\rMaximalwert: 2100\r\rBitte "
              "korrigieren Sie die Eingabe!");
    EXPECT_EQ(WertebereichMeldung(0, 9999, "Fälligtage"),
              "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Fälligtage\rMinimalwert: 0\rMaximalwert: "
              "9999\r\rBitte korrigieren Sie die Eingabe!");
}

// Limits in German notation, never in exponents: from five digits on with
// thousands separators, below (years, 9999) without.
TEST(Bereichsmeldungen, GrenzenInDeutscherSchreibweise) {
    // The rows mark where the notation changes: 9999 has four digits and stays as it is, 32767 has
    // five and becomes 32.767. 1e13 and the 15-digit limits would turn into exponents under
    // QString::number's default of six significant digits, and -919999999999900 needs 13 of them,
    // or it would round to -920.000.000.000.000.
    const struct {
        double grenze;
        const char* text;
    } fälle[] = {{920000000000000.0, "920.000.000.000.000"}, {-920000000000000.0, "-920.000.000.000.000"},
                 {1e13, "10.000.000.000.000"},                   {32767, "32.767"},
                 {9999, "9999"},                                 {-100, "-100"},
                 {0.001, "0,001"},                               {-919999999999900.0, "-919.999.999.999.900"}};
    for (const auto& f : fälle) EXPECT_EQ(Bereichsgrenze(f.grenze), QString::fromUtf8(f.text)) << f.text;
    // The message must carry its limits in the same notation as Bereichsgrenze, so the grouping is
    // checked once more inside the full text.
    EXPECT_EQ(WertebereichMeldung(-920000000000000.0, 920000000000000.0, "Liefermenge"),
              "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: Liefermenge\rMinimalwert: "
              "-920.000.000.000.000\rMaximalwert: 920.000.000.000.000\r\rBitte korrigieren Sie die Eingabe!");
}

} // namespace
} // namespace zarfin::input
