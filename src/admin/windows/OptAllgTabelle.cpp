#include "admin/windows/OptAllgTabelle.h"

#include "admin/windows/OptAllg.h"
#include "core/windows/Eingabefelder.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QLineEdit>

namespace zarfin {

namespace {

void tastenRegeln(grid::TDBGrid* tabelle, int taste, bool* verbraucht) {
    if (taste == Qt::Key_Right || taste == Qt::Key_Left) {
        if (tabelle->editActive() || !tabelle->columnSet().allowUpdate) return;
        if (tabelle->currentRow() < 0 || tabelle->columnText(tabelle->currentColumn()).isEmpty()) return;
        tabelle->setEditActive(true);
        if (auto* zeile = qobject_cast<QLineEdit*>(tabelle->cellEditor())) {
            zeile->deselect();
            zeile->setCursorPosition(0);
        }
        // Left goes on to the editor, where the caret already stands at the start.
        *verbraucht = taste == Qt::Key_Right;
        return;
    }
    const Qt::KeyboardModifiers mit = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (taste == Qt::Key_Delete && (tabelle->keyModifiers() & mit) && tabelle->columnSet().allowDelete) {
        if (tabelle->editActive()) return;
        const qint64 zeile = tabelle->currentRow();
        if (zeile < 0) return;
        tabelle->cancelUpdate();
        *verbraucht = true;
        if (tabelle->deleteSelected() != grid::Outcome::Done) return;
        // Back one row and on again, so that a valid row is current.
        const qint64 zeilen = tabelle->model()->rowCount();
        if (zeilen > 0) tabelle->setCurrentRow(std::min(zeile, zeilen - 1));
    }
}

} // namespace

grid::TDBGrid* OptAllgTabelle(OptAllg& fenster, QWidget* eltern, int index, const grid::ColumnSet& spalten) {
    auto* tabelle = new grid::TDBGrid(eltern);
    fenster.Steuerelement(tabelle, QStringLiteral("TDBGrid1(%1)").arg(index));
    tabelle->setAccessibleName(spalten.caption);
    tabelle->setColumnSet(spalten);
    QObject::connect(tabelle, &grid::TDBGrid::KeyDown, tabelle,
                     [tabelle](int taste, bool* verbraucht) { tastenRegeln(tabelle, taste, verbraucht); });
    return tabelle;
}

bool TabelleÜbernehmen(grid::TDBGrid* tabelle) {
    if (!tabelle || tabelle->update() == grid::Outcome::Done) return true;
    // The grid has told why and keeps the cell or row open; its page comes into view.
    SeiteZeigen(tabelle);
    if (QWidget* zelle = tabelle->cellEditor()) zelle->setFocus();
    return false;
}

} // namespace zarfin
