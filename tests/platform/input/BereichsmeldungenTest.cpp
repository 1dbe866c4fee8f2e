// The range messages of date and number inputs, lines separated as the message box shows them.
#include "platform/input/Bereichsmeldungen.h"

#include <gtest/gtest.h>

namespace zarfin::input {
namespace {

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

} // namespace
} // namespace zarfin::input
