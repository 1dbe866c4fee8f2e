// Format with a constant date pattern over a column, written as SQLite's own
// string functions on the stored text ('yyyy-mm-dd hh:mm:ss') instead of a
// jet_format call per row: a crosstab over millions of lines spends most of
// its time there. A value that is not a stored date (a date typed as text, a
// day number) still goes through jet_format, which reads it as Jet would.
// Year, Month and Day need no such form: their functions read a stored date's
// digits directly, which costs less than the pattern test here.
#pragma once

#include <QString>
#include <optional>

namespace zarfin::jet::sql {

// Format(column, pattern) for a pattern given as an SQLite string literal;
// none when the pattern has anything besides y, m, q, d, w runs and literal
// text (times, the locale's separators, sections, number or text formats).
std::optional<QString> nativeDateFormat(const QString& column, const QString& patternLiteral);

} // namespace zarfin::jet::sql
