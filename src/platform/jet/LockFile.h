// The sidecar lock file beside a database ("<name>.ldb"): open-file-description
// byte-range locks tell who has the file open (shared or exclusive, one slot per
// session) and hold record locks; the kernel drops them when a process dies.
// The last session to close removes the file, as Jet does.
#pragma once

#include <QString>

namespace zarfin::jet::detail {

class LockFile {
public:
    // Takes the session's gate and slot; throws JetError 3356 when the file is
    // held exclusively by another session, or (exclusive) is open elsewhere.
    LockFile(const QString& databasePath, bool exclusive);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    static QString pathFor(const QString& databasePath);
    // True while any session has the database open.
    static bool inUse(const QString& databasePath);

    // Record locks (pessimistic Edit); false when another session holds it.
    bool lockRecord(const QString& table, qint64 rowid);
    void unlockRecord(const QString& table, qint64 rowid);
    bool lockedByOther(const QString& table, qint64 rowid) const;

private:
    QByteArray path_;
    int fd_ = -1;
};

} // namespace zarfin::jet::detail
