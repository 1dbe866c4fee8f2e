#include "platform/system/CodePage.h"

#include <gtest/gtest.h>

using namespace zarfin::system;

struct CodePageCase {
    CodePage page;
    unsigned char byte;
    char16_t unicode;
};

class CodePageTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTable, ByteAndCharacterMapBothWays) {
    const CodePageCase& c = GetParam();
    QByteArray byte(1, char(c.byte));
    EXPECT_EQ(toUnicode(byte, c.page), QString(QChar(c.unicode)));
    EXPECT_EQ(fromUnicode(QString(QChar(c.unicode)), c.page), byte);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageTable,
    ::testing::Values(
        CodePageCase{CodePage::Ansi1252, 0x80, u'€'}, CodePageCase{CodePage::Ansi1252, 0x84, u'„'},
        CodePageCase{CodePage::Ansi1252, 0x93, u'“'}, CodePageCase{CodePage::Ansi1252, 0x96, u'–'},
        CodePageCase{CodePage::Ansi1252, 0xC4, u'Ä'}, CodePageCase{CodePage::Ansi1252, 0xDF, u'ß'},
        CodePageCase{CodePage::Ansi1252, 0xF6, u'ö'}, CodePageCase{CodePage::Ansi1252, 0xA0, u'\u00A0'},
        // Bytes 1252 leaves undefined keep their number, as Windows does.
        CodePageCase{CodePage::Ansi1252, 0x81, u'\u0081'}, CodePageCase{CodePage::Ansi1252, 0x9D, u'\u009D'},
        CodePageCase{CodePage::Oem850, 0x84, u'ä'}, CodePageCase{CodePage::Oem850, 0x8E, u'Ä'},
        CodePageCase{CodePage::Oem850, 0x94, u'ö'}, CodePageCase{CodePage::Oem850, 0x81, u'ü'},
        CodePageCase{CodePage::Oem850, 0xE1, u'ß'}, CodePageCase{CodePage::Oem850, 0xD5, u'ı'},
        CodePageCase{CodePage::Oem850, 0xF8, u'°'}, CodePageCase{CodePage::Oem850, 0x41, u'A'}));

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    for (CodePage page : {CodePage::Ansi1252, CodePage::Oem850})
        EXPECT_EQ(fromUnicode(toUnicode(all, page), page), all);
}

TEST(CodePage, CharactersThePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(fromUnicode(QString::fromUtf8("Łódź €"), CodePage::Ansi1252), QByteArray("?\xF3"
                                                                                       "d? \x80"));
    EXPECT_EQ(fromUnicode(QString::fromUtf8("€ 😀"), CodePage::Oem850), QByteArray("? ?"));
}

TEST(CodePage, OemTextBecomesAnsiText) {
    EXPECT_EQ(oemToAnsi(QByteArray("Gr\x94\xE1"
                                   "e \x9A"
                                   "bel")),
              QByteArray("Gr\xF6\xDF"
                         "e \xDC"
                         "bel"));
}

// Import files come as ANSI 1252 or as UTF-8 with or without the byte order
// mark; a file that is not valid UTF-8 throughout, or plain ASCII, stays 1252.
TEST(CodePage, TextFilesInUtf8AreRecognised) {
    const QString gruß = QString::fromUtf8("Grüße aus Köln");
    const QByteArray mark("\xEF\xBB\xBF");
    const QByteArray lang(65535, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 with mark", mark + gruß.toUtf8(), gruß},
        {"UTF-8 without mark", gruß.toUtf8(), gruß},
        {"ASCII with mark", mark + "Nummer", "Nummer"},
        {"ASCII", "Nummer", "Nummer"},
        {"1252", fromUnicode(gruß + QString::fromUtf8(" €")), gruß + QString::fromUtf8(" €")},
        {"1252 after UTF-8", "K\xC3\xB6ln \xFC", QString::fromUtf8("KÃ¶ln ü")},
        {"UTF-8 cut off at the end", "K\xC3\xB6ln \xE2\x82", QString::fromUtf8("KÃ¶ln â‚")},
        {"UTF-8 across the read block", lang + "\xC3\xBC", QString(lang) + QString::fromUtf8("ü")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textFileToUnicode(c.bytes), c.text) << c.name;
}
