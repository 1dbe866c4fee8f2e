#include "platform/system/NewFile.h"

#include "platform/system/FileAccess.h"
#include "platform/system/Leftovers.h"
#include "platform/system/OpenDatabases.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zarfin::system {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A descriptor that may not be closed: closing any descriptor of a file drops every
// POSIX lock the process holds on it, a transaction's of a session of ours too.
// Kept open for the life of the process, as SQLite keeps its own in that case: only
// where a database of ours took the name in the moment after it was looked at.
void keepOpen(int fd) {
    static std::mutex& mutex = *new std::mutex;
    static std::vector<int>& kept = *new std::vector<int>;
    const std::lock_guard lock(mutex);
    kept.push_back(fd);
}

// Gives the file `from` the name `to` where no file bears it; a file system that cannot
// rename so (a share) links and unlinks.
bool renameFree(const Folder& folder, const QString& from, const QString& to) {
    const QByteArray old = QFile::encodeName(from), name = QFile::encodeName(to);
    if (::renameat2(folder.handle(), old.constData(), folder.handle(), name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if ((errno != EINVAL && errno != ENOSYS) || ::linkat(folder.handle(), old.constData(), folder.handle(), name.constData(), 0) != 0)
        return false;
    ::unlinkat(folder.handle(), old.constData(), 0);
    return true;
}

} // namespace

NewFile::NewFile(const QString& target) : NewFile(target, QString()) {}

NewFile::NewFile(const QString& target, const QString& kind) : target_(target) {
    folder_ = Folder::of(target, &targetName_);
    if (!folder_.isOpen()) {
        systemError_ = folder_.systemError();
        error_ = QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(target_, folder_.errorString());
        return;
    }
    make(kind);
}

NewFile::NewFile(const Folder& folder, const QString& name, const QString& kind, bool sweep)
    : folder_(folder), targetName_(name), target_(folder.filePath(name)) {
    make(kind, sweep);
}

void NewFile::make(const QString& kind, bool sweep) {
    if (kind.isEmpty()) fd_ = folder_.makeUnique(targetName_, &ownName_);
    // Made and locked under a name no sweep of its kind takes unlocked, then named as of
    // its kind: another writer's sweep never meets it without its lock. One that takes
    // it before it is named costs another.
    QString swapped;
    for (int attempt = 0; !kind.isEmpty() && attempt < 10; ++attempt) {
        QString fresh;
        const int fd = folder_.makeUnique(targetName_ + u'.' + kind + u'~', &fresh);
        if (fd < 0) break;
        const QString named = targetName_ + u'.' + kind + fresh.mid(fresh.lastIndexOf(u'.'));
        const bool renamed = holdWork(fd) && folder_.names(fresh, fd) && renameFree(folder_, fresh, named);
        if (renamed && folder_.names(named, fd)) {
            fd_ = fd;
            ownName_ = named;
            if (sweep) removeLeftoversOfKind(folder_, kind);
            break;
        }
        swapped = folder_.swapped(renamed ? named : fresh);
        folder_.removeIfNames(fresh, fd);
        ::close(fd);
    }
    name_ = folder_.filePath(ownName_);
    if (fd_ >= 0) return;
    // Each new file was taken or exchanged by another user before it bore its name.
    if (!swapped.isEmpty()) {
        systemError_ = EPERM;
        error_ = swapped;
        return;
    }
    systemError_ = errno;
    error_ = QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(target_, systemText(systemError_));
}

NewFile::~NewFile() {
    discard();
    if (fd_ >= 0) ::close(fd_);
    if (inode_ != 0) releaseClosedWork(device_, inode_);
}

void NewFile::discard() {
    if (!placed_ && reopen()) folder_.removeIfNames(ownName_, fd_);
}

void NewFile::close() {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    keepClosedWork(device_, inode_);
    ::close(fd_);
    fd_ = -1;
}

bool NewFile::reopen() {
    if (fd_ >= 0 || inode_ == 0) return fd_ >= 0;
    const int fd = folder_.openOwnFile(ownName_, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
        fd_ = fd;
        return true;
    }
    if (fd >= 0) ::close(fd);
    systemError_ = EPERM;
    error_ = folder_.swapped(ownName_);
    return false;
}

QString NewFile::descriptorPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

bool NewFile::putInPlace(const QString& like, bool replace) {
    if (like.isEmpty()) return putInPlace(AccessOf(folder_, targetName_), replace);
    return putInPlace(AccessOf(like), replace);
}

bool NewFile::putInPlace(const AccessOf& like, bool replace) { return prepare(like) && place(replace); }

bool NewFile::prepare() { return prepare(AccessOf(folder_, targetName_)); }

bool NewFile::prepare(const AccessOf& like) {
    if (placed_ || !reopen()) return false;
    // A file that another user has moved away keeps what was written to itself.
    if (!folder_.names(ownName_, fd_)) {
        systemError_ = EPERM;
        error_ = folder_.swapped(ownName_);
        return false;
    }
    struct stat shared {};
    if (!shareLike(fd_, like, folder_, true) || ::fstat(fd_, &shared) != 0 ||
        ((shared.st_mode & ~narrowTo_ & 07777) != 0 && ::fchmod(fd_, shared.st_mode & narrowTo_ & 07777) != 0)) {
        systemError_ = errno;
        error_ = unsharedReason(target_, like.path(), errno);
        return false;
    }
    if (synced_ && ::fsync(fd_) != 0) {
        systemError_ = errno;
        error_ = target_ + QStringLiteral(": ") + systemText(errno);
        return false;
    }
    prepared_ = true;
    return true;
}

bool NewFile::place(bool replace) {
    if (placed_ || !prepared_ || !reopen()) return false;
    systemError_ = folder_.putInPlace(fd_, ownName_, folder_, targetName_, replace, &error_);
    placed_ = systemError_ == 0;
    return placed_;
}

QString replaceWith(const QString& temp, const QString& target) {
    QString own, name;
    const Folder folder = Folder::of(target, &name), made = Folder::of(temp, &own);
    const int fd = made.openOwnFile(own, O_RDONLY);
    if (fd < 0) return made.swapped(own);
    QString reason;
    if (!shareLike(fd, AccessOf(folder, name), folder, true)) reason = unsharedReason(temp, target, errno);
    else made.putInPlace(fd, own, folder, name, true, &reason);
    ::close(fd);
    return reason;
}

int copyBytes(const QString& source, int fd, QString* reason) {
    const auto refused = [&] {
        *reason = QStringLiteral("Die Datei %1 wird nicht Byte für Byte kopiert: Zarfin hat sie gerade als Datenbank in "
                                 "Arbeit. Eine Datenbank wird nur über die Datenbank kopiert.")
                      .arg(source);
        return EBUSY;
    };
    // A database of ours is never opened here, so no descriptor of it is ever closed.
    struct stat info {};
    if (::stat(QFile::encodeName(source).constData(), &info) == 0 && isOpenDatabase(info)) return refused();
    const int in = openToRead(source, reason);
    if (in < 0) return errno;
    if (::fstat(in, &info) != 0 || isOpenDatabase(info)) {
        keepOpen(in);
        return refused();
    }
    const auto done = [in](int error) {
        ::close(in);
        return error;
    };
    // The kernel copies within the file system; elsewhere the bytes pass through here.
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, fd, nullptr, std::size_t(1) << 30, 0);
        if (copied == 0) return done(0);
        if (copied > 0) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return done(errno);
        break;
    }
    char buffer[65536];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (got < 0) return done(errno);
        for (ssize_t written = 0; written < got;) {
            const ssize_t step = ::write(fd, buffer + written, std::size_t(got - written));
            if (step < 0) return done(errno);
            written += step;
        }
    }
    return done(0);
}

int copyFile(const QString& source, const QString& target, const QString& like, QString* reason) {
    NewFile out(target);
    if (out.handle() < 0) return out.systemError();
    if (const int error = copyBytes(source, out.handle(), reason); error != 0) return error;
    if (out.putInPlace(like)) return 0;
    *reason = out.errorString();
    return out.systemError();
}

} // namespace zarfin::system
