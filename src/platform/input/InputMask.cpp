/*
 * Translates the program's input masks into Qt's. The first function maps a mask character by
 * character; the second works on that result, swaps the letter positions for what a lookup table
 * admits and can put upper case in front. It relies on the first one escaping a literal "A", so
 * that a bare "A" can only stem from "?".
 */
#include "platform/input/InputMask.h"

namespace zarfin::input {

QString qtInputMask(const QString& programMask) {
    // Characters with a meaning in Qt's masks must be escaped to stay literal.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[];\\");
    QString out;
    for (int i = 0; i < programMask.size(); ++i) {
        const QChar c = programMask[i];
        switch (c.unicode()) {
        case u'#': out += u'9'; break;
        case u'9': out += u'0'; break;
        case u'?': out += u'A'; break;
        case u'A': out += u'N'; break;
        case u'a': out += u'n'; break;
        case u'&': out += u'X'; break;
        case u'C': out += u'x'; break;
        case u'>':
        case u'<': out += c; break;
        case u'\\':
            // The escape survives only where Qt needs it: "\#" stays "\#", but "\-" becomes a
            // plain "-". A backslash that ends the mask is dropped.
            if (i + 1 < programMask.size()) {
                const QChar next = programMask[++i];
                if (qtSpecial.contains(next)) out += u'\\';
                out += next;
            }
            break;
        default:
            if (qtSpecial.contains(c)) out += u'\\';
            out += c;
        }
    }
    return out;
}

QString qtInputMask(const QString& programMask, const QString& lookupTable, bool autoConvert) {
    QString out = qtInputMask(programMask);
    if (!lookupTable.isEmpty()) {
        const bool letters = lookupTable.contains(QStringLiteral("A-Z"), Qt::CaseInsensitive);
        const bool digits = lookupTable.contains(QStringLiteral("0-9"));
        // Positions are optional so that a shorter value can be entered.
        const QChar position = letters && digits ? u'n' : letters ? u'a' : u'0';
        QString replaced;
        for (int i = 0; i < out.size(); ++i) {
            // An escaped pair is copied whole; otherwise the literal in "\A" would turn into an
            // input position.
            if (out[i] == u'\\' && i + 1 < out.size()) {
                replaced += out[i];
                replaced += out[++i];
            } else {
                replaced += out[i] == u'A' ? position : out[i];
            }
        }
        out = replaced;
    }
    if (autoConvert && !out.startsWith(u'>')) out.prepend(u'>');
    return out;
}

} // namespace zarfin::input
