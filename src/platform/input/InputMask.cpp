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

} // namespace zarfin::input
