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

} // namespace zarfin::input
