/*
 * Lets callers read and change the definitions of tables, fields, indexes and relations, both
 * before and after they belong to a database file. The handles hold shared pointers to their data,
 * so a handle and the collection it was appended to work on the same object. Whether a weak link
 * to a catalogue still locks decides what a setter does: without one it changes memory only, with
 * one field and table properties are written through the catalogue, while indexes and relations
 * refuse the change. When writing a property fails, the earlier state is put back in memory before
 * the exception goes on. TableDef::ChangeFields gathers several field changes into one write.
 */
#include "platform/jet/Schema.h"

#include "platform/jet/Errors.h"
#include "platform/jet/RecordsetImpl.h"
#include "platform/jet/SchemaAccess.h"
#include "platform/jet/Sqlite.h"

#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace zarfin::jet {

using namespace detail;

void raiseNoSuchItem(const QString& name) { raise(kNoSuchItem, name); }
bool sameObjectName(const QString& a, const QString& b) { return sameName(a, b); }

namespace {

// Null for a missing table, for one not yet appended and for one whose catalogue is gone; callers
// treat all three as a definition held in memory only.
std::shared_ptr<Catalog> catalogOf(const std::shared_ptr<TableData>& t) { return t ? t->catalog.lock() : nullptr; }

// Applies a property change to a field and, when its table is in a file, writes it there.
template <class Change>
void changeField(const FieldPtr& d, Change change) {
    // Taken before the change because it serves three ends: the comparison below, the state to
    // return to on failure, and the old definition the catalogue gets beside the new one.
    FieldData before = *d;
    change(*d);
    // A property set to the value it has changes nothing, and writes nothing a colleague's save would hold up.
    const auto stored = [](const FieldData& f) { return std::tie(f.type, f.size, f.attributes, f.required, f.allowZeroLength, f.defaultValue); };
    if (stored(*d) == stored(before)) return;
    TablePtr t = d->table.lock();
    auto c = catalogOf(t);
    // The order matters: t may be null, and then c is null too, so the list is not touched. A
    // field that has left its table's list keeps the change in memory and writes nothing.
    if (!c || !t->fields.contains(d)) return;
    if (t->pending) {
        // The first change of the field in a batch keeps its state before the batch.
        for (const auto& [field, vorher] : *t->pending)
            if (field == d) return;
        // Memory already holds the new value; only the write waits for ChangeFields. A size going
        // from 50 to 80 to 100 in one batch leaves a single entry with 50, so undoing the batch
        // goes back to 50, not to 80.
        t->pending->append({d, before});
        return;
    }
    try {
        c->changeFields(t, {{d, before}});
    } catch (...) {
        *d = before;
        throw;
    }
}

// Size in bytes for the fixed types; for dbText it is the default length of 50 used when none is
// asked for. Types not listed get 0.
long typeSize(int type) {
    switch (type) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    case dbGUID: return 16;
    case dbText: return 50;
    default: return 0;
    }
}

// Field collection over a list owned by an index or a relation. The list is a bare pointer, so the
// caller's frozen closure must hold the owner's shared data: the copies in append and remove keep
// the list alive. While frozen() is true the fields can be listed but neither added nor removed.
Collection<Field> fieldList(QList<FieldPtr>* list, std::function<bool()> frozen) {
    Collection<Field>::Source s;
    s.items = [list] {
        QList<Field> fields;
        for (const auto& f : *list) fields.append(FieldAccess::field(f));
        return fields;
    };
    s.append = [list, frozen](const Field& f) {
        if (frozen()) raise(kInvalidOperation);
        for (const auto& x : *list)
            if (sameName(x->name, f.Name())) raise(kFieldExists, f.Name());
        // Appends the shared data itself, not a copy: later changes through the caller's handle
        // show in the list.
        list->append(FieldAccess::data(f));
    };
    s.remove = [list, frozen](const QString& name) {
        if (frozen()) raise(kInvalidOperation);
        for (const auto& x : *list)
            if (sameName(x->name, name)) return void(list->removeOne(x));
        raise(kNoSuchItem, name);
    };
    return Collection<Field>(s);
}

} // namespace

