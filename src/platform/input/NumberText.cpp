#include "platform/input/NumberText.h"

namespace zarfin::input {

std::optional<double> parseNumber(const QString& text, const QLocale& locale) {
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString plain;
    bool negative = false, digits = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            plain += QChar(u'0' + c.digitValue());
            digits = true;
        } else if (text.mid(i, point.size()) == point) {
            if (!plain.contains(u'.')) plain += u'.';
        } else if (c == u'-' || c == u'(') {
            negative = true;
        } else if (text.mid(i, group.size()) == group) {
            continue;
        }
    }
    if (!digits) return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

} // namespace zarfin::input
