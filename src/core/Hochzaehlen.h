// Raising a value by one step: numbers arithmetically, texts character by
// character from the right with a carry, so document numbers keep their shape.
#pragma once

#include <QVariant>

namespace zarfin {

// Raises `wert` in place and returns the new value.
// nurZahl and a text that reads as a number: the number it begins with plus one
// (a double; "007" gives 8). Numbers: plus one. Null, dates, flags: unchanged.
// Texts: digits carry 9 -> 0, letters Z -> A and z -> a; blanks and punctuation
// are passed over; a carry beyond the first character adds one character of the
// same kind in front ("99" -> "100", "Z9" -> "AA0"). The result holds no
// character that the text did not have besides 0-9, A-Z and a-z.
QVariant WertHochzählen(QVariant& wert, bool nurZahl);

} // namespace zarfin
