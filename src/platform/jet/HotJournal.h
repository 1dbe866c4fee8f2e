// A journal that SQLite finds beside a database with a transaction left in it,
// before SQLite rolls it back into the file. In a folder others may write, its
// bytes may be another user's: it is rolled back only where a user who may write
// the database left it, and the super-journal its end may name (the file that ties
// the journals of one commit across several database files together, which SQLite
// opens, reads as a list of journals and deletes) must be one that SQLite made for
// such a commit.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace zarfin::system {
class Folder;
}

namespace zarfin::jet::detail {

// The largest super-journal read. It lists the journals of one commit, each a name of at
// most 512 bytes (the longest SQLite's unix layer reads) and its zero: those of 125 attached
// databases, the most SQLite can be built for, fit. SQLite reads it whole into memory.
inline constexpr long long kLargestSuperJournal = 65536;

// Whether a file of `user` beside the database (`database` its status, `path` a name that
// leads to it) may be its journal: one whose owner may change the database anyway (this
// user, root, the database's owner, or one whom its bits or ACL let write it).
bool mayChangeDatabase(uid_t user, const struct stat& database, const QByteArray& path);

// Whether this user may remove the name `info` shows from `folder`: he may write in
// it, and where its sticky bit keeps each name its owner's, owns the name or the folder.
bool mayRemoveName(const system::Folder& folder, const struct stat& info);
// Who may remove it, for messages ("root oder der Benutzer „b“, dem er gehört,").
QString nameRemovers(const system::Folder& folder, const struct stat& info);

// Who may write a file under a database's journal name, measured against the database.
struct JournalWriters {
    // Its owner may change the database (mayChangeDatabase()): else it is no journal of it.
    bool ownerMayChange = false;
    // Somebody who may write it but not change the database ("der Benutzer „b“", "jeder
    // Benutzer"); empty where nobody. Its bytes may then be his: it is never rolled back.
    QString wider;
};
// The writers of the regular file open on `fd` (`journal` its status; -1 where none is
// open: its owner alone is judged) beside the database `database` (its status; `path`
// a name that leads to it). Decided once while the file, the database and their owners,
// groups, bits and ACLs stay as they were, until the database is opened anew
// (forgetJournalWriters()): a kept journal is judged at every transaction's start.
JournalWriters journalWriters(int fd, const struct stat& journal, const struct stat& database,
                              const QByteArray& path);
// A new opening of `database`: who is in which group is looked up anew.
void forgetJournalWriters(const struct stat& database);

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
