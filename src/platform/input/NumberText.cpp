#include "platform/input/NumberText.h"

#include <QRegularExpression>

namespace zarfin::input {

namespace {

// The minus sign U+2212 of typeset texts is a minus as the hyphen is.
constexpr QChar kMinusSign = QChar(0x2212);

// A hyphen, en or em dash or minus sign.
bool isDash(QChar c) { return c == u'-' || c == QChar(0x2013) || c == QChar(0x2014) || c == kMinusSign; }

// The dashes that stand for the decimals behind a decimal separator, as in "5,-"
// and "5,--" for whole euros: one or two, with no digit behind them.
qsizetype decimalDashes(const QString& text, qsizetype from) {
    qsizetype n = 0;
    while (n < 2 && from + n < text.size() && isDash(text[from + n])) ++n;
    if (n == 0 || (from + n < text.size() && text[from + n].isDigit())) return 0;
    return n;
}

// The text with the locale's decimal separator as "," and its group separator as
// ".", and any other "," or "." as a mark no number holds, so that one pattern,
// compiled once, reads every locale.
QString withGermanSeparators(const QString& text, const QString& point, const QString& group) {
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, point.size()) == point) {
            t += u',';
            i += point.size() - 1;
        } else if (!group.isEmpty() && text.mid(i, group.size()) == group) {
            t += u'.';
            i += group.size() - 1;
        } else {
            t += text[i] == u',' || text[i] == u'.' ? QChar(u'#') : text[i];
        }
    }
    return t;
}

} // namespace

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
            i += int(point.size() - 1 + decimalDashes(text, i + point.size()));
        } else if (c == u'-' || c == kMinusSign || c == u'(') {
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

bool isNumberText(const QString& text, const QLocale& locale, const QString& unit) {
    QString t = text.trimmed().replace(kMinusSign, u'-');
    const QString u = unit.trimmed();
    if (!u.isEmpty() && t.endsWith(u, Qt::CaseInsensitive)) t = t.chopped(u.size()).trimmed();
    if (t.isEmpty()) return text.trimmed().isEmpty();
    if (t.startsWith(u'(') && t.endsWith(u')')) t = t.mid(1, t.size() - 2).trimmed();
    t = withGermanSeparators(t, locale.decimalPoint(), locale.groupSeparator());
    // "5,-" is five: its dash is no minus.
    const qsizetype lastComma = t.lastIndexOf(u',');
    if (lastComma >= 0 && lastComma + 1 + decimalDashes(t, lastComma + 1) == t.size()) t.truncate(lastComma + 1);
    // Digits, grouped by threes or not at all, then the decimals. A minus behind follows a digit:
    // "5, -" is the dash of "5,-" set apart, or a minus after nothing, and reads as neither.
    static const QRegularExpression number(
        QStringLiteral("^(?:[-+]\\s*)?(?:[1-9]\\d{0,2}(?:\\.\\d{3})+|\\d+)?(?:,\\d*)?(?:(?<=\\d)\\s*-)?$"));
    if (!number.match(t).hasMatch()) return false;
    bool digit = false;
    for (const QChar c : t) digit |= c.isDigit();
    // A sign in front and a minus behind at once is no number either.
    return digit && !((t.startsWith(u'-') || t.startsWith(u'+')) && t.endsWith(u'-'));
}

std::optional<double> readNumber(const QString& text, const QLocale& locale) {
    if (!isNumberText(text, locale)) return std::nullopt;
    return parseNumber(text, locale);
}

QString refusalMessage(const QString& typed, const QString& what, const QString& field, const QString& takes) {
    return QStringLiteral("\u201E%1\u201C ist %2.\r\r%3 nimmt %4 an. Bitte korrigieren Sie die Eingabe!")
        .arg(typed.trimmed(), what, field, takes);
}

QString notANumberMessage(const QString& typed, const QString& field) {
    return refusalMessage(typed, QStringLiteral("keine Zahl"), field,
                          QStringLiteral("nur Ziffern, ein Dezimalkomma und ein Vorzeichen"));
}

} // namespace zarfin::input
