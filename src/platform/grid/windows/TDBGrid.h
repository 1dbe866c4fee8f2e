// The data grid: a QTableView over a GridModel with a filter row above the
// headings and a footer row below the rows, both kept aligned with the columns;
// record selectors, multi-select by bookmark, heading sort pictures, named
// layouts in the shared layout file and posted messages that come back as
// PostEvent. Columns are addressed by collection index (as in the ColumnSet).
// Editing follows the column set's allowUpdate/allowAddNew/allowDelete: a row in
// edit is written when the current row changes or update() is called.
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;

namespace zarfin::jet {
class Recordset;
}

namespace zarfin::grid {

class ClickEnd;
class DatenArray;
class GridView;
class TDBDropDown;

// Row and column codes of points and tips outside the data cells.
inline constexpr int kHeadingRow = -1;
inline constexpr int kFooterRow = -6;
inline constexpr int kSelectorColumn = -1;

class TDBGrid : public QWidget {
    Q_OBJECT
    friend class GridDelegate;
    friend class ClickEnd;
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    // Binding. A grid without columns gets one plain column per field.
    void setRecordset(const jet::Recordset& recordset);
    void setArray(DatenArray* array);
    // The array the grid shows; nullptr for a grid over a recordset.
    DatenArray* array() const;
    void reload();  // re-reads the array or the recordset's rows
    GridModel* model() const { return model_; }
    QTableView* view() const;

    // The current layout, widths and order as the user left them.
    const ColumnSet& columnSet() const { return model_->columnSet(); }
    void setColumnSet(const ColumnSet& columns);
    // Changes columns or styles in place and shows them.
    void changeColumns(const std::function<void(ColumnSet&)>& change);
    // One plain column per source field (the layout is dropped).
    void clearFields();

    // Named layouts.
    QString layoutFileName() const { return layoutFile_; }
    void setLayoutFileName(const QString& file) { layoutFile_ = file; }
    QString layoutName() const { return layoutName_; }
    void setLayoutName(const QString& name) { layoutName_ = name; }
    bool layoutsContains(const QString& name) const;
    bool loadLayout();    // the layout named layoutName(); false when missing
    // Stores the current layout under layoutName(), or removes it from the file;
    // a change the file refuses is told, and false.
    bool layoutsAdd();
    bool layoutsRemove();

    // Filter row.
    QString filterText(int column) const;
    void setFilterText(int column, const QString& text);
    bool filterRowFocus() const;
    // Into the current column's filter cell (editing) or back to the rows.
    void setFilterRowFocus(bool on);
    QLineEdit* filterCell(int column) const;

    // Current cell.
    int currentColumn() const;
    void setCurrentColumn(int column);
    qint64 currentRow() const;
    void setCurrentRow(qint64 row);
    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    // Bookmark of the row before the current one; empty on the first row.
    QByteArray previousBookmark() const;

    // Selected rows by bookmark.
    QList<QByteArray> selectedBookmarks() const { return selected_; }
    int selectedCount() const { return int(selected_.size()); }
    void clearSelectedRows();
    void addSelectedRow(const QByteArray& bookmark);
    bool isSelected(qint64 row) const;

    // Points in grid coordinates: data row and column under them, -1 outside
    // (a record selector lies in its row and in no column).
    int pointRow(const QPoint& point) const;
    int pointColumn(const QPoint& point) const;
    // The tip of a cell by the codes above (column -1 selector, row -1 heading, -6 footer).
    QString cellTip(int column, int row);
    QString scrollTip(qint64 row);

    // The fixed left pane: the first `count` columns in display order stay at the
    // left while the others scroll; rows, current cell, selected rows, record
    // selectors, filter cells and footers stay in step. 0 gives one pane.
    void setFixedColumns(int count);
    int fixedColumns() const { return fixedColumns_; }
    // The view of the fixed pane; hidden while there is one pane.
    QTableView* fixedView() const;

    // Columns selected by their headings in the scrolling pane: a press on a
    // heading selects its column, Shift+press or dragging over the headings a
    // range, a press on a cell none. Off by default.
    void setColumnSelection(bool on);
    // The selected columns (collection indices) in display order; empty for none.
    QList<int> selectedColumns() const;
    bool isColumnSelected(int column) const;
    void clearSelectedColumns();

    // Widens a column so that each text its shown rows hold fits whole; never narrows it.
    void widenToContents(int column);
    void scrollColumns(int columns);
    void scrollRows(int rows);
    // The number comes back later as PostEvent, after the current event.
    void postMessage(int message);
    void refreshFooters();

