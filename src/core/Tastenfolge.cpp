/*
 * Parses key strings into keystrokes in one pass from left to right. TastenfolgeLesen collects
 * modifier signs until an item follows, builds that item's keystrokes from a key name or from
 * single characters, and then starts again without modifiers. Names are looked up in a fixed
 * table, while characters go through TastencodeVonZeichencode, which may add Shift. Nothing is
 * carried over from one call to the next.
 */
#include "core/Tastenfolge.h"

#include <QHash>

namespace zarfin {

int TastencodeVonName(const QString& name) {
    static const QHash<QString, int> namen = [] {
        QHash<QString, int> h{{"SHIFT", 16}, {"UMSCHALT", 16}, {"UMSCH", 16}, {"CTRL", 17}, {"STRG", 17},
                              {"CONTROL", 17}, {"ALT", 18}, {"BACKSPACE", 8}, {"BS", 8}, {"BKSP", 8},
                              {"BACK", 8}, {"BREAK", 19}, {"CAPSLOCK", 20}, {"DELETE", 46}, {"DEL", 46},
                              {"DOWN", 40}, {"END", 35}, {"ENTER", 13}, {"ESC", 27}, {"ESCAPE", 27},
                              {"HOME", 36}, {"INSERT", 45}, {"INS", 45}, {"LEFT", 37}, {"NUMLOCK", 144},
                              {"PGDN", 34}, {"PGUP", 33}, {"PRTSC", 44}, {"RIGHT", 39}, {"SCROLLLOCK", 145},
                              {"TAB", 9}, {"UP", 38}};
        // F1 gets 112 and F16 gets 127.
        for (int f = 1; f <= 16; ++f) h.insert(QStringLiteral("F%1").arg(f), 111 + f);
        return h;
    }();
    return namen.value(name.toUpper(), 0);
}

int TastencodeVonZeichencode(int code, int& umschalter) {
    const QChar c(code);
    if (c >= u'A' && c <= u'Z') {
        umschalter |= UmschalterShift;
        return code;
    }
    // Letter keys have the codes of the capitals, so "c" (99) becomes 67; digits and the blank
    // already equal their key codes.
    if (c >= u'a' && c <= u'z') return code - 32;
    if ((c >= u'0' && c <= u'9') || c == u' ') return code;
    return 0;
}

int TastencodeVonZeichen(const QString& zeichen, int& umschalter) {
    return zeichen.isEmpty() ? 0 : TastencodeVonZeichencode(zeichen[0].unicode(), umschalter);
}

namespace {

Tastenanschlag zeichenAnschlag(QChar zeichen, int umschalter, int anzahl = 1) {
    Tastenanschlag t;
    t.umschalter = umschalter;
    // The modifiers must be copied in first, because this call adds Shift to them: "^A" ends with
    // 2 + 1 = 3.
    t.taste = TastencodeVonZeichencode(zeichen.unicode(), t.umschalter);
    t.anzahl = anzahl;
    t.zeichen = zeichen;
    return t;
}

Tastenanschlag namensAnschlag(int taste, int umschalter, int anzahl = 1) {
    return {taste, umschalter, anzahl, QChar()};
}

} // namespace

QList<Tastenanschlag> TastenfolgeLesen(const QString& tasten) {
    QList<Tastenanschlag> folge;
    int umschalter = 0;
    int i = 0;
    while (i < tasten.size()) {
        const QChar c = tasten[i];
        if (c == u'+' || c == u'^' || c == u'%') {
            umschalter |= c == u'+' ? UmschalterShift : c == u'^' ? UmschalterStrg : UmschalterAlt;
            ++i;
            continue;
        }
        if (c == u'~') {
            folge << namensAnschlag(13, umschalter);
        } else if (c == u'(') {
            const int ende = tasten.indexOf(u')', i + 1);
            if (ende < 0) break;
            // Each character of the group gets the modifiers in front of it, so "^(ac)" gives
            // Ctrl+A and Ctrl+C. A "+" inside the group is a plain character.
            for (const QChar z : tasten.mid(i + 1, ende - i - 1).trimmed()) folge << zeichenAnschlag(z, umschalter);
            i = ende;
        } else if (c == u'{') {
            const int ende = tasten.indexOf(u'}', i + 1);
            if (ende < 0) break;
            const QString inhalt = tasten.mid(i + 1, ende - i - 1).trimmed();
            // Moves to the closing brace, so that the step at the end of the loop goes past it.
            i = ende;
            const int name = TastencodeVonName(inhalt);
            if (inhalt.isEmpty()) {
                // "{}}" types a closing brace.
                if (i + 1 < tasten.size() && tasten[i + 1] == u'}') {
                    folge << zeichenAnschlag(u'}', umschalter);
                    ++i;
                }
            } else if (name != 0) {
                folge << namensAnschlag(name, umschalter);
            } else if (!inhalt.contains(u' ')) {
                // Content that is no key name types its first character alone: "{+}" is a literal
                // plus.
                folge << zeichenAnschlag(inhalt[0], umschalter);
            } else {
                // In "{BS 4}" the blank is at 2, which gives the key "BS" and the count 4. The
                // content is trimmed, so the key in front of the blank cannot be empty.
                const int blank = inhalt.indexOf(u' ');
                const QString schlüssel = inhalt.left(blank);
                bool zahl = false;
                const int anzahl = inhalt.mid(blank + 1).trimmed().toInt(&zahl);
                if (zahl && anzahl >= 1) {
                    const int benannt = schlüssel == u"~" ? 13 : TastencodeVonName(schlüssel);
                    folge << (benannt != 0 ? namensAnschlag(benannt, umschalter, anzahl)
                                           : zeichenAnschlag(schlüssel[0], umschalter, anzahl));
                }
            }
        } else {
            folge << zeichenAnschlag(c, umschalter);
        }
        // Modifiers hold for one item, even for one that gave no keystroke.
        umschalter = 0;
        ++i;
    }
    return folge;
}

} // namespace zarfin
