/*
 * Keeps a database's design (tables, fields, indexes and relations) in memory and as JSON rows of
 * one catalog table, and carries design changes over to the SQLite schema. load() fills the lists
 * from those rows and from tables SQLite holds without one. A design change first passes
 * ensureWritable() and its checks, then alters schema and catalog row inside a Savepoint and
 * releases it. Rules on values and relations become triggers whose names carry the table's or
 * relation's id, so they can be found and made again. What ALTER TABLE cannot do goes through
 * rebuild(), which copies the rows into a new table.
 */
#include "platform/jet/Catalog.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/WaitNotice.h"
#include "platform/jet/sql/JetSql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>

namespace zarfin::jet::detail {

namespace {

const char* kCatalogTable = "zarfin_jet_catalog";

bool isText(int type) { return type == dbText || type == dbMemo; }

// Flags and texts are written only where set, and fieldFromJson() reads a missing key as false or
// empty, so both sides must keep the same defaults.
QJsonObject fieldToJson(const FieldData& f) {
    QJsonObject o{{"name", f.name}, {"type", f.type}, {"size", qint64(f.size)}, {"attributes", qint64(f.attributes)}};
    if (f.required) o["required"] = true;
    if (f.allowZeroLength) o["allowZeroLength"] = true;
    if (!f.defaultValue.isEmpty()) o["default"] = f.defaultValue;
    if (!f.foreignName.isEmpty()) o["foreignName"] = f.foreignName;
    return o;
}

// The field comes back without a link to its table; load() sets that once the table object exists.
FieldPtr fieldFromJson(const QJsonObject& o) {
    auto f = std::make_shared<FieldData>();
    f->name = o["name"].toString();
    f->type = o["type"].toInt(dbText);
    f->size = long(o["size"].toInteger());
    f->attributes = long(o["attributes"].toInteger());
    f->required = o["required"].toBool();
    f->allowZeroLength = o["allowZeroLength"].toBool();
    f->defaultValue = o["default"].toString();
    f->foreignName = o["foreignName"].toString();
    return f;
}

QJsonArray fieldsToJson(const QList<FieldPtr>& fields) {
    QJsonArray a;
    for (const auto& f : fields) a.append(fieldToJson(*f));
    return a;
}

QList<FieldPtr> fieldsFromJson(const QJsonArray& a) {
    QList<FieldPtr> fields;
    for (const auto& v : a) fields.append(fieldFromJson(v.toObject()));
    return fields;
}

// Makes one statement of a trigger body. The condition "NEW.x IS NULL" with number 7 and arg "A.x"
// raises the message "jet:7:A.x", which carries number and name out through SQLite's error text.
// ABORT undoes the failing statement but leaves the transaction open. The outer arg() fills both
// places in one pass, so a "%2" within a name is not taken for a place.
QString raiseIf(int number, const QString& arg, const QString& condition) {
    return QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;").arg(quoteText(QStringLiteral("jet:%1:%2").arg(number).arg(arg)), condition);
}

// The first match wins, so the order counts: "BIGINT" gives dbLong, "NUMERIC" dbDouble, "DATETIME"
// dbDate and "VARCHAR(40)" dbText. A column declared without a type falls through to dbMemo.
int inferType(const QString& declared) {
    QString d = declared.toUpper();
    if (d.contains("INT")) return dbLong;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM")) return dbDouble;
    if (d.contains("BLOB")) return dbLongBinary;
    if (d.contains("DATE") || d.contains("TIME")) return dbDate;
    return d.contains("CHAR") || d.contains("TEXT") ? dbText : dbMemo;
}

} // namespace

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool isInternalTable(const QString& name) {
    return name.startsWith("sqlite_", Qt::CaseInsensitive) || name.startsWith("zj_", Qt::CaseInsensitive) ||
           name == QLatin1String(kCatalogTable);
}

FieldPtr TableData::field(const QString& n) const {
    for (const auto& f : fields)
        if (sameName(f->name, n)) return f;
    return nullptr;
}

IndexPtr TableData::index(const QString& n) const {
    for (const auto& i : indexes)
        if (sameName(i->name, n)) return i;
    return nullptr;
}

// Looks for the field as a whole word: "Art" is found in "[Art] = 1" but not in "Artikel = 1". The
// condition is not parsed, so the word inside a quoted text counts too, and the callers then
// refuse the change.
bool IndexData::conditionNames(const QString& field) const {
    if (condition.isEmpty()) return false;
    // Without the Unicode option "ö" would be no word character, and a field "Gr" would be found
    // in "Größe".
    const QRegularExpression word("(?<![\\w])" + QRegularExpression::escape(field) + "(?![\\w])",
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return word.match(condition).hasMatch();
}

IndexPtr TableData::primaryIndex() const {
    for (const auto& i : indexes)
        if (i->primary) return i;
    return nullptr;
}

// The counter gives each savepoint of the process its own name, so nested ones are not mixed up by
// RELEASE or ROLLBACK TO.
Savepoint::Savepoint(sqlite3* db, Begin begin) : db_(db) {
    static std::atomic<int> counter{0};
    name_ = QStringLiteral("zj_sp%1").arg(++counter);
    if (begin == Begin::WriteLockFirst) {
        // A read lease is no transaction of the caller's.
        readLease::end(db_);
        // Autocommit is on only while no transaction is open. Inside a caller's transaction this
        // object therefore becomes a savepoint, and the caller's COMMIT still decides.
        transaction_ = sqlite3_get_autocommit(db_);
    }
    if (!transaction_) {
        exec(db_, "SAVEPOINT " + name_);
        return;
    }
    // BEGIN IMMEDIATE takes the write lock before anything is read. A transaction that began by
    // reading can be refused the lock later without SQLite's busy handler being asked. The wait
    // object lives until the constructor ends and so spans the BEGIN.
    const WriteLockWait wait(db_);
    exec(db_, QStringLiteral("BEGIN IMMEDIATE"));
}

// Undoes the database changes unless release() came through. It does not touch the objects in
// memory, so a method that has already changed a list has to put it back itself.
Savepoint::~Savepoint() {
    if (done_) return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE after it.
    const QString undo = transaction_ ? QStringLiteral("ROLLBACK") : "ROLLBACK TO " + name_ + "; RELEASE " + name_;
    // The result is ignored: the destructor may run while an exception is under way, and a second
    // one leaving it would end the program.
    sqlite3_exec(db_, undo.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void Savepoint::release() {
    exec(db_, transaction_ ? QStringLiteral("COMMIT") : "RELEASE " + name_);
    // Set only after the statement has succeeded: if exec() throws on a failing COMMIT, the
    // destructor still rolls back.
    done_ = true;
}

// Reads nothing. load() has to come after a shared_ptr owns the catalog, because weak_from_this()
// yields an empty pointer until then.
Catalog::Catalog(sqlite3* db, const QString& schema, bool writable) : db_(db), schema_(schema), writable_(writable) {}

QString Catalog::qualified(const QString& name) const { return quoteId(schema_) + '.' + quoteId(name); }

// Makes the catalog table on the first design change, so merely opening a database adds nothing to
// it. The methods call this before their Savepoint, so the table stays even when the change itself
// is undone.
void Catalog::ensureWritable() {
    if (!writable_) raise(kReadOnly);
    if (hasCatalog_) return;
    // The key over kind and id is what lets INSERT OR REPLACE overwrite the earlier row of the
    // same table or relation.
    exec(db_, QStringLiteral("CREATE TABLE %1 (kind TEXT NOT NULL, id INTEGER NOT NULL, definition TEXT NOT NULL, PRIMARY KEY (kind, id))")
                  .arg(qualified(kCatalogTable)));
    // Must be set before setVersion(), which calls ensureWritable() again and would otherwise try
    // to create the table a second time.
    hasCatalog_ = true;
    setVersion(version_);
}

TablePtr Catalog::table(const QString& name) const {
    for (const auto& t : tables_)
        if (sameName(t->name, name)) return t;
    return nullptr;
}

RelationPtr Catalog::relation(const QString& name) const {
    for (const auto& r : relations_)
        if (sameName(r->name, name)) return r;
    return nullptr;
}

// The table may stand on either side. A relation of a table with itself is listed once, so callers
// have to look at both of its sides.
QList<RelationPtr> Catalog::relationsOf(const QString& table) const {
    QList<RelationPtr> list;
    for (const auto& r : relations_)
        if (sameName(r->table, table) || sameName(r->foreignTable, table)) list.append(r);
    return list;
}

// Builds the lists anew: first the catalog's rows, then a comparison with the tables SQLite really
// holds. Objects handed out before a reload are no longer the ones in the lists.
void Catalog::load() {
    tables_.clear();
    relations_.clear();
    Statement exists(db_, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name='%2'").arg(quoteId(schema_), kCatalogTable));
    hasCatalog_ = exists.step();
    if (hasCatalog_) {
        // By kind, "relation" sorts before "table", so relations are read first. That works
        // because they refer to tables by name and not by pointer.
        Statement rows(db_, QStringLiteral("SELECT kind, id, definition FROM %1 ORDER BY kind, id").arg(qualified(kCatalogTable)));
        while (rows.step()) {
            QString kind = rows.text(0);
            int id = int(rows.int64(1));
            QJsonObject o = QJsonDocument::fromJson(rows.text(2).toUtf8()).object();
            // Tables and relations draw their ids from one counter, which stays above each id
            // read: rows with 3 and 7 leave it at 8. It is not set back on a reload.
            nextId_ = std::max(nextId_, id + 1);
            if (kind == "info") {
                version_ = o["version"].toString(version_);
            } else if (kind == "table") {
                auto t = std::make_shared<TableData>();
                t->id = id;
                t->name = o["name"].toString();
                t->attributes = long(o["attributes"].toInteger());
                t->connect = o["connect"].toString();
                t->sourceTable = o["sourceTable"].toString();
                t->lastUpdated = QDateTime::fromString(o["lastUpdated"].toString(), Qt::ISODateWithMs);
                t->fields = fieldsFromJson(o["fields"].toArray());
                for (const auto& v : o["indexes"].toArray()) {
                    QJsonObject io = v.toObject();
                    auto i = std::make_shared<IndexData>();
                    i->name = io["name"].toString();
                    i->fields = fieldsFromJson(io["fields"].toArray());
                    i->primary = io["primary"].toBool();
                    i->unique = io["unique"].toBool();
                    i->required = io["required"].toBool();
                    i->ignoreNulls = io["ignoreNulls"].toBool();
                    i->foreign = io["foreign"].toBool();
                    i->clustered = io["clustered"].toBool();
                    i->condition = io["condition"].toString();
                    i->table = t;
                    t->indexes.append(i);
                }
                for (auto& f : t->fields) f->table = t;
                // The row holds no stored name of its own: the table's name is also its name in
                // SQLite.
                t->storedName = t->name;
                t->schema = schema_;
                t->catalog = weak_from_this();
                tables_.append(t);
            } else if (kind == "relation") {
                auto r = std::make_shared<RelationData>();
                r->id = id;
                r->name = o["name"].toString();
                r->table = o["table"].toString();
                r->foreignTable = o["foreignTable"].toString();
                r->attributes = long(o["attributes"].toInteger());
                r->fields = fieldsFromJson(o["fields"].toArray());
                r->catalog = weak_from_this();
                relations_.append(r);
            }
        }
    }
    // Tables that SQLite holds without metadata (made by other tools) are shown as they are.
    Statement sqliteTables(db_, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                               "AND name NOT LIKE 'zj\\_%' ESCAPE '\\' AND name <> '%2' ORDER BY rowid")
                                    .arg(quoteId(schema_), kCatalogTable));
    QStringList present;
    while (sqliteTables.step()) present.append(sqliteTables.text(0));
    // A described table that SQLite no longer holds leaves the list, though its catalog row stays.
    // Attached tables have no storage here, so their absence means nothing.
    tables_.removeIf([&](const TablePtr& t) {
        return !t->attached() && std::none_of(present.begin(), present.end(), [&](const QString& p) { return sameName(p, t->name); });
    });
    for (const QString& name : present) {
        if (table(name)) continue;
        auto t = std::make_shared<TableData>();
        // No row is written for such a table, so the id belongs to this object alone until
        // saveTable() stores it.
        t->id = nextId_++;
        t->name = t->storedName = name;
        // Keeps restoreDerived() from adding indexes and triggers to a table whose design was only
        // inferred.
        t->described = false;
        t->schema = schema_;
        t->catalog = weak_from_this();
        // Only the name and the declared type are taken over; a column's NOT NULL, default and key
        // are not carried into the field.
        Statement columns(db_, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteId(schema_), quoteId(name)));
        while (columns.step()) {
            auto f = std::make_shared<FieldData>();
            f->name = columns.text(1);
            f->type = inferType(columns.text(2));
            f->size = f->type == dbText ? 255 : 0;
            // Nothing is known of a rule against empty texts here, so they are allowed; otherwise
            // a refresh of the triggers would refuse them.
            f->allowZeroLength = true;
            f->table = t;
            t->fields.append(f);
        }
        tables_.append(t);
    }
}

// The version sits in the one "info" row under id 0. Ids handed out by nextId_ are at least 1 once
// that row has been loaded.
void Catalog::setVersion(const QString& version) {
    ensureWritable();
    Statement s(db_, QStringLiteral("INSERT OR REPLACE INTO %1 (kind, id, definition) VALUES ('info', 0, ?)").arg(qualified(kCatalogTable)));
    s.bindText(1, QString::fromUtf8(QJsonDocument(QJsonObject{{"version", version}}).toJson(QJsonDocument::Compact)));
    s.step();
    version_ = version;
}

// Writes the whole definition, replacing the row with the same id. The id must therefore be
// assigned before, and the lists must already show the new design.
void Catalog::saveTable(const TablePtr& t) {
    ensureWritable();
    // Every design change passes here, so this is the table's last change as Jet keeps it.
    t->lastUpdated = QDateTime::currentDateTime();
    QJsonObject o{{"name", t->name}, {"attributes", qint64(t->attributes)}, {"connect", t->connect}, {"sourceTable", t->sourceTable},
                  {"lastUpdated", t->lastUpdated.toString(Qt::ISODateWithMs)}};
    // An attached table's row carries only its link data; load() then finds no "fields" and leaves
    // the lists empty.
    if (!t->attached()) {
        o["fields"] = fieldsToJson(t->fields);
        QJsonArray indexes;
        for (const auto& i : t->indexes) {
            QJsonObject io{{"name", i->name}, {"fields", fieldsToJson(i->fields)}, {"primary", i->primary}, {"unique", i->unique},
                           {"required", i->required}, {"ignoreNulls", i->ignoreNulls}, {"foreign", i->foreign},
                           {"clustered", i->clustered}};
            if (!i->condition.isEmpty()) io["condition"] = i->condition;
            indexes.append(io);
        }
        o["indexes"] = indexes;
    }
    Statement s(db_, QStringLiteral("INSERT OR REPLACE INTO %1 (kind, id, definition) VALUES ('table', ?, ?)").arg(qualified(kCatalogTable)));
    s.bindInt64(1, t->id);
    s.bindText(2, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    s.step();
}

// Does not call ensureWritable(), so the caller must have done it. In each field, name is the
// column in table and foreignName the one in foreignTable.
void Catalog::saveRelation(const RelationPtr& r) {
    QJsonObject o{{"name", r->name}, {"table", r->table}, {"foreignTable", r->foreignTable},
                  {"attributes", qint64(r->attributes)}, {"fields", fieldsToJson(r->fields)}};
    Statement s(db_, QStringLiteral("INSERT OR REPLACE INTO %1 (kind, id, definition) VALUES ('relation', ?, ?)").arg(qualified(kCatalogTable)));
    s.bindInt64(1, r->id);
    s.bindText(2, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    s.step();
}

// The kind goes into the SQL text unquoted by any helper and so has to be a literal such as
// "table"; only the id is bound.
void Catalog::deleteRow(const char* kind, int id) {
    Statement s(db_, QStringLiteral("DELETE FROM %1 WHERE kind = '%2' AND id = ?").arg(qualified(kCatalogTable), QString::fromLatin1(kind)));
    s.bindInt64(1, id);
    s.step();
}

QString Catalog::columnDefinition(const FieldData& f, bool rowidAlias) {
    QString def = quoteId(f.name);
    // SQLite makes a column its rowid only when declared exactly INTEGER PRIMARY KEY.
    // AUTOINCREMENT keeps numbers of deleted rows from being given out again. A default has no
    // place here, hence the early return.
    if (rowidAlias) return def + " INTEGER PRIMARY KEY AUTOINCREMENT";
    switch (f.type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong: def += " INTEGER"; break;
    // Currency is a floating-point column as well; the triggers of refreshTableTriggers() hold it
    // to four decimals.
    case dbCurrency:
    case dbSingle:
    case dbDouble: def += " REAL"; break;
    case dbBinary:
    case dbLongBinary: def += " BLOB"; break;
    case dbDate: def += " TEXT"; break;
    // Takes dbText, dbMemo and any type not named above. Comparing or indexing such a column needs
    // a collation called JET registered on the connection.
    default: def += " TEXT COLLATE JET"; break;
    }
    QString d = defaultSql(f.defaultValue, f.type);
    if (!d.isEmpty()) def += " DEFAULT " + d;
    return def;
}

// Index names are shared by a whole SQLite schema, while two tables may each have a "PrimaryKey".
// The id keeps them apart, as in zj_t7_PrimaryKey and zj_t9_PrimaryKey, and stays the same when
// the table is renamed.
QString Catalog::indexName(const TablePtr& t, const IndexPtr& i) const {
    return QStringLiteral("zj_t%1_%2").arg(t->id).arg(i->name);
}

QString Catalog::createTableSql(const TableData& t, const QString& sqliteName) {
    QStringList columns;
    bool aliasTaken = false;
    for (const auto& f : t.fields) {
        // SQLite allows one primary key for a table, so the first AutoNumber of type dbLong
        // becomes the rowid; a second one is made as a plain INTEGER column.
        bool alias = !aliasTaken && (f->attributes & dbAutoIncrField) && f->type == dbLong;
        aliasTaken |= alias;
        columns.append(columnDefinition(*f, alias));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(sqliteName, columns.join(", "));
}

void Catalog::createStorage(const TablePtr& t, const QString& sqliteName) { exec(db_, createTableSql(*t, qualified(sqliteName))); }

// Can run over a table that already has its indexes: IF NOT EXISTS leaves those as they are,
// without comparing their definition. An index with changed columns must be dropped first.
void Catalog::createIndexes(const TablePtr& t) {
    for (const auto& i : t->indexes) {
        QStringList columns;
        for (const auto& f : i->fields) {
            FieldPtr tf = t->field(f->name);
            if (!tf) raise(kNoSuchItem, f->name);
            // The column's spelling comes from the table's field, the direction from the index's
            // own field.
            columns.append(quoteId(tf->name) + ((f->attributes & dbDescending) ? " DESC" : ""));
        }
        if (columns.isEmpty()) raise(kInvalidOperation);
        // The AutoNumber key is SQLite's rowid: indexed and unique already.
        if (i->fields.size() == 1) {
            FieldPtr tf = t->field(i->fields.front()->name);
            // Must pick the same field as createTableSql() does, the first dbLong AutoNumber. If
            // the two differed, a field that is not the rowid would be left without its index.
            if ((tf->attributes & dbAutoIncrField) && tf == *std::find_if(t->fields.begin(), t->fields.end(), [](const FieldPtr& f) {
                    return (f->attributes & dbAutoIncrField) && f->type == dbLong;
                }))
                continue;
        }
        // Written as a statement's condition writes it, so that SQLite sees the statement's term implies it.
        const QString where = i->condition.isEmpty() ? QString() : " WHERE " + sql::translateCondition(i->condition);
        // SQLite wants the schema before the index name and accepts none before the table, so only
        // the former is qualified.
        exec(db_, QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
                      .arg((i->unique || i->primary) ? "UNIQUE " : "", qualified(indexName(t, i)), quoteId(t->storedName),
                           columns.join(", "), where));
    }
}

void Catalog::dropTriggers(const QString& prefix) {
    // Compares with substr() since "_" is a wildcard in LIKE. The prefixes end in "_", so "zj_t1_"
    // does not catch the triggers of table 12, "zj_t12_ci".
    Statement s(db_, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='trigger' AND substr(name, 1, %2) = ?")
                         .arg(quoteId(schema_))
                         .arg(prefix.size()));
    s.bindText(1, prefix);
    // The names are gathered before the first DROP, so the schema is not changed while the query
    // is still reading it.
    QStringList names;
    while (s.step()) names.append(s.text(0));
    for (const auto& n : names) exec(db_, "DROP TRIGGER " + qualified(n));
}

// Replaces the table's triggers by ones made from its present fields and primary index. It has to
// run after the lists in memory have changed and before the Savepoint is released.
void Catalog::refreshTableTriggers(const TablePtr& t) {
    QString prefix = QStringLiteral("zj_t%1_").arg(t->id);
    dropTriggers(prefix);
    IndexPtr primary = t->primaryIndex();
    QStringList checks, checkedColumns, currency;
    for (const auto& f : t->fields) {
        QString column = "NEW." + quoteId(f->name);
        QString label = t->name + '.' + f->name;
        bool inPrimary = primary && std::any_of(primary->fields.begin(), primary->fields.end(), [&](const FieldPtr& p) { return sameName(p->name, f->name); });
        int before = checks.size();
        // An AutoNumber is left out because its number is not yet given out when a BEFORE INSERT
        // trigger runs. Fields of the primary index refuse null even where they are not marked
        // required.
        if ((f->required || inPrimary) && !(f->attributes & dbAutoIncrField) && f->type != dbBoolean)
            checks.append(raiseIf(f->required ? kRequired : kNullInIndex, label, column + " IS NULL"));
        // The length of a null is null, which makes the condition untrue, so this check and the
        // next let nulls pass.
        if (isText(f->type) && !f->allowZeroLength) checks.append(raiseIf(kZeroLength, label, "length(" + column + ") = 0"));
        // SQLite counts characters of a text and not bytes: with size 5, "Größe" fits although it
        // takes seven bytes in UTF-8.
        if (f->type == dbText && f->size > 0) checks.append(raiseIf(kFieldTooSmall, f->name, QStringLiteral("length(%1) > %2").arg(column).arg(f->size)));
        if (checks.size() > before) checkedColumns.append(quoteId(f->name));
        if (f->type == dbCurrency) currency.append(quoteId(f->name));
    }
    QString table = quoteId(t->storedName);
    if (!checks.isEmpty()) {
        exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN %3 END").arg(qualified(prefix + "ci"), table, checks.join(' ')));
        // Limited to the checked columns, so an update that sets none of them does not run the
        // checks, even on a row that was stored before the rule existed.
        exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4 END")
                      .arg(qualified(prefix + "cu"), checkedColumns.join(", "), table, checks.join(' ')));
    }
    // Rounds after the write: 12.34567 is stored, then replaced by 12.3457. The WHEN part is
    // untrue for rounded or null values, so the trigger's own UPDATE gives it nothing more to do.
    if (!currency.isEmpty()) {
        QStringList unrounded, assignments;
        for (const auto& c : currency) {
            unrounded.append(QStringLiteral("NEW.%1 <> round(NEW.%1, 4)").arg(c));
            assignments.append(QStringLiteral("%1 = round(%1, 4)").arg(c));
        }
        for (const char* event : {"INSERT", "UPDATE"})
            exec(db_, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 BEGIN UPDATE %3 SET %5 WHERE rowid = NEW.rowid; END")
                          .arg(qualified(prefix + "r" + QString::fromLatin1(event).left(1)), QString::fromLatin1(event), table,
                               unrounded.join(" OR "), assignments.join(", ")));
    }
}

// Enforces a relation by four triggers, two on the child and two on the parent. CREATE TRIGGER
// fails on a name in use, so for an existing relation the caller has to drop its triggers first.
void Catalog::createRelationTriggers(const RelationPtr& r) {
    if (r->attributes & dbRelationDontEnforce) return;
    TablePtr parent = table(r->table), child = table(r->foreignTable);
    // Nothing is enforced where a side is missing or attached, since a trigger could not reach the
    // other table's rows.
    if (!parent || !child || parent->attached() || child->attached() || r->fields.isEmpty()) return;
    QString prefix = QStringLiteral("zj_r%1_").arg(r->id);
    QString p = quoteId(parent->storedName), c = quoteId(child->storedName);
    QStringList newNotNull, parentMatchesNew, childMatchesOld, changed, cascadeSet, childColumns, parentColumns;
    for (const auto& f : r->fields) {
        QString pf = quoteId(f->name), cf = quoteId(f->foreignName);
        // Joined with AND below: a child row with a null in any part of its key is not checked, so
        // with two fields (NULL, 5) is accepted without a parent.
        newNotNull.append("NEW." + cf + " IS NOT NULL");
        parentMatchesNew.append(p + '.' + pf + " = NEW." + cf);
        childMatchesOld.append(c + '.' + cf + " = OLD." + pf);
        // IS NOT treats null as a value, so a change from or to null counts as a change; with "<>"
        // it would be missed.
        changed.append("OLD." + pf + " IS NOT NEW." + pf);
        cascadeSet.append(cf + " = NEW." + pf);
        childColumns.append(cf);
        parentColumns.append(pf);
    }
    QString needParent = raiseIf(kRelatedRecordRequired, parent->name,
                                 QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(p, parentMatchesNew.join(" AND ")));
    exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END").arg(qualified(prefix + "ci"), c, newNotNull.join(" AND "), needParent));
    exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                  .arg(qualified(prefix + "cu"), childColumns.join(", "), c, newNotNull.join(" AND "), needParent));
    QString children = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(c, childMatchesOld.join(" AND "));
    // With the cascade, children go after their parent, and their deletion fires the triggers of
    // their own table, so it carries on to grandchildren. Without it, the BEFORE trigger refuses
    // the deletion while a child exists.
    if (r->attributes & dbRelationDeleteCascade)
        exec(db_, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4; END")
                      .arg(qualified(prefix + "pd"), p, c, childMatchesOld.join(" AND ")));
    else
        exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN %3 END")
                      .arg(qualified(prefix + "pd"), p, raiseIf(kRelatedRecordsExist, child->name, children)));
    // The cascade has to run AFTER the update. When a parent's key goes from 5 to 8, the
    // children's UPDATE fires their own "cu" trigger, which looks for a parent with 8 and finds it
    // only once the parent is written.
    if (r->attributes & dbRelationUpdateCascade)
        exec(db_, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN UPDATE %5 SET %6 WHERE %7; END")
                      .arg(qualified(prefix + "pu"), parentColumns.join(", "), p, changed.join(" OR "), c, cascadeSet.join(", "),
                           childMatchesOld.join(" AND ")));
    else
        exec(db_, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                      .arg(qualified(prefix + "pu"), parentColumns.join(", "), p, changed.join(" OR "),
                           raiseIf(kRelatedRecordsExist, child->name, children)));
}

// Brings indexes and triggers back in line with the loaded design. Missing indexes are added and
// existing ones kept, whereas the triggers are dropped and written anew, all in one transaction.
void Catalog::restoreDerived() {
    ensureWritable();
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    for (const auto& t : tables_)
        if (t->described && !t->attached()) {
            createIndexes(t);
            refreshTableTriggers(t);
        }
    for (const auto& r : relations_) {
        dropTriggers(QStringLiteral("zj_r%1_").arg(r->id));
        createRelationTriggers(r);
    }
    sp.release();
}

void Catalog::createTable(const TablePtr& t) {
    ensureWritable();
    if (t->name.trimmed().isEmpty()) raise(kInvalidOperation);
    if (table(t->name)) raise(kTableExists, t->name);
    if (!t->attached() && t->fields.isEmpty()) raise(kInvalidOperation);
    for (int i = 0; i < t->fields.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (sameName(t->fields[i]->name, t->fields[j]->name)) raise(kFieldExists, t->fields[i]->name);
    // Needed before any storage is made, because index and trigger names contain the id. A
    // creation that fails leaves its number unused.
    t->id = nextId_++;
    t->schema = schema_;
    t->storedName = t->name;
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    if (!t->attached()) {
        createStorage(t, t->name);
        createIndexes(t);
        refreshTableTriggers(t);
    }
    saveTable(t);
    sp.release();
    // Only after the release does the table join the list, so a failed creation is not seen by
    // table().
    for (auto& f : t->fields) f->table = t;
    for (auto& i : t->indexes) i->table = t;
    t->catalog = weak_from_this();
    tables_.append(t);
}

void Catalog::dropTable(const QString& name) {
    ensureWritable();
    TablePtr t = table(name);
    if (!t) raise(kNoSuchItem, name);
    // Any relation counts, even one that is not enforced, so the relations have to be dropped
    // before the table.
    if (!relationsOf(t->name).isEmpty()) raise(kFieldInIndex, t->name);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    // SQLite drops a table's indexes and triggers along with it, so they need no statements of
    // their own.
    if (!t->attached()) exec(db_, "DROP TABLE " + qualified(t->storedName));
    deleteRow("table", t->id);
    sp.release();
    tables_.removeOne(t);
    // Whoever still holds the object no longer reaches the catalog through it.
    t->catalog.reset();
}

void Catalog::renameTable(const TablePtr& t, const QString& newName) {
    ensureWritable();
    // Finding the table itself is allowed, so a name can be changed in case alone, "kunden" to
    // "Kunden".
    if (TablePtr other = table(newName); other && other != t) raise(kTableExists, newName);
    // Fetched while the old name still stands, since relationsOf() compares names.
    QList<RelationPtr> related = relationsOf(t->name);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    for (const auto& r : related) dropTriggers(QStringLiteral("zj_r%1_").arg(r->id));
    if (!t->attached()) exec(db_, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified(t->storedName), quoteId(newName)));
    QString oldName = t->name;
    t->name = newName;
    if (!t->attached()) t->storedName = newName;
    // Both sides are tested separately, as a relation of the table with itself needs both changed.
    // The table already bears its new name here, which createRelationTriggers() needs to find it.
    for (const auto& r : related) {
        if (sameName(r->table, oldName)) r->table = newName;
        if (sameName(r->foreignTable, oldName)) r->foreignTable = newName;
        saveRelation(r);
        createRelationTriggers(r);
    }
    saveTable(t);
    sp.release();
}

// Expects the new design already in t->fields and an open Savepoint of the caller's. Entry i of
// sourceColumns is the old column that feeds field i; an empty or missing entry leaves the field
// to its default.
void Catalog::rebuild(const TablePtr& t, const QStringList& sourceColumns) {
    QList<RelationPtr> related = relationsOf(t->name);
    // A relation's triggers on the other table name this one. SQLite looks through the schema's
    // triggers when it renames a table and would stumble over one whose table has just been
    // dropped.
    for (const auto& r : related) dropTriggers(QStringLiteral("zj_r%1_").arg(r->id));
    dropTriggers(QStringLiteral("zj_t%1_").arg(t->id));
    createStorage(t, "zj_rebuild");
    QStringList targets, sources;
    for (int i = 0; i < t->fields.size(); ++i)
        if (!sourceColumns.value(i).isEmpty()) {
            targets.append(quoteId(t->fields[i]->name));
            sources.append(quoteId(sourceColumns[i]));
        }
    // Fields A, N, B with sources A, "", B copy A and B and leave N out of the column list. The
    // new table has no triggers yet, so old rows are copied without being checked against the
    // present rules.
    if (!targets.isEmpty())
        exec(db_, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4").arg(qualified("zj_rebuild"), targets.join(", "), sources.join(", "), qualified(t->storedName)));
    exec(db_, "DROP TABLE " + qualified(t->storedName));
    exec(db_, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified("zj_rebuild"), quoteId(t->storedName)));
    // The indexes went with the old table, which also freed their names, so here they are all made
    // again.
    createIndexes(t);
    refreshTableTriggers(t);
    for (const auto& r : related) createRelationTriggers(r);
}

void Catalog::addField(const TablePtr& t, const FieldPtr& f) {
    ensureWritable();
    if (f->name.trimmed().isEmpty()) raise(kInvalidOperation);
    if (t->field(f->name)) raise(kFieldExists, f->name);
    if (t->attached()) raise(kNotSupported);
    bool constant = true;
    // Only asks whether the default is a constant: ALTER TABLE ADD COLUMN refuses an expression,
    // and that sends the field through rebuild().
    defaultSql(f->defaultValue, f->type, &constant);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    QStringList sources;
    // Collected before the new field enters the list, so these are the columns the stored table
    // has.
    for (const auto& existing : t->fields) sources.append(existing->name);
    // A place inside the order needs the table made again: SQLite only appends columns.
    const bool inside = f->position >= 0 && f->position < t->fields.size();
    if (inside) {
        // The empty entry keeps the sources in step with the fields: a new field at position 1 of
        // A, B gives A, "", B.
        sources.insert(f->position, QString());
        t->fields.insert(f->position, f);
    } else t->fields.append(f);
    try {
        if (inside || (f->attributes & dbAutoIncrField) || !constant) rebuild(t, sources);
        else {
            // No NOT NULL is written even for a required field, so rows already there get the
            // default or null; the triggers check later writes.
            exec(db_, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualified(t->storedName), columnDefinition(*f, false)));
            refreshTableTriggers(t);
        }
        saveTable(t);
        sp.release();
    } catch (...) {
        // The Savepoint takes back the database only, so the list has to be restored here.
        t->fields.removeOne(f);
        throw;
    }
    f->table = t;
    // The place was a wish for this insertion; -1 means the end if the field is added again.
    f->position = -1;
}

void Catalog::dropField(const TablePtr& t, const QString& name) {
    ensureWritable();
    FieldPtr f = t->field(name);
    if (!f) raise(kNoSuchItem, name);
    // A field in use is refused, be it an index's column, a word of its condition, or either side
    // of a relation. SQLite would reject dropping an indexed column as well, but with an error of
    // its own.
    for (const auto& i : t->indexes) {
        if (i->conditionNames(f->name)) raise(kFieldInIndex, f->name);
        for (const auto& x : i->fields)
            if (sameName(x->name, f->name)) raise(kFieldInIndex, f->name);
    }
    for (const auto& r : relationsOf(t->name))
        for (const auto& x : r->fields)
            if ((sameName(r->table, t->name) && sameName(x->name, f->name)) || (sameName(r->foreignTable, t->name) && sameName(x->foreignName, f->name)))
                raise(kFieldInIndex, f->name);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    const int position = int(t->fields.indexOf(f));
    // An AutoNumber is the row's SQLite key, which ALTER TABLE cannot drop: the table is made again without it.
    const bool zeilenschlüssel = f->attributes & dbAutoIncrField;
    if (!zeilenschlüssel) {
        // SQLite does not drop a column that a trigger still mentions, so the checks go first and
        // are made anew from the shortened list.
        dropTriggers(QStringLiteral("zj_t%1_").arg(t->id));
        exec(db_, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qualified(t->storedName), quoteId(f->name)));
    }
    // Must come before rebuild() or refreshTableTriggers(), which both work from t->fields. The
    // position is kept so that a failure puts the field back in its place.
    t->fields.removeAt(position);
    try {
        if (zeilenschlüssel) {
            QStringList sources;
            for (const auto& field : t->fields) sources.append(field->name);
            rebuild(t, sources);
        } else refreshTableTriggers(t);
        saveTable(t);
        sp.release();
    } catch (...) {
        t->fields.insert(position, f);
        throw;
    }
    f->table.reset();
}

void Catalog::renameField(const TablePtr& t, const FieldPtr& f, const QString& newName) {
    ensureWritable();
    if (FieldPtr other = t->field(newName); other && other != f) raise(kFieldExists, newName);
    // The condition is stored as text and is not rewritten, so it would go on naming the old
    // field.
    for (const auto& i : t->indexes)
        if (i->conditionNames(f->name)) raise(kFieldInIndex, f->name);
    QList<RelationPtr> related = relationsOf(t->name);
    QString oldName = f->name;
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    for (const auto& r : related) dropTriggers(QStringLiteral("zj_r%1_").arg(r->id));
    dropTriggers(QStringLiteral("zj_t%1_").arg(t->id));
    exec(db_, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(qualified(t->storedName), quoteId(oldName), quoteId(newName)));
    f->name = newName;
    // Indexes and relations hold field objects of their own, found by name, so each copy has to
    // follow.
    for (const auto& i : t->indexes)
        for (const auto& x : i->fields)
            if (sameName(x->name, oldName)) x->name = newName;
    for (const auto& r : related) {
        for (const auto& x : r->fields) {
            // Two separate tests: in a relation of the table with itself the field may stand on
            // both sides.
            if (sameName(r->table, t->name) && sameName(x->name, oldName)) x->name = newName;
            if (sameName(r->foreignTable, t->name) && sameName(x->foreignName, oldName)) x->foreignName = newName;
        }
        saveRelation(r);
        createRelationTriggers(r);
    }
    refreshTableTriggers(t);
    saveTable(t);
    sp.release();
}

// The fields already hold their new values, and each is paired with a copy of its earlier state.
// Names must still be those of the stored columns, because they serve as the sources for
// rebuild().
void Catalog::changeFields(const TablePtr& t, const QList<std::pair<FieldPtr, FieldData>>& changes) {
    ensureWritable();
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    bool storageChanges = false;
    // Type, default and AutoNumber are part of the column's definition and need a new table. The
    // rest lives in triggers and catalog: raising a size from 50 to 80 just renews the triggers.
    for (const auto& [f, before] : changes)
        storageChanges |= f->type != before.type || f->defaultValue != before.defaultValue ||
                          (f->attributes & dbAutoIncrField) != (before.attributes & dbAutoIncrField);
    if (storageChanges) {
        QStringList sources;
        for (const auto& x : t->fields) sources.append(x->name);
        rebuild(t, sources);
    } else refreshTableTriggers(t);
    saveTable(t);
    sp.release();
}

void Catalog::addIndex(const TablePtr& t, const IndexPtr& i) {
    ensureWritable();
    if (i->name.trimmed().isEmpty() || i->fields.isEmpty()) raise(kInvalidOperation);
    if (t->index(i->name)) raise(kIndexExists, i->name);
    if (i->primary && t->primaryIndex()) raise(kPrimaryKeyExists);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    t->indexes.append(i);
    try {
        // A copy of the table holding just the new index lets createIndexes() make that one alone.
        // Id and stored name are copied too, so the index gets its regular name.
        auto only = std::make_shared<TableData>(*t);
        only->indexes = {i};
        createIndexes(only);
        // A primary index adds null checks for its fields, which only the whole table with the new
        // index in its list can yield.
        refreshTableTriggers(t);
        saveTable(t);
        sp.release();
    } catch (...) {
        t->indexes.removeOne(i);
        throw;
    }
    i->table = t;
}

void Catalog::dropIndex(const TablePtr& t, const QString& name) {
    ensureWritable();
    IndexPtr i = t->index(name);
    if (!i) raise(kNoSuchItem, name);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    // IF EXISTS because an index on the AutoNumber key alone was not created in SQLite in the
    // first place.
    exec(db_, "DROP INDEX IF EXISTS " + qualified(indexName(t, i)));
    t->indexes.removeOne(i);
    try {
        // Once a primary index is gone, its fields accept nulls again unless they are required
        // themselves.
        refreshTableTriggers(t);
        saveTable(t);
        sp.release();
    } catch (...) {
        t->indexes.append(i);
        throw;
    }
    i->table.reset();
}

void Catalog::addRelation(const RelationPtr& r) {
    ensureWritable();
    if (r->name.trimmed().isEmpty()) raise(kInvalidOperation);
    if (relation(r->name)) raise(kObjectExists, r->name);
    TablePtr parent = table(r->table), child = table(r->foreignTable);
    if (!parent) raise(kNoSuchTable, r->table);
    if (!child) raise(kNoSuchTable, r->foreignTable);
    if (r->fields.isEmpty()) raise(kInvalidOperation);
    QStringList orphan;
    for (const auto& f : r->fields) {
        if (!parent->field(f->name)) raise(kNoSuchItem, f->name);
        if (!child->field(f->foreignName)) raise(kNoSuchItem, f->foreignName);
        orphan.append(QStringLiteral("c.%1 IS NOT NULL").arg(quoteId(f->foreignName)));
    }
    // Takes the tables' own spelling, as the names given may differ in case.
    r->table = parent->name;
    r->foreignTable = child->name;
    if (!(r->attributes & dbRelationDontEnforce) && !parent->attached() && !child->attached()) {
        QStringList match;
        for (const auto& f : r->fields) match.append(QStringLiteral("p.%1 = c.%2").arg(quoteId(f->name), quoteId(f->foreignName)));
        // The triggers see only later writes, so rows already stored are tested here: a child row
        // with a complete key, say 5, and no parent 5 refuses the relation. Keys with a null are
        // passed over, as the triggers do.
        Statement check(db_, QStringLiteral("SELECT 1 FROM %1 AS c WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 AS p WHERE %4) LIMIT 1")
                                 .arg(qualified(child->storedName), orphan.join(" AND "), qualified(parent->storedName), match.join(" AND ")));
        if (check.step()) raise(kRelatedRecordRequired, parent->name);
    }
    r->id = nextId_++;
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    // Row and triggers are made under one Savepoint, so a relation is not recorded without its
    // enforcement; the list in memory follows after the release.
    saveRelation(r);
    createRelationTriggers(r);
    sp.release();
    r->catalog = weak_from_this();
    relations_.append(r);
}

void Catalog::dropRelation(const QString& name) {
    ensureWritable();
    RelationPtr r = relation(name);
    if (!r) raise(kNoSuchItem, name);
    Savepoint sp(db_, Savepoint::Begin::WriteLockFirst);
    // The triggers sit on both tables and would outlive the catalog row, going on to enforce a
    // relation no longer listed.
    dropTriggers(QStringLiteral("zj_r%1_").arg(r->id));
    deleteRow("relation", r->id);
    sp.release();
    relations_.removeOne(r);
    r->catalog.reset();
}

} // namespace zarfin::jet::detail