    // Editing. Values of the row in edit, else of the current row: valueRow(), which
    // column handlers address (the view may show another row as current meanwhile).
    qint64 valueRow() const;
    QVariant columnValue(int column) const;
    QString columnText(int column) const;
    // The current cell's text as the user sees it: what its open editor holds, else its value.
    QString currentCellText() const;
    // A value written by program: no column events; the row goes into edit.
    bool setColumnValue(int column, const QVariant& value);
    // The row in edit holds changes not yet written.
    bool DataChanged() const { return model_->hasChanges(); }
    // Takes an open cell editor's text into the row in edit. A text the cell's check
    // or its field refuses, now or as the cell was left before, opens the cell again
    // with it and the focus, and the user is told: whatever goes on must not take the
    // value the cell held before for what was typed.
    bool takeOpenCell();
    // Said by a BeforeColUpdate handler that refuses the cell and has told the user
    // why itself: the refusal is not told a second time.
    void refusalTold() { checkTold_ = true; }
    // Said by a BeforeColUpdate handler that refuses a number its row cannot take: the user
    // is told these limits rather than the column's.
    void refusalRange(const jet::NumberRange& range) { checkRange_ = range; }
    // Takes an open cell editor's text (Cancelled when refused) and writes the row in edit.
    Outcome update();
    // Drops the changes of the row in edit (the stored values show again).
    void cancelUpdate();
    // The current cell's editor is open; in the filter row, the filter cell is being edited.
    bool editActive() const;
    void setEditActive(bool on);
    // Closes the cell editor without taking what was typed into it.
    void discardEdit();
    // Deletes the selected row, or the current one; several selected rows report
    // data error 6159 (the caller's Error handler may delete them itself).
    Outcome deleteSelected();
    // The modifiers held with the key of the last KeyDown or ClaimKey.
    Qt::KeyboardModifiers keyModifiers() const { return keyModifiers_; }
    // The text of the last data error.
    QString errorText() const { return errorText_; }

    // How the current cell shows: as an editor that opens at the first typed key,
    // marked by a solid border (there Ctrl+Enter and Shift+Enter stay in the cell),
    // by a dotted border around the cell or around the whole row, or not marked at all.
    enum class Marquee { FloatingEditor, SolidCellBorder, DottedCellBorder, DottedRowBorder, NoMarquee };
    Marquee marqueeStyle() const { return marquee_; }
    void setMarqueeStyle(Marquee style);
    // Enter that no handler took moves on to the next cell as Tab does (taking what
    // was typed), at a row's end to the start of the next row; off: the grid ignores it.
    void setEnterMovesOn(bool on) { enterMovesOn_ = on; }

    // Drop-down lists of columns, by data field (nullptr removes one). A column
    // with a list shows a button in its current cell; F4, Alt+Down or the button
    // open the list while the cell can be edited.
    void setColumnDropDown(const QString& dataField, TDBDropDown* dropDown);
    TDBDropDown* columnDropDown(int column) const;
    // Opens the current column's list, the cell editor first; false when the
    // column has none or its cell takes no input.
    bool openDropDown();
    void closeDropDown();
    // The current column's list is open.
    bool dropDownOpen() const;
    // The open editor of the current cell, nullptr when none.
    QWidget* cellEditor() const;
    // The current cell of a column with a list or with `Column::button` shows a button.
    bool columnButton(int column) const;
    // The button pressed: opens or closes the column's list, else raises ButtonClick.
    void pressColumnButton();
    // The button of the current cell in the view's viewport; empty when it has none.
    QRect dropDownButton() const;
    // KeyDown for a key an open list sees first; true when a handler took it.
    bool keyDownFromList(int key, Qt::KeyboardModifiers modifiers);

