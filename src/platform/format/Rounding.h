// Rounding of a computed amount as money is rounded, shared by the program's
// amount rounding, the SQL function RoundHalfUp and the reports' Runden, so
// that a conversion in C++, in a statement and on a page give the same cent.
#pragma once

namespace zarfin::format {

// To 0..4 decimals, half away from zero, once the binary noise below a
// millionth is dropped (1.005 is held as 1.00499999...).
double roundHalfAway(double value, int decimals);

// 10 to the power of 0..4 without a call to pow.
double decimalFactor(int decimals);

} // namespace zarfin::format
