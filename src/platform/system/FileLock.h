// An exclusive lock that every workstation honours, on a lock file beside the file
// it guards: an open-file-description lock (fcntl) on a descriptor opened without
// following a link or waiting on a pipe. The system drops it when its holder ends,
// however that ends, so a lock file standing there is no lock: only a held one is.
// The file stays after use: removing it could let two workstations lock two files
// under one name.
#pragma once

#include <QString>

namespace zarfin::system {

class FileLock {
public:
    // Tries for up to `waitMs` milliseconds. A missing lock file is made with the
    // access of `like`, the file it guards (see shareLike()); with an empty `like`,
    // for this user alone.
    FileLock(const QString& lockPath, const QString& like, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another holds it: the wait ran out.
    bool busy() const { return busy_; }
    // Why the lock is not held (German), naming the lock file.
    QString refused() const { return refused_; }
    // Why a lock file made here could not take the access of `like`, else empty:
    // the others cannot lock it then.
    QString unshared() const { return unshared_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    QString refused_;
    QString unshared_;
};

} // namespace zarfin::system
