// Who may write the files the engine keeps beside a company file (its journal and its
// lock file), and so whether such a file is the company file's own: one is used only
// where its owner may change the company file and nobody else may write it who may
// not. A journal is rolled back into the company file and the lock file lists who works
// and queues the turns: a file a reader may write would let him put his pages into the
// company file, or name and reorder the sessions as he likes.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace zarfin::system {
class Folder;
}

namespace zarfin::jet::detail {

// Whether a file of `user` beside the database (`database` its status, `path` a name that
// leads to it) may be its journal or lock file: one whose owner may change the database
// anyway (this user, root, the database's owner, or one whom its bits or ACL let write it).
bool mayChangeDatabase(uid_t user, const struct stat& database, const QByteArray& path);

// Whether this user may remove the name `info` shows from `folder`: he may write in
// it, and where its sticky bit keeps each name its owner's, owns the name or the folder.
bool mayRemoveName(const system::Folder& folder, const struct stat& info);
// Who may remove it, for messages ("root oder der Benutzer „b“, dem er gehört,").
QString nameRemovers(const system::Folder& folder, const struct stat& info);

// Who may write a file beside a database (under its journal's or its lock file's name),
// measured against the database.
struct Writers {
    // Its owner may change the database (mayChangeDatabase()): else it is none of its files.
    bool ownerMayChange = false;
    // Somebody who may write it but not change the database ("der Benutzer „b“", "jeder
    // Benutzer"); empty where nobody. Its bytes may then be his: it is never rolled back.
    QString wider;
};
// The writers of the regular file open on `fd` (`journal` its status; -1 where none is
// open: its owner alone is judged) beside the database `database` (its status; `path`
// a name that leads to it). Decided once while the file, the database and their owners,
// groups, bits and ACLs stay as they were, until the database is opened anew
// (forgetWritersBeside()) or the user and group databases change: a kept journal is
// judged at every transaction's start.
Writers writersBeside(int fd, const struct stat& journal, const struct stat& database, const QByteArray& path);
// A new opening of `database`: who is in which group is looked up anew.
void forgetWritersBeside(const struct stat& database);

// Whether this user may make the lock file beside the database `database`: one who
// may not change the database would make a file nobody else takes for it.
bool mayMakeLockFile(const QByteArray& database);
// Why the file open on `fd` under the lock file's name `path` is no lock file of the
// database `database` (its owner may not change the database, or somebody may write it
// who may not, writersBeside()): German, naming the file and describing it with its
// owner; empty where it is the lock file.
QString foreignLockFile(int fd, const QByteArray& path, const QByteArray& database);

} // namespace zarfin::jet::detail
