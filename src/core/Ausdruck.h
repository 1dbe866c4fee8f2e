// The arithmetic evaluator behind formula quantities and the calculator.
// Decimal comma or point are both read; ";" separates function arguments.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

// The value of an arithmetic expression ("2,5*(3+1)", "sqrt(16)", "min(2;3)");
// no value when it cannot be evaluated or gives no finite number.
std::optional<double> AusdruckBerechnen(const QString& ausdruck);

} // namespace zarfin
