// Whether a value can go into a field before the save that would convert it,
// so that a caller can name the field and the value that do not fit.
#pragma once

#include <QVariant>
#include <optional>

namespace zarfin::jet {

// Throws the error that saving the value in a field of the Jet type raises
// (3421 not convertible, 3349 out of range); Null and texts always fit.
void checkStorable(const QVariant& value, int jetType);

// The widest number an amount takes (Currency::fromDouble): beyond it a double no longer
// holds the four decimals it was meant to have. Number inputs take no more.
inline constexpr double kWidestAmount = 9.2e14;

struct NumberRange {
    double minimum = 0;
    double maximum = 0;
};
// The numbers a field of the Jet type holds: Byte, Integer, Long and Currency (as it takes
// a number) have limits, the floating types none that an input could reach.
std::optional<NumberRange> storableRange(int jetType);

} // namespace zarfin::jet
