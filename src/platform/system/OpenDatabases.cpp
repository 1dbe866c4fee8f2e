/*
 * Counts the openings of each database file and parks descriptors whose closing would drop the
 * engine's locks. A descriptor given to closeWhenUnused() waits while its file is counted as open;
 * takeWaiting() may hand it back, else the last databaseClosed() closes it. One mutex guards both
 * maps, while heldOpen() uses neither and asks the kernel.
 */
#include "platform/system/OpenDatabases.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>
#include <mutex>
#include <utility>

namespace zarfin::system {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// Made once and never destroyed: the engine may close a database while the
// program's statics go.
std::mutex& mutex = *new std::mutex;
std::map<FileId, int>& openings = *new std::map<FileId, int>;
// Descriptors whose closing waits for the last opening of their file.
std::multimap<FileId, int>& waiting = *new std::multimap<FileId, int>;

} // namespace

void databaseOpened(dev_t device, ino_t inode) {
    const std::lock_guard lock(mutex);
    ++openings[FileId{device, inode}];
}

void databaseClosed(dev_t device, ino_t inode) {
    const std::lock_guard lock(mutex);
    const auto it = openings.find(FileId{device, inode});
    // With two openings the first close leaves 1 and returns; the second reaches 0 and goes on. A
    // file never counted is passed over.
    if (it == openings.end() || --it->second > 0) return;
    openings.erase(it);
    const auto [first, last] = waiting.equal_range(FileId{device, inode});
    for (auto w = first; w != last; ++w) ::close(w->second);
    waiting.erase(first, last);
}

bool isOpenDatabase(const struct stat& info) {
    const std::lock_guard lock(mutex);
    return openings.count(FileId{info.st_dev, info.st_ino}) > 0;
}

void closeWhenUnused(int fd) {
    struct stat info {};
    if (fd < 0) return;
    // Held over both count and parking: a last close in between would leave the descriptor waiting
    // with nobody to close it.
    const std::lock_guard lock(mutex);
    if (::fstat(fd, &info) == 0 && openings.count(FileId{info.st_dev, info.st_ino}) > 0)
        waiting.emplace(FileId{info.st_dev, info.st_ino}, fd);
    else
        ::close(fd);
}

int takeWaiting(const struct stat& info, int access) {
    const std::lock_guard lock(mutex);
    const auto [first, last] = waiting.equal_range(FileId{info.st_dev, info.st_ino});
    for (auto w = first; w != last; ++w)
        if ((::fcntl(w->second, F_GETFL) & O_ACCMODE) == access) {
            const int fd = w->second;
            waiting.erase(w);
            return fd;
        }
    return -1;
}

bool heldOpen(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // Length 0 probes the whole file. The OFD form also reports this process's own POSIX locks,
    // which F_GETLK would not.
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

} // namespace zarfin::system
