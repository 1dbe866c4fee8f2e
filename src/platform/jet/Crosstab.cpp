#include "platform/jet/Crosstab.h"

#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/sql/JetText.h"

#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace zarfin::jet::detail {

namespace {

// The field a result column shows: the table field it comes from, else a
// computed column with the translator's type for it.
FieldPtr resultField(DatabaseImpl& db, const Statement& s, int column, const QHash<QString, sql::JetType>& computed) {
    auto f = std::make_shared<FieldData>();
    f->name = s.columnName(column);
    f->type = int(computed.value(f->name.toLower()));
    sqlite3_stmt* h = s.handle();
    const char* table = sqlite3_column_table_name(h, column);
    const char* origin = sqlite3_column_origin_name(h, column);
    const char* schema = sqlite3_column_database_name(h, column);
    if (!table || !origin || !schema) return f;
    if (auto catalog = db.catalogFor(QString::fromUtf8(schema)))
        if (TablePtr t = catalog->table(QString::fromUtf8(table)))
            if (FieldPtr source = t->field(QString::fromUtf8(origin))) {
                f->type = source->type;
                f->size = source->size;
                f->sourceTable = t->name;
                f->sourceField = source->name;
            }
    return f;
}

int cellType(DatabaseImpl& db, const sql::Crosstab& x) {
    int fieldType = x.argumentType;
    if (!x.argument.isEmpty()) {
        const Statement argument(db.db(), x.argument);
        fieldType = resultField(db, argument, 0, {})->type;
    }
    return sql::aggregateType(x.aggregate, fieldType);
}

// A group key as last read, to see where the next row starts. Texts that
// differ only in case are one group (the JET collation), as in the grouping
// itself. Reading the next row's key reuses the buffer of the last.
struct GroupKey {
    int storage = -1;  // none read yet
    qint64 whole = 0;
    double real = 0;
    QByteArray bytes;

    // Takes the key's value; whether it starts another group.
    bool next(sqlite3_value* v) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_INTEGER) return take(type, sqlite3_value_int64(v), 0);
        if (type == SQLITE_FLOAT) return take(type, 0, sqlite3_value_double(v));
        if (type == SQLITE_NULL) {
            const bool changed = storage != SQLITE_NULL;
            storage = SQLITE_NULL;
            return changed;
        }
        const char* data = static_cast<const char*>(sqlite3_value_blob(v));
        const std::string_view value(data, size_t(sqlite3_value_bytes(v)));
        const std::string_view last(bytes.constData(), size_t(bytes.size()));
        bool same = storage == type && value == last;
        if (!same && storage == SQLITE_TEXT && type == SQLITE_TEXT) same = sql::jetCompare(value, last) == 0;
        if (same) return false;
        storage = type;
        bytes.resize(qsizetype(value.size()));
        std::copy(value.begin(), value.end(), bytes.data());
        return true;
    }

private:
    bool numeric() const { return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT; }
    double number() const { return storage == SQLITE_INTEGER ? double(whole) : real; }

    bool take(int type, qint64 w, double r) {
        bool same;
        if (type == SQLITE_INTEGER && storage == SQLITE_INTEGER) same = whole == w;
        else same = numeric() && number() == (type == SQLITE_INTEGER ? double(w) : r);
        storage = type;
        whole = w;
        real = r;
        return !same;
    }
};

// The name of a found column: the value as text, "<>" for Null.
QString columnName(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QStringLiteral("<>");
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return QString::number(sqlite3_value_double(v), 'g', 15);
    default: return QString::fromUtf8(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    }
}