Field::Field() : d_(std::make_shared<FieldData>()) {}
QString Field::Name() const { return d_->name; }
void Field::setName(const QString& name) {
    TablePtr t = d_->table.lock();
    // For a field in a stored table the rename is left wholly to the catalogue; d_->name is not
    // set here.
    if (auto c = catalogOf(t); c && t->fields.contains(d_)) c->renameField(t, d_, name);
    else d_->name = name;
}
int Field::Type() const { return d_->type; }
void Field::setType(int type) { changeField(d_, [&](FieldData& f) { f.type = type; }); }
long Field::Size() const { return d_->size; }
void Field::setSize(long size) { changeField(d_, [&](FieldData& f) { f.size = size; }); }
long Field::Attributes() const { return d_->attributes; }
void Field::setAttributes(long a) { changeField(d_, [&](FieldData& f) { f.attributes = a; }); }
bool Field::Required() const { return d_->required; }
void Field::setRequired(bool on) { changeField(d_, [&](FieldData& f) { f.required = on; }); }
bool Field::AllowZeroLength() const { return d_->allowZeroLength; }
void Field::setAllowZeroLength(bool on) { changeField(d_, [&](FieldData& f) { f.allowZeroLength = on; }); }
QString Field::DefaultValue() const { return d_->defaultValue; }
QVariant Field::NewRowValue() const { return detail::defaultValue(d_->defaultValue, d_->type); }
void Field::setDefaultValue(const QString& v) { changeField(d_, [&](FieldData& f) { f.defaultValue = v; }); }
QString Field::ForeignName() const { return d_->foreignName; }
void Field::setForeignName(const QString& name) { d_->foreignName = name; }
QString Field::SourceTable() const { return d_->sourceTable; }
QString Field::SourceField() const { return d_->sourceField; }
// A recordset field answers with its column, a table field with its place in the table's list, and
// a free field with the position set by hand, where a negative one reads as 0.
int Field::OrdinalPosition() const {
    if (recordset_) return column_;
    TablePtr t = d_->table.lock();
    return t ? int(t->fields.indexOf(d_)) : std::max(d_->position, 0);
}
void Field::setOrdinalPosition(int position) {
    // With a recordset or a table the position follows from the column or the list order, so a
    // number set by hand would have no effect.
    if (recordset_ || d_->table.lock()) raise(kInvalidOperation);
    d_->position = position;
}
QVariant Field::Value() const {
    if (!recordset_) raise(kInvalidOperation);
    return recordset_->value(column_);
}
void Field::setValue(const QVariant& value) {
    if (!recordset_) raise(kInvalidOperation);
    recordset_->setValue(column_, value);
}

Index::Index() : d_(std::make_shared<IndexData>()) {}
QString Index::Name() const { return d_->name; }
namespace {
void setIndexProperty(const IndexPtr& d, bool& property, bool value) {
    // Tested before the catalogue, so code that sets a stored index's flag to the value it already
    // has passes; only a real change is refused.
    if (property == value) return;
    if (catalogOf(d->table.lock())) raise(kInvalidOperation);
    property = value;
}
} // namespace
void Index::setName(const QString& name) {
    if (catalogOf(d_->table.lock())) raise(kInvalidOperation);
    d_->name = name;
}
Collection<Field> Index::Fields() const {
    auto d = d_;
    return fieldList(&d_->fields, [d] { return catalogOf(d->table.lock()) != nullptr; });
}
Field Index::CreateField(const QString& name, int type, long size) const {
    Field f;
    auto d = FieldAccess::data(f);
    d->name = name;
    // Type 0 means not given and becomes dbText. The size is taken as passed, without the defaults
    // TableDef::CreateField applies.
    d->type = type ? type : dbText;
    d->size = size;
    return f;
}
bool Index::Primary() const { return d_->primary; }
void Index::setPrimary(bool on) { setIndexProperty(d_, d_->primary, on); }
// A primary index reads as unique whatever its own flag says; the flag itself stays untouched, so
// it counts again if Primary is switched off. Required works the same way.
bool Index::Unique() const { return d_->unique || d_->primary; }
void Index::setUnique(bool on) { setIndexProperty(d_, d_->unique, on); }
bool Index::Required() const { return d_->required || d_->primary; }
void Index::setRequired(bool on) { setIndexProperty(d_, d_->required, on); }
bool Index::IgnoreNulls() const { return d_->ignoreNulls; }
void Index::setIgnoreNulls(bool on) { setIndexProperty(d_, d_->ignoreNulls, on); }
QString Index::Condition() const { return d_->condition; }
void Index::setCondition(const QString& condition) {
    if (catalogOf(d_->table.lock())) raise(kInvalidOperation);
    d_->condition = condition;
}
bool Index::Foreign() const { return d_->foreign; }
bool Index::Clustered() const { return d_->clustered; }
void Index::setClustered(bool on) { setIndexProperty(d_, d_->clustered, on); }

