// Date and time sections: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm
// (minutes right after an hour or before seconds), q, y yy yyyy, h hh, n nn,
// s ss, ttttt, c, the 12-hour markers AM/PM am/pm A/P a/p AMPM, and "/" and
// ":" for the locale's date and time separators.
#include "platform/format/Pattern.h"

#include <QRegularExpression>
#include <algorithm>

namespace zarfin::format {
namespace {

enum class Tok {
    Day,
    Weekday,
    Month,
    Minute,
    Quarter,
    Year,
    Hour,
    Second,
    LongTime,
    General,
    AmPm,
    DateSep,
    TimeSep,
    Literal
};

struct Token {
    Tok kind;
    int count = 1;
    QString text; // Literal: the text; AmPm: the marker as written ("" for AMPM)
};

// Windows' German abbreviations, which the program's reports show.
const char* const kGermanDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const char* const kGermanMonths[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

// The first character of a Qt date or time format that is neither a letter nor a quote.
QString separatorOf(const QString& qtFormat, QChar fallback) {
    for (const QChar c : qtFormat)
        if (!c.isLetter() && c != u'\'') return QString(c);
    return QString(fallback);
}

QString two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Non-literal characters from `at` on spell `word` (without regard to case).
bool spells(const Section& section, std::size_t at, QStringView word) {
    if (at + std::size_t(word.size()) > section.size()) return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        const Piece& p = section[at + std::size_t(k)];
        if (p.literal || p.text[0].toLower() != word[k]) return false;
    }
    return true;
}

// The format letters, with the longest run each one reads as one token.
struct Letter {
    char16_t c;
    Tok kind;
    int longest;
};
const Letter kLetters[] = {{u'd', Tok::Day, 6},     {u'w', Tok::Weekday, 2}, {u'm', Tok::Month, 4},
                           {u'q', Tok::Quarter, 1}, {u'h', Tok::Hour, 2},    {u'n', Tok::Minute, 2},
                           {u's', Tok::Second, 2},  {u'c', Tok::General, 1}, {u'/', Tok::DateSep, 1},
                           {u':', Tok::TimeSep, 1}};

// The length of the 12-hour marker that starts at `at`, 0 for none.
qsizetype markerLength(const Section& section, std::size_t at) {
    for (QStringView marker : {u"am/pm", u"a/p", u"ampm"})
        if (spells(section, at, marker)) return marker.size();
    return 0;
}

std::vector<Token> tokenize(const Section& section) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < section.size();) {
        const Piece& p = section[i];
        if (p.literal) {
            tokens.push_back({Tok::Literal, 1, p.text});
            ++i;
            continue;
        }
        if (const qsizetype length = markerLength(section, i)) {
            QString written;
            if (length != 4)
                for (qsizetype k = 0; k < length; ++k)
                    written += section[i + std::size_t(k)].text;
            tokens.push_back({Tok::AmPm, 1, written});
            i += std::size_t(length);
            continue;
        }
        const QChar c = p.text[0].toLower();
        int run = 1;
        while (i + std::size_t(run) < section.size() && !section[i + std::size_t(run)].literal &&
               section[i + std::size_t(run)].text[0].toLower() == c)
            ++run;
        // "yyy" is "yy" and "y"; "t" counts only as the five of "ttttt".
        int count = run;
        Tok kind = Tok::Literal;
        if (c == u'y') {
            kind = Tok::Year;
            count = run >= 4 ? 4 : (run >= 2 ? 2 : 1);
        } else if (c == u't' && run >= 5) {
            kind = Tok::LongTime;
            count = 5;
        } else if (const auto* l = std::find_if(std::begin(kLetters), std::end(kLetters),
                                                [&](const Letter& l) { return l.c == c; });
                   l != std::end(kLetters)) {
            kind = l->kind;
            count = std::min(run, l->longest);
        } else {
            count = 1;
        }
        tokens.push_back({kind, count, kind == Tok::Literal ? p.text : QString()});
        i += std::size_t(count);
    }
    return tokens;
}

bool isField(Tok kind) {
    return kind != Tok::Literal && kind != Tok::DateSep && kind != Tok::TimeSep;
}

