/*
 * Turns an arrow key on a filled cell into the start of editing, with the caret at the matching
 * end of the text.
 */
#include "ui/windows/GridZelleBetreten.h"

#include "platform/grid/windows/TDBGrid.h"

#include <QLineEdit>

namespace zarfin {

bool PfeilInZelle(grid::TDBGrid* grid, int taste) {
    if ((taste != Qt::Key_Left && taste != Qt::Key_Right) || grid->editActive()) return false;
    if (grid->currentRow() < 0 || grid->columnText(grid->currentColumn()).isEmpty()) return false;
    grid->setEditActive(true);
    // The editor is asked for only after editing has started; another editor type keeps its own
    // caret.
    if (auto* zeile = qobject_cast<QLineEdit*>(grid->cellEditor())) {
        zeile->deselect();
        zeile->setCursorPosition(taste == Qt::Key_Left ? 0 : int(zeile->text().size()));
    }
    return true;
}

} // namespace zarfin
