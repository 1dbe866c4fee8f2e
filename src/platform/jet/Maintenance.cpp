// Compaction into a new file, shared as its folder shares new files, and the
// consistent copy of an open database under the engine's read lock. Both write a
// NewFile, which SQLite reaches through its descriptor (HandedName): another user
// of a shared folder cannot slip a file of theirs under the name SQLite writes.
#include "platform/jet/Catalog.h"
#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/LogError.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"
#include "platform/system/NewFile.h"
#include "platform/system/SharedReaders.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace zarfin::jet {

using namespace detail;

namespace {

QString versionFor(int options, const QString& current) {
    if (options & dbVersion40) return "4.0";
    if (options & dbVersion30) return "3.0";
    if (options & dbVersion20) return "2.0";
    if (options & dbVersion11) return "1.1";
    if (options & dbVersion10) return "1.0";
    return current;
}

[[noreturn]] void notPlaced(const system::NewFile& file) {
    throw JetError(file.systemError() == EEXIST ? kDatabaseExists : kCannotOpenFile, file.errorString());
}

} // namespace

void DBEngine::CompactDatabase(const QString& source, const QString& destination, const QString& locale, int options) {
    const QFileInfo target(destination);
    if (target.exists() || target.isSymLink()) raise(kDatabaseExists, destination);
    system::NewFile file(target.absoluteFilePath());
    CompactDatabase(source, file, locale, options);
    // In a folder that its group shares the file is the group's, whatever the maker's umask.
    if (!file.putInPlace({}, false)) notPlaced(file);
}

void DBEngine::CompactDatabase(const QString& source, system::NewFile& destination, const QString&, int options) {
    if (destination.handle() < 0) throw JetError(kCannotOpenFile, destination.errorString());
    auto db = DatabaseImpl::open(source, true, true);
    const QString version = db->catalog().version();
    const HandedName handed(destination.fileName(), destination.handle(), destination.folder());
    try {
        Statement vacuum(db->db(), "VACUUM INTO ?");
        vacuum.bindText(1, destination.fileName());
        vacuum.step();
        db->close();
        if (const QString wanted = versionFor(options, version); wanted != version) {
            const Connection copy(destination.fileName(), SQLITE_OPEN_READWRITE);
            const auto catalog = std::make_shared<Catalog>(copy.db(), "main", true);
            catalog->load();
            catalog->setVersion(wanted);
        }
    } catch (...) {
        db->close();
        throw;
    }
}

