/*
 * Holds a lock for as long as the object lives: the constructor takes it, the destructor gives it
 * up. The constructor opens the lock file through its folder's handle, checks on the open
 * descriptor what kind of file it is, then polls for the lock until the wait runs out. Only
 * success stores the descriptor in fd_; the other ways out leave a reason in refused_.
 */
#include "platform/system/FileLock.h"

#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"

#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zarfin::system {

namespace {

// The lock file in `folder`, made where missing; -1 with errno otherwise.
int openLockFile(const Folder& folder, const QString& name, bool* made) {
    constexpr int kFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    *made = false;
    // Tried without O_CREAT first, so that *made is true only for the process that really created
    // the file. O_EXCL below keeps two creators apart: the loser gets EEXIST and opens the
    // winner's file.
    int fd = folder.open(name, kFlags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = folder.open(name, kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        *made = true;
        return fd;
    }
    // Another workstation made it meanwhile.
    return errno == EEXIST ? folder.open(name, kFlags) : -1;
}

} // namespace

FileLock::FileLock(const QString& lockPath, const QString& like, int waitMs) {
    QString name;
    const Folder folder = Folder::of(lockPath, &name);
    bool made = false;
    const int fd = folder.isOpen() ? openLockFile(folder, name, &made) : -1;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        // A link, pipe or device under the name, or a file this user may not write.
        const int error = folder.isOpen() ? errno : folder.systemError();
        if (fd >= 0) ::close(fd);
        if (!folder.isOpen()) {
            refused_ = QStringLiteral("Die Sperrdatei %1 kann nicht geöffnet werden: %2").arg(lockPath, folder.errorString());
            return;
        }
        // Looked up by name again, because without a descriptor `info` says nothing about what
        // stands there.
        const bool named = folder.stat(name, &info);
        if (fd >= 0 || (named && !(S_ISREG(info.st_mode) && info.st_nlink == 1))) {
            refused_ = lockPath + QStringLiteral(" ist ") + folder.describe(name);
            return;
        }
        refused_ = QStringLiteral("Die Sperrdatei %1 kann nicht geöffnet werden: %2").arg(lockPath, qt_error_string(error));
        if (named) refused_ += QStringLiteral(". Dort steht ") + folder.describe(name);
        return;
    }
    // Only the maker sets the access; a file found there keeps its own. A failure is noted in
    // unshared_ and the locking goes on.
    if (made && !like.isEmpty() && !shareLike(fd, like, true)) unshared_ = unsharedReason(lockPath, like, errno);
    // Start and length stay 0, which covers the whole file whatever its size.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) {
            fd_ = fd;
            return;
        }
        const int error = errno;
        // EAGAIN and EACCES mean another holds the lock, EINTR a signal; waiting would not cure
        // other errors.
        if (error != EAGAIN && error != EACCES && error != EINTR) {
            ::close(fd);
            refused_ = QStringLiteral("Die Sperrdatei %1 kann nicht gesperrt werden: %2").arg(lockPath, qt_error_string(error));
            return;
        }
        // Checked after the attempt, so a wait of 0 still tries once. With 50 the pauses are about
        // 20, 20 and 10 ms.
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(left, 20)));
    }
    ::close(fd);
    busy_ = true;
    refused_ = QStringLiteral("Die Sperrdatei %1 hält ein anderer Arbeitsplatz; nach %2 Sekunden wurde nicht länger "
                              "gewartet.")
                   .arg(lockPath, QLocale(QLocale::German).toString(waitMs / 1000.0));
}

FileLock::~FileLock() {
    // Closing the last descriptor of the description drops its lock.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace zarfin::system
