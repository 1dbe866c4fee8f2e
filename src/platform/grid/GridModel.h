// The model behind a grid, drop-down or combo: the columns of a ColumnSet (in
// collection order) over a RowSource. Rows are read a page at a time and only a
// bounded number of pages stays in memory, so a million-row keyset scrolls
// without loading its rows. Display texts go through the number format engine;
// colours and fonts come as plain values in the roles below (no Gui types here).
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/grid/RowSource.h"

#include <QAbstractTableModel>
#include <QHash>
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

    // Field of a column in the source, -1 for an unbound column.
    int fieldOf(int column) const;
    int fieldType(int column) const;
    QVariant value(qint64 row, int column) const;
    QString displayText(qint64 row, int column) const;
    // The text a value shows in a column (formats, value items, Booleans, dates).
    QString formatValue(const QVariant& value, int column) const;
    qint64 rowsInMemory() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QVariantList* rowValues(qint64 row) const;
    void mapFields();

    std::unique_ptr<RowSource> source_;
    ColumnSet columns_;
    QList<int> fields_;
    qint64 rows_ = 0;
    std::function<QString(qint64, const QVariantList&)> rowStyle_;
    mutable QHash<qint64, QList<QVariantList>> pages_;
    mutable QList<qint64> pageAge_;  // least recently used first
};

} // namespace zarfin::grid