namespace {

// One file of a copy: the schema it is in the source connection, and the new file it goes to.
struct CopyTarget {
    QString schema, file;
    std::unique_ptr<system::NewFile> into;
};

// The file SQLite reads the schema from, or writes it to.
sqlite3_file* fileOf(sqlite3* db, const QString& schema) {
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(db, schema.toUtf8().constData(), SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK || !file || !file->pMethods)
        raiseSqlite(nullptr, rc != SQLITE_OK ? rc : SQLITE_CANTOPEN);
    return file;
}

QString pragmaOf(sqlite3* db, const QString& schema, const char* name) {
    Statement pragma(db, "PRAGMA " + quoteId(schema) + '.' + name);
    pragma.step();
    return pragma.text(0);
}

[[noreturn]] void diskFull(const CopyTarget& t) {
    throw JetError(kDiskFull, diskFullIn(t.into->folder().path()));
}

// SQLite's backup, page by page through both connections' caches.
void backUpPages(sqlite3* source, const CopyTarget& t, const Connection& target) {
    // A copy that fails is thrown away whole: no journal beside it, and its one sync comes when it is put in place.
    exec(target.db(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    // The backup reads each page once: the session's large cache would only hold them.
    const ScanCache small(source);
    sqlite3_backup* backup = sqlite3_backup_init(target.db(), "main", source, t.schema.toUtf8().constData());
    if (!backup) raiseSqlite(target.db(), sqlite3_errcode(target.db()));
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) raise(kLocked);
    if (rc == SQLITE_FULL || finished == SQLITE_FULL || sqlite3_system_errno(target.db()) == ENOSPC)
        diskFull(t);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) throw JetError(kGenericError, QString::fromUtf8(sqlite3_errmsg(target.db())));
}

// The schema's pages as its file holds them, in large pieces, through SQLite's own
// handles of both files: a descriptor of ours on the database would drop the engine's
// locks as it closed.
void copyPages(sqlite3* source, const CopyTarget& t, const Connection& target) {
    sqlite3_file* from = fileOf(source, t.schema);
    sqlite3_file* into = fileOf(target.db(), QStringLiteral("main"));
    const qint64 size = pragmaOf(source, t.schema, "page_count").toLongLong() *
                        pragmaOf(source, t.schema, "page_size").toLongLong();
    std::vector<char> piece(kFileSlice);
    for (qint64 at = 0; at < size; at += kFileSlice) {
        const int amount = int(std::min<qint64>(kFileSlice, size - at));
        if (const int rc = from->pMethods->xRead(from, piece.data(), amount, at); rc != SQLITE_OK)
            raiseSqlite(nullptr, rc);
        if (const int rc = into->pMethods->xWrite(into, piece.data(), amount, at); rc == SQLITE_FULL)
            diskFull(t);
        else if (rc != SQLITE_OK)
            raiseSqlite(nullptr, rc);
    }
}

// Copies the schema's pages into the new file; the read transaction the caller holds
// on it keeps them of one moment. Beside a rollback journal a commit writes the file
// only once no reader holds it, so the file's pages are the moment's; where commits
// go to a write-ahead log, some of them lie in the log, and SQLite's backup finds them.
void backUp(sqlite3* source, const CopyTarget& t) {
    const HandedName handed(t.into->fileName(), t.into->handle(), t.into->folder());
    const Connection target(t.into->fileName(), SQLITE_OPEN_READWRITE);
    if (pragmaOf(source, t.schema, "journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        backUpPages(source, t, target);
    else
        copyPages(source, t, target);
}

// Takes the read lock of every schema; the connection's busy handler waits while a
// colleague commits, a few times over for one who commits without pause.
void lockForReading(sqlite3* source, const std::vector<CopyTarget>& targets) {
    for (int attempt = 0;; ++attempt) {
        try {
            exec(source, "BEGIN");
            for (const CopyTarget& t : targets) {
                Statement first(source, "SELECT count(*) FROM " + quoteId(t.schema) + ".sqlite_master");
                first.step();
            }
            return;
        } catch (const JetError& e) {
            if (!sqlite3_get_autocommit(source)) sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
            if (e.number() != kLocked || attempt == 2) throw;
            logIgnored(QStringLiteral("CopyTo"), e);
            sqlite3_sleep(100);
        }
    }
}

} // namespace

QList<Database::AttachedCopy> Database::CopyTo(const QString& path, const QString& attachedFolder, bool scratch) const {
    sqlite3* source = impl().db();
    readLease::end(source);
    // The copy takes a read transaction of its own; one of this session's would let
    // what it has not committed into the copy.
    if (!sqlite3_get_autocommit(source)) raise(kLocked);
    std::vector<CopyTarget> targets;
    targets.push_back({QStringLiteral("main"), impl().path(),
                       std::make_unique<system::NewFile>(QFileInfo(path).absoluteFilePath(), QStringLiteral("Kopie-in-Arbeit"))});
    if (!attachedFolder.isEmpty())
        for (const auto& t : impl().catalog().tables()) {
            // A table whose file was left out at the opening stays in "main".
            if (!t->attached() || t->schema == "main" ||
                std::any_of(targets.begin(), targets.end(), [&](const CopyTarget& c) { return c.schema == t->schema; }))
                continue;
            const QString file = connectFile(t->connect);
            const QString copy = QDir(attachedFolder).filePath(t->schema + '_' + QFileInfo(file).fileName());
            targets.push_back({t->schema, file, std::make_unique<system::NewFile>(copy)});
        }
    for (const CopyTarget& t : targets) {
        if (t.into->handle() < 0) throw JetError(kCannotOpenFile, t.into->errorString());
        if (scratch) t.into->unsynced();
    }
    // A file that its folders keep from some of its readers gives a copy elsewhere for its maker alone.
    if (!scratch && !system::SharedReaders(impl().path(), QStringLiteral("die Datenbank"), ACL_READ)
                         .whyNot(impl().path(), ACL_READ)
                         .isEmpty())
        targets.front().into->narrowTo(0600);
    // One read transaction over the file and its attached files: a commit of a
    // colleague's across them is in all copies or in none.
    lockForReading(source, targets);
    try {
        for (const CopyTarget& t : targets) backUp(source, t);
        exec(source, "COMMIT");
    } catch (...) {
        sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // A copy of the data is no wider open than the file it comes from; those of
    // the attached files lie in the caller's own folder.
    if (!targets.front().into->putInPlace(impl().path())) notPlaced(*targets.front().into);
    QList<AttachedCopy> copies;
    for (std::size_t i = 1; i < targets.size(); ++i) {
        if (!targets[i].into->putInPlace(QString(), false)) notPlaced(*targets[i].into);
        copies.append({targets[i].file, targets[i].into->target()});
    }
    return copies;
}

} // namespace zarfin::jet
