// Input masks in the program's notation ("#" digit, "9" optional digit, "?"
// letter, "A"/"a" letter or digit, "&"/"C" any character, ">"/"<" case, "\"
// escapes) translated to Qt's input masks; every other character is a literal.
#pragma once

#include <QString>

namespace zarfin::input {

QString qtInputMask(const QString& programMask);
// The same with the letter positions taking the characters of a lookup table
// ("A-Z,0-9": letters and digits) and, with autoConvert, upper case throughout.
QString qtInputMask(const QString& programMask, const QString& lookupTable, bool autoConvert);

} // namespace zarfin::input
