// The files the layer makes beside a database (its lock file, its journal) are
// opened by every user of the database, whoever made them: they take the
// database's access (platform/system/FileAccess.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace zarfin::jet::detail {

// Gives `fd`, a file beside the database, the database's access, through SQLite's
// table of system calls; `made` as system::shareLike() takes it. False, with errno,
// where the file system refuses.
bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database, bool made);

// The same for a journal this process has just made beside the database. Who may do
// what with the database is decided for the first journal of an opening, which reads
// the user and group databases; each journal after it in that opening takes the access
// the first one took, while the database's owner, group and bits stay as they were,
// since a database whose journal is made anew per transaction would read them per commit.
bool shareJournalLike(int fd, const QByteArray& databasePath, const struct stat& database);
// A new opening of `database`: its journals' access is decided anew.
void forgetJournalAccess(const struct stat& database);

// The access ACL of the file open on `fd` (-1: of the file at `path`) as the file system
// stores it: compared, never parsed. Empty where the bits say it all; none where it
// cannot be read.
std::optional<std::string> storedAcl(int fd, const QByteArray& path);

// Why a journal that one user keeps between transactions would not open for every
// other user of the file, decided from the file alone so that all its sessions
// agree; empty when it would.
QString unshareableJournal(const QByteArray& databasePath, const struct stat& database);

} // namespace zarfin::jet::detail
