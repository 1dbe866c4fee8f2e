// The table view inside a TDBGrid (the scrolling pane and the fixed left pane):
// it tells whether a cell editor is open and closes one on request, and how wide
// a column's shown texts are.
#pragma once

#include <QTableView>

namespace zarfin::grid {

class GridView : public QTableView {
public:
    using QTableView::QTableView;
    bool inFilter = false;

    bool editing() const { return state() == EditingState; }
    using QTableView::sizeHintForColumn;

    // Closes the open editor, taking its text into the model or dropping it.
    void closeOpenEditor(bool commit) {
        if (state() != EditingState) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            if (commit) commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // Closes an editor open in any cell, dropping its text.
    void dropEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
};

} // namespace zarfin::grid
