// Reads outside a transaction share one SQLite read transaction for a moment (a
// lease) instead of taking and dropping the file lock for every statement, so a
// burst of seeks pays for the lock once. A watchdog thread ends a lease idle
// for 2 ms, any statement that is not a query ends it first, and no lease lives
// longer than 20 ms: another process's commit waits at most that long.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace zarfin::jet::detail::readLease {

// For shared connections opened in serialized mode; the watchdog commits on them.
void enable(sqlite3* db);
// Ends the lease and forgets the connection; before closing it.
void disable(sqlite3* db);
// Before the first step of a statement: a query starts or continues the lease,
// anything else ends it.
void beforeStatement(sqlite3* db, sqlite3_stmt* statement);
// Before statements run as text (transaction control, schema changes, ATTACH).
void end(sqlite3* db);

} // namespace zarfin::jet::detail::readLease
