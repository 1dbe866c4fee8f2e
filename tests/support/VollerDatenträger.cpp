/*
 * Swaps SQLite's write call for a failing one, process-wide, while the object lives.
 */
#include "support/VollerDatenträger.h"

#include <cerrno>
#include <sqlite3.h>
#include <sys/types.h>

namespace zarfin::test {

namespace {

// The system call the engine's file layer writes with.
constexpr const char* kSchreiben = "pwrite64";

sqlite3_vfs* dateischicht() { return sqlite3_vfs_find("unix"); }

// After -1 SQLite checks errno: ENOSPC yields SQLITE_FULL, not a general write error.
ssize_t voll(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

} // namespace

VollerDatenträger::VollerDatenträger() {
    dateischicht()->xSetSystemCall(dateischicht(), kSchreiben, reinterpret_cast<sqlite3_syscall_ptr>(voll));
}

// Null puts SQLite's default call back.
VollerDatenträger::~VollerDatenträger() { dateischicht()->xSetSystemCall(dateischicht(), kSchreiben, nullptr); }

} // namespace zarfin::test
