// The grids TDBGrid1(0) to TDBGrid1(7) of the general settings dialog share
// their set-up and keys: the caption is the status help, Right or Left on a
// filled cell starts editing with the caret at the start, Shift, Ctrl or Alt
// with Del removes the current row where rows may be deleted.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QString>

class QWidget;

namespace zarfin {

class OptAllg;

namespace grid {
class TDBGrid;
}

// A grid named "TDBGrid1(index)" with the given columns; the column set's caption
// is the grid's title and its accessible name.
grid::TDBGrid* OptAllgTabelle(OptAllg& fenster, QWidget* eltern, int index, const grid::ColumnSet& spalten);

// Takes an open cell edit and the row in edit into the grid's table; false when
// the grid refused them (the user has been told, the grid's page is in view).
bool TabelleÜbernehmen(grid::TDBGrid* tabelle);

} // namespace zarfin
