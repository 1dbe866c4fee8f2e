/*
 * Rewrites Format with a constant date pattern as an SQL expression built from substr, strftime
 * and CAST. nativeDateFormat unquotes the pattern and walks through it, collecting literal text in
 * a buffer and turning each run of a date letter into one piece by way of partLength and
 * datePiece. The pieces are joined in pattern order, and storedDate wraps them in a CASE that
 * leaves other values to jet_format. One part without an SQL form makes the whole result empty,
 * never a partial translation.
 */
#include "platform/jet/sql/NativeDates.h"

#include "platform/format/Format.h"
#include "platform/jet/sql/Quoting.h"

#include <QDateTime>
#include <QStringList>

namespace zarfin::jet::sql {

namespace {

// The text the engine stores for a date; anything else is read by the jet_* function.
QString storedDate(const QString& column, const QString& native, const QString& fallback) {
    // One arg call fills all three places in a single pass, so a %1 that came in with the
    // pattern's literal text is not filled a second time.
    return QStringLiteral("(CASE WHEN jet_storeddate(%1) THEN %2 ELSE %3 END)")
        .arg(column, native, fallback);
}

QString asInteger(const QString& text) { return QStringLiteral("CAST(%1 AS INTEGER)").arg(text); }

// The names are looked up while the SQL is built and become constants in it. The first of the
// month is used because every month has that day.
QString monthNames(const QString& column, int count) {
    QString names = QStringLiteral("CASE substr(%1, 6, 2)").arg(column);
    const QString pattern = count == 3 ? QStringLiteral("mmm") : QStringLiteral("mmmm");
    for (int month = 1; month <= 12; ++month)
        names += QStringLiteral(" WHEN '%1' THEN %2")
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(quoted(format::formatDate(QDateTime(QDate(2001, month, 1), QTime(0, 0)), pattern)));
    return names + QStringLiteral(" END");
}

// The SQL of one run of a date letter; empty when the run is not supported.
QString datePiece(QChar letter, int count, const QString& c) {
    switch (letter.unicode()) {
    case u'y':
        if (count == 4) return QStringLiteral("substr(%1, 1, 4)").arg(c);
        if (count == 2) return QStringLiteral("substr(%1, 3, 2)").arg(c);
        // A single y is the day of the year; the cast drops leading zeros, so '032' becomes 32.
        return asInteger(QStringLiteral("strftime('%j', %1)").arg(c));
    case u'm':
        if (count == 1) return asInteger(QStringLiteral("substr(%1, 6, 2)").arg(c));
        if (count == 2) return QStringLiteral("substr(%1, 6, 2)").arg(c);
        return monthNames(c, count);
    case u'q':
        // Integer division gives the quarter: month 3 is 5 / 3 = 1, month 4 is 6 / 3 = 2, month 12
        // is 14 / 3 = 4.
        return QStringLiteral("((%1 + 2) / 3)").arg(asInteger(QStringLiteral("substr(%1, 6, 2)").arg(c)));
    case u'd':
        if (count == 1) return asInteger(QStringLiteral("substr(%1, 9, 2)").arg(c));
        if (count == 2) return QStringLiteral("substr(%1, 9, 2)").arg(c);
        return {};
    case u'w':
        // strftime counts Sunday as 0, Format as 1. The week below needs the weekday of 1 January:
        // if that is a Wednesday (3), 4 January gives (4 + 3 - 1) / 7 + 1 = 1 and Sunday the 5th
        // gives 7 / 7 + 1 = 2.
        if (count == 1) return QStringLiteral("(%1 + 1)").arg(asInteger(QStringLiteral("strftime('%w', %1)").arg(c)));
        // Jet's week: it starts on Sunday, and week 1 holds 1 January.
        return QStringLiteral("((%1 + %2 - 1) / 7 + 1)")
            .arg(asInteger(QStringLiteral("strftime('%j', %1)").arg(c)),
                 asInteger(QStringLiteral("strftime('%w', substr(%1, 1, 4) || '-01-01')").arg(c)));
    default:
        return {};
    }
}

// The longest run of a letter that Format reads as one part ("yyy" is "yy" and "y").
int partLength(QChar letter, int run) {
    switch (letter.unicode()) {
    case u'y': return run >= 4 ? 4 : (run >= 2 ? 2 : 1);
    case u'm': return std::min(run, 4);
    case u'd': return std::min(run, 6);
    case u'w': return std::min(run, 2);
    default: return 1;
    }
}

std::optional<QString> unquotedLiteral(const QString& literal) {
    // The length test comes first because a lone quote both starts and ends with a quote.
    if (literal.size() < 2 || !literal.startsWith(u'\'') || !literal.endsWith(u'\''))
        return std::nullopt;
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

std::optional<QString> nativeDateFormat(const QString& column, const QString& patternLiteral) {
    const std::optional<QString> pattern = unquotedLiteral(patternLiteral);
    if (!pattern)
        return std::nullopt;
    static const QString plainCharacters = QStringLiteral(" -.,()_+");
    QStringList pieces;
    QString literal;
    bool dated = false;
    const auto endLiteral = [&] {
        if (!literal.isEmpty())
            pieces << quoted(literal);
        literal.clear();
    };
    const QString& p = *pattern;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'\\') {
            if (i + 1 >= p.size())
                return std::nullopt;
            literal += p[i + 1];
            i += 2;
        } else if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            literal += p.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isLetter() && !QStringLiteral("ymqdwhnsctap").contains(c.toLower())) {
            // A letter Format does not read is shown as it is.
            literal += c;
            ++i;
        } else if (c.isLetter()) {
            // Upper and lower case form one run. The letters h, n, s, c, t, a and p get here too,
            // but datePiece has no case for them, and its empty answer ends the translation.
            const QChar letter = c.toLower();
            int run = 1;
            while (i + run < p.size() && p[i + run].toLower() == letter)
                ++run;
            const int count = partLength(letter, run);
            const QString piece = datePiece(letter, count, column);
            if (piece.isEmpty())
                return std::nullopt;
            // Literal text gathered so far has to go out before the piece, or it would land behind
            // it: dd.mm gives day, '.', month.
            endLiteral();
            pieces << piece;
            dated = true;
            i += count;
        } else if (plainCharacters.contains(c)) {
            literal += c;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    endLiteral();
    if (!dated)
        return std::nullopt;
    // Format gives text, also for a pattern of one number part.
    const QString native = pieces.size() == 1 ? QStringLiteral("CAST(%1 AS TEXT)").arg(pieces.first()) : pieces.join(u" || "_qs);
    return storedDate(column, native, QStringLiteral("jet_format(%1, %2)").arg(column, patternLiteral));
}

} // namespace zarfin::jet::sql
