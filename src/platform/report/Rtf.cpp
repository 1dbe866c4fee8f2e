/*
 * Converts between RTF text and a QTextDocument and extracts plain text from RTF. One walker,
 * rtfLaufen, does the parsing: it keeps a stack of formatting states, one per open group, and
 * hands characters and paragraph ends to two callbacks, with which readRtf fills a document and
 * rtfPlainText a string. It fills the font and colour tables as it goes, so they must come before
 * the text that refers to them. writeRtf goes the other way, collecting the tables from the
 * document before it writes the text.
 */
#include "platform/report/Rtf.h"

#include "platform/system/CodePage.h"

#include <QColor>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace zarfin::report {

namespace {

enum class Ziel { Text, Schriften, Farben, Überspringen };

// The formatting in force inside one group. "{" copies it and "}" drops the copy, so a change ends
// with its group. Sizes are in half points, as \fs counts them: 20 is 10 points.
struct RtfZustand {
    bool fett = false, kursiv = false, unterstrichen = false;
    int halbePunkte = 20;
    int schrift = -1; // \f: entry of the font table
    int farbe = 0;    // \cf: entry of the colour table, 0 the automatic colour
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    Ziel ziel = Ziel::Text;
    bool überspringen = false;
    int ucÜberspringen = 1;
};

// The font and colour tables of the header.
struct RtfTabellen {
    QMap<int, QString> schriften;
    QList<QColor> farben;
    int schriftNr = 0;
    QString schriftName;
    int rot = 0, grün = 0, blau = 0;
    // Tells an entry with black components, all 0, from one without components.
    bool farbeGesetzt = false;
};

// Walks the RTF text and hands every character with its state to `zeichen`
// and every paragraph end to `absatz`.
template <class Zeichen, class Absatz>
void rtfLaufen(const QString& rtf, Zeichen zeichen, Absatz absatz, RtfTabellen& tabellen) {
    // The bottom state is never popped, so stapel.back() exists even after a surplus "}".
    std::vector<RtfZustand> stapel{RtfZustand{}};
    int auszulassen = 0;
    auto ausgeben = [&](const QString& t) {
        if (auszulassen > 0) { --auszulassen; return; }
        const RtfZustand& z = stapel.back();
        if (z.überspringen) return;
        if (z.ziel == Ziel::Schriften) {
            if (t != ";") tabellen.schriftName += t;
            else tabellen.schriften.insert(tabellen.schriftNr, tabellen.schriftName.trimmed());
            if (t == ";") tabellen.schriftName.clear();
        } else if (z.ziel == Ziel::Farben) {
            // Components arrive as control words, so only ";" matters here. Each one adds an
            // entry, which keeps list positions equal to the numbers \cf uses.
            if (t != ";") return;
            // An entry without components stands for the automatic colour.
            tabellen.farben.append(tabellen.farbeGesetzt ? QColor(tabellen.rot, tabellen.grün, tabellen.blau) : QColor());
            tabellen.rot = tabellen.grün = tabellen.blau = 0;
            tabellen.farbeGesetzt = false;
        } else if (z.ziel == Ziel::Text) {
            zeichen(t, z);
        }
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
            // "\'e4" is one byte in hex, turned into a character by system::toUnicode. With the
            // loop's own step, i += 3 passes all four characters.
            const QByteArray byte(1, char(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
            ausgeben(system::toUnicode(byte));
            i += 3;
            continue;
        }
        // \* marks a group that may be ignored; nested groups inherit the flag, and it ends with
        // "}".
        if (n == '*') { stapel.back().überspringen = true; ++i; continue; }
        if (n == '~') { ausgeben(QString(QChar(0xA0))); ++i; continue; }
        // A control word is letters, an optional signed number and at most one space that belongs
        // to it. For "\fs20 Text" `wort` is "fs", `zahl` is 20, and i ends on the space, so that
        // the loop goes on at "T".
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
        static const QStringList ziele{"stylesheet", "info", "pict", "header", "footer", "generator"};
        if (ziele.contains(wort)) z.überspringen = true;
        else if (wort == "fonttbl") z.ziel = Ziel::Schriften;
        else if (wort == "colortbl") z.ziel = Ziel::Farben;
        else if (wort == "f" && mitZahl) {
            // In the font table \f numbers the entry being defined, elsewhere it selects a font.
            if (z.ziel == Ziel::Schriften) tabellen.schriftNr = zahl;
            else z.schrift = zahl;
        } else if ((wort == "red" || wort == "green" || wort == "blue") && mitZahl && z.ziel == Ziel::Farben) {
            (wort == "red" ? tabellen.rot : wort == "green" ? tabellen.grün : tabellen.blau) = zahl;
            tabellen.farbeGesetzt = true;
        } else if (wort == "cf" && mitZahl) z.farbe = zahl;
        else if (wort == "ql" || wort == "pard") z.ausrichtung = Qt::AlignLeft;
        else if (wort == "qr") z.ausrichtung = Qt::AlignRight;
        else if (wort == "qc") z.ausrichtung = Qt::AlignHCenter;
        else if (wort == "qj") z.ausrichtung = Qt::AlignJustify;
        else if (wort == "par" || wort == "line") { if (!z.überspringen) absatz(); }
        else if (wort == "tab") ausgeben("\t");
        else if (wort == "b") z.fett = !mitZahl || zahl != 0;
        else if (wort == "i") z.kursiv = !mitZahl || zahl != 0;
        else if (wort == "ul") z.unterstrichen = !mitZahl || zahl != 0;
        else if (wort == "ulnone") z.unterstrichen = false;
        else if (wort == "fs" && mitZahl) z.halbePunkte = zahl;
        else if (wort == "plain") {
            z.fett = z.kursiv = z.unterstrichen = false;
            z.halbePunkte = 20;
            z.farbe = 0;
        }
        else if (wort == "uc" && mitZahl) z.ucÜberspringen = zahl;
        else if (wort == "u" && mitZahl) {
            ausgeben(QString(QChar(char16_t(zahl < 0 ? zahl + 65536 : zahl))));
            // Set after the output, or ausgeben would swallow the character itself instead of its
            // replacement.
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
    RtfTabellen tabellen;
    rtfLaufen(
        rtf,
        [&](const QString& t, const RtfZustand& z) {
            QTextCharFormat f;
            f.setFontWeight(z.fett ? QFont::Bold : QFont::Normal);
            f.setFontItalic(z.kursiv);
            f.setFontUnderline(z.unterstrichen);
            f.setFontPointSize(z.halbePunkte / 2.0);
            if (tabellen.schriften.contains(z.schrift)) f.setFontFamilies({tabellen.schriften.value(z.schrift)});
            // Entry 0, a number beyond the table and an entry without components all leave the
            // colour unset.
            if (z.farbe > 0 && z.farbe < tabellen.farben.size() && tabellen.farben[z.farbe].isValid())
                f.setForeground(tabellen.farben[z.farbe]);
            // Alignment belongs to the paragraph but arrives with each character, so the block
            // format is touched only on a difference; the last character's value holds.
            QTextBlockFormat absatzFormat = cursor.blockFormat();
            if (absatzFormat.alignment() != z.ausrichtung) {
                absatzFormat.setAlignment(z.ausrichtung);
                cursor.setBlockFormat(absatzFormat);
            }
            cursor.insertText(t, f);
        },
        [&] { cursor.insertBlock(); }, tabellen);
}

// The same walk with the formatting ignored. Trailing paragraph ends are cut, but text that is not
// RTF comes back unchanged.
QString rtfPlainText(const QString& rtf) {
    if (!rtf.startsWith("{\\rtf")) return rtf;
    QString text;
    RtfTabellen tabellen;
    rtfLaufen(rtf, [&](const QString& t, const RtfZustand&) { text += t; }, [&] { text += '\n'; }, tabellen);
    while (text.endsWith('\n')) text.chop(1);
    return text;
}

// Two passes over the same fragments. The first collects fonts and colours under the same
// conditions by which the second looks them up, so indexOf finds each one; changing one side alone
// would break the numbers.
QString writeRtf(const QTextDocument& document) {
    // Font and colour tables from what the text uses; font 0 is the default.
    QStringList schriften{QStringLiteral("Arial")};
    QList<QColor> farben;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList familien = f.fontFamilies().toStringList();
            if (!familien.isEmpty() && !schriften.contains(familien.first())) schriften << familien.first();
            if (f.hasProperty(QTextFormat::ForegroundBrush) && !farben.contains(f.foreground().color()))
                farben << f.foreground().color();
        }
    QString aus = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < schriften.size(); ++i) aus += QString("{\\f%1\\fnil %2;}").arg(i).arg(schriften[i]);
    aus += "}";
    if (!farben.isEmpty()) {
        // The bare ";" is entry 0, the automatic colour, so farben[0] becomes \cf1.
        aus += "{\\colortbl;";
        for (const QColor& c : farben) aus += QString("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        aus += "}";
    }
    aus += "\\f0\\fs20 ";
    bool ersterAbsatz = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \par stands between paragraphs only; after the last one it would add an empty paragraph
        // on reading.
        if (!ersterAbsatz) aus += "\\par\n";
        ersterAbsatz = false;
        aus += "\\pard";
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a == Qt::AlignRight) aus += "\\qr";
        else if (a == Qt::AlignHCenter) aus += "\\qc";
        else if (a == Qt::AlignJustify) aus += "\\qj";
        aus += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment teil = it.fragment();
            const QTextCharFormat f = teil.charFormat();
            // A group per fragment lets its formatting end with "}", without words for switching
            // it off.
            aus += "{";
            const QStringList familien = f.fontFamilies().toStringList();
            if (!familien.isEmpty()) aus += "\\f" + QString::number(schriften.indexOf(familien.first()));
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                aus += "\\cf" + QString::number(farben.indexOf(f.foreground().color()) + 1);
            if (f.fontWeight() >= QFont::Bold) aus += "\\b";
            if (f.fontItalic()) aus += "\\i";
            if (f.fontUnderline()) aus += "\\ul";
            // 10.5 points become \fs21. Without a point size the \fs20 from the start applies.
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
