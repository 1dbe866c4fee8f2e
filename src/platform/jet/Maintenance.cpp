// Compaction into a new file, shared as its folder shares new files, and the
// consistent copy of an open database through SQLite's backup API. Both write a
// NewFile, which SQLite reaches through its descriptor (HandedName): another user
// of a shared folder cannot slip a file of theirs under the name SQLite writes.
#include "platform/jet/Catalog.h"
#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"
#include "platform/system/NewFile.h"

#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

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

void Database::CopyTo(const QString& path) const {
    sqlite3* source = impl().db();
    readLease::end(source);
    system::NewFile file(QFileInfo(path).absoluteFilePath());
    if (file.handle() < 0) throw JetError(kCannotOpenFile, file.errorString());
    {
        const HandedName handed(file.fileName(), file.handle(), file.folder());
        const Connection target(file.fileName(), SQLITE_OPEN_READWRITE);
        sqlite3_backup* backup = sqlite3_backup_init(target.db(), "main", source, "main");
        if (!backup) raiseSqlite(target.db(), sqlite3_errcode(target.db()));
        int rc = SQLITE_OK;
        // One step copies all pages under one read lock: the copy is one moment of the file.
        for (int attempt = 0; attempt < 50; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY) break;  // LOCKED: this session is writing, waiting will not help
            sqlite3_sleep(100);
        }
        const int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) raise(kLocked);
        if (rc != SQLITE_DONE || finished != SQLITE_OK) throw JetError(kGenericError, QString::fromUtf8(sqlite3_errmsg(target.db())));
    }
    // A copy of the data is no wider open than the file it comes from.
    if (!file.putInPlace(impl().path())) notPlaced(file);
}

} // namespace zarfin::jet
