#include "platform/jet/DatabaseImpl.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Dialect.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/LogError.h"
#include "platform/jet/PageCache.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/StatementPool.h"
#include "platform/jet/WaitNotice.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"
#include "platform/system/SharedReaders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtEndian>
#include <acl/libacl.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace zarfin::jet::detail {

namespace {

// Before main, so that it comes before the first connection of the process,
// also before the raw ones of the bulk fills in tests and benchmarks.
[[maybe_unused]] const bool pageCacheInstalled = installPageCache();

// The first 100 bytes of the regular file at `path`, read through SQLite's own file
// layer. SQLite's locks on a file belong to the process, not to a descriptor: closing
// any descriptor of ours on a file that a connection of this process has open would
// drop that connection's locks in the middle of its transaction, while SQLite keeps
// its descriptor until they go. So no descriptor of its own tells why not: false, with
// errno (EPERM for a link not followed, *refused naming it; ENOENT, ENOTDIR; EISDIR for
// no regular file; 0 where SQLite's layer would not open or read it); a file shorter
// than a header gives fewer bytes.
bool readHeader(const QString& path, QByteArray* header, QString* refused) {
    const QByteArray trusted = QFile::encodeName(system::trustedTarget(path, refused));
    struct stat info {};
    if (trusted.isEmpty()) {
        errno = EPERM;
        return false;
    }
    if (::stat(trusted.constData(), &info) != 0) return false;
    errno = S_ISREG(info.st_mode) ? 0 : EISDIR;
    if (errno != 0) return false;
    sqlite3_vfs* vfs = sqlite3_vfs_find(journalVfs());
    // SQLite's names end in several zeros.
    QByteArray name(vfs->mxPathname + 4, '\0');
    // A way through a link the layer trusts is SQLITE_OK_SYMLINK, as SQLite itself takes it.
    if ((vfs->xFullPathname(vfs, trusted.constData(), vfs->mxPathname + 1, name.data()) & 0xff) != SQLITE_OK) return false;
    std::vector<char> space(std::size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    file->pMethods = nullptr;
    int opened = 0;
    if (vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &opened) != SQLITE_OK) {
        if (file->pMethods) file->pMethods->xClose(file);
        errno = 0;
        return false;
    }
    header->resize(100);
    const int rc = file->pMethods->xRead(file, header->data(), 100, 0);
    sqlite3_int64 size = 0;
    if (rc == SQLITE_IOERR_SHORT_READ && file->pMethods->xFileSize(file, &size) == SQLITE_OK) header->truncate(qsizetype(size));
    file->pMethods->xClose(file);
    errno = 0;
    return rc == SQLITE_OK || (rc == SQLITE_IOERR_SHORT_READ && header->size() < 100);
}

} // namespace

QByteArray DatabaseImpl::checkHeader(const QString& path) {
    QByteArray header;
    QString refused;
    if (!readHeader(path, &header, &refused)) {
        // The file layer would refuse it as well, with a message that says less.
        if (errno == EPERM)
            throw JetError(kCannotOpenFile,
                           QStringLiteral("Die Datei %1 wird nicht geöffnet: %2. Eine Verknüpfung, die ein anderer "
                                          "Benutzer in einen gemeinsamen Ordner gelegt hat, verfolgt Zarfin nicht.")
                               .arg(path, refused));
        if (errno == ENOENT || errno == EISDIR || errno == ENOTDIR) raise(kFileNotFound, path);
        raise(kCannotOpenFile, path);
    }
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16))) raise(kUnrecognizedFormat, path);
    return header;
}

namespace {

// Why a file that was not asked for read-only is opened so anyway: the file
// system under it is mounted read-only. Empty otherwise; a user's missing write
// permission may be meant and is told at the first write.
QString readOnlyFileSystem(const QString& path) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0 || !(info.f_flag & ST_RDONLY)) return {};
    return QStringLiteral("Die Datenbank\n%1\nwird nur zum Lesen geöffnet: Das Dateisystem, auf dem sie liegt, ist "
                          "schreibgeschützt eingehängt. Änderungen lassen sich erst speichern, wenn es wieder mit "
                          "Schreibzugriff eingehängt ist.")
        .arg(path);
}