    // Design mode and the switches of the column set.
    bool allowColSelect() const { return columnSet().allowColSelect; }
    void setDesignMode(bool on);

signals:
    void ColMove();
    void ColResize(int column);
    void RowResize();
    void HeadClick(int column);
    void FilterChange();
    void RowColChange();
    void SelChange();
    void MouseUp(Qt::MouseButton button, const QPoint& point);
    // The cell button of a column without a list was pressed.
    void ButtonClick(int column);
    // A handler sets *consumed to keep the key from the grid.
    void KeyDown(int key, bool* consumed);
    // Asked for a function key before the window's shortcuts see it: a handler that acts
    // on the key in KeyDown sets *claimed, and the key comes to the grid (Ctrl+F4 opens a
    // cell's list rather than closing the window). keyModifiers() holds its modifiers.
    void ClaimKey(int key, bool* claimed);
    void KeyPress(int character);
    void PostEvent(int message);
    void FetchCellTips(int column, int row, QString* text);
    void FetchScrollTips(int column, qint64 row, QString* text);
    // Editing events; a handler vetoes by setting *cancel.
    void BeforeColUpdate(int column, const QVariant& oldValue, bool* cancel);
    void AfterColUpdate(int column);
    void BeforeInsert(bool* cancel);
    void OnAddNew();
    void BeforeUpdate(bool* cancel);
    void AfterUpdate();
    // The changes of the row in edit were dropped (Esc, or cancelUpdate by program):
    // what a handler made of them since AfterColUpdate is to be undone.
    void UpdateCancelled();
    void AfterInsert();
    void BeforeDelete(bool* cancel);
    void AfterDelete();
    // A data error; a handler sets *response to 0 to keep the grid's own message from showing.
    void Error(int dataError, int* response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumns();
    // The fixed pane (TDBGrid_FixedPane.cpp).
    void setUpFixedPane();
    bool isFixed(int column) const;
    void placeFixedPane();
    void recordSelectorClicked(int row);
    void headingPressed(int column);
    void headingEntered(int column);
    void syncFromHeader();
    void placeStrips();
    void fitFooter(int c);
    void rebuildStrips();
    void currentChanged(const QModelIndex& current, const QModelIndex& previous);
    // The nearest column from `column` on, in the direction of `step` by display
    // position, that is shown and takes the cell cursor; -1 when none.
    int focusableColumn(int column, int step) const;
    void restoreCurrent();
    int lastVisiblePosition() const;
    void springColumns(int oldWidth);
    void applyColumnSelect();
    void reportError(int dataError, const QString& text);
    bool editKey(int key, Qt::KeyboardModifiers modifiers);
    bool filterKey(QLineEdit* cell, const QKeyEvent* key);
    void moveFilterCell(int column, int step);
    bool dropDownKey(int key, Qt::KeyboardModifiers modifiers);
    // A cell whose typed text the check refused, until its editor is open again, a
    // value replaces it or its row's changes are dropped. Meanwhile the cell shows it.
    struct RefusedCell {
        QPersistentModelIndex cell;
        QString typed;
        bool told = false;  // by the check or the grid itself, for this leaving
        bool again = false; // left again as it was told, untouched since
        std::optional<jet::NumberRange> range; // the limits the check named, else the column's
    };
    // Keeps the refused text for the cell; the user is told as the event that left it ends.
    void refuse(int column, const QString& typed, bool told, const std::optional<jet::NumberRange>& range = {});
    // The refused cell was left: a cell left within the grid (Tab, Enter, an arrow, a click
    // or double click on another cell) is told every time and opens again with the row's
    // highlight; one left for another input is told and keeps the text shown, the focus
    // where the user put it; left so again as told, untouched since, it is not told twice.
    // A window opened from the cell is no leaving: the cell opens again without a word.
    void refusedCellLeft();
    void queueRefusedCellLeft();
    void refusalDue();
    void tellRefusal(const RefusedCell& refused);
    // Opens the refused cell again with its text and the focus.
    void reopenRefused();
    void dropRefusal();

    GridModel* model_;
    GridView* view_;
    GridView* fixedView_;
    QWidget* fixedBox_;     // the fixed pane's view above its spacer
    QWidget* fixedSpacer_;
    int fixedColumns_ = 0;
    bool columnSelection_ = false;
    int selectionAnchor_ = -1;  // headings selected from .. to, -1 for none
    int selectionEnd_ = -1;
    QLabel* caption_;
    QWidget* filterStrip_;
    QWidget* footerStrip_;
    QList<QLineEdit*> filters_;
    QList<QLabel*> footers_;
    QString layoutFile_, layoutName_;
    QList<QByteArray> selected_;
    QSet<QByteArray> selectedSet_;
    bool applying_ = false;
    int lastColumn_ = 0;  // the current column survives a re-query
    QString errorText_;
    RefusedCell refused_;
    RefusedCell reopened_;  // the told refusal opened again, until the user types or the cell is taken
    bool refusalQueued_ = false;  // refusedCellLeft is yet to run
    ClickEnd* clickEnd_ = nullptr;  // the click that left a refused cell, while its refusal waits
    bool tellingRefusal_ = false; // the box telling a refusal is showing
    bool checkTold_ = false;  // the running BeforeColUpdate handler has told its refusal
    std::optional<jet::NumberRange> checkRange_; // the limits the running BeforeColUpdate handler named
    Qt::KeyboardModifiers keyModifiers_;
    bool userSizing_ = false;  // a heading is dragged with the mouse
    int springWidth_ = 0;      // the grid width the column widths were set for
    bool enterMovesOn_ = false;
    bool filterEditing_ = false;  // the focused filter cell is being edited (not just entered)
    Marquee marquee_ = Marquee::FloatingEditor;
    QHash<QString, QPointer<TDBDropDown>> dropDowns_;  // by data field in lower case
};

} // namespace zarfin::grid