// A value as stored, with its storage class first, in `buffer`.
const QByteArray& storedValue(sqlite3_value* v, QByteArray& buffer) {
    const int type = sqlite3_value_type(v);
    buffer.resize(1);
    buffer[0] = char(type);
    if (type == SQLITE_INTEGER) {
        const qint64 whole = sqlite3_value_int64(v);
        buffer.append(reinterpret_cast<const char*>(&whole), sizeof whole);
    } else if (type == SQLITE_FLOAT) {
        const double real = sqlite3_value_double(v);
        buffer.append(reinterpret_cast<const char*>(&real), sizeof real);
    } else if (type != SQLITE_NULL) {
        buffer.append(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    }
    return buffer;
}

// The grouped pass read once: each row its headings, then its cells with the
// column of the list or of the values found, in the order found.
struct Cells {
    QList<FieldPtr> headings;
    PivotRows rows;
    QStringList found;    // found columns, in the order found
    int nullColumn = -1;  // the found column of Null
    int type = 0;
};

Cells readCells(DatabaseImpl& db, const sql::Translation& t) {
    const sql::Crosstab& x = *t.crosstab;
    sqlite3* h = db.db();
    // The grouping reads the lines once and sorts them: a small cache keeps
    // both from faulting in fresh memory page by page.
    ScanCache klein(h);
    Cells out;
    out.type = cellType(db, x);
    Statement cells(h, x.cells);
    Statement headingRows;
    if (!x.headingRows.isEmpty()) headingRows = Statement(h, x.headingRows);
    const Statement& headingSource = x.headingRows.isEmpty() ? cells : headingRows;
    for (int i = 0; i < x.headings; ++i) out.headings.append(resultField(db, headingSource, x.keys + i, t.computedTypes));
    out.rows.headings = x.headings;
    const int columnAt = x.keys + (x.headingRows.isEmpty() ? x.headings : 0);
    QHash<QString, int> foundNumbers;  // by name without case
    // The same by the value as stored: a pivot repeats a few values over many
    // cells, and naming each one again cost more than the grouping.
    QHash<QByteArray, int> seenValues;
    QByteArray probe;
    std::vector<GroupKey> keys(size_t(x.keys));
    PivotRows& rows = out.rows;
    sqlite3_stmt* c = cells.handle();
    if (!cells.step()) return out;
    // The first steps come before the connection is held for the rest (see HeldConnection).
    if (!x.headingRows.isEmpty() && !headingRows.step()) raise(kGenericError, QStringLiteral("Kreuztabelle"));
    // Held, the row's values are read as they are; each column call would take
    // the connection's mutex again.
    const HeldConnection held(h);
    do {
        bool newRow = rows.size() == 0;
        for (int k = 0; k < x.keys; ++k)
            newRow = keys[size_t(k)].next(sqlite3_column_value(c, k)) || newRow;
        sqlite3_value* pivot = sqlite3_column_value(c, columnAt);
        int column;
        if (x.listed) {
            column = sqlite3_value_type(pivot) == SQLITE_NULL ? -1  // a value the list does not name
                                                               : sqlite3_value_int(pivot);
        } else if (const auto seen = seenValues.constFind(storedValue(pivot, probe)); seen != seenValues.constEnd()) {
            column = *seen;
        } else {
            const QString name = columnName(pivot);
            const QString folded = name.toCaseFolded();
            auto known = foundNumbers.constFind(folded);
            if (known == foundNumbers.constEnd()) {
                known = foundNumbers.insert(folded, int(out.found.size()));
                if (sqlite3_value_type(pivot) == SQLITE_NULL) out.nullColumn = int(out.found.size());
                out.found << name;
            }
            column = *known;
            seenValues.insert(probe, column);
        }
        if (newRow) {
            const Statement& source = x.headingRows.isEmpty() ? cells : headingRows;
            if (!x.headingRows.isEmpty() && rows.size() > 0 && !headingRows.step())
                raise(kGenericError, QStringLiteral("Kreuztabelle"));
            for (int i = 0; i < x.headings; ++i) rows.headingValues.push_back(source.value(x.keys + i, out.headings[i]->type));
            rows.firstCell.push_back(rows.cells.size());
        }
        if (column < 0) continue;
        QVariant value = cells.value(columnAt + 1, out.type);
        if (value.isNull()) continue;
        rows.cells.emplace_back(column, std::move(value));
        rows.firstCell.back() = rows.cells.size();
    } while (cells.step());
    return out;
}

// The rows with their cells moved to the columns shown: the cell of column i
// goes to column place[i], or is dropped for -1.
PivotRows fill(Cells& read, int columns, const std::vector<int>& place) {
    PivotRows& rows = read.rows;
    rows.width = int(read.headings.size()) + columns;
    std::size_t kept = 0;
    std::size_t begin = 0;
    for (std::size_t r = 1; r < rows.firstCell.size(); ++r) {
        const std::size_t end = rows.firstCell[r];
        for (std::size_t i = begin; i < end; ++i) {
            const int column = rows.cells[i].first;
            const int at = size_t(column) < place.size() ? place[size_t(column)] : -1;
            if (at < 0 || at >= columns) continue;
            rows.cells[kept].first = at;
            if (kept != i) rows.cells[kept].second = std::move(rows.cells[i].second);
            ++kept;
        }
        begin = end;
        rows.firstCell[r] = kept;
    }
    rows.cells.resize(kept);
    return std::move(rows);
}

FieldPtr valueField(const QString& name, int type) {
    auto f = std::make_shared<FieldData>();
    f->name = name;
    f->type = type;
    return f;
}

} // namespace

