/*
 * Answers the view's questions about cells, headers and flags from the column set, the row source
 * and the row in edit. A read goes from data() to displayText() or value(), which maps the column
 * to a source field and takes the value from the edit buffer or from a cache of row pages. The
 * setters must keep the field map, the row count and the cache in step with the source and the
 * columns, and tell the view by a reset or dataChanged.
 */
#include "platform/grid/GridModel.h"

#include "platform/grid/CellValue.h"

#include "platform/format/Format.h"
#include "platform/jet/Constants.h"

#include <QDateTime>
#include <QLocale>

namespace zarfin::grid {

namespace {

// Booleans and dates do not count, nor do digits held as text; this decides the default alignment
// and the matching of value items.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

Qt::Alignment horizontal(int alignment, bool number) {
    switch (alignment) {
    case AlignRight: return Qt::AlignRight;
    case AlignCenter: return Qt::AlignHCenter;
    case AlignLeft: return Qt::AlignLeft;
    default: return number ? Qt::AlignRight : Qt::AlignLeft;
    }
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}
GridModel::~GridModel() = default;

// Takes ownership of the source. An edit still open is dropped without being written and without
// BeforeUpdate. The fields are mapped again because their numbers belong to the source.
void GridModel::setSource(std::unique_ptr<RowSource> source) {
    beginResetModel();
    source_ = std::move(source);
    pages_.clear();
    pageAge_.clear();
    endEdit();
    rows_ = source_ ? source_->rowCount() : 0;
    mapFields();
    endResetModel();
}

// The field map is kept, so this suits a source whose fields have not changed.
void GridModel::reload() {
    beginResetModel();
    pages_.clear();
    pageAge_.clear();
    endEdit();
    rows_ = source_ ? source_->rowCount() : 0;
    endResetModel();
}

void GridModel::setColumnSet(const ColumnSet& columns) {
    beginResetModel();
    columns_ = columns;
    mapFields();
    endResetModel();
}

void GridModel::updateColumnSet(const std::function<void(ColumnSet&)>& change) {
    const auto count = columns_.columns.size();
    const qint64 addRow = addNewRow();
    change(columns_);
    // Switching allowAddNew can move the add row from -1 to rows_, which changes rowCount(); that
    // needs a reset just as a new column count does.
    if (columns_.columns.size() != count || addNewRow() != addRow) {
        beginResetModel();
        mapFields();
        endResetModel();
        return;
    }
    // Even with the same count a column may now name another field.
    mapFields();
    if (count > 0) emit headerDataChanged(Qt::Horizontal, 0, int(count) - 1);
    if (rows_ > 0 && count > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, int(count) - 1));
}

void GridModel::setRowStyle(std::function<QString(qint64, const QVariantList&)> rowStyle) {
    rowStyle_ = std::move(rowStyle);
    if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Must run after each change of source_ or columns_. Without a source every column maps to -1, so
// a field of 0 or more implies that source_ is set.
void GridModel::mapFields() {
    fields_.clear();
    for (int c = 0; c < columns_.columns.size(); ++c)
        fields_.append(source_ ? source_->fieldOf(columns_.columns[c].dataField, c) : -1);
}

int GridModel::fieldOf(int column) const { return column >= 0 && column < fields_.size() ? fields_[column] : -1; }

int GridModel::fieldType(int column) const {
    int f = fieldOf(column);
    return f < 0 ? 0 : source_->fieldType(f);
}

// Row 300 lies in page 2, which starts at row 256, at place 44. Use the returned pointer before
// the next read or cache change, since either may drop its page.
const QVariantList* GridModel::rowValues(qint64 row) const {
    if (!source_ || row < 0 || row >= rows_) return nullptr;
    const qint64 page = row / kPageRows;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        // The oldest page goes before the new one is read, so at most 16 pages, or 2048 rows, are
        // held. pages_ and pageAge_ must always list the same pages, or takeFirst() would name the
        // wrong one.
        if (pages_.size() >= kPagesKept) pages_.remove(pageAge_.takeFirst());
        it = pages_.insert(page, source_->rows(page * kPageRows, kPageRows));
    } else {
        // A page found in the cache leaves its old place and is appended below as the most
        // recently used.
        pageAge_.removeOne(page);
    }
    pageAge_.append(page);
    const qint64 inPage = row - page * kPageRows;
    // The source may deliver fewer rows than asked for, so a row within rows_ can still have no
    // values.
    return inPage < it->size() ? &(*it)[inPage] : nullptr;
}

qint64 GridModel::rowsInMemory() const {
    qint64 n = 0;
    for (const auto& page : pages_) n += page.size();
    return n;
}

QVariant GridModel::value(qint64 row, int column) const {
    int f = fieldOf(column);
    // The buffer comes first: it holds unwritten changes, and a started new row lies at rows_,
    // where rowValues() finds nothing.
    if (row == editRow_ && editRow_ >= 0) return f >= 0 && f < buffer_.size() ? buffer_[f] : QVariant();
    const QVariantList* values = rowValues(row);
    return values && f >= 0 && f < values->size() ? values->at(f) : QVariant();
}

QString GridModel::formatValue(const QVariant& v, int column) const {
    if (column < 0 || column >= columns_.columns.size()) return {};
    const Column& c = columns_.columns[column];
    // Items are tried before the Null test, so an item with an empty value can give Null a text.
    // Numbers also match by value, so item "1.0" fits an integer 1; the isEmpty() test stops an
    // empty item, which converts to 0, from matching the number 0.
    if (c.translate)
        for (const ValueItem& item : c.valueItems)
            if (item.value == v.toString() || (isNumber(v) && item.value.toDouble() == v.toDouble() && !item.value.isEmpty()))
                return item.display;
    if (!v.isValid() || v.isNull()) return {};
    // The box itself is drawn from CheckStateRole in data().
    if (c.checkBox) return {};
    const int type = fieldType(column);
    // A number in a Boolean field is covered too: -1 shows "Wahr", 0 "Falsch". A number format on
    // the column overrides both words.
    if ((v.typeId() == QMetaType::Bool || type == jet::dbBoolean) && c.numberFormat.isEmpty())
        return v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    return format::formatValue(format::Value::of(v), c.numberFormat);
}

QString GridModel::displayText(qint64 row, int column) const {
    const QVariant v = value(row, column);
    if (formatText_ && column >= 0 && column < columns_.columns.size() &&
        columns_.columns[column].numberFormat == kFormatTextEvent) {
        const QVariantList* values = shownValues(row);
        return formatText_(column, v, values ? *values : QVariantList());
    }
    return formatValue(v, column);
}

// Null for the add row until an edit has begun there; callers must test for it.
const QVariantList* GridModel::shownValues(qint64 row) const {
    return row == editRow_ && editRow_ >= 0 ? &buffer_ : rowValues(row);
}

void GridModel::setFormatText(std::function<QString(int, const QVariant&, const QVariantList&)> formatText) {
    formatText_ = std::move(formatText);
    if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::refresh() {
    // rows_ is not read again, so a changed number of rows needs reload().
    pages_.clear();
    pageAge_.clear();
    if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Qt counts rows in int, hence the cap.
    return parent.isValid() ? 0 : int(std::min<qint64>(rows_ + (addNewRow() >= 0 ? 1 : 0), INT_MAX));
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.columns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_.columns.size()) return {};
    const Column& c = columns_.columns[index.column()];
    // ValueRole is left out here, so it still returns the value while the refused text is shown
    // and offered for editing.
    if (index == refusedCell_) {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return refusedText_;
        if (role == ForeColorRole) return kRed;
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case ValueRole:
        return value(index.row(), index.column());
    case Qt::EditRole:
        return editText(value(index.row(), index.column()), fieldType(index.column()));
    case Qt::CheckStateRole:
        if (!c.checkBox) return {};
        return value(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // The type of the value in this cell decides, so one column can show numbers to the right
        // and texts to the left.
        return int(horizontal(c.alignment, isNumber(value(index.row(), index.column()))) | Qt::AlignVCenter);
    case ForeColorRole:
    case BackColorRole: {
        const bool fore = role == ForeColorRole;
        // The shown text is tested, not the value, so the number format decides whether a minus
        // sign is there.
        if (fore && c.redNegatives && displayText(index.row(), index.column()).contains('-')) return kRed;
        if (fore && !c.redText.isEmpty() && displayText(index.row(), index.column()) == c.redText) return kRed;
        // After the red cases the first colour set wins: the column's own, the row's style, then
        // the colour of the whole grid.
        qint64 own = fore ? c.foreColor : c.backColor;
        if (own != kNoColour) return own;
        const Style* style = nullptr;
        if (rowStyle_) {
            const QVariantList* values = shownValues(index.row());
            QString name = values ? rowStyle_(index.row(), *values) : QString();
            if (!name.isEmpty()) style = columns_.style(name);
        }
        // The zebra steps in only when no named style was found. A named style without this colour
        // falls through to the grid's colour, not to the zebra. Row 0 counts as even.
        if (!style && columns_.alternatingRows)
            style = columns_.style(index.row() % 2 == 0 ? styles::EvenRow : styles::OddRow);
        if (style && (fore ? style->foreColor : style->backColor) != kNoColour) return fore ? style->foreColor : style->backColor;
        own = fore ? columns_.foreColor : columns_.backColor;
        return own != kNoColour ? QVariant(own) : QVariant();
    }
    case BoldRole:
        return c.bold;
    case ItalicRole:
        return c.italic;
    default:
        return {};
    }
}

bool GridModel::mergedWithAbove(qint64 row, int column) const {
    // The add row at rows_ never merges.
    if (row <= 0 || row >= rows_ || column < 0 || column >= columns_.columns.size()) return false;
    const int merge = columns_.columns[column].merge;
    // Merge 2 depends on the nearest column to the left with merge 1: equal texts merge only where
    // that leader merges in the same row. The recursion ends there, as the leader has merge 1.
    if (merge == 2) {
        int leader = column - 1;
        while (leader >= 0 && columns_.columns[leader].merge != 1) --leader;
        if (leader < 0 || !mergedWithAbove(row, leader)) return false;
    } else if (merge != 1) {
        return false;
    }
    // Display texts are compared, so 1.001 and 1.004 merge when the format shows two decimals.
    return displayText(row, column) == displayText(row - 1, column);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= columns_.columns.size()) return {};
    const Column& c = columns_.columns[section];
    switch (role) {
    case Qt::DisplayRole: {
        QString caption = c.caption;
        return caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    case Qt::TextAlignmentRole:
        // A caption is never treated as a number, so without a set alignment it stands left.
        return int(horizontal(c.headAlignment, false) | Qt::AlignVCenter);
    case ForeColorRole:
        return c.headForeColor != kNoColour ? QVariant(c.headForeColor) : QVariant();
    case BackColorRole:
        return c.headBackColor != kNoColour ? QVariant(c.headBackColor) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The box stays checkable in a locked column; setData() asks editable() again and turns the
    // click down.
    if (columns_.columns[index.column()].checkBox) f |= Qt::ItemIsUserCheckable;
    if (editable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

} // namespace zarfin::grid
