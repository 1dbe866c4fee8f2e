/*
 * Turns a value into display text by a Format pattern or a named format. jetFormat tries the named
 * number formats first, then the date side, then a number pattern, and last the plain text. Date
 * patterns are walked once by runs of equal letters; number patterns are split into sections, one
 * is picked by the value's sign, and that section is cut into literal text and digit places. No
 * state is kept between calls: separators and the currency symbol are asked of the default locale
 * each time.
 */
#include "platform/jet/sql/JetFormat.h"

#include "platform/jet/sql/JetDate.h"

#include <QLocale>
#include <cmath>

namespace zarfin::jet::sql {

namespace {

// month has to be 1 to 12, as the German table is indexed with month - 1. Only the language is
// compared, so Austrian and Swiss German take the table too.
QString monthAbbreviation(int month) {
    // Windows' German abbreviations, which the program's reports show.
    static const char* const german[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    const QLocale locale;
    if (locale.language() == QLocale::German)
        return QString::fromUtf8(german[month - 1]);
    return locale.monthName(month, QLocale::ShortFormat);
}

// Formats a sample date and takes the first character that is no digit: 22.11.00 gives the dot.
// The slash is left for a locale whose short date holds digits alone.
QChar dateSeparator() {
    const QString sample = QLocale().toString(QDate(2000, 11, 22), QLocale::ShortFormat);
    for (QChar c : sample)
        if (!c.isDigit())
            return c;
    return u'/';
}

// Tells whether a value that is both number and date is to be shown as a date. Escaped and quoted
// characters are stepped over, so 0.00 "m" stays a number pattern while mm counts as a date.
bool isDatePattern(const QString& pattern) {
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i].toLower();
        if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            const int close = pattern.indexOf(u'"', i + 1);
            i = close < 0 ? pattern.size() : close;
        } else if (QStringView(u"dmyqwhnsc").contains(c)) {
            return true;
        }
    }
    return false;
}

QString two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString formatDate(const QDateTime& value, const QString& pattern) {
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale locale;
    QString out;
    bool lastWasHour = false;
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == lower)
            ++run;
        if (c == u'\\' && i + 1 < n) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const int close = pattern.indexOf(u'"', i + 1);
            const int stop = close < 0 ? n : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Tested before the single letters, or the M of AM would be read as a month or minute.
        if (pattern.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        if (lower == u'd') {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += two(d.day());
            else if (run == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += locale.toString(d, run == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lower == u'm') {
            // m after an hour or before seconds is minutes.
            int j = i + run;
            while (j < n && !QStringView(u"dmyqwhnsDMYQWHNS").contains(pattern[j]))
                ++j;
            // In hh:mm the hour came before, in mm:ss the seconds follow, so both mean minutes;
            // dd.mm.yyyy gives the month. Three or more m are a month name in either place.
            const bool minutes = run <= 2 && (lastWasHour || (j < n && pattern[j].toLower() == u's'));
            if (minutes)
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += two(d.month());
            else if (run == 3)
                out += monthAbbreviation(d.month());
            else
                out += locale.monthName(d.month(), QLocale::LongFormat);
        } else if (lower == u'y') {
            if (run == 1)
                out += QString::number(d.dayOfYear());
            else if (run == 2)
                out += two(d.year() % 100);
            else
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else if (lower == u'q') {
            // May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
        } else if (lower == u'w') {
            out += QString::number(run == 1 ? jetWeekday(d) : jetWeekOfYear(d));
        } else if (lower == u'h') {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
        } else if (lower == u'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lower == u's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else if (lower == u'c') {
            out += locale.toString(d, QLocale::ShortFormat);
            // A time of midnight is left out, so a plain date shows no 00:00:00.
            if (t != QTime(0, 0))
                out += u' ' + t.toString(QStringLiteral("HH:mm:ss"));
        } else if (c == u'/') {
            out += QString(dateSeparator()).repeated(run);
        } else {
            out += QString(c).repeated(run);
        }
        // Blanks, colons and slashes keep the hour in force, so h : mm still reads minutes. Quoted
        // and escaped text leaves the loop body earlier and keeps it as well.
        if (!c.isSpace() && c != u':' && c != u'/')
            lastWasHour = lower == u'h';
        i += run;
    }
    return out;
}

// Rounds half away from zero, as Format does.
QString fixedDigits(double value, int decimals) {
    // Scaling first lets std::round see the digit to be dropped: 0.125 with two decimals becomes
    // 12.5, then 13, then 0.13.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded, 'f', decimals);
}

// Writes the size of value by one section; the sign is dropped and left to formatNumber. With
// #,##0.00 the value 1234.5 has at least one integer digit, grouping and exactly two decimals:
// 1,234.50 in an English locale.
QString formatNumberSection(double value, const QString& section) {
    // Split the section into the literal text before and after the digits.
    QString prefix, suffix, digits;
    bool percent = false;
    bool seenDigits = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == u'\\' && i + 1 < section.size()) {
            literal = section[++i];
        } else if (c == u'"') {
            const int close = section.indexOf(u'"', i + 1);
            const int stop = close < 0 ? section.size() : close;
            literal = section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'0' || c == u'#' || ((c == u'.' || c == u',') && (seenDigits || (i + 1 < section.size() && (section[i + 1] == u'0' || section[i + 1] == u'#'))))) {
            // A point or comma counts as a digit place only after other places or right before
            // one; elsewhere it is literal text.
            digits += c;
            seenDigits = true;
            continue;
        } else {
            if (c == u'%')
                percent = true;
            literal = c;
        }
        (seenDigits ? suffix : prefix) += literal;
    }
    // Only a bare percent sign scales, as quoted and escaped ones were taken as literals above:
    // 0.256 by 0.0% gives 25.6%.
    if (percent)
        value *= 100;
    const int point = digits.indexOf(u'.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString decimalPart = point < 0 ? QString() : digits.mid(point + 1);
    const bool grouping = integerPart.contains(u',');
    const int minInteger = int(integerPart.count(u'0'));
    const int maxDecimals = int(decimalPart.count(u'0') + decimalPart.count(u'#'));
    const int minDecimals = int(decimalPart.count(u'0'));

    QString text = fixedDigits(std::fabs(value), maxDecimals);
    QString whole = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1);
    // Places marked # are optional, so 1.5 by 0.0# loses the zero of 1.50.
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole == u"0" && minInteger == 0)
        whole.clear();
    while (whole.size() < minInteger)
        whole.prepend(u'0');
    const QLocale locale;
    // Going from right to left keeps the remaining positions valid: 1234567 is split at 4, then at
    // 1.
    if (grouping)
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, locale.groupSeparator());
    QString number = whole;
    if (!fraction.isEmpty())
        number += locale.decimalPoint() + fraction;
    return prefix + number + suffix;
}

