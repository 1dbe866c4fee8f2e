// The model behind a grid, drop-down or combo: the columns of a ColumnSet (in
// collection order) over a RowSource. Rows are read a page at a time and only a
// bounded number of pages stays in memory, so a million-row keyset scrolls
// without loading its rows. Display texts go through the number format engine;
// colours and fonts come as plain values in the roles below (no Gui types here).
// Where the column set allows it, typed cells go into one row in edit, which is
// written to the source as a whole (update) with the events the callers veto.
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/grid/RowSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

namespace zarfin::grid {

enum Role {
    ForeColorRole = Qt::UserRole + 1,  // 0xRRGGBB or invalid
    BackColorRole,
    BoldRole,
    ItalicRole,
    ValueRole,  // the stored value
};

// Data errors the grid reports through Error.
inline constexpr int kDataErrorDeleteSelection = 6159;  // several selected rows cannot be deleted at once
inline constexpr int kDataErrorWrite = 16389;           // a cell or row could not be stored

// How a write or delete ended: done, vetoed by a handler, or refused by the data.
enum class Outcome { Done, Cancelled, Failed };

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 128;
    static constexpr int kPagesKept = 16;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setSource(std::unique_ptr<RowSource> source);
    RowSource* source() const { return source_.get(); }
    // Re-reads the rows (after a re-query or a change of the array).
    void reload();

    const ColumnSet& columnSet() const { return columns_; }
    // Replaces the columns; the view re-applies widths and order.
    void setColumnSet(const ColumnSet& columns);
    // Changes that keep the number of columns (styles, formats, captions, footers).
    void updateColumnSet(const std::function<void(ColumnSet&)>& change);

    // The named style a row is drawn in ("Artikel", "Summe", ...), "" for the zebra.
    void setRowStyle(std::function<QString(qint64 row, const QVariantList& values)> rowStyle);

    // The display text of columns whose number format is kFormatTextEvent, from
    // the value and the row's values by field (the row in edit's own).
    void setFormatText(std::function<QString(int column, const QVariant& value, const QVariantList& values)> formatText);
    // Re-reads the stored rows and shows them again; the row in edit keeps its changes.
    void refresh();

    // Field of a column in the source, -1 for an unbound column.
    int fieldOf(int column) const;
    int fieldType(int column) const;
    QVariant value(qint64 row, int column) const;
    QString displayText(qint64 row, int column) const;
    // The cell belongs to the merged cell of the row above (the column's merge).
    bool mergedWithAbove(qint64 row, int column) const;
    // The text a value shows in a column (formats, value items, Booleans, dates).
    QString formatValue(const QVariant& value, int column) const;
    qint64 rowsInMemory() const;
    // Rows of the source, without the empty row for adding.
    qint64 recordCount() const { return rows_; }
    // The empty row for adding (allowAddNew), -1 without.
    qint64 addNewRow() const;

    // The row in edit (-1 none); the add-new row while a new row is started.
    qint64 editRow() const { return editRow_; }
    // The row in edit holds changes not yet written.
    bool hasChanges() const { return editRow_ >= 0 && !changed_.isEmpty(); }
    // A value written by program into a cell: no events; the row goes into edit.
    bool setCellValue(qint64 row, int column, const QVariant& value);
    // Writes the row in edit: BeforeUpdate (veto), the write, AfterUpdate. A write
    // the data refuses reports Error and keeps the row in edit.
    Outcome update();
    // Drops the changes of the row in edit.
    void cancelUpdate();
    // A text the cell refused: the cell shows it (in red) and gives it to its editor
    // until another text or an invalid index replaces it; the value stays as it was.
    void setRefusedText(const QModelIndex& cell, const QString& text);
    // BeforeDelete (veto), the delete, AfterDelete.
    Outcome deleteRow(qint64 row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed cell (EditRole text, CheckStateRole for check boxes): BeforeColUpdate
    // (veto; handlers may replace the value with setCellValue), conversion to the
    // field's type (a text that does not fit reports ValueRefused, no Error),
    // AfterColUpdate.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The numbers a typed cell of the column may hold: its own range, else what its field's type holds
    // (a floating one as much as a number input takes); none for a column of any other kind.
    std::optional<jet::NumberRange> numberRange(int column) const;

signals:
    void BeforeColUpdate(int column, const QVariant& oldValue, bool* cancel);
    void AfterColUpdate(int column);
    void BeforeInsert(bool* cancel);
    void OnAddNew();
    void BeforeUpdate(bool* cancel);
    void AfterUpdate();
    void AfterInsert();
    void BeforeDelete(bool* cancel);
    void AfterDelete();
    void Error(int dataError, const QString& text);
    // The typed value did not fit the column's field; the cell keeps its value.
    void ValueRefused(int column, const QVariant& typed);

private:
    const QVariantList* rowValues(qint64 row) const;
    const QVariantList* shownValues(qint64 row) const; // the buffer for the row in edit
    void mapFields();
    bool editable(qint64 row, int column) const;
    bool beginEdit(qint64 row);
    void endEdit();
    void dropPage(qint64 row);
    void emitRowChanged(qint64 row);

    std::unique_ptr<RowSource> source_;
    ColumnSet columns_;
    QList<int> fields_;
    qint64 rows_ = 0;
    std::function<QString(qint64, const QVariantList&)> rowStyle_;
    std::function<QString(int, const QVariant&, const QVariantList&)> formatText_;
    mutable QHash<qint64, QList<QVariantList>> pages_;
    mutable QList<qint64> pageAge_;  // least recently used first
    qint64 editRow_ = -1;
    QByteArray editBookmark_;        // empty while adding
    QVariantList buffer_;            // the row in edit, by field
    QSet<int> changed_;              // fields changed in it
    bool updating_ = false;          // BeforeUpdate of the row in edit is running
    QPersistentModelIndex refusedCell_;
    QString refusedText_;
};

} // namespace zarfin::grid
