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
#include <vector>

namespace zarfin::jet::detail {

class DatabaseImpl;

struct PivotTable {
    QList<FieldPtr> fields;
    std::vector<QVariantList> rows;
};

PivotTable pivotCrosstab(DatabaseImpl& db, const sql::Translation& translation);

// The rows again (a Requery), in the fields of the first pivot: a column no
// longer found stays empty, one found now is not shown.
std::vector<QVariantList> pivotAgain(DatabaseImpl& db, const sql::Translation& translation, const QList<FieldPtr>& fields);

} // namespace zarfin::jet::detail