// A journal beside the file that a cut-off transaction left to roll back. One
// kept between transactions starts with zeros, one left to roll back with its
// header: SQLite tells them apart the same way.
// Another user's link, a pipe or a device under the journal's name is no journal:
// it is not read (a pipe would wait for ever); SQLite's layer refuses it and says so.
bool hasHotJournal(const QString& path) {
    QFile journal;
    QString refused;
    char first = 0;
    return system::openToRead(journal, path + "-journal", &refused) && journal.read(&first, 1) == 1 && first != 0;
}

} // namespace

bool DatabaseImpl::isWhole(const QString& path, const QByteArray& header) {
    auto bytes = reinterpret_cast<const uchar*>(header.constData());
    quint32 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1) pageSize = 65536;
    quint32 pages = qFromBigEndian<quint32>(bytes + 28);
    bool countValid = qFromBigEndian<quint32>(bytes + 24) == qFromBigEndian<quint32>(bytes + 92);
    return !pages || !countValid || hasHotJournal(path) || qint64(pages) * pageSize <= QFileInfo(path).size();
}

void DatabaseImpl::checkFile(const QString& path) {
    if (!isWhole(path, checkHeader(path))) raise(kDatabaseDamaged, path);
}

namespace {

// SQLite's own handler sleeps up to 100 ms between tries and so misses the short
// gaps between another session's commits; short sleeps with jitter do not.
int busyWait(void*, int tries) {
    constexpr auto kLongest = std::chrono::seconds(5);
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) since = now;
    if (now - since > kLongest) return 0;
    stillWaiting(int(std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count()));
    QThread::usleep(500 + QRandomGenerator::global()->bounded(1500));
    return 1;
}

} // namespace

int fieldTypeOf(Statement& s, int column, const std::function<std::shared_ptr<Catalog>(const QString&)>& catalogFor, long* size) {
    sqlite3_stmt* h = s.handle();
    const char* table = sqlite3_column_table_name(h, column);
    const char* origin = sqlite3_column_origin_name(h, column);
    const char* schema = sqlite3_column_database_name(h, column);
    if (table && origin && schema) {
        if (auto c = catalogFor(QString::fromUtf8(schema)))
            if (TablePtr t = c->table(QString::fromUtf8(table)))
                if (FieldPtr f = t->field(QString::fromUtf8(origin))) {
                    *size = f->size;
                    return f->type;
                }
    }
    *size = 0;
    switch (sqlite3_column_type(h, column)) {
    case SQLITE_INTEGER: return dbLong;
    case SQLITE_FLOAT: return dbDouble;
    case SQLITE_BLOB: return dbLongBinary;
    default: return dbMemo;
    }
}

namespace {

FieldPtr ddlField(const sql::DdlField& d) {
    auto f = std::make_shared<FieldData>();
    f->name = d.name;
    f->type = int(d.type);
    f->size = d.type == sql::JetType::Text ? (d.size > 0 ? d.size : 255) : 0;
    f->attributes = d.autoIncrement ? int(dbAutoIncrField) : 0;
    if (d.autoIncrement) f->type = dbLong;
    f->required = d.notNull;
    f->allowZeroLength = true;
    return f;
}

IndexPtr ddlIndex(const sql::Ddl& d) {
    auto i = std::make_shared<IndexData>();
    i->name = d.index.isEmpty() ? QStringLiteral("PrimaryKey") : d.index;
    i->primary = d.primary;
    i->unique = d.unique || d.primary;
    for (const QString& spec : d.indexFields) {
        auto f = std::make_shared<FieldData>();
        QString s = spec.trimmed();
        if (s.endsWith(" DESC", Qt::CaseInsensitive)) {
            s.chop(5);
            f->attributes = dbDescending;
        } else if (s.endsWith(" ASC", Qt::CaseInsensitive)) s.chop(4);
        f->name = s.trimmed();
        i->fields.append(f);
    }
    return i;
}

} // namespace

