// Compaction into a new file, repair of a damaged file into a fresh one, and the
// consistent copy of an open database through SQLite's backup API.
#include "platform/jet/Catalog.h"
#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Dialect.h"
#include "platform/jet/Errors.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// Copies the rows of one table; where the table cannot be read whole, takes what
// a scan from either end reaches before the damage.
void rescueRows(sqlite3* db, const QString& table) {
    QString source = "main." + quoteId(table), target = "rescue." + quoteId(table);
    if (sqlite3_exec(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(target, source).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    sqlite3_exec(db, ("DELETE FROM " + target).toUtf8().constData(), nullptr, nullptr, nullptr);
    for (const char* direction : {"", " DESC"}) {
        try {
            Statement scan(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid%2").arg(source, QString::fromLatin1(direction)));
            Statement copy(db, QStringLiteral("INSERT OR IGNORE INTO %1 SELECT * FROM %2 WHERE rowid = ?").arg(target, source));
            while (scan.step()) {
                copy.reset();
                copy.bindInt64(1, scan.int64(0));
                try {
                    copy.step();
                } catch (const JetError&) {
                    // A row on a damaged page is lost; its neighbours are not.
                }
            }
        } catch (const JetError&) {
            // The scan stops at the damage; the other direction takes what lies behind it.
        }
    }
}

void recover(const QString& path, const QString& target) {
    sqlite3* db = nullptr;
    // Read-write and create only so that the attached new file can be made; main is only read.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK) raiseSqlite(db, rc);
        registerFunctions(db);
        Statement attach(db, "ATTACH DATABASE ? AS rescue");
        attach.bindText(1, target);
        attach.step();
        struct Object {
            QString type, name, sql;
        };
        QList<Object> objects;
        {
            Statement schema(db, "SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
            while (schema.step()) objects.append({schema.text(0), schema.text(1), schema.text(2)});
        }
        static const QRegularExpression head(R"(^\s*CREATE\s+(UNIQUE\s+)?(TABLE|INDEX|TRIGGER|VIEW)\s+(IF\s+NOT\s+EXISTS\s+)?)",
                                             QRegularExpression::CaseInsensitiveOption);
        auto inRescue = [](const QString& sql) {
            auto m = head.match(sql);
            return m.hasMatch() ? sql.left(m.capturedEnd()) + "rescue." + sql.mid(m.capturedEnd()) : QString();
        };
        // The new file is thrown away on failure; a damaged original's errors must not roll it back.
        exec(db, "PRAGMA rescue.journal_mode = OFF; PRAGMA rescue.synchronous = OFF");
        for (const auto& o : objects)
            if (o.type == "table" && !o.name.startsWith("sqlite_")) {
                exec(db, inRescue(o.sql));
                rescueRows(db, o.name);
            }
        for (const auto& o : objects)
            if (o.type != "table")
                sqlite3_exec(db, inRescue(o.sql).toUtf8().constData(), nullptr, nullptr, nullptr);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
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
}

namespace {

// Integrity check on a connection of its own: a damaged catalog must not stop the check.
bool intact(const QString& path) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        registerFunctions(db);
        try {
            Statement check(db, "PRAGMA integrity_check");
            ok = check.step() && check.text(0) == "ok";
        } catch (const JetError&) {
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

} // namespace

void DBEngine::RepairDatabase(const QString& path) {
    DatabaseImpl::checkFile(path);
    LockFile lock(path, true);
    if (intact(path)) return;
    QString fresh = path + ".neu", damaged = path + ".defekt";
    QFile::remove(fresh);
    try {
        recover(path, fresh);
    } catch (const JetError&) {
        QFile::remove(fresh);
        raise(kDatabaseDamaged, path);
    }
    QFile::remove(damaged);
    if (!QFile::rename(path, damaged)) raise(kCannotOpenFile, path);
    if (!QFile::rename(fresh, path)) {
        QFile::rename(damaged, path);
        raise(kCannotOpenFile, path);
    }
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