TableDef::TableDef() : d_(std::make_shared<TableData>()) {}
QString TableDef::Name() const { return d_->name; }
void TableDef::setName(const QString& name) {
    if (auto c = catalogOf(d_)) c->renameTable(d_, name);
    else d_->name = name;
}
long TableDef::Attributes() const { return d_->attributes; }
namespace {
template <class Change>
void changeTable(const TablePtr& t, Change change) {
    // Copies the table's own properties and its lists of pointers, not the fields behind them.
    // That is enough to undo the changes made through here, which touch only the table itself. An
    // unchanged value is saved as well.
    TableData before = *t;
    change(*t);
    if (auto c = catalogOf(t)) {
        try {
            c->saveTable(t);
        } catch (...) {
            *t = before;
            throw;
        }
    }
}
} // namespace
void TableDef::setAttributes(long a) { changeTable(d_, [&](TableData& t) { t.attributes = a; }); }
QString TableDef::Connect() const { return d_->connect; }
void TableDef::setConnect(const QString& c) { changeTable(d_, [&](TableData& t) { t.connect = c; }); }
QString TableDef::SourceTableName() const { return d_->sourceTable; }
void TableDef::setSourceTableName(const QString& n) { changeTable(d_, [&](TableData& t) { t.sourceTable = n; }); }
bool TableDef::isAppended() const { return catalogOf(d_) != nullptr; }
QDateTime TableDef::LastUpdated() const { return isAppended() ? d_->lastUpdated : QDateTime(); }
qint64 TableDef::RecordCount() const {
    auto c = catalogOf(d_);
    if (!c) return 0;
    // A count reads every page of the smallest index once; a small cache keeps it from filling the large one.
    ScanCache klein(c->db());
    // The name in the file is storedName, which is used here instead of the name shown to callers.
    // The statement is declared after the cache guard and so is finished before the guard ends.
    Statement count(c->db(), QStringLiteral("SELECT count(*) FROM %1.%2").arg(quoteId(d_->schema), quoteId(d_->storedName)));
    count.step();
    return count.int64(0);
}

// Runs change() and writes the field changes it made in one catalogue call. A call inside a
// running batch joins it, and a table without a catalogue has nothing to write, so both just run
// change(). If change() or the write throws, each recorded field returns to its state before the
// batch.
void TableDef::ChangeFields(const std::function<void()>& change) {
    auto c = catalogOf(d_);
    if (!c || d_->pending) return change();
    QList<std::pair<FieldPtr, FieldData>> pending;
    // Points at a local list, so it has to be cleared on every way out; changeField would
    // otherwise append to a list that no longer exists.
    d_->pending = &pending;
    auto undo = [&] {
        d_->pending = nullptr;
        for (const auto& [f, before] : pending) *f = before;
    };
    try {
        change();
    } catch (...) {
        undo();
        throw;
    }
    d_->pending = nullptr;
    // No field was really changed, so the catalogue is not called.
    if (pending.isEmpty()) return;
    try {
        c->changeFields(d_, pending);
    } catch (...) {
        undo();
        throw;
    }
}

