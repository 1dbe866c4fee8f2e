/*
 * Converts between date text, serial day numbers and Qt date/time values. Text goes through
 * dateParts, which tries the ISO-like form first, then three-part dates, then a bare time;
 * parseDate only joins the two halves it returns. Serial numbers and bare times share the same day
 * zero, so "06:00" and 0.25 give the same moment. Unusable input comes back as nullopt.
 */
#include "platform/jet/sql/JetDate.h"

#include <QLocale>
#include <cmath>

namespace zarfin::jet::sql {

namespace {

const QDate kDayZero(1899, 12, 30);

// Reads exactly count digits with no sign or spaces. On failure value may hold a partial number,
// so use it only after true.
bool digits(std::string_view s, size_t at, size_t count, int& value) {
    if (at + count > s.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// "hh:mm[:ss]" from position at to the end of s.
bool parseTime(std::string_view s, QTime& time) {
    const QString text = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
    // Blank text counts as midnight, which lets a date without a time pass through here.
    if (text.isEmpty()) {
        time = QTime(0, 0);
        return true;
    }
    for (const char* format : {"h:m:s", "h:m", "h:m:s AP", "h:m AP"}) {
        time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return true;
    }
    return false;
}

// Years of one or two digits pivot at 30: 29 becomes 2029, 30 becomes 1930. The digit count
// decides, so "0029" stays year 29.
int fullYear(int year, int length) {
    if (length > 2)
        return year;
    return year + (year < 30 ? 2000 : 1900);
}

} // namespace

std::optional<DateParts> dateParts(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The stored form first: it is by far the most common.
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-' && digits(s, 0, 4, year) && digits(s, 5, 2, month)
        && digits(s, 8, 2, day)) {
        if (s.size() == 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':'
            && digits(s, 11, 2, hour) && digits(s, 14, 2, minute) && digits(s, 17, 2, second)) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second);
            if (date.isValid() && time.isValid())
                return DateParts{date, time};
            return std::nullopt;
        }
        QTime time;
        const QDate date(year, month, day);
        if (date.isValid() && (s.size() == 10 || ((s[10] == ' ' || s[10] == 'T') && parseTime(s.substr(11), time))))
            return DateParts{date, s.size() == 10 ? QTime(0, 0) : time};
        // Text that matched yyyy-mm-dd never falls through to the looser forms below.
        return std::nullopt;
    }
    // d.m.yyyy (German) or m/d/yyyy (Jet's literal order), optionally with a time.
    size_t i = 0;
    int parts[3] = {0, 0, 0};
    size_t lengths[3] = {0, 0, 0};
    char separator = 0;
    int count = 0;
    while (count < 3 && i < s.size()) {
        size_t start = i;
        int value = 0;
        // The four-digit cap keeps value small; a fifth digit then fails the separator or end
        // check.
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 4)
            value = value * 10 + (s[i++] - '0');
        if (i == start)
            break;
        parts[count] = value;
        lengths[count++] = i - start;
        if (count < 3) {
            if (i >= s.size() || (s[i] != '.' && s[i] != '/' && s[i] != '-'))
                break;
            if (separator && s[i] != separator)
                return std::nullopt;
            separator = s[i++];
        }
    }
    if (count == 3 && (i == s.size() || s[i] == ' ')) {
        QDate date;
        if (separator == '.')
            date = QDate(fullYear(parts[2], lengths[2]), parts[1], parts[0]);
        else if (lengths[0] == 4)
            date = QDate(parts[0], parts[1], parts[2]);
        else
            date = QDate(fullYear(parts[2], lengths[2]), parts[0], parts[1]);
        QTime time;
        if (!date.isValid() || !parseTime(s.substr(i), time))
            return std::nullopt;
        return DateParts{date, time};
    }
    QTime time;
    // The colon test matters because parseTime accepts blank text, and an empty string must not
    // become day zero.
    if (s.find(':') != std::string_view::npos && parseTime(s, time))
        return DateParts{kDayZero, time};
    return std::nullopt;
}

std::optional<QDateTime> parseDate(std::string_view text) {
    const std::optional<DateParts> parts = dateParts(text);
    if (!parts)
        return std::nullopt;
    return QDateTime(parts->date, parts->time);
}

std::optional<QDateTime> dateFromSerial(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return std::nullopt;
    const double whole = std::floor(days);
    // Jet counts the fraction away from day zero for negative days.
    const double fraction = days < 0 && whole != days ? days - std::ceil(days) : days - whole;
    const qint64 dayNumber = days < 0 ? qint64(std::ceil(days)) : qint64(whole);
    const int seconds = int(std::llround(std::fabs(fraction) * 86400.0));
    // Rounding can reach 86400, which addSecs would wrap to 00:00 of the same day, so it is capped
    // at 23:59:59.
    return QDateTime(kDayZero.addDays(dayNumber), QTime(0, 0).addSecs(std::min(seconds, 86399)));
}

// Zero-padded so that dateParts reads it back through its 19-character branch for four-digit
// years; milliseconds are dropped.
QString isoText(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

} // namespace zarfin::jet::sql
