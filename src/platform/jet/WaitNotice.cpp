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

// Who holds one of the session's files by SQLite's lock bytes (from 1 GiB on): the
// holder of a POSIX write lock first, else of a read lock, which keeps a writer out
// for as long as it stands; a lock of an open file description names no process.
struct Holder {
    pid_t process = -1;  // -1: none known
    bool writes = false;
    bool unnamed = false;  // a read lock whose process the kernel does not tell
};
Holder holderOf(sqlite3* db) {
    std::vector<ino_t> inodes;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        struct stat info {};
        if (const char* name = sqlite3_db_filename(db, schema); name && *name && ::stat(name, &info) == 0)
            inodes.push_back(info.st_ino);
    }
    const auto locks = inodes.empty() ? std::nullopt : system::heldLocks();
    Holder found;
    if (!locks) return found;
    constexpr off_t kLockBytes = 1073741824, kLockBytesEnd = kLockBytes + 512;
    for (const system::HeldLock& lock : *locks) {
        if (lock.start < kLockBytes || lock.start >= kLockBytesEnd ||
            std::find(inodes.begin(), inodes.end(), lock.inode) == inodes.end())
            continue;
        if (lock.posix && lock.holder > 0 && lock.holder != ::getpid()) {
            if (lock.write) return {lock.holder, true, false};
            if (found.process < 0) found = {lock.holder, false, false};
        } else if (lock.ofd) {
            found.unnamed = true;
        }
    }
    return found;
}

QString userOf(pid_t process) {
    struct stat info {};
    return ::stat(QByteArray("/proc/") + QByteArray::number(process), &info) == 0 ? system::userNameOf(info.st_uid)
                                                                                  : QString();
}

QString waitText(sqlite3* db) {
    if (const QString holder = detail::fileHolder(db); !holder.isEmpty())
        return holder + (holder.contains(QStringLiteral("Lesesperre")) ? QStringLiteral("; Zarfin wartet, bis sie endet...")
                                                                       : QStringLiteral("; Zarfin wartet, bis er fertig ist..."));
    const char* main = sqlite3_db_filename(db, "main");
    return QStringLiteral("Die Datenbank %1 wird gerade an einem anderen Arbeitsplatz gespeichert; Zarfin wartet, bis "
                          "er fertig ist...")
        .arg(QFile::decodeName(main ? main : ""));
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

QString fileHolder(sqlite3* db) {
    const char* main = sqlite3_db_filename(db, "main");
    const QString file = QFile::decodeName(main ? main : "");
    const Holder holder = holderOf(db);
    if (const QString user = holder.process > 0 ? userOf(holder.process) : QString(); !user.isEmpty())
        return QStringLiteral("Die Datenbank %1 wird gerade vom Benutzer „%2“ %4 (Prozess %3)")
            .arg(file, user)
            .arg(holder.process)
            .arg(holder.writes ? QStringLiteral("gespeichert") : QStringLiteral("gelesen"));
    if (holder.unnamed)
        return QStringLiteral("Die Datenbank %1 hält eine Lesesperre eines Programms, dessen Prozess das System nicht "
                              "nennt (eines Benutzers, der die Datei lesen darf)")
            .arg(file);
    return {};
}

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
