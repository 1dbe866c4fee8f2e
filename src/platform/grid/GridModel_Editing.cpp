// Editing through the grid: one row in edit at a time. Typed cells go into its
// buffer; the row is written to the source in one step, so a write the data
// refuses never leaves part of the row stored.
#include "platform/grid/GridModel.h"

#include "platform/grid/CellValue.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"

#include <QScopedValueRollback>
#include <utility>

namespace zarfin::grid {

qint64 GridModel::addNewRow() const { return source_ && columns_.allowAddNew && source_->writable() ? rows_ : -1; }

bool GridModel::editable(qint64 row, int column) const {
    if (!source_ || !source_->writable() || column < 0 || column >= columns_.columns.size()) return false;
    if (columns_.columns[column].locked || fieldOf(column) < 0) return false;
    return row == addNewRow() ? true : row >= 0 && row < rows_ && columns_.allowUpdate;
}

void GridModel::endEdit() {
    editRow_ = -1;
    editBookmark_.clear();
    buffer_.clear();
    changed_.clear();
    // A text refused in the row goes with its edit.
    setRefusedText({}, {});
}

void GridModel::setRefusedText(const QModelIndex& cell, const QString& text) {
    const QPersistentModelIndex before = std::exchange(refusedCell_, QPersistentModelIndex(cell));
    refusedText_ = text;
    for (const QModelIndex& shown : {QModelIndex(before), cell})
        if (shown.isValid()) emit dataChanged(shown, shown);
}

void GridModel::dropPage(qint64 row) {
    const qint64 page = row / kPageRows;
    pages_.remove(page);
    pageAge_.removeOne(page);
}

void GridModel::emitRowChanged(qint64 row) {
    if (row >= 0 && row < rowCount() && columnCount() > 0) emit dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
}

bool GridModel::beginEdit(qint64 row) {
    if (row == editRow_ && editRow_ >= 0) return true;
    if (editRow_ >= 0 && update() != Outcome::Done) return false;
    if (row == addNewRow()) {
        bool cancel = false;
        emit BeforeInsert(&cancel);
        if (cancel) return false;
        editRow_ = row;
        buffer_ = QVariantList(source_->fieldNames().size());
        emit OnAddNew();
        return true;
    }
    const QVariantList* values = rowValues(row);
    if (!values) return false;
    editRow_ = row;
    editBookmark_ = source_->bookmark(row);
    buffer_ = *values;
    buffer_.resize(source_->fieldNames().size());
    return true;
}

bool GridModel::setCellValue(qint64 row, int column, const QVariant& value) {
    const int f = fieldOf(column);
    if (f < 0 || !source_ || !source_->writable() || !beginEdit(row)) return false;
    // A value that does not fit the field is kept as given; update() refuses it.
    buffer_[f] = cellValue(value, source_->fieldType(f)).value_or(value);
    changed_.insert(f);
    emitRowChanged(row);
    return true;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    const qint64 row = index.row();
    const int column = index.column();
    if (!editable(row, column)) return false;
    const int f = fieldOf(column);
    const QVariant typed = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value;
    const auto unchanged = [&](const QVariant& old) {
        return typed == old || (typed.typeId() == QMetaType::QString && typed.toString() == editText(old, source_->fieldType(f)));
    };
    // An editor closed without a change changes nothing, nor does it begin an edit of
    // its row: the row for adding would take a new record's defaults and be written.
    if (row != editRow_) {
        const QVariantList* values = row == addNewRow() ? nullptr : rowValues(row);
        if (unchanged(values && f < values->size() ? values->at(f) : QVariant())) return true;
    }
    if (!beginEdit(row)) return false;
    const QVariant old = buffer_[f];
    if (unchanged(old)) return true;
    // Handlers read the typed value from the cell and may put a corrected one there.
    buffer_[f] = typed;
    bool cancel = false;
    emit BeforeColUpdate(column, old, &cancel);
    if (editRow_ != row) return false;
    if (cancel) {
        buffer_[f] = old;
        return false;
    }
    std::optional<QVariant> stored = cellValue(buffer_[f], source_->fieldType(f));
    const std::optional<jet::NumberRange> range = numberRange(column);
    if (stored && range && !stored->isNull() &&
        (stored->toDouble() < range->minimum || stored->toDouble() > range->maximum))
        stored.reset();
    if (!stored) {
        buffer_[f] = old;
        // Nothing is written, so no data error: the grid tells the cell's refusal once the cell
        // is left, never from inside the commit, whose editor a box would close under it.
        emit ValueRefused(column, typed);
        return false;
    }
    buffer_[f] = *stored;
    changed_.insert(f);
    emitRowChanged(row);
    emit AfterColUpdate(column);
    return true;
}

std::optional<jet::NumberRange> GridModel::numberRange(int column) const {
    if (column < 0 || column >= columns_.columns.size()) return std::nullopt;
    if (columns_.columns[column].range) return columns_.columns[column].range;
    const int f = fieldOf(column);
    if (!source_ || f < 0) return std::nullopt;
    const int type = source_->fieldType(f);
    if (type == jet::dbSingle || type == jet::dbDouble) return jet::NumberRange{-input::kWidestNumber, input::kWidestNumber};
    return jet::storableRange(type);
}

Outcome GridModel::update() {
    if (editRow_ < 0) return Outcome::Done;
    if (changed_.isEmpty()) {
        endEdit();
        return Outcome::Done;
    }
    // A handler that writes into another row from here would start writing this
    // one again, and again: such a write is refused instead.
    if (updating_) return Outcome::Cancelled;
    bool cancel = false;
    {
        const QScopedValueRollback<bool> running(updating_, true);
        emit BeforeUpdate(&cancel);
    }
    if (cancel) return Outcome::Cancelled;
    if (editRow_ < 0) return Outcome::Done;
    const qint64 row = editRow_;
    const bool adding = editBookmark_.isEmpty();
    QMap<int, QVariant> changes;
    QString refused;
    for (int f : std::as_const(changed_)) {
        std::optional<QVariant> v = cellValue(buffer_[f], source_->fieldType(f));
        if (!v) {
            refused = jet::errorText(jet::kTypeConversion);
            break;
        }
        changes.insert(f, *v);
    }
    if (refused.isEmpty()) {
        try {
            source_->write(editBookmark_, changes);
        } catch (const jet::JetError& e) {
            refused = e.description();
        }
    }
    if (!refused.isEmpty()) {
        // Nothing of the row was written; it stays in edit with what was typed.
        emit Error(kDataErrorWrite, refused);
        return Outcome::Failed;
    }
    endEdit();
    if (adding) {
        // The new record takes the add row's place; the add row moves one down.
        beginInsertRows({}, int(rows_), int(rows_));
        ++rows_;
        dropPage(row);
        endInsertRows();
    } else {
        dropPage(row);
    }
    emitRowChanged(row);
    emit AfterUpdate();
    if (adding) emit AfterInsert();
    return Outcome::Done;
}

void GridModel::cancelUpdate() {
    const qint64 row = editRow_;
    if (row < 0) return;
    endEdit();
    emitRowChanged(row);
}

Outcome GridModel::deleteRow(qint64 row) {
    if (!source_ || !source_->writable() || !columns_.allowDelete || row < 0 || row > rows_) return Outcome::Failed;
    if (row == editRow_) {
        cancelUpdate();
        if (row == rows_) return Outcome::Done;
    } else if (row == rows_) {
        return Outcome::Failed;
    } else if (editRow_ >= 0 && update() != Outcome::Done) {
        return Outcome::Cancelled;
    }
    bool cancel = false;
    emit BeforeDelete(&cancel);
    if (cancel) return Outcome::Cancelled;
    try {
        source_->remove(source_->bookmark(row));
    } catch (const jet::JetError& e) {
        emit Error(kDataErrorWrite, e.description());
        return Outcome::Failed;
    }
    beginRemoveRows({}, int(row), int(row));
    --rows_;
    pages_.clear();
    pageAge_.clear();
    endRemoveRows();
    emit AfterDelete();
    return Outcome::Done;
}

} // namespace zarfin::grid
