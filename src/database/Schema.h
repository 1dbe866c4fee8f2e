// The schema of the company database, defined once as data: every table with
// its fields, indexes and relations in their final form. The template, new
// databases, the structure upgrade and the tests are all built from it.
#pragma once

#include "platform/jet/sql/JetSql.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin::database {

using jet::sql::JetType;

// Field attribute of a Long that the engine counts up by itself (AutoNumber).
inline constexpr int kAutoIncrement = 16;
// Relation attributes: cascading updates (256) and cascading deletes (4096).
inline constexpr int kCascadeUpdatesAndDeletes = 4352;

struct FieldSpec {
    QString name{};
    JetType type = JetType::Text;
    int size = 0; // characters of a Text field; 0 for the other types
    bool required = false;
    bool allowZeroLength = false;
    QString defaultValue{}; // Jet expression text, empty for none
    int attributes = 0;

    bool isText() const { return type == JetType::Text || type == JetType::Memo; }
    bool isAutoNumber() const { return (attributes & kAutoIncrement) != 0; }
};

struct IndexSpec {
    QString name{};
    QStringList fields{}; // in key order
    bool primary = false;
    bool unique = false;
    QString condition{}; // Jet condition of the rows the index holds; empty for all
};

struct TableSpec {
    QString name{};
    QList<FieldSpec> fields{}; // in the table's field order
    QList<IndexSpec> indexes{};

    // Lookups ignore letter case, as the engine does; nullptr when missing.
    const FieldSpec* field(const QString& name) const;
    const IndexSpec* index(const QString& name) const;
};

struct RelationSpec {
    QString name{};
    QString table; // the primary side
    QString field;
    QString foreignTable;
    QString foreignField;
    int attributes = kCascadeUpdatesAndDeletes;
};

struct Schema {
    QList<TableSpec> tables; // in creation order
    QList<RelationSpec> relations;

    const TableSpec* table(const QString& name) const;
    const RelationSpec* relation(const QString& name) const;
};

// The final schema of the company database, template tables and fields included.
const Schema& companySchema();

// The lines of Vorgangszeilen that may owe pieces of a back order, as a Jet condition
// over `table` (bare field names when empty). The index "Rückstände" holds these lines;
// a statement is answered from it only where it states the condition this way.
QString backOrderLines(const QString& table = {});

// The audit tables and the master table each one copies, with the key of its
// index "Schlüssel", in the order in which the upgrade creates them.
struct AuditPair {
    QString auditTable;
    QString sourceTable;
    QString keyField;
};
const QList<AuditPair>& auditPairs();

// An audit table as the upgrade creates it from the source table's fields:
// LfdNr (AutoNumber), each source field by name, type and size only (Text and
// Memo accept empty texts), then Gelöscht_am.
TableSpec auditTableOf(const AuditPair& pair, const QList<FieldSpec>& sourceFields);

// The field of an audit table that copies a source field.
FieldSpec auditCopyOf(const FieldSpec& source);

} // namespace zarfin::database
