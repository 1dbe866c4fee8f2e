#include "platform/report/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace zarfin::report {
namespace {

// The formats of the text's runs, as "text:biu" with the letters of the formats set.
QStringList läufe(const QTextDocument& d) {
    QStringList aus;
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
    EXPECT_EQ(rtfPlainText("kein RTF {x}"), "kein RTF {x}");
}

} // namespace
} // namespace zarfin::report
