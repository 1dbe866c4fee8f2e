// The locks that processes hold on files, as the kernel lists them: who writes a
// database now, and whether anyone still holds a file a writer left.
#pragma once

#include <optional>
#include <sys/types.h>
#include <vector>

namespace zarfin::system {

struct HeldLock {
    bool posix;   // fcntl (SQLite's), else flock or an open-file-description lock
    bool write;
    pid_t holder; // 0 for an open-file-description lock, or one of another pid namespace
    ino_t inode;  // by the inode alone: an overlay file system shows another device
    off_t start;  // the first byte locked
    off_t end;    // the last byte locked, -1 for the file's end whatever it grows to
    bool ofd;     // an open-file-description lock
};

// Every lock held now (one waited for holds nothing); none where the list cannot be read.
std::optional<std::vector<HeldLock>> heldLocks();

} // namespace zarfin::system
