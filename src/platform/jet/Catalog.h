// The Jet schema of one SQLite schema (main or an attached file): tables with
// their fields and indexes, relations and the version text, kept as JSON rows in
// zarfin_jet_catalog inside the file. Every change is written through at once:
// the SQLite tables, indexes and triggers (checks, Currency rounding, relations)
// follow the metadata, rebuilding a table where SQLite cannot alter it.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace zarfin::jet::detail {

class Catalog;
struct TableData;

struct FieldData {
    QString name;
    int type = 10;
    long size = 0;
    long attributes = 0;
    bool required = false;
    bool allowZeroLength = false;
    QString defaultValue;
    QString foreignName;               // relation fields
    QString sourceTable, sourceField;  // recordset fields
    std::weak_ptr<TableData> table;    // set once the field belongs to an appended table
    int position = -1;                 // where a new field goes in its table's order; -1 at the end
};
using FieldPtr = std::shared_ptr<FieldData>;

struct IndexData {
    QString name;
    QList<FieldPtr> fields;  // attributes & dbDescending per field
    bool primary = false, unique = false, required = false, ignoreNulls = false, foreign = false, clustered = false;
    // The rows the index holds, a Jet condition on the table's fields; empty for all.
    QString condition;
    std::weak_ptr<TableData> table;

    // Whether the condition names the field: the field then can be neither dropped nor renamed.
    bool conditionNames(const QString& field) const;
};
using IndexPtr = std::shared_ptr<IndexData>;

struct TableData {
    int id = 0;
    QString name;
    long attributes = 0;
    QString connect, sourceTable;
    QList<FieldPtr> fields;
    QList<IndexPtr> indexes;
    std::weak_ptr<Catalog> catalog;  // set once appended
    QString schema = "main";         // where the rows are: an attached file's schema for attached tables
    QString storedName;              // the SQLite table holding the rows
    bool described = true;           // false: a table without metadata, described from its columns
    QDateTime lastUpdated;           // the last design change that saveTable wrote
    // While set, field changes of this table wait here (field, its properties before)
    // to be written together.
    QList<std::pair<std::shared_ptr<FieldData>, FieldData>>* pending = nullptr;

    bool attached() const { return attributes & 0x40000000; }
    FieldPtr field(const QString& name) const;
    IndexPtr index(const QString& name) const;
    IndexPtr primaryIndex() const;
};
using TablePtr = std::shared_ptr<TableData>;

struct RelationData {
    int id = 0;
    QString name, table, foreignTable;
    long attributes = 0;
    QList<FieldPtr> fields;  // name in table, foreignName in foreignTable
    std::weak_ptr<Catalog> catalog;
};
using RelationPtr = std::shared_ptr<RelationData>;

bool sameName(const QString& a, const QString& b);

// SQLite's own tables and the engine's: the catalogue and the "zj_" work tables.
bool isInternalTable(const QString& name);

class Catalog : public std::enable_shared_from_this<Catalog> {
public:
    Catalog(sqlite3* db, const QString& schema, bool writable);
    // Reads the metadata; tables SQLite has without metadata are described from their columns.
    // Writes nothing: a file without the metadata table gets it at its first change.
    void load();

    sqlite3* db() const { return db_; }
    const QString& schema() const { return schema_; }
    const QString& version() const { return version_; }
    void setVersion(const QString& version);
    const QList<TablePtr>& tables() const { return tables_; }
    const QList<RelationPtr>& relations() const { return relations_; }
    TablePtr table(const QString& name) const;
    RelationPtr relation(const QString& name) const;

    void createTable(const TablePtr& table);
    void dropTable(const QString& name);
    void renameTable(const TablePtr& table, const QString& newName);
    void saveTable(const TablePtr& table);
    void addField(const TablePtr& table, const FieldPtr& field);
    void dropField(const TablePtr& table, const QString& name);
    void renameField(const TablePtr& table, const FieldPtr& field, const QString& newName);
    // Each field already carries its new properties; its pair holds the old ones.
    // One rewrite of the rows serves them all.
    void changeFields(const TablePtr& table, const QList<std::pair<FieldPtr, FieldData>>& changes);
    void addIndex(const TablePtr& table, const IndexPtr& index);
    void dropIndex(const TablePtr& table, const QString& name);
    void addRelation(const RelationPtr& relation);
    void dropRelation(const QString& name);

    // A repair's new file: makes again the indexes and triggers that follow the metadata, where the
    // damaged file's own definitions were lost. Called once the rows are in; all or nothing.
    void restoreDerived();

    QString qualified(const QString& name) const;
    static QString columnDefinition(const FieldData& field, bool rowidAlias);
    // CREATE TABLE for the table's storage under the given (qualified) name.
    static QString createTableSql(const TableData& table, const QString& sqliteName);

private:
    // Refuses on a file opened read-only; makes the metadata table where it is missing.
    void ensureWritable();
    void createStorage(const TablePtr& table, const QString& sqliteName);
    void createIndexes(const TablePtr& table);
    void rebuild(const TablePtr& table, const QStringList& sourceColumns);
    void refreshTableTriggers(const TablePtr& table);
    void dropTriggers(const QString& prefix);
    void createRelationTriggers(const RelationPtr& relation);
    QList<RelationPtr> relationsOf(const QString& table) const;
    void saveRelation(const RelationPtr& relation);
    void deleteRow(const char* kind, int id);
    QString indexName(const TablePtr& table, const IndexPtr& index) const;

    sqlite3* db_;
    QString schema_;
    bool writable_;
    bool hasCatalog_ = false;
    QString version_ = "3.0";
    int nextId_ = 1;
    QList<TablePtr> tables_;
    QList<RelationPtr> relations_;
};

// A savepoint released by release(), rolled back when the scope ends without it.
// `WriteLockFirst` outside a transaction takes the write lock before the change
// reads anything: begun deferred, a change that reads first is refused at once
// (3218) while another session writes, where it could wait for that save.
class Savepoint {
public:
    enum class Begin { Deferred, WriteLockFirst };
    explicit Savepoint(sqlite3* db, Begin begin = Begin::Deferred);
    ~Savepoint();
    void release();

private:
    sqlite3* db_;
    QString name_;
    bool transaction_ = false;  // the whole transaction, not a savepoint inside one
    bool done_ = false;
};

} // namespace zarfin::jet::detail
