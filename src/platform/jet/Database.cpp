/*
 * Forwards calls to a DatabaseImpl that copies of a Database share, so closing one closes the
 * session for the others too. Calls that need the open file go through impl(), which raises
 * kObjectInvalid otherwise. The collections hold callbacks that keep the session object alive and
 * check again whether it is open, since it may be closed after they were handed out.
 */
#include "platform/jet/Database.h"

#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/RecordsetImpl.h"
#include "platform/jet/SchemaAccess.h"
#include "platform/jet/Sqlite.h"

namespace zarfin::jet {

using namespace detail;

detail::DatabaseImpl& Database::impl() const {
    if (!d_ || !d_->isOpen()) raise(kObjectInvalid);
    return *d_;
}

bool Database::isOpen() const { return d_ && d_->isOpen(); }
QString Database::Name() const { return impl().path(); }
QString Database::Version() const { return impl().catalog().version(); }
bool Database::Updatable() const { return !impl().readOnly(); }
QString Database::ReadOnlyReason() const { return impl().readOnlyReason(); }
QStringList Database::LeftOutTables() const { return impl().leftOut(); }
QString Database::UnbindableFile(const QString& file, bool change) const { return impl().unbindable(file, change); }

// A SELECT raises kSelectNotExecutable. Parameters are bound for action statements only; table
// definitions and SELECT INTO run without them.
void Database::Execute(const QString& sql, int options, const QVariantList& parameters) { impl().execute(sql, options, parameters); }
// The count belongs to the session, so an Execute through another copy replaces it.
qint64 Database::RecordsAffected() const { return impl().recordsAffected; }

Recordset Database::OpenRecordset(const QString& source, int type, int options, int lockEdit) {
    impl(); // a closed or never opened database raises 3420, as every other call does
    return Recordset(RecordsetImpl::open(d_, source, type, options, lockEdit));
}

void Database::ScanQuery(const QString& sql, const QStringList& fields, const std::function<void(const QVariantList&)>& row) {
    impl();
    const std::shared_ptr<RecordsetImpl> r = RecordsetImpl::open(d_, sql, dbOpenForwardOnly, dbReadOnly, 0, false);
    // Names are resolved to column numbers once, before the pass, so the scan itself is given
    // numbers only.
    QList<int> columns;
    for (const QString& field : fields) columns << r->column(field);
    r->scan(columns, row);
}

Collection<TableDef> Database::TableDefs() const {
    // The callbacks capture this copy of the pointer and not `this`, as the collection may outlive
    // the Database it came from.
    auto d = d_;
    impl();
    Collection<TableDef>::Source s;
    // After a close the list is simply empty, while append and remove raise.
    s.items = [d] {
        QList<TableDef> tables;
        if (d->isOpen())
            for (const auto& t : d->catalog().tables()) tables.append(FieldAccess::table(t));
        return tables;
    };
    s.append = [d](const TableDef& t) {
        if (!d->isOpen()) raise(kObjectInvalid);
        // Goes through DatabaseImpl and not straight to the catalog, because an attached table
        // also needs its view and triggers in the temp schema; dropTableDef likewise removes them.
        d->createTableDef(FieldAccess::data(t));
    };
    s.remove = [d](const QString& name) {
        if (!d->isOpen()) raise(kObjectInvalid);
        d->dropTableDef(name);
    };
    return Collection<TableDef>(s);
}

Collection<Relation> Database::Relations() const {
    auto d = d_;
    impl();
    Collection<Relation>::Source s;
    s.items = [d] {
        QList<Relation> relations;
        if (d->isOpen())
            for (const auto& r : d->catalog().relations()) relations.append(FieldAccess::relation(r));
        return relations;
    };
    s.append = [d](const Relation& r) {
        if (!d->isOpen()) raise(kObjectInvalid);
        d->catalog().addRelation(FieldAccess::data(r));
    };
    s.remove = [d](const QString& name) {
        if (!d->isOpen()) raise(kObjectInvalid);
        d->catalog().dropRelation(name);
    };
    return Collection<Relation>(s);
}

QStringList Database::QueryDefNames() const {
    QStringList names;
    // Only main is searched: the views that stand for attached tables live in temp and are no
    // saved queries.
    Statement s(impl().db(), QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'view' ORDER BY name"));
    while (s.step())
        if (const QString name = s.text(0); !isInternalTable(name)) names.append(name);
    return names;
}

void Database::DeleteQueryDef(const QString& name) {
    const QStringList names = QueryDefNames();
    const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString& n) { return sameName(n, name); });
    if (found == names.cend()) raise(kNoSuchItem, name);
    // Drops by the spelling found in the file, not the one asked for. Names that QueryDefNames
    // leaves out cannot be dropped here.
    exec(impl().db(), "DROP VIEW main." + quoteId(*found));
}

// Only fills a definition in memory, without touching the file or needing it open; the table is
// made when the definition is appended to TableDefs().
TableDef Database::CreateTableDef(const QString& name, long attributes, const QString& sourceTable, const QString& connect) const {
    TableDef t;
    auto d = FieldAccess::data(t);
    d->name = name;
    d->attributes = attributes;
    d->sourceTable = sourceTable;
    d->connect = connect;
    return t;
}

// As with CreateTableDef, nothing is stored until the relation is appended to Relations().
Relation Database::CreateRelation(const QString& name, const QString& table, const QString& foreignTable, long attributes) const {
    Relation r;
    auto d = FieldAccess::data(r);
    d->name = name;
    d->table = table;
    d->foreignTable = foreignTable;
    d->attributes = attributes;
    return r;
}

void Database::Close() {
    // d_ is kept, so later calls find a closed session and raise. Closing twice does no harm.
    if (d_) d_->close();
}

} // namespace zarfin::jet
