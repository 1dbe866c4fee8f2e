// Dates as users type them in German short forms ("1.3.", "010324", "1.3.24",
// "15").
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace zarfin::input {

// The date a typed text means; missing month and year come from `today`.
// Two-digit years 00..29 are 2000..2029, 30..99 are 1930..1999.
// Empty text gives no date (Null); text that is no valid date gives no date and
// sets *valid to false when given.
std::optional<QDate> parseDate(const QString& text, const QDate& today, bool* valid = nullptr);

// The refusal of a text parseDate does not read, typed into `field` ("Das Feld „Datum“").
QString notADateMessage(const QString& typed, const QString& field);

} // namespace zarfin::input
