/*
 * Pins how WertHochzählen raises a value to the next one, for texts, numbers and other types. The
 * function changes the variable it is given and also returns the new value, so a caller may use
 * either. Tables of before and after cover the texts, single calls the typed values.
 */
#include "core/Hochzaehlen.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarfin;

TEST(WertHochzählen, TextsCarryWithinDigitsAndLettersAndGrowWhenTheCarryRunsOff) {
    struct Fall { QString vorher, nachher; };
    // The carry runs from the right and skips other characters: in RE-9999 the nines turn to 0,
    // the hyphen stays and E becomes F. If it runs off the front, a character of the same kind is
    // put before the leftmost raised one, so -99 gives -100.
    const Fall fälle[] = {
        {"R-2024-0099", "R-2024-0100"}, {"RE-0009", "RE-0010"}, {"A99", "B00"}, {"12-9", "13-0"},
        {"RG9", "RH0"}, {"007", "008"}, {"a", "b"},
        // carries that used to wrap into an old number or a non-alphanumeric key
        {"9", "10"}, {"99", "100"}, {"Z", "AA"}, {"az", "ba"}, {"zz", "aaa"}, {"Z9", "AA0"},
        {"A-Z9", "B-A0"}, {"-99", "-100"}, {"RE-9999", "RF-0000"}, {"Zz9", "AAa0"},
        // nothing to raise
        {"", ""}, {"--", "--"}, {"ä", "ä"},
    };
    for (const Fall& f : fälle) {
        QVariant wert = f.vorher;
        const QVariant neu = WertHochzählen(wert, false);
        EXPECT_EQ(neu.toString(), f.nachher) << f.vorher.toStdString();
        // The variable passed in must hold the raised value too.
        EXPECT_EQ(wert, neu);
    }
}

// With the flag set, a text that begins with a number becomes a Double and loses its leading
// zeros; RG9 begins with none and is counted up as text.
TEST(WertHochzählen, NurZahlReadsTheLeadingNumber) {
    QVariant wert = QString("007");
    EXPECT_EQ(WertHochzählen(wert, true), QVariant(8.0));
    EXPECT_EQ(wert.typeId(), QMetaType::Double);
    QVariant text = QString("RG9");
    EXPECT_EQ(WertHochzählen(text, true).toString(), "RH0");
    QVariant neunundneunzig = QString("99");
    EXPECT_EQ(WertHochzählen(neunundneunzig, true).toDouble(), 100.0);
}

TEST(WertHochzählen, NumbersRiseOthersStay) {
    QVariant zahl = 5;
    EXPECT_EQ(WertHochzählen(zahl, false), QVariant(6));
    QVariant gross = qint64(1) << 40;
    EXPECT_EQ(WertHochzählen(gross, false).toLongLong(), (qint64(1) << 40) + 1);
    QVariant null;
    EXPECT_TRUE(WertHochzählen(null, false).isNull());
    QVariant datum = QDate(2024, 5, 1);
    EXPECT_EQ(WertHochzählen(datum, true), QVariant(QDate(2024, 5, 1)));
    QVariant schalter = true;
    EXPECT_EQ(WertHochzählen(schalter, false), QVariant(true));
}
