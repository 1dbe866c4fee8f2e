// The files the layer makes beside a database (its lock file, its journal) are
// opened by every user of the database, whoever made them: they take the
// database's group, permission bits and access ACL whatever the umask, and the
// database's owner gets an entry of its own where it would not reach them otherwise.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace zarfin::jet::detail {

// Gives `fd`, a file beside the database, the database's access. A file of another
// user is left as its maker's layer left it; root gives any file the database's
// owner as well, as SQLite does a journal. False, with errno, where the file
// system refuses.
bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database);

// Why a journal that one user keeps between transactions would not open for every
// other user of the file, decided from the file alone so that all its sessions
// agree; empty when it would.
QString unshareableJournal(const QByteArray& databasePath, const struct stat& database);

// "dem Benutzer „…“ und der Gruppe „…“ mit den Rechten rw-rw----", for messages.
QString ownerAndRights(const struct stat& file);

} // namespace zarfin::jet::detail
