// The chart hand-over of the sales comparison: the articles as series over the
// months of the total row or of one chosen customer, or the first customers as
// series over every article-and-month column of the table.
#pragma once

#include "statistics/GrafikDaten.h"
#include "statistics/VergleichBerechnen.h"

#include <functional>
#include <optional>

namespace zarfin {

// `zeile`: the chosen customer row, none for none; `höchstens`: the most
// customers charted; `suchname`: an article's search name by its number.
GrafikDaten VergleichGrafikDaten(const VergleichErgebnis& ergebnis, bool NurGesamtsumme, bool MonateHintereinander,
                                 std::optional<qint64> zeile, int höchstens,
                                 const std::function<QString(const QString&)>& suchname);

} // namespace zarfin
