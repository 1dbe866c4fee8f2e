/*
 * Checks the conversion between Unicode and the code pages 1252 and 850, and the recognition of a
 * text file's encoding. The first tests cover single bytes, round trips, substitution and the
 * question whether a text fits a page. The later ones pass whole file contents to
 * textFileToUnicode, which returns the text and fills a TextFileEncoding with the fault and its
 * line. A refused file gives no text, and textFileFault turns the fault into the German message.
 */
#include "platform/system/CodePage.h"

#include "support/MitKennung.h"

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
    // The cast keeps the bit pattern of bytes from 0x80 upwards, also where char is signed.
    QByteArray byte(1, char(c.byte));
    EXPECT_EQ(toUnicode(byte, c.page), QString(QChar(c.unicode)));
    EXPECT_EQ(fromUnicode(QString(QChar(c.unicode)), c.page), byte);
}

// Several bytes appear under both pages to show that the page really decides: 0x84 is „ in 1252
// but ä in 850, and 0x81 is undefined in 1252 but ü in 850.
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
    // For 1252 this works only because its undefined bytes map to the character of the same
    // number; a question mark in their place could not be turned back.
    for (CodePage page : {CodePage::Ansi1252, CodePage::Oem850})
        EXPECT_EQ(fromUnicode(toUnicode(all, page), page), all);
}

TEST(CodePage, CharactersThePageLacksBecomeQuestionMarks) {
    // The literal is split after \xF3 because the following d is a hexadecimal digit and would be
    // taken into the escape. Of the Polish letters 1252 has only ó, hence the two question marks.
    EXPECT_EQ(fromUnicode(QString::fromUtf8("Łódź €"), CodePage::Ansi1252), QByteArray("?\xF3"
                                                                                       "d? \x80"));
    // The emoji takes two UTF-16 units but yields a single question mark.
    EXPECT_EQ(fromUnicode(QString::fromUtf8("€ 😀"), CodePage::Oem850), QByteArray("? ?"));
}

// Only characters the page has fit it: never the C1 controls that keep the
// bytes 1252 leaves undefined, which a strict reader refuses; the loss names them.
TEST(CodePage, OnlyCharactersThePageHasFit) {
    const struct {
        const char* name;
        QString text;
        bool ansi, oem;
    } cases[] = {
        {"ASCII", "Nummer;Text 1-2", true, true},
        {"umlauts", QString::fromUtf8("Größe Ä"), true, true},
        {"euro", QString::fromUtf8("5 €"), true, false},
        {"box drawing", QString::fromUtf8("╔"), false, true},
        {"Ł", QString::fromUtf8("Łódź"), false, false},
        {"emoji", QString::fromUtf8("😀"), false, false},
        {"lone surrogate", QString(QChar(0xD800)), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitsCodePage(c.text, CodePage::Ansi1252), c.ansi) << c.name;
        EXPECT_EQ(fitsCodePage(c.text, CodePage::Oem850), c.oem) << c.name;
    }
    // These are the five bytes that 1252 leaves undefined. toUnicode and fromUnicode carry them
    // through, but they do not count as characters of the page.
    for (char16_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(fitsCodePage(QString("A") + QChar(undefined))) << int(undefined);
    CodePageLoss loss;
    loss.noteRow(1, {"A-1", "Schraube"});
    // Only the second row holds such a character, so one row is counted, and firstRow is the row
    // number passed in, not an index.
    loss.noteRow(2, {"A-2", QString("Mutter") + QChar(0x8D)});
    EXPECT_EQ(loss.rows, 1);
    EXPECT_EQ(loss.firstRow, 2);
}

TEST(CodePage, OemTextBecomesAnsiText) {
    // ö, ß and Ü are 0x94, 0xE1 and 0x9A in 850 and become 0xF6, 0xDF and 0xDC in 1252. The
    // literals are split where the next letter would extend the hexadecimal escape.
    EXPECT_EQ(oemToAnsi(QByteArray("Gr\x94\xE1"
                                   "e \x9A"
                                   "bel")),
              QByteArray("Gr\xF6\xDF"
                         "e \xDC"
                         "bel"));
}

// Import files come as ANSI 1252, as UTF-8 with or without the byte order mark,
// or as UTF-16 with it; a file without a mark that is not valid UTF-8
// throughout, or plain ASCII, stays 1252.
TEST(CodePage, TextFilesInUtf8AreRecognised) {
    const QString gruß = QString::fromUtf8("Grüße aus Köln");
    const QByteArray mark("\xEF\xBB\xBF");
    // One byte short of 65536, so the two bytes of the ü appended to it fall on either side of
    // that boundary. The UTF-16 case does the same to a surrogate pair: the mark and 32766
    // characters take 65534 bytes, and the first half of the emoji fills the rest.
    const QByteArray lang(65535, 'x');
    // Invalid UTF-8 alone does not make a file faulty. "Café" ends in a byte that could begin a
    // UTF-8 character, but nothing else in it speaks for UTF-8, so it is read as 1252. A pair such
    // as ß“ is valid UTF-8 by chance and does not outweigh the invalid bytes elsewhere.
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
        // "Ã" before a letter, a sign or a quote pairs up to no Latin letter: 1252.
        {"1252 with Ã before a letter", "S\xC3O Paulo, M\xFCller", QString::fromUtf8("SÃO Paulo, Müller")},
        {"1252 ending in a UTF-8 lead byte", "Caf\xE9", QString::fromUtf8("Café")},
        // Pairs that are valid UTF-8 but read as a 1252 letter and sign, in a file that is no UTF-8.
        {"1252 with pairs that are valid UTF-8",
         fromUnicode(QString::fromUtf8("Nr;Text\r\n4713;Kleber „Extra“;Fuß“\r\nRohr Ø\u00A020 mm\r\nGruß“ Müller")),
         QString::fromUtf8("Nr;Text\r\n4713;Kleber „Extra“;Fuß“\r\nRohr Ø\u00A020 mm\r\nGruß“ Müller")},
        {"UTF-8 across the read block", lang + "\xC3\xBC", QString(lang) + QString::fromUtf8("ü")},
        {"UTF-16 pair across the read block", zarfin::test::MitKennung(QString(32766, u'x') + QString::fromUtf8("😀"),
                                                                        QStringConverter::Utf16LE),
         QString(32766, u'x') + QString::fromUtf8("😀")},
        {"UTF-16 of CJK with a separator", zarfin::test::MitKennung(QString::fromUtf8("名前;東京"), QStringConverter::Utf16LE),
         QString::fromUtf8("名前;東京")},
        {"UTF-16 LE with mark", zarfin::test::MitKennung(gruß + "\r\n", QStringConverter::Utf16LE), gruß + "\r\n"},
        {"UTF-16 BE with mark", zarfin::test::MitKennung(gruß, QStringConverter::Utf16BE), gruß},
        {"UTF-32 LE with mark", zarfin::test::MitKennung(gruß, QStringConverter::Utf32LE), gruß},
    };
    for (const auto& c : cases) {
        TextFileEncoding found;
        EXPECT_EQ(textFileToUnicode(c.bytes, &found), c.text) << c.name;
        EXPECT_EQ(found.fault, TextFileEncoding::Fault::None) << c.name;
    }
}

