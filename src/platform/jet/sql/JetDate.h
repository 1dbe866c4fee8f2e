// Dates as the engine stores them ('yyyy-mm-dd hh:mm:ss' text) and as Jet
// functions take them: that text, a German or US date text, or a day number
// (days since 30 December 1899, the fraction being the time of day).
#pragma once

#include <QDateTime>
#include <optional>
#include <string_view>

namespace zarfin::jet::sql {

// Reads stored text or a date a user typed ("29.02.2024", "2024-02-29 10:00").
std::optional<QDateTime> parseDate(std::string_view text);
// The same reading without making a local date and time of it, which asks the
// system's time zone: enough to tell whether a text is a date.
struct DateParts {
    QDate date;
    QTime time;
};
std::optional<DateParts> dateParts(std::string_view text);
std::optional<QDateTime> dateFromSerial(double days);
// 'yyyy-mm-dd hh:mm:ss'
QString isoText(const QDateTime& value);

} // namespace zarfin::jet::sql
