/*
 * Checks and adapts single characters against a text input's format. Each format character admits
 * a class or itself, and one match is enough. textFormatAllows does not convert: under "A9" it
 * refuses "b", which passes only after textFormatConvert has made it "B".
 */
#include "platform/input/TextFormat.h"

namespace zarfin::input {

bool textFormatAllows(const QString& format, QChar c) {
    if (format.isEmpty()) return true;
    for (const QChar f : format) {
        switch (f.unicode()) {
        case u'A':
            if (c.isLetter() && c.isUpper()) return true;
            break;
        case u'a':
            if (c.isLetter() && c.isLower()) return true;
            break;
        case u'9':
            if (c.isDigit()) return true;
            break;
        case u'#':
            if (c.isDigit() || QStringLiteral("+-,. ").contains(c)) return true;
            break;
        case u'@':
            if (c.isPrint() && !c.isLetterOrNumber() && !c.isSpace()) return true;
            break;
        default:
            if (c == f) return true;
        }
    }
    return false;
}

QChar textFormatConvert(const QString& format, QChar c) {
    // An "a" in the format admits small letters as they are, so nothing is converted then.
    if (c.isLower() && format.contains(u'A') && !format.contains(u'a')) return c.toUpper();
    return c;
}

} // namespace zarfin::input
