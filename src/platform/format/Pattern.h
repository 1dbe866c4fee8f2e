// A format text taken apart: sections split at ";" and each section read as
// literal text (quoted, or behind a backslash) and format characters. Inside
// quotes a backslash is a plain character, as in the original runtime.
// The three section renderers live in NumberPattern.cpp, DatePattern.cpp and
// TextPattern.cpp.
#pragma once

#include "platform/format/Format.h"

#include <vector>

namespace zarfin::format {

struct Piece {
    QString text; // literal text, or the one format character
    bool literal;
};
using Section = std::vector<Piece>;

// At least one section, empty sections included.
std::vector<Section> splitSections(const QString& format);

// "@", "&", "<", ">" or "!" make a text section; date and time letters a date section.
bool isTextSection(const Section& section);
bool isDateSection(const Section& section);

// `absValue` under one number section; *zero tells whether every digit shown is 0.
QString numberSection(double absValue, const Section& section, const QLocale& locale, Percent percent,
                      bool* zero);
QString dateSection(const QDateTime& value, const Section& section, const QLocale& locale);
QString textSection(const QString& text, const Section& section);

// German names and choices ("Mrz", "Ja") where the locale is German.
bool german(const QLocale& locale);

// The named date and time formats that date sections use too.
QString shortDate(const QDate& date, const QLocale& locale);
QString longDate(const QDate& date, const QLocale& locale);
QString longTime(const QTime& time, const QLocale& locale);
QString generalDate(const QDateTime& value, const QLocale& locale);

} // namespace zarfin::format
