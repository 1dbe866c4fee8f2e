// Prepared statements kept per connection for the next use of the same text.
// Preparing a write on a table with triggers, or the row fetch of a wide
// table, costs more than running it, and a batch of saves repeats the same
// texts on recordsets that each live for one save. Only the connections of
// open databases keep statements, at most a few hundred; the one used least
// recently goes first.
#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

namespace zarfin::jet::detail::statementPool {

void enable(sqlite3* db);
// Finalizes what the connection keeps; before closing it.
void disable(sqlite3* db);
// A kept statement of exactly this text, or null; the caller owns it.
sqlite3_stmt* take(sqlite3* db, const QByteArray& sql);
// Resets the statement and keeps it for the next take of its text. False when
// the connection keeps none: the caller finalizes it.
bool give(sqlite3* db, sqlite3_stmt* statement);

} // namespace zarfin::jet::detail::statementPool
