// Where the sessions of a database meet: the database file itself. Each session holds
// open-file-description byte-range locks on the file it opened, whatever name or link
// led there: its presence (shared, exclusive, or a claim of the whole file) and its
// record locks. The kernel drops them when a process dies, and nothing done to a name
// beside the file can split or grant them.
//
// The locks lie far beyond any byte the file can hold (SQLite's largest file has 2^48
// bytes) and apart from SQLite's own lock bytes at 1 GiB: they never meet SQLite's
// locks, and a read or write of the file never meets them.
//
// The sidecar lock file beside the database ("<name>.ldb") is only the list of who
// works (one slot per session, with its user) and the queue of turns (Turn.h). One
// that is no lock file of the database is left aside or removed; the sessions then
// work without the list, never refused for it. The last session to close removes the
// file, as Jet does. It takes the database's access, so every writer can use it.
#pragma once

#include <QString>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace zarfin::jet::detail {

class LockFile {
public:
    // Takes the session's presence on the file `databasePath` leads to; throws JetError
    // 3356 naming who works when the file is held exclusively by another session, or
    // (exclusive) is open elsewhere. A `claim` (exclusive) needs the file for writing;
    // nothing is held where no file stands there. The process's own exclusive
    // sessions of a file it claims run under the claim.
    LockFile(const QString& databasePath, bool exclusive, bool readOnly = false, bool claim = false);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Makes this session's presence the process's claim on the file while it moves or
    // replaces it: the process's own exclusive sessions of the file run under the claim.
    void claimForProcess();

    static QString pathFor(const QString& databasePath);
    // True while another session has the database open.
    bool othersHaveOpen() const;
    // Whether the file SQLite opened (`device`, `inode`) is the one this session holds:
    // true where the session runs under a claim and holds none of its own.
    bool holds(dev_t device, ino_t inode) const;

    // Record locks (Edit, Update, Delete); false when another session holds it
    // or covers the file. Locks are counted per session: the last unlock
    // releases the record.
    bool lockRecord(const QString& table, qint64 rowid);
    void unlockRecord(const QString& table, qint64 rowid);
    // True when another session holds the record or covers the file.
    bool lockedByOther(const QString& table, qint64 rowid) const;
    // Who keeps the record from this session (German, for the 3260 message).
    QString recordHolders(const QString& table, qint64 rowid) const;

    // While a transaction is open, records unlocked in it stay locked until its
    // outermost end, so nobody edits what it wrote before it commits. A
    // transaction that holds the file's write lock (`writeLocked`) covers every
    // record at once once it has locked many: nobody else can write before it
    // ends anyway, and each further byte lock would cost more than the last.
    void holdUnlocks(bool writeLocked);
    void releaseHeldUnlocks();

    // First come, first served among all sessions of the database: takes a ticket
    // on a descriptor of its own (*ticket; -1 where the session works without the list)
    // and waits until every ticket taken earlier was given back or its process died.
    // Closing the descriptor gives the ticket back. False when the time ran out first,
    // taking the ticket included; nothing is held then.
    bool awaitTurn(int milliseconds, int* ticket) const;

private:
    void open(const QString& databasePath, bool exclusive, bool readOnly, bool claim);
    void openList(const QByteArray& database);
    // Leaves the list, removing it where this session is the last.
    void leaveList();
    // Gives back the list and every lock on the file.
    void release();
    // Who holds the file's byte `offset` besides this session (German).
    QString holders(off_t offset) const;
    [[noreturn]] void raiseHeld(const QString& databasePath) const;

    struct RecordLock {
        int count = 0;     // edits of this session still open on the record
        bool own = false;  // its byte is locked in the file (else the cover stands for it)
    };
    bool take(off_t offset);
    void cover();

    // The database file, as opened; -1 where the session runs under its process's claim.
    int file_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // The name the file was reached under, every trusted link followed.
    QString name_;
    bool claimed_ = false;
    // The list: the lock file beside the database; -1 where the session works without it.
    QByteArray path_;
    int list_ = -1;
    off_t slot_ = -1;
    std::unordered_map<off_t, RecordLock> recordLocks_;
    bool holding_ = false;
    bool mayCover_ = false;
    bool covering_ = false;
    std::vector<off_t> held_;
};

} // namespace zarfin::jet::detail
