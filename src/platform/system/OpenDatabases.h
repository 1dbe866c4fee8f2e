// The database files this process has open, by device and inode, as the engine
// tells while it opens and closes them. Closing any descriptor of a file drops
// every POSIX lock the process holds on it, the engine's locks on a database in a
// transaction too: what copies or reads files asks here first, without a /proc
// list, and never opens such a file.
#pragma once

#include <sys/stat.h>

namespace zarfin::system {

// One more (or one fewer) opening of the database file with this device and inode.
void databaseOpened(dev_t device, ino_t inode);
void databaseClosed(dev_t device, ino_t inode);
// Whether the file `info` shows is a database this process has open.
bool isOpenDatabase(const struct stat& info);
// Closes `fd`, a descriptor of its own on a database file that holds no lock any more,
// once no opening of that file is left in this process: now, or as the last one closes.
void closeWhenUnused(int fd);
// A descriptor waiting so for the file `info` shows, opened with `access` (O_RDONLY or
// O_RDWR), taken back for a new opening of the file; -1 where none waits.
int takeWaiting(const struct stat& info, int access);
// Whether a session of this or another process holds the file open on `fd` by a lock:
// the engine's byte locks on its lock file, the claim on a copy in the making.
bool heldOpen(int fd);

} // namespace zarfin::system
