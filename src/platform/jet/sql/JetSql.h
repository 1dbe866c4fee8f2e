// The one translator from the Jet SQL dialect the program writes to SQLite SQL,
// and the SQL functions and collation that translated statements rely on.
// Callers of the engine never see SQLite SQL; the engine calls translate().
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

struct sqlite3;

namespace zarfin::jet::sql {

// Name of the collation that compares text like Jet (case-insensitive, umlauts
// included, German order). Text columns are declared with it.
inline constexpr const char* kCollation = "JET";

// Facts the translator needs from the database a statement runs on.
class Context {
public:
    virtual ~Context() = default;
    // Makes the tables of another database file reachable (IN 'file');
    // returns the schema name under which they are.
    virtual QString attach(const QString& path) = 0;
    // Runs a translated SELECT and returns the values of its first column
    // (field names through pragma_table_info for DISTINCTROW, joined UPDATE
    // and INSERT ... SELECT *).
    virtual QVariantList firstColumn(const QString& sqliteSql) = 0;
};

enum class Kind { Select, Insert, Update, Delete, SelectInto, CreateTable, AlterTable, CreateIndex, DropTable, DropIndex, Other };

// Jet field types as DAO numbers them.
enum class JetType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6, Double = 7, Date = 8,
    Binary = 9, Text = 10, LongBinary = 11, Memo = 12, Guid = 15
};

// A column in Jet DDL (CREATE TABLE, ALTER TABLE ... ADD COLUMN).
struct DdlField {
    QString name;
    JetType type = JetType::Text;
    int size = 0;           // Text(n); 0 = type's default
    bool autoIncrement = false; // COUNTER / AUTOINCREMENT
    bool notNull = false;
};

// Jet DDL is handed back parsed, not as SQLite text: the engine keeps the Jet
// schema metadata and applies it through its own schema objects.
struct Ddl {
    QString table;
    QString schema;          // "" for the main database
    QList<DdlField> fields;  // CREATE TABLE / ADD COLUMN / ALTER COLUMN
    QStringList dropColumns; // ALTER TABLE ... DROP COLUMN
    QString alterAction;     // "ADD", "DROP", "ALTER" for ALTER TABLE
    QString index;           // CREATE INDEX / DROP INDEX / CONSTRAINT name
    QStringList indexFields; // with " DESC" where descending
    bool unique = false;
    bool primary = false;
};

// A crosstab (TRANSFORM ... PIVOT) as one grouped pass that the engine pivots:
// each row of `cells` holds the group keys, the row headings (unless
// `headingRows` gives them), the column and the aggregate of one cell, in the
// order of the group keys, so the cells of one crosstab row follow each other.
struct Crosstab {
    QString cells;
    // Row headings that aggregate (Sum(x) AS Gesamt) over all columns: a second
    // pass of the group keys and the headings, in the same order; empty without.
    QString headingRows;
    int keys = 0;
    int headings = 0;
    // PIVOT ... IN (...): the columns as listed, and the cell's column is their
    // 0-based index (Null for a value not listed). Without a list the cell's
    // column is the pivot value, and the values found are the columns.
    QStringList listedColumns;
    bool listed = false;
    // The aggregate's function in lower case ("sum", "count", ...), and a
    // statement whose only column is its argument, whose field gives the type
    // of the cells; both empty when the aggregate is an expression.
    QString aggregate;
    QString argument;
    // The argument's type when it is a conversion (Sum(CCur(...))), else 0.
    int argumentType = 0;
};

// The Jet type of an aggregate's result over a field of the given type
// (SUM of Currency is Currency, of Integer Long, Count Long, Avg Double);
// 0 when not known.
int aggregateType(const QString& aggregate, int fieldType);

// The most fields a Jet query has; more fail with 3190.
inline constexpr int kMostFields = 255;

// SELECT ... INTO [table] IN '<location>' '<type>' FROM ...: the engine writes
// the rows into a file instead of a table. Types: "TEXT;" and "HTML EXPORT;"
// (location a folder, the table names the file), "EXCEL 5.0;" (location the
// workbook, the table names the sheet).
struct ExportTarget {
    QString location;
    QString table;
    QString type; // one of the three, in upper case
};

struct Translation {
    Kind kind = Kind::Other;
    QStringList before;  // SQLite statements to run first, in order
    QString sql;         // the SQLite statement whose result or count the caller wants;
                         // for SelectInto the SELECT whose rows fill the new table
    QString intoTable;   // SelectInto: the new table; "schema"."name" when IN 'file'
    Ddl ddl;             // for the DDL kinds; sql is empty then
    // Select: the Jet type of each column computed by a conversion (CCur, CDbl, ...),
    // by its name in lower case; Jet types such columns, SQLite does not.
    QHash<QString, JetType> computedTypes;
    // Select from TRANSFORM: the crosstab; sql is then empty.
    std::optional<Crosstab> crosstab;
    // SelectInto into a file of another type; intoTable is empty then.
    std::optional<ExportTarget> exportTarget;
};

// Translates one Jet statement. Throws JetError naming the construct when the
// statement cannot be translated without changing its meaning (3075 syntax or
// unsupported construct, 3085 unknown function, 3129 no known statement).
// Statements that did not ask the Context anything are cached by their text;
// IN 'file' and star inserts ask it every time.
// Booleans come out as -1/0, dates as 'yyyy-mm-dd hh:mm:ss' text; expression
// columns without AS are named Expr1000, Expr1001, ... as Jet names them.
Translation translate(const QString& jetSql, Context& context);

// A condition on the fields of one table, as the WHERE of a translated
// statement writes it: an index holding only the rows that meet it serves a
// statement whose condition has the same term. Throws as translate() does;
// a condition that would need facts from the database is refused (3075).
QString translateCondition(const QString& jetCondition);

// The most operands one call of jet_concat takes (SQLite allows 127 arguments).
inline constexpr int kMostConcatOperands = 100;

// Registers the Jet functions (IIf, Nz, Format, DateAdd, ...), the Jet LIKE and
// the collation on a connection. The engine calls it for every connection it opens.
void registerFunctions(sqlite3* db);

} // namespace zarfin::jet::sql