std::shared_ptr<DatabaseImpl> DatabaseImpl::open(const QString& path, bool exclusive, bool readOnly) {
    checkFile(path);
    std::shared_ptr<DatabaseImpl> d(new DatabaseImpl);
    d->path_ = QFileInfo(path).absoluteFilePath();
    d->readOnly_ = readOnly || !QFileInfo(path).isWritable();
    d->locks_ = std::make_unique<LockFile>(d->path_, exclusive, d->readOnly_);
    if (!readOnly) d->readOnlyReason_ = readOnlyFileSystem(d->path_);
    if (!d->readOnlyReason_.isEmpty()) d->readOnly_ = true;
    // A shared connection is serialized: the read lease's watchdog commits on it.
    int flags = (d->readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (exclusive ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX);
    int rc = sqlite3_open_v2(QFile::encodeName(d->path_).constData(), &d->db_, flags, journalVfs());
    try {
        if (rc != SQLITE_OK) raiseSqlite(d->db_, rc);
        // The sessions meet in the file they hold: SQLite must have opened that one.
        dev_t device = 0;
        ino_t inode = 0;
        if (mainFileOf(d->db_, &device, &inode) && !d->locks_->holds(device, inode))
            throw JetError(kCannotOpenFile, QStringLiteral("Die Datei %1 wurde ersetzt, während sie geöffnet wurde. Bitte "
                                                           "öffnen Sie sie erneut.")
                                                .arg(path));
        // A commit into a file whose name leads elsewhere by now would be told as done and be lost.
        sqlite3_commit_hook(d->db_, refuseRenamed, d.get());
        statementPool::enable(d->db_);
        registerFunctions(d->db_);
        // A name no table has is an error, as in Jet, never a text: "Preis = abc" must not store 'abc'.
        sqlite3_db_config(d->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_busy_handler(d->db_, busyWait, nullptr);
        // Only the triggers of attached tables call it: no statement of the file's own may.
        const int registered = sqlite3_create_function_v2(d->db_, "zj_attached", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, d.get(),
                                                          writeAttached, nullptr, nullptr, nullptr);
        if (registered != SQLITE_OK) raiseSqlite(d->db_, registered);
        exec(d->db_, "PRAGMA cache_size = -" + QString::number(kCacheKiB));
        exec(d->db_, "SELECT count(*) FROM sqlite_master");
        // The journal layer gathers a journal's writes until the pager syncs it.
        exec(d->db_, "PRAGMA synchronous = FULL");
        // The journal stays between transactions, its header zeroed and synced at
        // each commit: no file made and removed per commit, and the commit is
        // durable as soon as it returns. Closing removes it again. What stays of
        // one large transaction is cut back at its end. A journal that other
        // users of the file could not open goes at each commit instead.
        if (!d->readOnly_ && journalShareable(d->path_)) {
            exec(d->db_, "PRAGMA journal_mode = PERSIST");
            exec(d->db_, "PRAGMA journal_size_limit = " + QString::number(kKeptJournalLimit));
        }
        // Nobody else may open the file: keep SQLite's file lock instead of taking it per statement.
        if (exclusive) exec(d->db_, "PRAGMA locking_mode = EXCLUSIVE");
        else readLease::enable(d->db_);
        d->catalog_ = std::make_shared<Catalog>(d->db_, "main", !d->readOnly_);
        d->catalog_->load();
    } catch (const JetError& e) {
        d->close();
        if (e.number() == kUnrecognizedFormat || e.number() == kDatabaseDamaged) raise(e.number(), path);
        throw;
    }
    for (const auto& t : d->catalog_->tables())
        if (t->attached()) {
            try {
                d->bindAttached(t);
            } catch (const JetError& e) {
                // An attached file that is gone shows when the table is used; one refused is told now.
                logError("attach " + t->name, e);
                if (e.number() == kCannotOpenFile)
                    d->leftOut_.append(QStringLiteral("Die verknüpfte Tabelle „%1“ fehlt: %2\n\nZarfin öffnet die Datenbank "
                                                      "ohne diese Tabelle.")
                                           .arg(t->name, e.description()));
            }
        }
    if (!d->readOnly_) removeOrphanedSuperJournals(d->db_, !d->locks_->othersHaveOpen());
    return d;
}

// The new file is made through its folder's handle, never found: SQLite then writes
// the one this process made, whatever another user puts under its name meanwhile.
void DatabaseImpl::create(const QString& path, const QString& version) {
    QString name;
    const system::Folder folder = system::Folder::of(path, &name);
    // The bits SQLite gives a database it makes.
    const int fd = folder.open(name, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0) raise(errno == EEXIST ? kDatabaseExists : kCannotOpenFile, path);
    const QString made = folder.filePath(name);
    sqlite3* db = nullptr;
    try {
        HandedName handed(made, fd, folder);
        const int rc = sqlite3_open_v2(QFile::encodeName(made).constData(), &db, SQLITE_OPEN_READWRITE, journalVfs());
        if (rc != SQLITE_OK) raiseSqlite(db, rc);
        handed.bound(sqlite3_db_filename(db, "main"));
        registerFunctions(db);
        auto catalog = std::make_shared<Catalog>(db, "main", true);
        catalog->load();
        catalog->setVersion(version);
        sqlite3_close_v2(db);
    } catch (...) {
        sqlite3_close_v2(db);
        folder.removeIfNames(name, fd);
        ::close(fd);
        throw;
    }
    ::close(fd);
}

DatabaseImpl::~DatabaseImpl() { close(); }

int DatabaseImpl::refuseRenamed(void* self) {
    const QString why = movedAway(static_cast<const DatabaseImpl*>(self)->db_);
    if (why.isEmpty()) return 0;
    refuseCommit(why);
    return 1;
}

void DatabaseImpl::close() {
    if (db_) {
        readLease::disable(db_);
        statementPool::disable(db_);
        // Back to a journal per transaction, which removes the kept one while no
        // other session writes; one that does keeps or makes its own.
        if (!readOnly_) sqlite3_exec(db_, "PRAGMA main.journal_mode = DELETE", nullptr, nullptr, nullptr);
        attachedWrites_.clear();
        sqlite3_close_v2(db_);
        attachments_.clear();
    }
    db_ = nullptr;
    savepoints_.clear();
    locks_.reset();
}

namespace {
// Values per call of zj_attached, within SQLite's limit on a function's arguments.
constexpr int kValuesPerCall = 100;
QString savepointName(int level) { return QStringLiteral("zj_trans%1").arg(level); }
} // namespace

void DatabaseImpl::beginTransaction(int level, bool write) {
    sqlite3* h = db();
    // A deferred transaction that reads before it writes cannot take the write
    // lock later while another session is writing: SQLite refuses at once
    // (3218) rather than risk a deadlock. Taken first, the lock is waited for.
    // A shared read still open would look like a transaction of the caller's.
    readLease::end(h);
    const bool lockFirst = write && savepoints_.isEmpty() && !readOnly_ && sqlite3_get_autocommit(h);
    if (lockFirst) {
        const WriteLockWait wait(h);
        exec(h, "BEGIN IMMEDIATE");
    }
    try {
        exec(h, "SAVEPOINT " + savepointName(level));
    } catch (...) {
        if (lockFirst) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (savepoints_.isEmpty()) {
        writeLockFirst_ = lockFirst;
        if (locks_) locks_->holdUnlocks(lockFirst);
    }
    savepoints_.append(level);
}

void DatabaseImpl::commitTransaction(int level) {
    if (savepoints_.isEmpty() || savepoints_.last() != level) return;
    // COMMIT ends the savepoint with the transaction; when it fails, both stay for the rollback.
    exec(db(), savepoints_.size() == 1 && writeLockFirst_ ? QStringLiteral("COMMIT") : "RELEASE " + savepointName(level));
    savepoints_.removeLast();
    if (savepoints_.isEmpty() && locks_) locks_->releaseHeldUnlocks();
}

void DatabaseImpl::rollbackTransaction(int level) {
    if (savepoints_.isEmpty() || savepoints_.last() != level) return;
    sqlite3* h = db();
    // A commit that failed on a full disk or a write error was rolled back by
    // the engine already, with every savepoint: nothing is left to undo.
    if (sqlite3_get_autocommit(h)) {
        savepoints_.removeLast();
        if (savepoints_.isEmpty() && locks_) locks_->releaseHeldUnlocks();
        return;
    }
    const bool outermostLock = savepoints_.size() == 1 && writeLockFirst_;
    // Back to the savepoint, then ROLLBACK to drop the write lock: with nothing
    // left to undo it keeps the connection's other queries running, and unlike
    // COMMIT it needs no exclusive lock, which a reader elsewhere would hold off.
    const QString undo = "ROLLBACK TO " + savepointName(level) + "; RELEASE " + savepointName(level);
    try {
        exec(h, outermostLock ? undo + QStringLiteral("; ROLLBACK") : undo);
    } catch (...) {
        if (!outermostLock) throw;
        // Never leave the file locked behind a failed rollback.
        if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        savepoints_.removeLast();
        if (locks_) locks_->releaseHeldUnlocks();
        throw;
    }
    savepoints_.removeLast();
    if (savepoints_.isEmpty() && locks_) locks_->releaseHeldUnlocks();
}

sqlite3* DatabaseImpl::db() const {
    if (!db_) raise(kObjectInvalid);
    return db_;
}

sql::Translation DatabaseImpl::translate(const QString& jetSql) { return detail::translate(jetSql, *this); }

TablePtr DatabaseImpl::table(const QString& name) const {
    TablePtr t = catalog_ ? catalog_->table(name) : nullptr;
    if (!t) raise(kNoSuchTable, name);
    return t;
}

std::shared_ptr<Catalog> DatabaseImpl::catalogFor(const QString& schema) {
    if (schema.isEmpty() || schema == "main") return catalog_;
    auto& c = schemaCatalogs_[schema];
    if (!c) {
        c = std::make_shared<Catalog>(db(), schema, !readOnly_);
        c->load();
    }
    return c;
}

namespace {

QString notBound(const QString& file, const QString& why) {
    return why.isEmpty() ? why : QStringLiteral("Die Datei %1 wird nicht eingebunden: %2").arg(file, why);
}

} // namespace

QString DatabaseImpl::attach(const QString& file) {
    // Opened once, judged and bound as opened: SQLite opens this very file, and its
    // journal in the folder it was found in, whatever another user swaps on the way.
    QString refused;
    const int fd = system::openTrusted(file, O_PATH, &refused);
    if (fd < 0 && errno == EPERM) throw JetError(kCannotOpenFile, notBound(file, refused));
    if (fd < 0) raise(errno == ENOENT || errno == ENOTDIR ? kFileNotFound : kCannotOpenFile, file);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    // A pipe would be waited on as SQLite opens it anew.
    struct stat info {}, own {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) raise(kFileNotFound, file);
    if (::stat(QFile::encodeName(path_).constData(), &own) == 0 && own.st_dev == info.st_dev && own.st_ino == info.st_ino)
        return QStringLiteral("main");
    // The kernel's name of it, every link resolved: its journal's name in a commit across files.
    const QString real = system::linkTextAt(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(fd)).constData());
    const std::pair<quint64, quint64> opened{info.st_dev, info.st_ino};
    QString schema = QStringLiteral("jet%1").arg(attachments_.size() + 1);
    const auto known = attachments_.find(real);
    if (known != attachments_.end() && known->file == opened) return known->schema;
    if (const QString why = unbindable(fd, file); !why.isEmpty()) throw JetError(kCannotOpenFile, why);
    QString part;
    const system::Folder folder = system::Folder::of(real, &part);
    if (!folder.names(part, fd))
        throw JetError(kCannotOpenFile,
                       notBound(file, QStringLiteral("Der Weg zur Datei %1 hat sich geändert, während sie geprüft wurde.").arg(file)));
    if (known != attachments_.end()) {
        // Another file took the name since (an import file the other program took
        // away and that was made anew): the schema opens the new one, under its
        // old name, so views over it keep resolving.
        schema = known->schema;
        exec(db(), "DETACH DATABASE " + schema);
        schemaCatalogs_.erase(schema);
        attachments_.erase(known);
    }
    const auto handed = std::make_shared<HandedName>(real, fd, folder);
    checkFile(real);
    Statement s(db(), "ATTACH DATABASE ? AS " + schema);
    s.bindText(1, real);
    s.step();
    handed->bound(sqlite3_db_filename(db_, schema.toUtf8().constData()));
    attachments_.insert(real, {schema, opened, handed});
    // One transaction commits the company file and its attached files as one only
    // through a super-journal, which takes a rollback journal in every file.
    if (!readOnly_) exec(db_, "PRAGMA " + schema + ".journal_mode = DELETE");
    return schema;
}

// The name of the file comes from the database's data, which every user who may
// change the database wrote as much as this one: the file must be his as well.
QString DatabaseImpl::unbindable(const QString& file, bool change) const {
    return notBound(file, system::SharedReaders(system::AccessOf(path_)).whyNot(file, change ? ACL_READ | ACL_WRITE : ACL_READ));
}

QString DatabaseImpl::unbindable(int fd, const QString& file) const {
    return notBound(file, system::SharedReaders(system::AccessOf(path_)).whyNot(fd, file, ACL_READ | ACL_WRITE));
}

QVariantList DatabaseImpl::firstColumn(const QString& sqliteSql) {
    Statement s(db(), sqliteSql);
    QVariantList values;
    while (s.step()) values.append(s.value(0));
    return values;
}

void DatabaseImpl::bindAttached(const TablePtr& t) {
    const QString file = connectFile(t->connect);
    if (file.isEmpty()) raise(kFileNotFound, t->connect);
    QString schema = attach(file);
    TablePtr source = catalogFor(schema)->table(t->sourceTable.isEmpty() ? t->name : t->sourceTable);
    if (!source) raise(kNoSuchTable, t->sourceTable);
    t->fields = source->fields;
    t->indexes = source->indexes;
    t->schema = schema;
    t->storedName = source->name;
    // The local name answers queries through a view. A trigger names the table it writes
    // only unqualified, and that is the view itself where the file's table has the local
    // name: the view's triggers hand the values to writeAttached(), which writes the
    // file's table by its schema.
    QString view = "temp." + quoteId(t->name);
    exec(db_, "DROP VIEW IF EXISTS " + view);
    const QString stored = quoteId(schema) + '.' + quoteId(source->name);
    exec(db_, QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(view, stored));
    QStringList columns, placeholders, assignments, match, newValues, oldKeys;
    for (const auto& f : source->fields) {
        columns.append(quoteId(f->name));
        placeholders.append(QStringLiteral("?"));
        assignments.append(quoteId(f->name) + " = ?");
        newValues.append("NEW." + quoteId(f->name));
    }
    IndexPtr key = source->primaryIndex();
    for (const auto& f : key ? key->fields : source->fields) {
        match.append(quoteId(f->name) + " IS ?");
        oldKeys.append("OLD." + quoteId(f->name));
    }
    AttachedWrites& writes = attachedWrites_[t->name];
    writes.sql[0] = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(stored, columns.join(", "), placeholders.join(", "));
    writes.sql[1] = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(stored, assignments.join(", "), match.join(" AND "));
    writes.sql[2] = QStringLiteral("DELETE FROM %1 WHERE %2").arg(stored, match.join(" AND "));
    writes.values[0] = int(newValues.size());
    writes.values[1] = int(newValues.size() + oldKeys.size());
    writes.values[2] = int(oldKeys.size());
    // SQLite takes at most 127 arguments per call; a table may have 255 fields.
    const auto calls = [&](int write, const QStringList& values) {
        QStringList select;
        for (qsizetype first = 0; first < values.size(); first += kValuesPerCall)
            select.append("zj_attached(" + quoteText(t->name) + ", " + QString::number(write) + ", " + QString::number(first) +
                          ", " + values.mid(first, kValuesPerCall).join(", ") + ')');
        return "SELECT " + select.join(", ");
    };
    auto trigger = [&](const char* suffix) { return "temp." + quoteId("zj_view_" + t->name + QString::fromLatin1(suffix)); };
    exec(db_, QStringLiteral("CREATE TRIGGER %1 INSTEAD OF INSERT ON %2 BEGIN %3; END")
                  .arg(trigger("_i"), quoteId(t->name), calls(0, newValues)));
    exec(db_, QStringLiteral("CREATE TRIGGER %1 INSTEAD OF UPDATE ON %2 BEGIN %3; END")
                  .arg(trigger("_u"), quoteId(t->name), calls(1, newValues + oldKeys)));
    exec(db_, QStringLiteral("CREATE TRIGGER %1 INSTEAD OF DELETE ON %2 BEGIN %3; END")
                  .arg(trigger("_d"), quoteId(t->name), calls(2, oldKeys)));
}

// zj_attached(local name, write, first, values...): binds the values from place `first` on
// to the write's statement (0 insert, 1 update, 2 delete), and runs it once all are there.
void DatabaseImpl::writeAttached(sqlite3_context* context, int count, sqlite3_value** arguments) {
    auto* self = static_cast<DatabaseImpl*>(sqlite3_user_data(context));
    const QString local = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0])));
    const int write = sqlite3_value_int(arguments[1]);
    const int first = sqlite3_value_int(arguments[2]);
    const auto found = self->attachedWrites_.find(local);
    if (found == self->attachedWrites_.end() || write < 0 || write > 2) {
        sqlite3_result_error(context, "zj_attached: no such attached table", -1);
        return;
    }
    AttachedWrites& writes = found->second;
    try {
        if (first == 0) writes.pending = Statement::reused(self->db_, writes.sql[write]);
        for (int i = 3; i < count; ++i) sqlite3_bind_value(writes.pending.handle(), first + i - 2, arguments[i]);
        if (first + count - 3 < writes.values[write]) return;
        Statement done = std::move(writes.pending);
        done.step();
        done.reset();
        // SQLite counts no row that a view's trigger writes; Jet does.
        self->attachedChanges_ += sqlite3_changes64(self->db_);
    } catch (const JetError& e) {
        // Back through the statement that fired the trigger, with its number and text.
        sqlite3_result_error(context, QStringLiteral("jet:%1:%2").arg(e.number()).arg(e.description()).toUtf8().constData(), -1);
    }
}

