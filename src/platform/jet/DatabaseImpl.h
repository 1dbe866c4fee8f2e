// Engine-internal state of one open database: the SQLite connection, the Jet
// catalog of the file and of attached files, the lock file, and the Context the
// translator asks for attached files and pivot values.
#pragma once

#include "platform/jet/Catalog.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/LockFile.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/sql/JetSql.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace zarfin::jet::detail {

// The Jet type of a result column (after its first step): its source field's,
// else by the stored value; *size gets the field size.
int fieldTypeOf(Statement& s, int column, const std::function<std::shared_ptr<Catalog>(const QString&)>& catalogFor, long* size);

class DatabaseImpl : public sql::Context, public std::enable_shared_from_this<DatabaseImpl> {
public:
    static std::shared_ptr<DatabaseImpl> open(const QString& path, bool exclusive, bool readOnly);
    static void create(const QString& path, const QString& version);
    // Refuses what is not a whole SQLite file before SQLite touches it, so a foreign
    // or cut-off file is reported (3024, 3343, 3049) and never written to.
    static void checkFile(const QString& path);
    // The first two steps of checkFile: the file is there and an SQLite file (its header is
    // returned); it is as long as the header says.
    static QByteArray checkHeader(const QString& path);
    static bool isWhole(const QString& path, const QByteArray& header);
    ~DatabaseImpl() override;
    void close();

    sqlite3* db() const;  // throws 3420-like kInvalidOperation once closed
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    const QString& readOnlyReason() const { return readOnlyReason_; }
    Catalog& catalog() const { return *catalog_; }
    const std::shared_ptr<Catalog>& catalogPtr() const { return catalog_; }
    LockFile* locks() const { return locks_.get(); }
    qint64 recordsAffected = 0;

    // Workspace transactions: one savepoint per level the database takes part in.
    // Commit and rollback of a level it has no savepoint for do nothing. An
    // outermost transaction that will write takes the file's write lock first.
    void beginTransaction(int level, bool write = false);
    void commitTransaction(int level);
    void rollbackTransaction(int level);
    bool inTransaction() const { return !savepoints_.isEmpty(); }

    void execute(const QString& jetSql, int options, const QVariantList& parameters);
    sql::Translation translate(const QString& jetSql);
    // A table of the main catalog, or JetError 3078.
    TablePtr table(const QString& name) const;
    // The catalog of a schema ("main" or an attached file's).
    std::shared_ptr<Catalog> catalogFor(const QString& schema);
    void bindAttached(const TablePtr& table);
    void unbindAttached(const QString& localName);
    void createTableDef(const TablePtr& table);
    void dropTableDef(const QString& name);

    // Binds another file's tables, named in this database's data or in a statement (IN 'file'):
    // only a file that each who may change this database may reach as well; JetError 3051 otherwise.
    QString attach(const QString& path) override;
    // Why `file`, a database that this one's data names, is not to be bound to it, or with
    // `change` false read into it (German); empty where it may.
    QString unbindable(const QString& file, bool change = true) const;
    // Why each attached table left out at the opening was (German), for the user.
    const QStringList& leftOut() const { return leftOut_; }
    QVariantList firstColumn(const QString& sqliteSql) override;

private:
    DatabaseImpl() = default;
    void applyDdl(const sql::Translation& t);
    void selectInto(const sql::Translation& t);
    // SELECT INTO a text, HTML or Excel file (FileExport.cpp).
    void exportInto(const sql::Translation& t);

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    QString readOnlyReason_;
    std::shared_ptr<Catalog> catalog_;
    std::unique_ptr<LockFile> locks_;
    QList<int> savepoints_;
    bool writeLockFirst_ = false;  // the outermost level began with BEGIN IMMEDIATE
    // Why the file open on `fd` (named `file` in the data) is not to be bound (unbindable()).
    QString unbindable(int fd, const QString& file) const;
    struct Attachment {
        QString schema;
        std::pair<quint64, quint64> file;  // device and inode it opened
        std::shared_ptr<HandedName> handed;  // SQLite's way to that file and its journal
    };
    QHash<QString, Attachment> attachments_;  // the kernel's path of the file -> schema
    std::map<QString, std::shared_ptr<Catalog>> schemaCatalogs_;
    QStringList leftOut_;
    // The writes of an attached table through its local name, by that name.
    struct AttachedWrites {
        QString sql[3];   // insert, update, delete
        int values[3]{};  // the values each binds
        Statement pending;
    };
    std::map<QString, AttachedWrites> attachedWrites_;
    qint64 attachedChanges_ = 0;  // rows the writes through attached tables' views changed in this statement
    static void writeAttached(sqlite3_context* context, int count, sqlite3_value** arguments);
    // The commit hook: 1, with the reason given to refuseCommit(), where the file's name
    // no longer leads to the file this session writes.
    static int refuseRenamed(void* self);
};

} // namespace zarfin::jet::detail
