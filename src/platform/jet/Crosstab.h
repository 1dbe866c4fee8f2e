// The engine's half of a crosstab: it runs the translator's grouped pass and
// pivots the cells into the rows Jet shows. Fields: the row headings, then one
// column per listed pivot value (as the IN list names them) or per value found
// (as text, sorted without regard to case, "<>" for Null first). Cells where
// nothing falls are Null; rows follow the groups' order. Headings keep their
// fields' types, date parts are Integer, cells take the aggregate's type (SUM
// of Currency is Currency). More than 255 fields fail with 3190.
#pragma once

#include "platform/jet/Catalog.h"
#include "platform/jet/sql/JetSql.h"

#include <QVariantList>
#include <cstddef>
#include <utility>
#include <vector>

namespace zarfin::jet::detail {

class DatabaseImpl;

// The rows as read, kept sparse: most cells of a wide crosstab are empty, and
// a full list per row cost more in fresh memory than the grouping itself.
struct PivotRows {
    int headings = 0;
    int width = 0;                               // headings and columns
    std::vector<QVariant> headingValues;         // `headings` per row
    std::vector<std::size_t> firstCell{0};       // per row its first cell, and the end
    std::vector<std::pair<int, QVariant>> cells; // column (after the headings), value

    std::size_t size() const { return firstCell.size() - 1; }
    // Row r in full: its headings, then a value or Null per column.
    QVariantList row(std::size_t r) const;
    // The given fields of row r into `values`, as many as fields are given.
    void values(std::size_t r, const QList<int>& fields, QVariantList& values) const;
};

struct PivotTable {
    QList<FieldPtr> fields;
    PivotRows rows;
};

PivotTable pivotCrosstab(DatabaseImpl& db, const sql::Translation& translation);

// The rows again (a Requery), in the fields of the first pivot: a column no
// longer found stays empty, one found now is not shown.
PivotRows pivotAgain(DatabaseImpl& db, const sql::Translation& translation, const QList<FieldPtr>& fields);

} // namespace zarfin::jet::detail
