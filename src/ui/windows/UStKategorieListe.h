// The drop-down of the six e-invoice tax categories under a grid column: the
// list shows the text, the code goes into the cell. The general settings and
// the e-invoice dialog both offer it in their VAT grids.
#pragma once

#include <QString>

namespace zarfin::grid {
class DatenArray;
class TDBGrid;
}

namespace zarfin {

// Fills `liste` (kept by the caller as long as the grid) and attaches the list
// to the column `datenfeld` of `tabelle`, which then refuses any other text
// and warns of a category the rate in the column `satzfeld` contradicts.
void UStKategorieListeAnhängen(grid::TDBGrid* tabelle, const QString& datenfeld, const QString& satzfeld,
                               grid::DatenArray& liste);

} // namespace zarfin
