// The file layer our connections go through: SQLite's own for this system,
// except that a rollback journal kept between transactions is opened again
// as it is. SQLite opens a journal as a file it may create, and syncs the
// folder at the first sync of every such opening, so that a new journal's
// name survives a power loss; for a kept journal whose name this process
// has synced already, that is one disk flush per commit for nothing. And a
// journal's many small writes of one transaction reach the file as one.
// A journal this layer makes takes the database file's access (FileAccess.h),
// so that every user who shares the file may open its journal too.
#pragma once

class QString;

namespace zarfin::jet::detail {

// The layer's name for sqlite3_open_v2, registered on first use.
const char* journalVfs();

// Whether this process may keep a journal of `database` between transactions:
// the file itself must allow it (the same answer for all its users), and a file
// of this process's own beside it must take the file's access. Logged when not.
bool journalShareable(const QString& database);

// What a kept journal keeps of its largest transaction, in bytes.
inline constexpr long long kKeptJournalLimit = 2 << 20;

} // namespace zarfin::jet::detail