PivotTable pivotCrosstab(DatabaseImpl& db, const sql::Translation& t) {
    const sql::Crosstab& x = *t.crosstab;
    Cells read = readCells(db, t);
    QStringList names = x.listedColumns;
    std::vector<int> place;
    if (x.listed) {
        for (int i = 0; i < names.size(); ++i) place.push_back(i);
    } else {
        QList<int> order;
        for (int i = 0; i < read.found.size(); ++i) order << i;
        // Null ("<>") first, then the values as text without regard to case.
        const auto isNull = [&](int i) { return i == read.nullColumn; };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (isNull(a) != isNull(b)) return isNull(a);
            return QString::compare(read.found[a], read.found[b], Qt::CaseInsensitive) < 0;
        });
        place.assign(size_t(read.found.size()), -1);
        for (int i = 0; i < order.size(); ++i) {
            place[size_t(order[i])] = i;
            names << read.found[order[i]];
        }
    }
    if (read.headings.size() + names.size() > sql::kMostFields) raise(kTooManyFields);
    PivotTable table;
    table.fields = read.headings;
    for (const QString& name : names) table.fields.append(valueField(name, read.type));
    table.rows = fill(read, int(names.size()), place);
    return table;
}

PivotRows pivotAgain(DatabaseImpl& db, const sql::Translation& t, const QList<FieldPtr>& fields) {
    const sql::Crosstab& x = *t.crosstab;
    Cells read = readCells(db, t);
    const qsizetype headings = read.headings.size();
    std::vector<int> place;
    if (x.listed) {
        for (int i = 0; i < x.listedColumns.size(); ++i) place.push_back(i);
    } else {
        QHash<QString, int> shown;
        for (qsizetype i = headings; i < fields.size(); ++i) shown.insert(fields[i]->name.toCaseFolded(), int(i - headings));
        for (const QString& name : read.found) place.push_back(shown.value(name.toCaseFolded(), -1));
    }
    return fill(read, int(fields.size() - headings), place);
}

QVariantList PivotRows::row(std::size_t r) const {
    QVariantList values;
    values.reserve(width);
    for (int i = 0; i < headings; ++i) values.append(headingValues[r * std::size_t(headings) + std::size_t(i)]);
    values.resize(width);
    for (std::size_t i = firstCell[r]; i < firstCell[r + 1]; ++i) values[headings + cells[i].first] = cells[i].second;
    return values;
}

void PivotRows::values(std::size_t r, const QList<int>& fields, QVariantList& values) const {
    for (qsizetype i = 0; i < fields.size(); ++i)
        values[i] = fields[i] < headings ? headingValues[r * std::size_t(headings) + std::size_t(fields[i])] : QVariant();
    for (std::size_t k = firstCell[r]; k < firstCell[r + 1]; ++k)
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i] == headings + cells[k].first) values[i] = cells[k].second;
}

} // namespace zarfin::jet::detail
