// The calculator's rules: which typed characters the expression takes, what
// Enter does to it, and the result as a formatted currency amount.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace zarfin {

// The character that goes into the expression: "(" to "9" (a comma becomes a
// point), "=", Enter (13) and Backspace (8); a null QChar swallows it.
QChar RechnerZeichen(QChar zeichen);

// The text before Enter adds its line break: "(" trimmed text ")" unless it
// already ends with ")". No value when the text ends with a line break: then
// Enter only moves the focus on.
std::optional<QString> RechnerZeilenende(const QString& text);

// The whole expression as a currency amount (four decimals) in the amount
// format ZahlenFormate(0); no value when the evaluator rejects it or the
// amount is beyond the currency range.
std::optional<QString> RechnerErgebnis(const QString& text);

} // namespace zarfin
