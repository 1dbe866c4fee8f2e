// The file layer our connections go through: SQLite's own for this system,
// except that a rollback journal kept between transactions is opened again
// as it is. SQLite opens a journal as a file it may create, and syncs the
// folder at the first sync of every such opening, so that a new journal's
// name survives a power loss; for a kept journal whose name this process
// has synced already, that is one disk flush per commit for nothing. And a
// journal's many small writes of one transaction reach the file as one.
// A journal this layer makes takes the database file's access (FileAccess.h),
// so that every user who shares the file may open its journal too.
//
// What another user may have written is read as data: a hot journal is rolled
// back only where HotJournal.h lets it, SQLite deletes no file but a database's
// journal and a super-journal it made or whose journal passed, and opens no other
// super-journal. Nothing SQLite opens is waited on.
//
// In a folder that a group shares, any member may put a name there, a link to
// another user's file included. Every file SQLite opens in this process is opened
// without following a link at its name; a file it may make, as a journal, is made
// with O_EXCL; a journal must be a file with no other name. A link at a database's
// name is followed only where its owner is trusted (system::trustedOwner()). A file
// the program checked before SQLite opens it (an attached one) is opened through the
// handle it was checked on, and its journal in the folder it was found in (HandedName).
#pragma once

#include "platform/system/Folder.h"

#include <QString>
#include <string>
#include <sys/types.h>

struct sqlite3;

namespace zarfin::jet::detail {

// The layer's name for sqlite3_open_v2, registered on first use.
const char* journalVfs();

// While it lives, SQLite opens `name` (absolute, and the file this process holds
// open as `fd`, a mere handle of O_PATH will do, found in `folder`) anew through a
// handle of its own, as the layer's connections name it: neither the name nor a
// link another user put on its way is looked up again. JetError 3051 where the
// handle cannot be had; nothing is handed for an `fd` of -1 (a file that could not
// be made, which its maker tells).
class HandedName {
public:
    HandedName(const QString& name, int fd, const system::Folder& folder);
    ~HandedName();
    HandedName(const HandedName&) = delete;
    HandedName& operator=(const HandedName&) = delete;

    // SQLite has opened the file, as `database` (sqlite3_db_filename() of the
    // connection): from now on, while this lives, its journal is made and found in
    // `folder`, beside the file, and the name leads other openings by its path again.
    void bound(const char* database);

private:
    void unname();

    std::string name_;
    system::Folder folder_;
    // Of O_PATH: closing it drops none of the process's locks on the file.
    int handle_;
    const char* database_ = nullptr;
};

// The device and inode of the file SQLite opened as the main database of `db`; false
// where it is not known.
bool mainFileOf(sqlite3* db, dev_t* device, ino_t* inode);
// Why nothing may be written into the main database of `db` any more: its name leads to
// another file or to none by now, so a commit would be told as done and be lost to
// whoever opens the name (German, naming it); empty where the name leads to it.
QString movedAway(sqlite3* db);

// Whether this process may keep a journal of `database` between transactions:
// the file itself must allow it (the same answer for all its users), and a file
// of this process's own beside it must take the file's access. Logged when not.
bool journalShareable(const QString& database);

// Why the journal beside `database` is one this layer does not open: a name that
// is no file of its own (another user's link above all), a file this user may
// not write, or one that is not rolled back (HotJournal.h). German, naming the journal and describing the name itself; empty
// where none stands there or it is one to open.
QString refusedJournal(const QString& database);

// Why nothing may take the place of `database` now (a repair, a compaction, a backup put
// back): a journal stands beside it that this layer does not open (refusedJournal()), whose
// transaction is not rolled back, or that this user cannot read; it would be played into
// whichever file bears the name next. German, naming the journal and describing it with
// its owner; empty where none stands there.
// `Reading`: why an opening only to read cannot read it now (SQLite rolls a journal back
// only in a session that may write).
enum class JournalWait { Replacing, Reading };
QString unfinishedJournal(const QString& database, JournalWait wait = JournalWait::Replacing);

// Why the journal beside `database` is still there after the engine meant to delete
// it on this thread (German, naming it and what stands there), once; empty where
// nothing failed so.
QString unremovedJournal(const QString& database);

// Removes, where this user may, each super-journal beside the main database of `db`
// (an open session that may write; `alone`: no other session has the database open)
// that no commit needs any more: SQLite deletes one only as it rolls back a journal that
// names it, so one that a crash left before any journal named it, or after a rollback
// but before its deletion, would stay for good.
void removeOrphanedSuperJournals(sqlite3* db, bool alone);

// What a kept journal keeps of its largest transaction, in bytes.
inline constexpr long long kKeptJournalLimit = 2 << 20;

// The most one read or write of a file below this layer takes. SQLite's unix file
// layer keeps only the low 17 bits of a length, since SQLite itself never moves
// more than a page: from 128 KiB on, a write would lose its upper bytes or, at
// exactly 128 KiB, write nothing and report a full disk.
inline constexpr int kFileSlice = 65536;

} // namespace zarfin::jet::detail
