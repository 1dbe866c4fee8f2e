/*
 * Rounds in two steps, first to whole millionths and then to the wanted decimals.
 */
#include "platform/format/Rounding.h"

#include <algorithm>
#include <cmath>

namespace zarfin::format {

double decimalFactor(int decimals) {
    static constexpr double kFactors[] = {1, 10, 100, 1000, 10000};
    // Decimals outside 0..4 take the nearer end.
    return kFactors[std::clamp(decimals, 0, 4)];
}

double roundHalfAway(double value, int decimals) {
    const double factor = decimalFactor(decimals);
    // 1.005 gives 1005000 millionths, then 100.5 hundredths, rounded to 101 and returned as 1.01.
    const double millionths = std::round(value * 1e6);
    return std::round(millionths / (1e6 / factor)) / factor;
}

} // namespace zarfin::format
