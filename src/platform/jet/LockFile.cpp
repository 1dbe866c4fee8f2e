#include "platform/jet/LockFile.h"

#include "platform/jet/Errors.h"

#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace zarfin::jet::detail {

namespace {

constexpr off_t kGate = 0;
constexpr off_t kFirstSlot = 1;
constexpr int kSlots = 4096;
constexpr off_t kRecords = off_t(1) << 60;

// Open-file-description locks: separate sessions in one process conflict too,
// and closing one descriptor leaves the other sessions' locks alone.
bool setLock(int fd, short type, off_t start, off_t length = 1) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool conflicts(int fd, short type, off_t start, off_t length = 1) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

off_t recordOffset(const QString& table, qint64 rowid) {
    quint64 hash = qHash(table.toCaseFolded()) & 0xFFFFF;
    return kRecords + off_t((hash << 40) | (quint64(rowid) & ((quint64(1) << 40) - 1)));
}

int openLockFile(const QString& databasePath) {
    QByteArray path = QFile::encodeName(LockFile::pathFor(databasePath));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

QString LockFile::pathFor(const QString& databasePath) {
    QFileInfo info(databasePath);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

LockFile::LockFile(const QString& databasePath, bool exclusive) {
    fd_ = openLockFile(databasePath);
    if (fd_ < 0) return;  // a folder without write access: no locking, as a read-only share
    if (!setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, kGate)) {
        ::close(fd_);
        fd_ = -1;
        raise(kExclusive, databasePath);
    }
    for (int slot = 0; slot < kSlots; ++slot)
        if (setLock(fd_, F_WRLCK, kFirstSlot + slot)) break;
}

LockFile::~LockFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LockFile::inUse(const QString& databasePath) {
    int fd = openLockFile(databasePath);
    if (fd < 0) return false;
    bool used = conflicts(fd, F_WRLCK, kGate);
    ::close(fd);
    return used;
}

bool LockFile::lockRecord(const QString& table, qint64 rowid) { return fd_ < 0 || setLock(fd_, F_WRLCK, recordOffset(table, rowid)); }

void LockFile::unlockRecord(const QString& table, qint64 rowid) {
    if (fd_ >= 0) setLock(fd_, F_UNLCK, recordOffset(table, rowid));
}

bool LockFile::lockedByOther(const QString& table, qint64 rowid) const {
    return fd_ >= 0 && conflicts(fd_, F_WRLCK, recordOffset(table, rowid));
}

} // namespace zarfin::jet::detail
