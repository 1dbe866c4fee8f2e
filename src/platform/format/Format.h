// The Format function of the program's format texts, shared by grids, inputs,
// reports and the database's Format(): named formats ("Standard", "Short Date",
// "Yes/No", ...), number formats with up to four sections (positive;negative;
// zero;Null), date and time formats and text formats (@ & < > !), rendered
// with the separators, names and date order of the locale it is given.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class QVariant;

namespace zarfin::format {

// How an unquoted "%" acts: it scales by 100 in format texts, while the number
// input's own formats show it as a unit behind an unscaled value ("##0.00 %").
enum class Percent { Scales, Unit };

// A value as Format reads it: as a number, a date and a text, where it can be
// read so. A value with no reading at all is Null.
struct Value {
    std::optional<double> number;
    std::optional<QDateTime> date;
    std::optional<QString> text;

    // Numbers and Booleans (-1/0) read as numbers, dates and times as dates,
    // everything else as text.
    static Value of(const QVariant& value);
};

// A number reads as a date only under a date format; text that reads as
// neither shows unchanged under a number or date format. Numbers round half
// away from zero on their 15 significant digits, as the original runtime did.
QString formatValue(const Value& value, const QString& format, const QLocale& locale = QLocale(),
                    Percent percent = Percent::Scales);
QString formatNumber(std::optional<double> value, const QString& format, const QLocale& locale = QLocale(),
                     Percent percent = Percent::Scales);
QString formatDate(const QDateTime& value, const QString& format, const QLocale& locale = QLocale());

// A number as text without a format ("General Number"): at most 15 significant
// digits, no grouping, the exponent form from 1E+15 and below 1E-04.
QString generalNumber(double value, const QLocale& locale = QLocale());

// The weekday (1 = firstDay, which counts 1 = Sunday ... 7 = Saturday) and the
// week of the year (week 1 holds 1 January), as "w" and "ww" show them.
int weekday(const QDate& date, int firstDay = 1);
int weekOfYear(const QDate& date, int firstDay = 1);

} // namespace zarfin::format
