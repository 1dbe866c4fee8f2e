// The recordset helpers that work on a grid: moving the current line one place
// up or down (the two records exchange their contents while the line numbers
// stay, the moved line stays current) and copying the current record as text.
#pragma once

#include <QString>

namespace zarfin {
namespace jet {
class Recordset;
}
namespace grid {
class TDBGrid;
}

// False when nothing moved (first line up, last line down, one line, no line
// number in the current row, or a record that could not be written).
bool ZeileVerschieben(jet::Recordset& satz, grid::TDBGrid* Grid, bool NachOben, const QString& Schlüsselfeld);

// The current record as text through the template on the clipboard.
void DatensatzInZwischenablage(const QString& Vorlage, const jet::Recordset& satz);

} // namespace zarfin
