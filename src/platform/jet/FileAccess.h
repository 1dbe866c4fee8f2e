// The files the layer makes beside a database (its lock file, its journal) are
// opened by every user of the database, whoever made them: they take the
// database's access (platform/system/FileAccess.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace zarfin::jet::detail {

// Gives `fd`, a file beside the database, the database's access, through SQLite's
// table of system calls; `made` as system::shareLike() takes it. False, with errno,
// where the file system refuses.
bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database, bool made);

// Why a journal that one user keeps between transactions would not open for every
// other user of the file, decided from the file alone so that all its sessions
// agree; empty when it would.
QString unshareableJournal(const QByteArray& databasePath, const struct stat& database);

} // namespace zarfin::jet::detail
