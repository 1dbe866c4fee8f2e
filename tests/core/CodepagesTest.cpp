/*
 * Converts text to bytes of a code page and back: -1 yields the Windows-1252 bytes, and the
 * unsupported page 437 yields nothing.
 */
#include "core/Codepages.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(Codepages, ConvertBetweenTextAndPages) {
    EXPECT_EQ(TextInCodepage("Ä€", -1), QByteArray("\xC4\x80"));
    EXPECT_EQ(TextInCodepage("Ä", 850), QByteArray("\x8E"));
    EXPECT_EQ(TextInCodepage("Ä", 65001), QByteArray("\xC3\x84"));
    // The explicit length 4 carries the zero byte into the array; decoding stops there, so "y" is
    // dropped.
    EXPECT_EQ(TextAusCodepage(QByteArray("\xC4x\0y", 4), 1252), "Äx");
    EXPECT_EQ(TextAusCodepage("\x8E", 850), "Ä");
    EXPECT_EQ(TextInCodepage("x", 437), QByteArray());
    EXPECT_EQ(Utf8Umwandeln(QString::fromUtf8("Ã¤")), "ä");
    EXPECT_EQ(Utf8Umwandeln(""), "");
}
