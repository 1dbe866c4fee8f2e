// The format of a text input (its "Maskierung"): the classes of characters the
// input takes, at any position and for any length. "A" capital letters, "a"
// small letters, "9" digits, "#" digits and the signs + - , . and blank, "@"
// any other printable sign; every other character of the format is taken as
// it stands. An empty format takes everything.
#pragma once

#include <QString>

namespace zarfin::input {

bool textFormatAllows(const QString& format, QChar c);
// A small letter becomes a capital where the format takes capitals but no
// small letters; any other character stays.
QChar textFormatConvert(const QString& format, QChar c);

} // namespace zarfin::input