// Splits at semicolons outside quotes. Backslashes are kept in the section, since
// formatNumberSection takes them apart itself. An empty or absent later section falls back to the
// first.
QString formatNumber(double value, const QString& pattern) {
    QStringList sections;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2]);
    // The section for negatives gets the positive value and has to show the sign itself: -3 by
    // 0.00;(0.00) gives (3.00).
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-value, sections[1]);
    const QString text = formatNumberSection(value, sections[0]);
    // A value that rounds to nothing gets no minus: -0.001 by 0.00 is 0.00.
    const bool zero = std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return value < 0 && !zero ? u'-' + text : text;
}

} // namespace

QString numberText(double value) {
    // Whole numbers below 1e15 fit a qint64 exactly and are written without exponent or decimals;
    // NaN and infinities fail the test and go to the locale.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString jetFormat(const FormatInput& value, const QString& pattern) {
    const QString named = pattern.trimmed().toLower();
    const QLocale locale;
    if (value.number) {
        const double x = *value.number;
        if (named == u"general number")
            return numberText(x);
        // The symbol is quoted so that its characters are not read as pattern signs.
        if (named == u"currency")
            return formatNumber(x, QStringLiteral("#,##0.00 \"") + locale.currencySymbol() + u'"');
        if (named == u"fixed")
            return formatNumber(x, QStringLiteral("0.00"));
        if (named == u"standard")
            return formatNumber(x, QStringLiteral("#,##0.00"));
        if (named == u"percent")
            return formatNumber(x, QStringLiteral("0.00%"));
        if (named == u"yes/no")
            return x != 0 ? QStringLiteral("Ja") : QStringLiteral("Nein");
        if (named == u"true/false")
            return x != 0 ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        if (named == u"on/off")
            return x != 0 ? QStringLiteral("Ein") : QStringLiteral("Aus");
    }
    // A number is read as a date only where the pattern asks for a date.
    if (value.date && (!value.number || isDatePattern(pattern))) {
        const QDateTime& dt = *value.date;
        // An empty pattern reaches this point only for a value that has no number.
        if (named == u"general date" || named.isEmpty())
            return formatDate(dt, QStringLiteral("c"));
        if (named == u"long date")
            return locale.toString(dt.date(), QLocale::LongFormat);
        if (named == u"medium date")
            return formatDate(dt, QStringLiteral("dd-mmm-yy"));
        if (named == u"short date")
            return locale.toString(dt.date(), QLocale::ShortFormat);
        if (named == u"long time" || named == u"medium time")
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (named == u"short time")
            return dt.time().toString(QStringLiteral("HH:mm"));
        return formatDate(dt, pattern);
    }
    if (value.number && !pattern.isEmpty())
        return formatNumber(*value.number, pattern);
    if (value.number)
        return numberText(*value.number);
    return value.text;
}

} // namespace zarfin::jet::sql