void DatabaseImpl::unbindAttached(const QString& localName) {
    exec(db(), "DROP VIEW IF EXISTS temp." + quoteId(localName));
    attachedWrites_.erase(localName);
}

void DatabaseImpl::createTableDef(const TablePtr& t) {
    if (t->attached()) {
        bool hadFields = !t->fields.isEmpty();
        QList<FieldPtr> own = t->fields;
        t->fields.clear();
        catalog_->createTable(t);
        try {
            bindAttached(t);
        } catch (...) {
            catalog_->dropTable(t->name);
            if (hadFields) t->fields = own;
            throw;
        }
        return;
    }
    catalog_->createTable(t);
}

void DatabaseImpl::dropTableDef(const QString& name) {
    TablePtr t = catalog_->table(name);
    if (t && t->attached()) unbindAttached(t->name);
    catalog_->dropTable(name);
}

void DatabaseImpl::execute(const QString& jetSql, int options, const QVariantList& parameters) {
    Q_UNUSED(options)  // SQLite runs every statement all or nothing, as fail-on-error asks.
    sql::Translation t = translate(jetSql);
    recordsAffected = 0;
    switch (t.kind) {
    case sql::Kind::Select: raise(kSelectNotExecutable);
    case sql::Kind::SelectInto: return t.exportTarget ? exportInto(t) : selectInto(t);
    case sql::Kind::CreateTable:
    case sql::Kind::AlterTable:
    case sql::Kind::CreateIndex:
    case sql::Kind::DropTable:
    case sql::Kind::DropIndex: return applyDdl(t);
    default: break;
    }
    Savepoint sp(db());
    for (const QString& before : t.before) exec(db_, before);
    if (!t.sql.trimmed().isEmpty()) {
        // An action statement run again, with other values or the same, keeps its preparation:
        // with a table's triggers, preparing it costs more than running it.
        Statement s = Statement::reused(db_, t.sql);
        for (int i = 0; i < parameters.size(); ++i) s.bind(i + 1, parameters[i]);
        attachedChanges_ = 0;
        while (s.step()) {
        }
        recordsAffected = sqlite3_changes64(db_) + attachedChanges_;
        s.reset();
    }
    sp.release();
}

