/*
 * Gives a grid its rows by zero-based row and field number, from a recordset or from an in-memory
 * array. The recordset source moves a clone, reader_, for reading and looking up bookmarks, and
 * goes through bound_ for writing and deleting. The array source has no cursor: it adds the
 * array's lower bounds to the numbers it is given. In both, bookmark and rowOf convert between row
 * numbers and bookmarks, and write and remove take the bookmark.
 */
#include "platform/grid/RowSource.h"

#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"

namespace zarfin::grid {

RecordsetSource::RecordsetSource(const jet::Recordset& recordset) : bound_(recordset) {
    // A closed recordset leaves reader_ closed and the field lists empty, so rowCount gives 0 and
    // rows gives nothing.
    if (!bound_.isOpen()) return;
    reader_ = bound_.Clone();
    for (const jet::Field& f : bound_.Fields()) {
        names_.append(f.Name());
        // A field without a source table still gets an empty entry, because names_, sources_ and
        // types_ share one index, the field number.
        sources_.append(f.SourceTable().isEmpty() ? QString() : f.SourceTable() + '.' + f.SourceField());
        types_.append(f.Type());
    }
}

qint64 RecordsetSource::rowCount() const { return reader_.isOpen() ? reader_.RecordCount() : 0; }

int RecordsetSource::fieldType(int field) const { return field >= 0 && field < types_.size() ? types_[field] : 0; }

// Every plain name is tried before the first "Table.Field", so a field named exactly like the data
// field wins wherever it stands. The column number plays no part here.
int RecordsetSource::fieldOf(const QString& dataField, int) const {
    if (dataField.isEmpty()) return -1;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(dataField, Qt::CaseInsensitive) == 0) return i;
    for (int i = 0; i < sources_.size(); ++i)
        if (sources_[i].compare(dataField, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QList<QVariantList> RecordsetSource::rows(qint64 first, qint64 count) {
    QList<QVariantList> result;
    if (!reader_.isOpen() || first < 0 || first >= reader_.RecordCount()) return result;
    try {
        reader_.setAbsolutePosition(first);
        // With 10 records, first 8 and count 5, rows 8 and 9 are read before Eof ends the loop. A
        // row is appended once complete, so an error in the middle of one leaves no partial row in
        // the result.
        for (qint64 i = 0; i < count && !reader_.Eof(); ++i) {
            QVariantList row;
            row.reserve(names_.size());
            for (int f = 0; f < names_.size(); ++f) row.append(reader_.value(f));
            result.append(row);
            reader_.MoveNext();
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("RecordsetSource.rows"), fehler);
        // A row deleted by another workstation ends the page; the grid shows what was read.
    }
    return result;
}

// Moves reader_, not the bound recordset. An empty result means failure, and write takes an empty
// bookmark as a new row, so a caller must check it before passing it on.
QByteArray RecordsetSource::bookmark(qint64 row) {
    try {
        reader_.setAbsolutePosition(row);
        return reader_.Bookmark();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("RecordsetSource.bookmark"), fehler);
        return {};
    }
}

qint64 RecordsetSource::rowOf(const QByteArray& bookmark) {
    try {
        reader_.setBookmark(bookmark);
        return reader_.AbsolutePosition();
    } catch (const jet::JetError&) {
        // The bookmark of a row deleted meanwhile has no row: that is the answer.
        return -1;
    }
}

bool RecordsetSource::writable() const { return bound_.isOpen() && bound_.Updatable(); }

void RecordsetSource::write(const QByteArray& bookmark, const QMap<int, QVariant>& changes) {
    jet::Recordset rs = bound_;
    if (bookmark.isEmpty()) {
        rs.AddNew();
    } else {
        rs.setBookmark(bookmark);
        rs.Edit();
    }
    try {
        for (auto it = changes.begin(); it != changes.end(); ++it) rs.setValue(it.key(), it.value());
        rs.Update();
    } catch (const jet::JetError&) {
        // The failed write may have ended the edit already, so the mode is asked first. Cancelling
        // drops the pending values before the caller sees the error.
        if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
        throw;
    }
}

void RecordsetSource::remove(const QByteArray& bookmark) {
    jet::Recordset rs = bound_;
    rs.setBookmark(bookmark);
    rs.Delete();
}

qint64 ArraySource::rowCount() const { return array_->Count(1); }

QStringList ArraySource::fieldNames() const {
    QStringList names = array_->ColumnNames();
    if (!names.isEmpty()) return names;
    // Columns without names are called by their array index: bounds 1 to 3 give "1", "2", "3" for
    // fields 0, 1 and 2.
    for (qint64 c = array_->LowerBound(2); c <= array_->UpperBound(2); ++c) names.append(QString::number(c));
    return names;
}

int ArraySource::fieldType(int field) const {
    switch (array_->ColumnType(int(array_->LowerBound(2)) + field)) {
    case DatenArray::Currency: return jet::dbCurrency;
    case DatenArray::Zahl: return jet::dbDouble;
    case DatenArray::Datum: return jet::dbDate;
    case DatenArray::Boolean: return jet::dbBoolean;
    case DatenArray::Text: return jet::dbText;
    default: return 0;
    }
}

// A name must match exactly, case included, and lie within the array's columns. Otherwise the
// column's own position decides: with 3 columns, column 2 gives 2 and column 3 gives -1.
int ArraySource::fieldOf(const QString& dataField, int column) const {
    if (!dataField.isEmpty()) {
        const int named = int(array_->ColumnNames().indexOf(dataField));
        if (named >= 0 && named < array_->Count(2)) return named;
    }
    return column < array_->Count(2) ? column : -1;
}

QList<QVariantList> ArraySource::rows(qint64 first, qint64 count) {
    QList<QVariantList> result;
    const qint64 lower = array_->LowerBound(1);
    for (qint64 r = first; r < first + count && r < array_->Count(1); ++r) {
        QVariantList row;
        for (qint64 c = array_->LowerBound(2); c <= array_->UpperBound(2); ++c) row.append(array_->Value(lower + r, int(c)));
        result.append(row);
    }
    return result;
}

// The bookmark is the array index as decimal text: with lower bound 1, row 4 gives "5", and rowOf
// turns "5" back into 4.
QByteArray ArraySource::bookmark(qint64 row) {
    return row >= 0 && row < array_->Count(1) ? QByteArray::number(array_->LowerBound(1) + row) : QByteArray();
}

qint64 ArraySource::rowOf(const QByteArray& bookmark) {
    bool ok = false;
    qint64 row = bookmark.toLongLong(&ok) - array_->LowerBound(1);
    return ok && row >= 0 && row < array_->Count(1) ? row : -1;
}

void ArraySource::write(const QByteArray& bookmark, const QMap<int, QVariant>& changes) {
    // For an empty bookmark this index, one past the last row, is where the new row goes;
    // otherwise it is replaced below.
    qint64 row = array_->UpperBound(1) + 1;
    if (bookmark.isEmpty()) {
        array_->InsertRows(row);
    } else {
        const qint64 at = rowOf(bookmark);
        if (at < 0) jet::raise(jet::kNoCurrentRecord);
        row = array_->LowerBound(1) + at;
    }
    for (auto it = changes.begin(); it != changes.end(); ++it) array_->setValue(row, int(array_->LowerBound(2)) + it.key(), it.value());
}

void ArraySource::remove(const QByteArray& bookmark) {
    const qint64 row = rowOf(bookmark);
    if (row < 0) jet::raise(jet::kNoCurrentRecord);
    array_->DeleteRows(array_->LowerBound(1) + row);
}

} // namespace zarfin::grid
