// Numbers as users type them into number inputs and search fields.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace zarfin::input {

// Reads a number as a user types it under the locale: thousands separators,
// a leading or trailing minus, brackets for negatives and a unit behind it are
// accepted. No digit at all gives no value (Null).
std::optional<double> parseNumber(const QString& text, const QLocale& locale = QLocale());

// True when the locale reads the whole text as one number: digits with its
// group separators, at most one decimal separator, one sign in front or a minus
// behind (or brackets), and `unit` behind it ("%", "Kg") when given. Empty text
// is readable (it means Null). "abc", "1,2,3" or "1-2" are not.
bool isNumberText(const QString& text, const QLocale& locale = QLocale(), const QString& unit = {});

} // namespace zarfin::input
