#include "platform/report/Rtf.h"

#include "platform/system/CodePage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace zarfin::report {

namespace {

struct RtfZustand {
    bool fett = false, kursiv = false, unterstrichen = false;
    int halbePunkte = 20;
    bool überspringen = false;
    int ucÜberspringen = 1;
};

// Walks the RTF text and hands every character with its state to `zeichen`
// and every paragraph end to `absatz`.
template <class Zeichen, class Absatz>
void rtfLaufen(const QString& rtf, Zeichen zeichen, Absatz absatz) {
    std::vector<RtfZustand> stapel{RtfZustand{}};
    int auszulassen = 0;
    auto ausgeben = [&](const QString& t) {
        if (auszulassen > 0) { --auszulassen; return; }
        if (!stapel.back().überspringen) zeichen(t, stapel.back());
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == '{') { stapel.push_back(stapel.back()); continue; }
        if (c == '}') { if (stapel.size() > 1) stapel.pop_back(); continue; }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') { ausgeben(QString(c)); continue; }
        if (i + 1 >= rtf.size()) break;
        const QChar n = rtf[i + 1];
        if (n == '\\' || n == '{' || n == '}') { ausgeben(QString(n)); ++i; continue; }
        if (n == '\'') {
            const QByteArray byte(1, char(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
            ausgeben(system::toUnicode(byte));
            i += 3;
            continue;
        }
        if (n == '*') { stapel.back().überspringen = true; ++i; continue; }
        if (n == '~') { ausgeben(QString(QChar(0xA0))); ++i; continue; }
        qsizetype j = i + 1;
        while (j < rtf.size() && rtf[j].isLetter()) ++j;
        const QString wort = rtf.mid(i + 1, j - i - 1);
        const qsizetype zahlStart = j;
        while (j < rtf.size() && (rtf[j].isDigit() || (j == zahlStart && rtf[j] == '-'))) ++j;
        const bool mitZahl = j > zahlStart;
        const int zahl = rtf.mid(zahlStart, j - zahlStart).toInt();
        if (j < rtf.size() && rtf[j] == ' ') ++j;
        i = j - 1;
        RtfZustand& z = stapel.back();
        static const QStringList ziele{"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "generator"};
        if (ziele.contains(wort)) z.überspringen = true;
        else if (wort == "par" || wort == "line") { if (!z.überspringen) absatz(); }
        else if (wort == "tab") ausgeben("\t");
        else if (wort == "b") z.fett = !mitZahl || zahl != 0;
        else if (wort == "i") z.kursiv = !mitZahl || zahl != 0;
        else if (wort == "ul") z.unterstrichen = !mitZahl || zahl != 0;
        else if (wort == "ulnone") z.unterstrichen = false;
        else if (wort == "fs" && mitZahl) z.halbePunkte = zahl;
        else if (wort == "plain") { z.fett = z.kursiv = z.unterstrichen = false; z.halbePunkte = 20; }
        else if (wort == "uc" && mitZahl) z.ucÜberspringen = zahl;
        else if (wort == "u" && mitZahl) {
            ausgeben(QString(QChar(char16_t(zahl < 0 ? zahl + 65536 : zahl))));
            auszulassen = z.ucÜberspringen;
        }
    }
}

} // namespace

void readRtf(const QString& rtf, QTextDocument& document) {
    document.clear();
    if (!rtf.startsWith("{\\rtf")) {
        document.setPlainText(rtf);
        return;
    }
    QTextCursor cursor(&document);
    rtfLaufen(
        rtf,
        [&](const QString& t, const RtfZustand& z) {
            QTextCharFormat f;
            f.setFontWeight(z.fett ? QFont::Bold : QFont::Normal);
            f.setFontItalic(z.kursiv);
            f.setFontUnderline(z.unterstrichen);
            f.setFontPointSize(z.halbePunkte / 2.0);
            cursor.insertText(t, f);
        },
        [&] { cursor.insertBlock(); });
}

QString rtfPlainText(const QString& rtf) {
    if (!rtf.startsWith("{\\rtf")) return rtf;
    QString text;
    rtfLaufen(rtf, [&](const QString& t, const RtfZustand&) { text += t; }, [&] { text += '\n'; });
    while (text.endsWith('\n')) text.chop(1);
    return text;
}

QString writeRtf(const QTextDocument& document) {
    QString aus = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    bool ersterAbsatz = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!ersterAbsatz) aus += "\\par\n";
        ersterAbsatz = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment teil = it.fragment();
            const QTextCharFormat f = teil.charFormat();
            aus += "{";
            if (f.fontWeight() >= QFont::Bold) aus += "\\b";
            if (f.fontItalic()) aus += "\\i";
            if (f.fontUnderline()) aus += "\\ul";
            if (f.fontPointSize() > 0) aus += "\\fs" + QString::number(qRound(f.fontPointSize() * 2));
            aus += ' ';
            for (const QChar c : teil.text()) {
                if (c == '\\' || c == '{' || c == '}') aus += QString('\\') + c;
                else if (c == '\t') aus += "\\tab ";
                else if (c == QChar::LineSeparator) aus += "\\line ";
                else if (c.unicode() < 0x80) aus += c;
                else aus += "\\u" + QString::number(qint16(c.unicode())) + "?";
            }
            aus += "}";
        }
    }
    return aus + "}";
}

} // namespace zarfin::report
