// Left or Right on a filled grid cell that is not being edited goes into its
// text instead of on to the neighbouring cell.
#pragma once

namespace zarfin {

namespace grid {
class TDBGrid;
}

// Opens the current cell's editor with nothing selected and the caret at the
// start of the text (Left) or after its end (Right); true when it took the key.
// Other keys, an open editor, an empty cell or no current row: false.
bool PfeilInZelle(grid::TDBGrid* grid, int taste);

} // namespace zarfin
