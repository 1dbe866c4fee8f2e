// A journal that SQLite finds beside a database with a transaction left in it,
// before SQLite rolls it back into the file. In a folder others may write, its
// bytes may be another user's: it is rolled back only where a user who may write
// the database left it, and the super-journal its end may name (the file that ties
// the journals of one commit across several database files together, which SQLite
// opens, reads as a list of journals and deletes) must be one that SQLite made for
// such a commit.
#pragma once

#include "platform/jet/Beside.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace zarfin::jet::detail {

// The largest super-journal read. It lists the journals of one commit, each a name of at
// most 512 bytes (the longest SQLite's unix layer reads) and its zero: those of 125 attached
// databases, the most SQLite can be built for, fit. SQLite reads it whole into memory.
inline constexpr long long kLargestSuperJournal = 65536;

// The super-journal named at the end of the journal open on `fd` (`size` bytes), as
// SQLite's pager reads it; empty where none is, or where its checksum fails (SQLite
// then rolls back without one).
QByteArray superJournalRecord(int fd, off_t size);

// Whether `name` is a name SQLite gives a super-journal: a database's absolute path
// with "-mj" and nine hexadecimal digits behind it, the seventh a 9.
bool isSuperJournalName(const QByteArray& name);

// Why the journal `journal`, open on `fd`, is not rolled back into the database that
// `database` leads to: German, naming the journal and describing it with its owner;
// empty where it may be. *superJournal: the super-journal it names, where it names
// one that passes; else empty.
QString foreignJournal(int fd, const QString& journal, const QByteArray& database, QByteArray* superJournal);

} // namespace zarfin::jet::detail