void DatabaseImpl::applyDdl(const sql::Translation& t) {
    const sql::Ddl& d = t.ddl;
    auto catalog = catalogFor(d.schema);
    auto existing = [&] {
        TablePtr table = catalog->table(d.table);
        if (!table) raise(kNoSuchTable, d.table);
        return table;
    };
    switch (t.kind) {
    case sql::Kind::CreateTable: {
        auto table = std::make_shared<TableData>();
        table->name = d.table;
        for (const auto& f : d.fields) table->fields.append(ddlField(f));
        if (!d.indexFields.isEmpty()) table->indexes.append(ddlIndex(d));
        if (catalog == catalog_) createTableDef(table);
        else catalog->createTable(table);
        break;
    }
    case sql::Kind::AlterTable: {
        TablePtr table = existing();
        QString action = d.alterAction.toUpper();
        if (action == "ADD") {
            for (const auto& f : d.fields) catalog->addField(table, ddlField(f));
            if (!d.indexFields.isEmpty()) catalog->addIndex(table, ddlIndex(d));
        } else if (action == "DROP") {
            for (const auto& name : d.dropColumns) catalog->dropField(table, name);
            if (d.dropColumns.isEmpty() && !d.index.isEmpty()) catalog->dropIndex(table, d.index);
        } else {
            for (const auto& f : d.fields) {
                FieldPtr field = table->field(f.name);
                if (!field) raise(kNoSuchItem, f.name);
                FieldData before = *field;
                FieldPtr wanted = ddlField(f);
                field->type = wanted->type;
                field->size = wanted->size;
                try {
                    catalog->changeFields(table, {{field, before}});
                } catch (...) {
                    *field = before;
                    throw;
                }
            }
        }
        break;
    }
    case sql::Kind::CreateIndex: catalog->addIndex(existing(), ddlIndex(d)); break;
    case sql::Kind::DropTable:
        if (catalog == catalog_) dropTableDef(d.table);
        else catalog->dropTable(d.table);
        break;
    case sql::Kind::DropIndex: catalog->dropIndex(existing(), d.index); break;
    default: break;
    }
}

