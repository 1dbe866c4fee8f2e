// The table view inside a TDBGrid (the scrolling pane and the fixed left pane):
// it tells whether a cell editor is open and closes one on request, and how wide
// a column's shown texts are.
#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>
#include <utility>

namespace zarfin::grid {

class GridView : public QTableView {
public:
    using QTableView::QTableView;
    bool inFilter = false;
    // Whether a cell may open an editor or take a value from a click (a check box), asked with
    // the user's event or none; unset, every cell may.
    std::function<bool(const QModelIndex&, const QEvent*)> mayEdit;

    bool editing() const { return state() == EditingState; }
    using QTableView::sizeHintForColumn;
    using QTableView::edit;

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

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (mayEdit && index.isValid() && !mayEdit(index, event)) return false;
        return QTableView::edit(index, trigger, event);
    }
    // A box shown from inside a commit (a check telling its refusal) runs events that may close the
    // editor being committed, which the commit goes on to use: it is closed once the commit is over.
    void commitData(QWidget* editor) override {
        // A commit Return queued finds its editor closed meanwhile (hidden, not yet deleted): nothing to take.
        if (committing_ || !editor || editor->isHidden()) return;
        const QPointer<QWidget> guard(editor);
        committing_ = editor;
        QTableView::commitData(editor);
        committing_ = nullptr;
        if (std::exchange(closeAfterCommit_, false) && guard) QTableView::closeEditor(guard, QAbstractItemDelegate::NoHint);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // Closed already (the close after a commit came before the key's own): nothing left to close.
        if (editor && editor->isHidden()) return;
        if (editor && editor == committing_) {
            closeAfterCommit_ = true;
            return;
        }
        QTableView::closeEditor(editor, hint);
    }

private:
    QWidget* committing_ = nullptr;
    bool closeAfterCommit_ = false;
};

} // namespace zarfin::grid
