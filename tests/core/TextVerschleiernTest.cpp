#include "core/TextVerschleiern.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(TextVerschleiern, TwiceGivesTheInputBackAndKeepsTheLength) {
    // Umlauts, the euro sign (0x80 in code page 1252) and a control character that the
    // page leaves undefined must survive the round trip.
    for (const QString& text : {QString("geheim"), QString("Äöü ß€"), QString(QChar(0x81)) + "x",
                               QString("Passwort mit 20 Zeichen!!"), QString(" ")}) {
        const QString verschleiert = TextVerschleiern(text);
        EXPECT_EQ(verschleiert.size(), text.size()) << text.toStdString();
        EXPECT_NE(verschleiert, text) << text.toStdString();
        EXPECT_EQ(TextVerschleiern(verschleiert), text) << text.toStdString();
    }
    EXPECT_EQ(TextVerschleiern(""), "");
}
