#include "platform/jet/WaitNotice.h"

#include "platform/jet/LogError.h"
#include "platform/system/HeldLocks.h"
#include "platform/system/Permissions.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zarfin::jet {

namespace {

// A wait shorter than this is a colleague's ordinary save: nothing to tell.
constexpr int kTellAfterMs = 300;

thread_local const std::function<void(const QString&)>* current = nullptr;

struct Waiting {
    sqlite3* db = nullptr;
    bool told = false;
};
thread_local detail::WriteLockWait* waiting = nullptr;
thread_local Waiting state;

// The process writing one of the session's files: the holder of a POSIX write lock on
// SQLite's lock bytes (from 1 GiB on), or -1.
pid_t writerOf(sqlite3* db) {
    std::vector<ino_t> inodes;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        struct stat info {};
        if (const char* name = sqlite3_db_filename(db, schema); name && *name && ::stat(name, &info) == 0)
            inodes.push_back(info.st_ino);
    }
    const auto locks = inodes.empty() ? std::nullopt : system::heldLocks();
    if (!locks) return -1;
    constexpr off_t kLockBytes = 1073741824;
    for (const system::HeldLock& lock : *locks)
        if (lock.posix && lock.write && lock.holder > 0 && lock.holder != ::getpid() && lock.start >= kLockBytes &&
            std::find(inodes.begin(), inodes.end(), lock.inode) != inodes.end())
            return lock.holder;
    return -1;
}

QString waitText(sqlite3* db) {
    const char* main = sqlite3_db_filename(db, "main");
    const QString file = QFile::decodeName(main ? main : "");
    const pid_t writer = writerOf(db);
    struct stat process {};
    if (writer > 0 && ::stat(QByteArray("/proc/") + QByteArray::number(writer), &process) == 0)
        return QStringLiteral("Die Datenbank %1 wird gerade vom Benutzer „%2“ gespeichert (Prozess %3); Zarfin wartet, "
                              "bis er fertig ist...")
            .arg(file, system::userNameOf(process.st_uid))
            .arg(writer);
    return QStringLiteral("Die Datenbank %1 wird gerade an einem anderen Arbeitsplatz gespeichert; Zarfin wartet, bis "
                          "er fertig ist...")
        .arg(file);
}

// What the notice throws stays out of SQLite's busy handler and the engine's steps.
void say(const QString& text) noexcept {
    if (!current) return;
    try {
        (*current)(text);
    } catch (const std::exception& error) {
        logError(QStringLiteral("Wartehinweis"), error);
    }
}

} // namespace

WaitNotice::WaitNotice(std::function<void(const QString&)> notice)
    : notice_(std::move(notice)), before_(std::exchange(current, &notice_)) {}

WaitNotice::~WaitNotice() { current = before_; }

namespace detail {

WriteLockWait::WriteLockWait(sqlite3* db) : before_(std::exchange(waiting, this)) { state = {db, false}; }

WriteLockWait::~WriteLockWait() {
    if (state.told) say({});
    state = {};
    waiting = before_;
}

void stillWaiting(int milliseconds) {
    if (!waiting || !current || state.told || milliseconds < kTellAfterMs) return;
    state.told = true;
    try {
        say(waitText(state.db));
    } catch (const std::exception& error) {
        logError(QStringLiteral("Wartehinweis"), error);
    }
}

} // namespace detail
} // namespace zarfin::jet
