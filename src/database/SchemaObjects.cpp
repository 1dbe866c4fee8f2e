/*
 * Turns the specs of the schema catalogue into engine objects. Each object is created, given its
 * properties and children, and only then appended to its parent. There are two ways to build
 * tables: appendTable carries on past failing steps, while createSchema lets the first failure end
 * the whole build.
 */
#include "database/SchemaObjects.h"

#include "database/Attempt.h"
#include "platform/jet/Constants.h"

namespace zarfin::database {

// The fields are appended in the order of the spec because that order is the sort order of the
// index: {"Nummer", "VonMenge"} sorts by number first, then by quantity.
jet::Index createIndex(const jet::TableDef& table, const IndexSpec& spec)
{
    jet::Index index = table.CreateIndex(spec.name);
    for (const QString& field : spec.fields)
        index.Fields().Append(index.CreateField(field));
    index.setUnique(spec.unique);
    index.setPrimary(spec.primary);
    index.setCondition(spec.condition);
    return index;
}

jet::Field createField(const jet::TableDef& table, const FieldSpec& spec)
{
    jet::Field field = table.CreateField(spec.name, static_cast<int>(spec.type), spec.size);
    field.setAttributes(spec.attributes);
    field.setRequired(spec.required);
    if (spec.isText())
        field.setAllowZeroLength(spec.allowZeroLength);
    if (!spec.defaultValue.isEmpty())
        field.setDefaultValue(spec.defaultValue);
    return field;
}

// A field or index that fails is left out and the table is still appended, so true does not mean
// that the table is complete. Without a TableDef there is nothing to fill, hence the early return.
bool appendTable(jet::Database& db, const TableSpec& spec)
{
    const QString step = "appendTable " + spec.name;
    jet::TableDef table;
    if (!attempt(step, [&] { table = db.CreateTableDef(spec.name); }))
        return false;
    for (const FieldSpec& f : spec.fields)
        attempt(step, [&] { table.Fields().Append(createField(table, f)); });
    for (const IndexSpec& i : spec.indexes)
        attempt(step, [&] { table.Indexes().Append(createIndex(table, i)); });
    return attempt(step, [&] { db.TableDefs().Append(table); });
}

// The relation runs from spec.table to spec.foreignTable, and its field carries both names: for
// VorgangVorgangszeilen the field is Nummer and its foreign name VorgangNr.
void appendRelation(jet::Database& db, const RelationSpec& spec)
{
    jet::Relation relation = db.CreateRelation(spec.name, spec.table, spec.foreignTable, spec.attributes);
    jet::Field field = relation.CreateField(spec.field);
    field.setForeignName(spec.foreignField);
    relation.Fields().Append(field);
    db.Relations().Append(relation);
}

// All tables come before the first relation, since a relation needs both of its tables to exist;
// the order of the tables among themselves therefore does not matter for the relations.
void createSchema(jet::Database& db, const Schema& schema)
{
    for (const TableSpec& spec : schema.tables) {
        jet::TableDef table = db.CreateTableDef(spec.name);
        for (const FieldSpec& f : spec.fields)
            table.Fields().Append(createField(table, f));
        for (const IndexSpec& i : spec.indexes)
            table.Indexes().Append(createIndex(table, i));
        db.TableDefs().Append(table);
    }
    for (const RelationSpec& r : schema.relations)
        appendRelation(db, r);
}

bool hasTable(const jet::Database& db, const QString& name) { return db.TableDefs().Contains(name); }

bool hasField(const jet::TableDef& table, const QString& name) { return table.Fields().Contains(name); }

bool isAttached(const jet::TableDef& table) { return (table.Attributes() & jet::dbAttachedTable) != 0; }

} // namespace zarfin::database
