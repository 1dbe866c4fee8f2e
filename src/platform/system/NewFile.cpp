#include "platform/system/NewFile.h"

#include "platform/system/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether `path` itself, no link followed, is the file open on `fd`.
bool namesFile(const QByteArray& path, int fd) {
    struct stat named {}, open {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

QString swapped(const QString& file) {
    return QStringLiteral("Die neue Datei %1 wurde von einem anderen Benutzer ausgetauscht; unter ihrem Namen "
                          "steht jetzt %2.")
        .arg(file, describeName(file));
}

} // namespace

int putInPlace(int fd, const QString& name, const QString& target, bool replace, QString* why) {
    const QByteArray from = QFile::encodeName(name), to = QFile::encodeName(target);
    const auto failed = [&](int error, const QString& text) {
        *why = text;
        return error;
    };
    const auto systemFailure = [&](int error) { return failed(error, target + QStringLiteral(": ") + systemText(error)); };
    if (!namesFile(from, fd)) return failed(EPERM, swapped(name));
    struct stat old {};
    const bool exists = ::lstat(to.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return systemFailure(EISDIR);
    if (exists && !replace) return systemFailure(EEXIST);
    bool exchanged = exists;
    int done = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                           exists ? RENAME_EXCHANGE : RENAME_NOREPLACE);
    // A file system that knows neither way: the plain rename, checked before and after.
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
        exchanged = false;
        done = exists ? ::rename(from.constData(), to.constData()) : ::link(from.constData(), to.constData());
        if (done == 0 && !exists) ::unlink(from.constData());
    }
    if (done != 0) return systemFailure(errno);
    if (namesFile(to, fd)) {
        // The old file now bears the new one's name.
        if (exchanged) ::unlink(from.constData());
        return 0;
    }
    if (exchanged) ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
    else if (!exists) ::renameat2(AT_FDCWD, to.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
    return failed(EPERM, swapped(name));
}

namespace {

QString randomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(10, u'x');
    for (QChar& c : suffix) c = QChar(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)]);
    return suffix;
}

} // namespace

NewFile::NewFile(const QString& target) : target_(target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = QFileInfo(target_).absoluteFilePath() + u'.' + randomSuffix();
        fd_ = ::open(QFile::encodeName(name_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ >= 0) return;
    systemError_ = errno;
    error_ = QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(target_, systemText(systemError_));
}

NewFile::~NewFile() {
    discard();
    if (fd_ >= 0) ::close(fd_);
}

void NewFile::discard() {
    if (fd_ >= 0 && !placed_ && namesFile(QFile::encodeName(name_), fd_)) ::unlink(QFile::encodeName(name_).constData());
}

QString NewFile::descriptorPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

bool NewFile::putInPlace(const QString& like, bool replace) {
    if (fd_ < 0 || placed_) return false;
    // A file that another user has moved away keeps what was written to itself.
    if (!namesFile(QFile::encodeName(name_), fd_)) {
        systemError_ = EPERM;
        error_ = swapped(name_);
        return false;
    }
    if (!(like.isEmpty() ? shareInPlaceOf(fd_, target_, true) : shareLike(fd_, like, true))) {
        systemError_ = errno;
        error_ = unsharedReason(target_, like.isEmpty() ? target_ : like, errno);
        return false;
    }
    if (::fsync(fd_) != 0) {
        systemError_ = errno;
        error_ = target_ + QStringLiteral(": ") + systemText(errno);
        return false;
    }
    systemError_ = system::putInPlace(fd_, name_, target_, replace, &error_);
    placed_ = systemError_ == 0;
    return placed_;
}

QString replaceWith(const QString& temp, const QString& target) {
    const int fd = openOwnFile(temp, O_RDONLY);
    if (fd < 0) return swapped(temp);
    QString reason;
    if (!shareInPlaceOf(fd, target, true)) reason = unsharedReason(temp, target, errno);
    else putInPlace(fd, temp, target, true, &reason);
    ::close(fd);
    return reason;
}

int copyBytes(const QString& source, int fd, QString* reason) {
    const int in = openToRead(source, reason);
    if (in < 0) return errno;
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
