// Compaction into a new file, shared as its folder shares new files, and the
// consistent copy of an open database through SQLite's backup API.
#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"

#include <QFile>
#include <QFileInfo>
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

} // namespace

void DBEngine::CompactDatabase(const QString& source, const QString& destination, const QString&, int options) {
    if (QFileInfo::exists(destination)) raise(kDatabaseExists, destination);
    auto db = DatabaseImpl::open(source, true, true);
    QString version = db->catalog().version();
    try {
        Statement vacuum(db->db(), "VACUUM INTO ?");
        vacuum.bindText(1, QFileInfo(destination).absoluteFilePath());
        vacuum.step();
        db->close();
        QString wanted = versionFor(options, version);
        if (wanted != version) {
            auto copy = DatabaseImpl::open(destination, true, false);
            copy->catalog().setVersion(wanted);
            copy->close();
        }
    } catch (...) {
        db->close();
        QFile::remove(destination);
        throw;
    }
    // In a folder that its group shares the file is the group's, whatever the maker's umask;
    // where the file system refuses, the file is still usable by its maker.
    if (const QString unshared = system::shareNewFile(destination); !unshared.isEmpty())
        errorlog::record(QStringLiteral("CompactDatabase"), 0, unshared);
}

void Database::CopyTo(const QString& path) const {
    sqlite3* source = impl().db();
    readLease::end(source);
    QString temporary = path + ".tmp";
    QFile::remove(temporary);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) rc = sqlite3_errcode(target);
        else {
            // One step copies all pages under one read lock: the copy is one moment of the file.
            for (int attempt = 0; attempt < 50; ++attempt) {
                rc = sqlite3_backup_step(backup, -1);
                if (rc != SQLITE_BUSY) break;  // LOCKED: this session is writing, waiting will not help
                sqlite3_sleep(100);
            }
            int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = finished;
            else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_close_v2(target);
                QFile::remove(temporary);
                raise(kLocked);
            }
        }
    }
    if (rc != SQLITE_OK) {
        QString message = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close_v2(target);
        QFile::remove(temporary);
        throw JetError(kGenericError, message);
    }
    sqlite3_close_v2(target);
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        raise(kCannotOpenFile, path);
    }
}

} // namespace zarfin::jet