void DatabaseImpl::selectInto(const sql::Translation& t) {
    QString schema = "main", name = t.intoTable;
    static const QRegularExpression qualified(R"re(^"?([^".]+)"?\."?(.+?)"?$)re");
    if (auto m = qualified.match(t.intoTable); m.hasMatch() && m.captured(1).startsWith("jet")) {
        schema = m.captured(1);
        name = m.captured(2);
    }
    auto catalog = catalogFor(schema);
    if (catalog->table(name)) raise(kTableExists, name);
    Savepoint sp(db());
    for (const QString& before : t.before) exec(db_, before);
    auto table = std::make_shared<TableData>();
    table->name = name;
    {
        Statement probe(db_, t.sql);
        probe.step();
        for (int i = 0; i < probe.columnCount(); ++i) {
            auto f = std::make_shared<FieldData>();
            f->name = probe.columnName(i);
            f->type = fieldTypeOf(probe, i, [this](const QString& s) { return catalogFor(s); }, &f->size);
            if (const auto computed = t.computedTypes.constFind(f->name.toLower()); computed != t.computedTypes.cend()) {
                f->type = int(*computed);
                f->size = *computed == sql::JetType::Text ? 255 : 0;
            }
            f->allowZeroLength = true;
            table->fields.append(f);
        }
    }
    catalog->createTable(table);
    QStringList columns;
    for (const auto& f : table->fields) columns.append(quoteId(f->name));
    exec(db_, QStringLiteral("INSERT INTO %1 (%2) %3").arg(catalog->qualified(name), columns.join(", "), t.sql));
    recordsAffected = sqlite3_changes64(db_);
    sp.release();
}

} // namespace zarfin::jet::detail
