// The file layer our connections go through: SQLite's own for this system,
// except that a rollback journal kept between transactions is opened again
// as it is. SQLite opens a journal as a file it may create, and syncs the
// folder at the first sync of every such opening, so that a new journal's
// name survives a power loss; for a kept journal whose name this process
// has synced already, that is one disk flush per commit for nothing. And a
// journal's many small writes of one transaction reach the file as one.
#pragma once

namespace zarfin::jet::detail {

// The layer's name for sqlite3_open_v2, registered on first use.
const char* journalVfs();

} // namespace zarfin::jet::detail
