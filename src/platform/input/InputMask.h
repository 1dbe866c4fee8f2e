// Input masks in the program's notation ("#" digit, "9" optional digit, "?"
// letter, "A"/"a" letter or digit, "&"/"C" any character, ">"/"<" case, "\"
// escapes) translated to Qt's input masks; every other character is a literal.
#pragma once

#include <QString>

namespace zarfin::input {

QString qtInputMask(const QString& programMask);

} // namespace zarfin::input
