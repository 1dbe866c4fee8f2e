#include "platform/system/Leftovers.h"

#include "platform/system/Folder.h"
#include "platform/system/HeldLocks.h"
#include "platform/system/OpenDatabases.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

QStringList namesIn(const Folder& folder, const QString& prefix) {
    QStringList names;
    const int fd = ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!entries) {
        if (fd >= 0) ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(entries))
        if (const QString name = QFile::decodeName(entry->d_name); name.startsWith(prefix)) names.append(name);
    ::closedir(entries);
    return names;
}

} // namespace

void holdWork(int fd) { ::flock(fd, LOCK_EX | LOCK_NB); }

void removeLeftovers(const Folder& folder, const QString& prefix) {
    const QStringList names = namesIn(folder, prefix);
    if (names.isEmpty()) return;
    const auto locks = heldLocks();
    if (!locks) return;
    std::set<ino_t> held;
    for (const HeldLock& lock : *locks) held.insert(lock.inode);
    for (const QString& name : names) {
        struct stat info {};
        if (!folder.stat(name, &info) || info.st_uid != ::geteuid() || held.count(info.st_ino) || isOpenDatabase(info))
            continue;
        if (S_ISDIR(info.st_mode)) {
            QDir(folder.filePath(name)).removeRecursively();
            continue;
        }
        struct stat now {};
        // Only where the name still leads to the file judged: another may have taken it meanwhile.
        if (S_ISREG(info.st_mode) && info.st_nlink == 1 && folder.stat(name, &now) && now.st_dev == info.st_dev &&
            now.st_ino == info.st_ino)
            ::unlinkat(folder.handle(), QFile::encodeName(name).constData(), 0);
    }
}

} // namespace zarfin::system
