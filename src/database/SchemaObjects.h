// Engine schema objects made from the schema catalogue: fields, tables with their
// indexes, relations, and a whole company schema in an empty file.
#pragma once

#include "database/Schema.h"
#include "platform/jet/Database.h"

namespace zarfin::database {

// A field with the catalogue's type, size, attributes, required flag, zero-length
// setting and default value, not yet appended.
jet::Field createField(const jet::TableDef& table, const FieldSpec& spec);

// An index with the catalogue's fields, primary and unique flags, not yet appended.
jet::Index createIndex(const jet::TableDef& table, const IndexSpec& spec);

// Creates the table with its fields and indexes and appends it. Each operation
// runs with errors ignored, as the structure steps demand; true when the table
// was appended.
bool appendTable(jet::Database& db, const TableSpec& spec);

// Creates and appends the relation; errors are the caller's.
void appendRelation(jet::Database& db, const RelationSpec& spec);

// Every table and relation of the schema in an empty database; any failure throws.
void createSchema(jet::Database& db, const Schema& schema);

// Whether the database, or the table, holds an object of that name (letter case ignored).
bool hasTable(const jet::Database& db, const QString& name);
bool hasField(const jet::TableDef& table, const QString& name);
// The table stands for a table of another database file.
bool isAttached(const jet::TableDef& table);

} // namespace zarfin::database
