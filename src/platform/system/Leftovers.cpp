#include "platform/system/Leftovers.h"

#include "platform/system/Folder.h"
#include "platform/system/HeldLocks.h"
#include "platform/system/OpenDatabases.h"

#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <functional>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

// The names in the folder open on `fd` (which stays open), but "." and "..".
QStringList namesIn(int fd) {
    QStringList names;
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = own < 0 ? nullptr : ::fdopendir(own);
    if (!entries) {
        if (own >= 0) ::close(own);
        return names;
    }
    while (const dirent* entry = ::readdir(entries))
        if (const QString name = QFile::decodeName(entry->d_name); name != "." && name != "..") names.append(name);
    ::closedir(entries);
    return names;
}

// Removes `name` in the folder open on `fd`, a folder with all it holds, through the
// handles of the folders on the way: where another user swapped a name for a link
// meanwhile, nothing outside is reached.
void removeAt(int fd, const QString& name) {
    const QByteArray local = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(fd, local.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(fd, local.constData(), 0);
        return;
    }
    const int inner = ::openat(fd, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) return;
    for (const QString& entry : namesIn(inner)) removeAt(inner, entry);
    ::close(inner);
    ::unlinkat(fd, local.constData(), AT_REMOVEDIR);
}

std::mutex closedWorkLock;
std::set<std::pair<dev_t, ino_t>> closedWork;

bool keptClosed(const struct stat& info) {
    const std::lock_guard lock(closedWorkLock);
    return closedWork.count({info.st_dev, info.st_ino}) > 0;
}

// Removes what lies under the names `matches` takes, as removeLeftovers() says.
void removeMatching(const Folder& folder, const std::function<bool(const QString&)>& matches) {
    QStringList names = namesIn(folder.handle());
    names.removeIf([&matches](const QString& name) { return !matches(name); });
    if (names.isEmpty()) return;
    const auto locks = heldLocks();
    if (!locks) return;
    std::set<ino_t> held;
    for (const HeldLock& lock : *locks) held.insert(lock.inode);
    for (const QString& name : names) {
        struct stat info {};
        if (!folder.stat(name, &info) || info.st_uid != ::geteuid() || held.count(info.st_ino) || isOpenDatabase(info) ||
            keptClosed(info))
            continue;
        struct stat now {};
        // Only where the name still leads to what was judged: another may have taken it meanwhile.
        if ((S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink == 1)) && folder.stat(name, &now) &&
            now.st_dev == info.st_dev && now.st_ino == info.st_ino)
            removeAt(folder.handle(), name);
    }
}

} // namespace

bool holdWork(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

void keepClosedWork(dev_t device, ino_t inode) {
    const std::lock_guard lock(closedWorkLock);
    closedWork.insert({device, inode});
}

void releaseClosedWork(dev_t device, ino_t inode) {
    const std::lock_guard lock(closedWorkLock);
    closedWork.erase({device, inode});
}

void removeLeftovers(const Folder& folder, const QString& prefix) {
    removeMatching(folder, [&prefix](const QString& name) { return name.startsWith(prefix); });
}

void removeLeftoversOfKind(const Folder& folder, const QString& kind) {
    const QString named = u'.' + kind + u'.', fresh = u'.' + kind + QStringLiteral("~.");
    removeMatching(folder, [&](const QString& name) { return name.contains(named) || name.contains(fresh); });
}

} // namespace zarfin::system