// A file that is not what its mark claims, or that holds NUL or replacement
// characters, is refused with the line of its first fault, never read garbled.
TEST(CodePage, TextFilesThatAreNotWhatTheyClaimAreRefused) {
    using enum TextFileEncoding::Fault;
    // Includes the two bytes of the mark. The cases below cut it by bytes: chopped(1) halves the
    // last character, sliced(2) removes the mark, and left(12) is the mark with the first five
    // characters.
    const QByteArray utf16le = zarfin::test::MitKennung(QString::fromUtf8("Nummer;Text\r\nA-1;Größe"), QStringConverter::Utf16LE);
    // Longer than 65536 bytes, so that a fault placed behind it lies beyond the first block.
    const QByteArray lang(70000, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        TextFileEncoding::Fault fault;
        qint64 line;
        const char* message;
    } cases[] = {
        {"UTF-8 mark before 1252", "\xEF\xBB\xBFNummer;Text\r\nA-1;Gr\xF6\xDF" "e", NotAsMarked, 2,
         "Die Datei /d/a.csv ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 2 aber kein "
         "gültiges UTF-8.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        {"UTF-16 cut in its last character", utf16le.chopped(1), NotAsMarked, 2,
         "Die Datei /d/a.csv ist als UTF-16 LE mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 2 aber kein "
         "gültiges UTF-16 LE.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        {"UTF-16 without mark", utf16le.sliced(2), NulCharacter, 1,
         "Die Datei /d/a.csv (ANSI (Windows-1252)) enthält in Zeile 1 Null-Zeichen: sie ist keine Textdatei oder in "
         "UTF-16 ohne Byte-Order-Mark gespeichert.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        {"NUL in UTF-16", zarfin::test::MitKennung(QString::fromUtf8("a\nb\nc") + QChar(0), QStringConverter::Utf16BE), NulCharacter, 3, nullptr},
        {"NUL in 1252 after the read block", QByteArray(70000, 'x') + "\r\n\r\nx" + QByteArray(1, '\0'), NulCharacter, 3, nullptr},
        {"UTF-8 cut in its last character", "Gr\xC3\xBC\xC3\x9F" "e\r\nK\xC3\xB6ln \xE2\x82", CutOff, 2,
         "Die Datei /d/a.csv (UTF-8) endet in Zeile 2 mitten in einem Zeichen: sie wurde nicht vollständig "
         "gespeichert oder übertragen.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        {"UTF-8 cut behind the read block", "\xC3\xBC" + lang + "\r\n\xF0\x9F\x98", CutOff, 2, nullptr},
        // UTF-8 with a broken byte, never 1252 throughout.
        {"UTF-8 with a broken byte before its end", "Gr\xC3\xBC\xC3\x9F" "e\r\nK\xC3\xB6ln\r\nM\xFCller\r\nD\xC3\xBCsseldorf",
         Broken, 3,
         "Die Datei /d/a.csv (UTF-8) enthält in Zeile 3 Bytes, die kein gültiges UTF-8 sind: sie wurde beschädigt oder "
         "mit einer anderen Kodierung ergänzt.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        // However many 1252 umlauts were appended behind a valid pair.
        {"UTF-8 with 1252 lines appended", "Name;Ort\r\nM\xC3\xBCller;K\xC3\xB6ln\r\nB\xE4" "cker;D\xFCsseldorf\r\n"
         "Sch\xE4" "fer;M\xFCnchen\r\nH\xF6\xDFl;W\xFCrzburg", Broken, 3, nullptr},
        {"1252 after a UTF-8 pair", "K\xC3\xB6ln \xFC", Broken, 1, nullptr},
        {"UTF-8 capital after 1252", "\xC4pfel \xFC\xF6\xE4\r\n\xC3\x84pfel", Broken, 1, nullptr},
        {"UTF-8 broken behind the read block", "\xC3\xBC\xC3\xB6" + lang + "\r\n\xFC\r\n\xC3\xA4", Broken, 2, nullptr},
        // Any valid character of several bytes beside invalid bytes: signs and quotes of
        // UTF-8 would be stored garbled as 1252 ("Preis 5 â‚¬"), whichever came first.
        {"UTF-8 euro with a 1252 line appended", "Preis 5 \xE2\x82\xAC\r\nM\xFCller", Broken, 2, nullptr},
        {"UTF-8 dash and quotes with 1252 appended", "A \xE2\x80\x93 B \xE2\x80\x9E" "x\xE2\x80\x9C\r\n\r\nK\xF6ln",
         Broken, 3, nullptr},
        {"1252 with a UTF-8 line appended", "M\xFCller\r\nPreis 5 \xE2\x82\xAC", Broken, 1, nullptr},
        {"a pair that is a sign beside 1252", "20 \xC2\xB0" "C, K\xF6ln", Broken, 1, nullptr},
        // A Latin-1 letter of UTF-8 beside a pair 1252 also holds.
        {"UTF-8 letter beside a 1252 pair", "Gr\xC3\xBC\xDF\x93 M\xFCller", Broken, 1, nullptr},
        {"UTF-16 LE mark before 1252", "\xFF\xFENummer;Name\r\n10;M\xFCller\r\n", NotAsMarked, 1,
         "Die Datei /d/a.csv ist als UTF-16 LE mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 1 aber kein "
         "gültiges UTF-16 LE.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
        {"UTF-16 BE mark before UTF-8", "\xFE\xFFNr;Ort\r\n1;K\xC3\xB6ln;", NotAsMarked, 1, nullptr},
        {"unpaired high surrogate in UTF-16", utf16le.left(12) + QByteArray("\x00\xD8" "A\x00", 4) + utf16le.sliced(12),
         NotAsMarked, 1, nullptr},
        {"unpaired low surrogate in UTF-16", utf16le + QByteArray("\r\x00\n\x00\x00\xDC", 6), NotAsMarked, 3, nullptr},
        {"high surrogate at the end of UTF-16", utf16le + QByteArray("\x3D\xD8", 2), NotAsMarked, 2, nullptr},
        {"replacement character in UTF-8", "A;\r\rB;K\xEF\xBF\xBDln", ReplacementCharacter, 3,
         "Die Datei /d/a.csv (UTF-8) enthält in Zeile 3 das Ersatzzeichen „\uFFFD“: ein Zeichen ging beim Speichern "
         "schon verloren.\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern."},
    };
    for (const auto& c : cases) {
        TextFileEncoding found;
        // A refused file yields no part of its text, not even the lines before the fault.
        EXPECT_EQ(textFileToUnicode(c.bytes, &found), QString()) << c.name;
        EXPECT_EQ(found.fault, c.fault) << c.name;
        EXPECT_EQ(found.faultLine, c.line) << c.name;
        if (c.message) {
            EXPECT_EQ(textFileFault("/d/a.csv", found), QString::fromUtf8(c.message)) << c.name;
        }
    }
    // The same bytes' replacement character in a file that is 1252 are three letters.
    EXPECT_EQ(textFileToUnicode("K\xEF\xBF\xBDln \xFC"), QString::fromUtf8("K\u00EF\u00BF\u00BDln ü"));
}