// "m" and "mm" mean minutes right after an hour or right before seconds.
void resolveMinutes(std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Tok::Month || tokens[i].count > 2) continue;
        std::size_t before = i, after = i + 1;
        while (before > 0 && !isField(tokens[before - 1].kind))
            --before;
        while (after < tokens.size() && !isField(tokens[after].kind))
            ++after;
        if ((before > 0 && tokens[before - 1].kind == Tok::Hour) ||
            (after < tokens.size() && tokens[after].kind == Tok::Second))
            tokens[i].kind = Tok::Minute;
    }
}

QString dayName(const QDate& date, int count, const QLocale& locale) {
    if (count == 3 && german(locale)) return QString::fromUtf8(kGermanDays[date.dayOfWeek() - 1]);
    return locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString monthName(const QDate& date, int count, const QLocale& locale) {
    if (count == 3 && german(locale)) return QString::fromUtf8(kGermanMonths[date.month() - 1]);
    return locale.monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
}

// Qt's long time format carries the time zone ("HH:mm:ss t"), which Windows' does not.
QString qtLongTimeFormat(const QLocale& locale) {
    QString f = locale.timeFormat(QLocale::LongFormat);
    f.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return f.trimmed();
}

} // namespace

QString shortDate(const QDate& date, const QLocale& locale) {
    // The program runs on a short date with a four-digit year.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy"))) f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(date, f);
}

QString longDate(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QLocale::LongFormat);
}

QString longTime(const QTime& time, const QLocale& locale) {
    return locale.toString(time, qtLongTimeFormat(locale));
}

QString generalDate(const QDateTime& value, const QLocale& locale) {
    // Day 0 (30 December 1899) is a time alone; midnight is a date alone.
    const bool timeOnly = value.date() == QDate(1899, 12, 30) && value.time() != QTime(0, 0);
    if (timeOnly) return longTime(value.time(), locale);
    if (value.time() == QTime(0, 0)) return shortDate(value.date(), locale);
    return shortDate(value.date(), locale) + u' ' + longTime(value.time(), locale);
}

QString dateSection(const QDateTime& value, const Section& section, const QLocale& locale) {
    std::vector<Token> tokens = tokenize(section);
    resolveMinutes(tokens);
    const bool twelveHours =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Tok::AmPm; });
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const Token& token : tokens) {
        const int n = token.count;
        switch (token.kind) {
        case Tok::Day:
            if (n <= 2)
                out += n == 1 ? QString::number(d.day()) : two(d.day());
            else if (n <= 4)
                out += dayName(d, n, locale);
            else
                out += n == 5 ? shortDate(d, locale) : longDate(d, locale);
            break;
        case Tok::Weekday:
            out += QString::number(n == 1 ? weekday(d) : weekOfYear(d));
            break;
        case Tok::Month:
            if (n <= 2)
                out += n == 1 ? QString::number(d.month()) : two(d.month());
            else
                out += monthName(d, n, locale);
            break;
        case Tok::Minute:
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            break;
        case Tok::Quarter:
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case Tok::Year:
            if (n == 1)
                out += QString::number(d.dayOfYear());
            else
                out += n == 2 ? two(d.year() % 100)
                              : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case Tok::Hour: {
            const int h = twelveHours ? (t.hour() + 11) % 12 + 1 : t.hour();
            out += n == 1 ? QString::number(h) : two(h);
            break;
        }
        case Tok::Second:
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            break;
        case Tok::LongTime:
            out += longTime(t, locale);
            break;
        case Tok::General:
            out += generalDate(value, locale);
            break;
        case Tok::AmPm: {
            const bool am = t.hour() < 12;
            if (token.text.isEmpty())
                out += am ? locale.amText() : locale.pmText();
            else if (token.text.size() == 5)
                out += am ? token.text.left(2) : token.text.mid(3);
            else
                out += am ? token.text.left(1) : token.text.mid(2);
            break;
        }
        case Tok::DateSep:
            out += separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
            break;
        case Tok::TimeSep:
            out += separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
            break;
        case Tok::Literal:
            out += token.text;
            break;
        }
    }
    return out;
}

int weekday(const QDate& date, int firstDay) {
    const int sundayBased = date.dayOfWeek() % 7 + 1; // Sunday 1 ... Saturday 7
    return (sundayBased - firstDay + 7) % 7 + 1;
}

int weekOfYear(const QDate& date, int firstDay) {
    const int offset = weekday(QDate(date.year(), 1, 1), firstDay) - 1;
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

} // namespace zarfin::format
