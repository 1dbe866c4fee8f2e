// Number formats in the notation the program's format texts use: up to four
// sections (positive;negative;zero;Null), "0" and "#" digit places, "." and ","
// standing for the locale's decimal and thousands separators, "%", "E+"/"E-",
// quoted text and "\" escapes, and the named formats ("Standard", "General Number", ...).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace zarfin::input {

// How an unquoted "%" acts: it scales by 100 in format texts, while the number
// input's own formats show it as a unit behind an unscaled value ("##0.00 %").
enum class Percent { Scales, Unit };

// Formats value (no value = Null) under the given locale. Rounds half away from
// zero on the value's 15 significant digits, as the original runtime did.
QString formatNumber(std::optional<double> value, const QString& format, const QLocale& locale = QLocale(),
                     Percent percent = Percent::Scales);

// Reads a number as a user types it under the locale: thousands separators,
// a leading or trailing minus, brackets for negatives and a unit behind it are
// accepted. No digit at all gives no value (Null).
std::optional<double> parseNumber(const QString& text, const QLocale& locale = QLocale());

} // namespace zarfin::input
