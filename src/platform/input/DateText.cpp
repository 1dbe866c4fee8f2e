/*
 * Turns a typed short date into a QDate and words the refusal for text that is none. parseDate
 * trims the text, splits it into day, month and year strings by one of two patterns, fills gaps
 * from today and lets QDate check the result. Empty and refused text both return no date; only the
 * valid flag tells them apart.
 */
#include "platform/input/DateText.h"

#include "platform/input/NumberText.h"

#include <QRegularExpression>
#include <QStringList>

namespace zarfin::input {
namespace {

int fullYear(const QString& year, int currentYear) {
    const int y = year.toInt();
    switch (year.size()) {
    case 0: return currentYear;
    case 1:
    case 2: return y < 30 ? 2000 + y : 1900 + y;
    case 4: return y;
    // A three-digit year as in "1.3.202" lands here, and parseDate refuses the 0.
    default: return 0;
    }
}

} // namespace

std::optional<QDate> parseDate(const QString& text, const QDate& today, bool* valid) {
    if (valid) *valid = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;

    QString day, month, year;
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})(?:[./-](\\d{1,2})?(?:[./-](\\d{1,4})?)?)?$"));
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const bool hasSeparator = t.contains(u'.') || t.contains(u'/') || t.contains(u'-');
    if (const auto m = separated.match(t); hasSeparator && m.hasMatch()) {
        day = m.captured(1);
        month = m.captured(2);
        year = m.captured(3);
    } else if (!hasSeparator && digits.match(t).hasMatch() && (t.size() <= 2 || t.size() == 4 || t.size() == 6 || t.size() == 8)) {
        // Fixed places: "010324" splits into 01, 03 and 24, while "15" leaves month and year
        // empty.
        day = t.left(2);
        month = t.mid(2, 2);
        year = t.mid(4);
    } else {
        if (valid) *valid = false;
        return std::nullopt;
    }
    const int y = fullYear(year, today.year());
    // The current month is filled in before the check, so "31" is refused in a 30-day month.
    const QDate date(y, month.isEmpty() ? today.month() : month.toInt(), day.toInt());
    if (!date.isValid() || y == 0) {
        if (valid) *valid = false;
        return std::nullopt;
    }
    return date;
}

QString notADateMessage(const QString& typed, const QString& field) {
    return refusalMessage(typed, QStringLiteral("kein gültiges Datum"), field,
                          QStringLiteral("ein Datum wie ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace zarfin::input
