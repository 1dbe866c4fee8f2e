/*
 * Checks that RTF read into a QTextDocument keeps its text and formatting, and that writing the
 * document and reading it again changes neither. Both tests reduce a document to a list of runs
 * and compare these lists, because the same formatting can be written as RTF in more than one way.
 * The first covers bold, italic, underline and escaped characters, the second fonts, sizes,
 * colours and alignment.
 */
#include "platform/report/Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace zarfin::report {
namespace {

// The formats of the text's runs, as "text:biu" with the letters of the formats set.
QStringList läufe(const QTextDocument& d) {
    QStringList aus;
    // Qt starts a new fragment where the character format changes, so each entry is one run of
    // equal format. An empty paragraph contributes none.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            aus << it.fragment().text() + ":" + (f.fontWeight() >= QFont::Bold ? "b" : "") + (f.fontItalic() ? "i" : "") +
                       (f.fontUnderline() ? "u" : "");
        }
    return aus;
}

TEST(Rtf, LesenSchreibenUndWiederLesenBehältTextUndAuszeichnung) {
    const QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;}\\f0\\fs20 Normal {\\b fett} "
                        "\\i kursiv\\i0  Gr\\'f6\\'dfe \\u8364? 5\\par {\\ul Zeile} 2\\{x\\}}";
    QTextDocument d;
    readRtf(rtf, d);
    EXPECT_EQ(d.toPlainText(), QString::fromUtf8("Normal fett kursiv Größe € 5\nZeile 2{x}"));
    EXPECT_EQ(läufe(d), QStringList({"Normal :", "fett:b", " :", "kursiv:i", QString::fromUtf8(" Größe € 5:"), "Zeile:u",
                                     " 2{x}:"}));
    QTextDocument wieder;
    readRtf(writeRtf(d), wieder);
    EXPECT_EQ(läufe(wieder), läufe(d));
    EXPECT_EQ(rtfPlainText(rtf), d.toPlainText());
    // Text that does not begin as RTF comes back unchanged, with its braces.
    EXPECT_EQ(rtfPlainText("kein RTF {x}"), "kein RTF {x}");
}

TEST(Rtf, SchriftenGrößenFarbenUndAusrichtungWieSieTextverarbeitungenSchreiben) {
    // \fs counts half points, so 28 means 14 points. The colour table begins with an empty entry,
    // which makes red number 1 and green number 2. Three \par give four paragraphs, the last one
    // without a \par of its own.
    const QString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                        "{\\*\\generator Writer;}\\viewkind4\\uc1"
                        "\\pard\\qc\\f1\\fs28\\cf1 Titel\\par"
                        "\\pard\\qr\\f0\\fs20\\cf2 rechts\\cf0  schwarz\\par"
                        "\\pard\\qj Block\\par\n\\pard links}";
    struct Lauf {
        QString text, schrift;
        double punkte;
        QColor farbe;
    };
    const auto läufe = [](const QTextDocument& d) {
        QList<std::pair<Qt::Alignment, QList<Lauf>>> absätze;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            QList<Lauf> l;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // A run without a font gets an empty name, and one without a foreground an invalid
                // colour, so that "automatic" stays distinct from an explicit black.
                l.append({it.fragment().text(), f.fontFamilies().toStringList().value(0), f.fontPointSize(),
                          f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()});
            }
            absätze.append({b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, l});
        }
        return absätze;
    };
    QTextDocument d;
    readRtf(rtf, d);
    const auto gelesen = läufe(d);
    ASSERT_EQ(gelesen.size(), 4);
    const Qt::Alignment ausrichtungen[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gelesen[i].first, ausrichtungen[i]) << i;
    const Lauf& titel = gelesen[0].second.value(0);
    EXPECT_EQ(titel.text, "Titel");
    EXPECT_EQ(titel.schrift, "Times New Roman");
    EXPECT_EQ(titel.punkte, 14);
    EXPECT_EQ(titel.farbe, QColor(255, 0, 0));
    // The change of colour alone splits this paragraph into two runs.
    ASSERT_EQ(gelesen[1].second.size(), 2);
    EXPECT_EQ(gelesen[1].second[0].schrift, "Arial");
    EXPECT_EQ(gelesen[1].second[0].farbe, QColor(0, 128, 0));
    EXPECT_FALSE(gelesen[1].second[1].farbe.isValid()) << "colour 0 is the automatic colour";
    EXPECT_EQ(d.toPlainText(), "Titel\nrechts schwarz\nBlock\nlinks");

    QTextDocument wieder;
    readRtf(writeRtf(d), wieder);
    const auto zurück = läufe(wieder);
    ASSERT_EQ(zurück.size(), gelesen.size());
    for (int i = 0; i < zurück.size(); ++i) {
        EXPECT_EQ(zurück[i].first, gelesen[i].first);
        // Must be an assertion, as the loop below indexes both lists with the same j.
        ASSERT_EQ(zurück[i].second.size(), gelesen[i].second.size());
        for (int j = 0; j < zurück[i].second.size(); ++j) {
            const Lauf &a = zurück[i].second[j], &b = gelesen[i].second[j];
            EXPECT_EQ(std::tie(a.text, a.schrift, a.punkte), std::tie(b.text, b.schrift, b.punkte));
            EXPECT_EQ(a.farbe, b.farbe);
        }
    }
}

} // namespace
} // namespace zarfin::report
