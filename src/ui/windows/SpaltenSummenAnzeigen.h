// Column sums in a grid's footer row: over a recordset (Currency, Single and
// Double fields) or over an in-memory array (columns declared as Currency).
#pragma once

#include "platform/jet/Currency.h"

#include <QtGlobal>
#include <functional>

namespace zarfin {
namespace jet {
class Recordset;
}
namespace grid {
class DatenArray;
class TDBGrid;
}

// Nothing without footers. A zero sum and a merged column show an empty footer;
// else the sum in the column's own number format. Only the grid's columns are
// summed; with nurSichtbare not its hidden ones either, which keep their footers.
void SpaltenSummenAnzeigen(const jet::Recordset& satz, grid::TDBGrid* Grid, bool nurSichtbare = false);

// Per array column: declared Currency columns are summed (Null and non-numbers
// skipped); a zero sum shows only with NullenZeigen, which also colours the last
// column's footer light green. With `umrechnen` each row's amount is summed as
// it gives it (an amount of another currency converted), and the footers carry
// `einheit` after the number.
using Zeilenumrechnung = std::function<jet::Currency(qint64 zeile, jet::Currency betrag)>;
void XArraySpaltenSummen(const grid::DatenArray& feld, grid::TDBGrid* Grid, bool NullenZeigen,
                         const Zeilenumrechnung& umrechnen = {}, const QString& einheit = {});

} // namespace zarfin
