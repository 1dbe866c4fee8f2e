// The sidecar lock file beside a database ("<name>.ldb"): open-file-description
// byte-range locks tell who has the file open (shared or exclusive, one slot per
// session) and hold record locks; the kernel drops them when a process dies.
// The last session to close removes the file, as Jet does. It takes the
// database's access, so every user of the database can write it.
#pragma once

#include "platform/system/Folder.h"

#include <QString>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace zarfin::jet::detail {

class LockFile {
public:
    // Takes the session's gate and slot; throws JetError 3356 when the file is
    // held exclusively by another session, or (exclusive) is open elsewhere.
    // A session that may write needs the lock file for writing: one that cannot
    // have it holds only what a reader holds and tells why (`refusal`). Only an
    // exclusive session runs without it, kept apart by SQLite's own lock. A name
    // that is no lock file (a link, a file with another name) is never opened.
    // A `claim` (exclusive) holds the gate for writing or throws 3356, naming the
    // lock file and what to change. A lock file the user may not write, which an
    // older version or another user left and nobody has open, a session that may
    // write replaces by a fresh one where the folder lets it. A file whose owner may not
    // change the database, or that somebody may write who may not, is never used: it is
    // removed where the folder lets this user, else the opening throws 3051 naming it and
    // its owner; and so does a database with more than one name (a hard link). A 3356
    // names the lock file, and its owner where it is another user's.
    LockFile(const QString& databasePath, bool exclusive, bool readOnly = false, bool claim = false);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Makes this session's gate the process's claim on the file while it moves or
    // replaces it: the process's own exclusive sessions of the file, and of the files
    // beside it that share its lock file (a compaction's output), run under the claim.
    void claimForProcess();

    static QString pathFor(const QString& databasePath);
    // Why a session that may write must only read: the lock file cannot be opened
    // for writing; names it and what to change. Empty when it can.
    const QString& refusal() const { return refusal_; }
    // True while any session has the database open.
    static bool inUse(const QString& databasePath);
    // True while another session has the database open; asked through this session's
    // own descriptor.
    bool othersHaveOpen() const;

    // Record locks (Edit, Update, Delete); false when another session holds it
    // or covers the file. Locks are counted per session: the last unlock
    // releases the record. Throws 3051 naming the lock file where its name no longer
    // leads to this session's file.
    bool lockRecord(const QString& table, qint64 rowid);
    void unlockRecord(const QString& table, qint64 rowid);
    // True when another session holds the record or covers the file.
    bool lockedByOther(const QString& table, qint64 rowid) const;

    // While a transaction is open, records unlocked in it stay locked until its
    // outermost end, so nobody edits what it wrote before it commits. A
    // transaction that holds the file's write lock (`writeLocked`) covers every
    // record at once once it has locked many: nobody else can write before it
    // ends anyway, and each further byte lock would cost more than the last.
    void holdUnlocks(bool writeLocked);
    void releaseHeldUnlocks();

    // First come, first served among all sessions of the database: takes a ticket
    // on a descriptor of its own (*ticket; -1 where the session runs without the lock file)
    // and waits until every ticket taken earlier was given back or its process died.
    // Closing the descriptor gives the ticket back. False when the time ran out first,
    // taking the ticket included; nothing is held then.
    bool awaitTurn(int milliseconds, int* ticket) const;

    // Throws 3051 naming the lock file where its name no longer leads to this session's
    // file: another user put a file of his there, and sessions opened since meet in that
    // one, not with this one, so that no record lock of this session's holds any more.
    void checkNamed() const;

private:
    void open(const QString& databasePath, bool exclusive, bool readOnly, bool claim);
    // Leaves the file, removing it where this session is the last.
    void release();

    struct RecordLock {
        int count = 0;     // edits of this session still open on the record
        bool own = false;  // its byte is locked in the file (else the cover stands for it)
    };
    bool take(off_t offset);
    void cover();

    QByteArray path_;
    // The lock file's folder, opened once, and its name there.
    system::Folder folder_;
    QString name_;
    int fd_ = -1;
    QString refusal_;
    bool claimed_ = false;
    std::unordered_map<off_t, RecordLock> recordLocks_;
    bool holding_ = false;
    bool mayCover_ = false;
    bool covering_ = false;
    std::vector<off_t> held_;
};

} // namespace zarfin::jet::detail