Collection<Field> TableDef::Fields() const {
    auto d = d_;
    Collection<Field>::Source s;
    s.items = [d] {
        QList<Field> fields;
        for (const auto& f : d->fields) fields.append(FieldAccess::field(f));
        return fields;
    };
    s.append = [d](const Field& f) {
        // For a stored table the checks and the change to the list are the catalogue's task; the
        // lines below serve only a table still being built. Removing a field and both index
        // operations split the same way.
        if (auto c = catalogOf(d)) return c->addField(d, FieldAccess::data(f));
        if (d->field(f.Name())) raise(kFieldExists, f.Name());
        d->fields.append(FieldAccess::data(f));
    };
    s.remove = [d](const QString& name) {
        if (auto c = catalogOf(d)) return c->dropField(d, name);
        FieldPtr f = d->field(name);
        if (!f) raise(kNoSuchItem, name);
        d->fields.removeOne(f);
    };
    return Collection<Field>(s);
}

Collection<Index> TableDef::Indexes() const {
    auto d = d_;
    Collection<Index>::Source s;
    s.items = [d] {
        QList<Index> indexes;
        for (const auto& i : d->indexes) indexes.append(FieldAccess::index(i));
        return indexes;
    };
    s.append = [d](const Index& i) {
        if (auto c = catalogOf(d)) return c->addIndex(d, FieldAccess::data(i));
        if (d->index(i.Name())) raise(kIndexExists, i.Name());
        // A table in memory can have one primary index at most; a second is refused even under
        // another name.
        if (i.Primary() && d->primaryIndex()) raise(kPrimaryKeyExists);
        d->indexes.append(FieldAccess::data(i));
    };
    s.remove = [d](const QString& name) {
        if (auto c = catalogOf(d)) return c->dropIndex(d, name);
        IndexPtr i = d->index(name);
        if (!i) raise(kNoSuchItem, name);
        d->indexes.removeOne(i);
    };
    return Collection<Index>(s);
}

Field TableDef::CreateField(const QString& name, int type, long size) const {
    Field f;
    auto d = FieldAccess::data(f);
    d->name = name;
    d->type = type;
    // Only text takes the size asked for, and only above 0: dbText with 30 gives 30, dbText with 0
    // gives 50, and dbLong with 10 gives 4.
    d->size = (type == dbText && size > 0) ? size : typeSize(type);
    return f;
}

Index TableDef::CreateIndex(const QString& name) const {
    Index i;
    FieldAccess::data(i)->name = name;
    return i;
}

Relation::Relation() : d_(std::make_shared<RelationData>()) {}
namespace {
template <class Value>
void setRelationProperty(const RelationPtr& d, Value& property, const Value& value) {
    // Stricter than the index flags: once the relation belongs to a catalogue, setting even the
    // same value raises.
    if (d->catalog.lock()) raise(kInvalidOperation);
    property = value;
}
} // namespace
QString Relation::Name() const { return d_->name; }
void Relation::setName(const QString& name) { setRelationProperty(d_, d_->name, name); }
QString Relation::Table() const { return d_->table; }
void Relation::setTable(const QString& name) { setRelationProperty(d_, d_->table, name); }
QString Relation::ForeignTable() const { return d_->foreignTable; }
void Relation::setForeignTable(const QString& name) { setRelationProperty(d_, d_->foreignTable, name); }
long Relation::Attributes() const { return d_->attributes; }
void Relation::setAttributes(long a) { setRelationProperty(d_, d_->attributes, a); }
Collection<Field> Relation::Fields() const {
    auto d = d_;
    return fieldList(&d_->fields, [d] { return d->catalog.lock() != nullptr; });
}
Field Relation::CreateField(const QString& name) const {
    Field f;
    FieldAccess::data(f)->name = name;
    return f;
}

QString connectFile(const QString& connect) {
    static const QRegularExpression database(QStringLiteral("DATABASE=([^;]*)"), QRegularExpression::CaseInsensitiveOption);
    // Takes the text after DATABASE= up to the next semicolon or the end, in any letter case:
    // ";database= /data/a.mdb ;X=1" gives "/data/a.mdb". Without such a part the capture, and so
    // the result, is empty.
    return database.match(connect).captured(1).trimmed();
}

} // namespace zarfin::jet
