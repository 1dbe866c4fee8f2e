// Jet's Format function: date patterns (yyyy, mm, mmm, ww, q, hh:nn:ss, ...),
// number patterns (0.00, #,##0.00, sections for negative and zero) and the
// named formats, in the program's locale.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarfin::jet::sql {

struct FormatInput {
    std::optional<QDateTime> date; // the value read as a date, if it is one
    std::optional<double> number;  // the value read as a number, if it is one
    QString text;                  // the value as text
};

QString jetFormat(const FormatInput& value, const QString& pattern);

// A number as Jet turns it into text: locale decimal separator, no grouping.
QString numberText(double value);

} // namespace zarfin::jet::sql
