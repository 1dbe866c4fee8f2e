#include "platform/jet/JournalVfs.h"

#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

namespace zarfin::jet::detail {

namespace {

using FileId = std::pair<dev_t, ino_t>;

sqlite3_vfs* base = nullptr;
sqlite3_vfs layer{};
std::mutex mutex;
// Journals this process opened as new files, so that their folder was synced
// at their first sync (every transaction's end syncs a kept journal); by the
// file, since a session elsewhere may remove a journal and make another.
std::unordered_map<std::string, FileId> known;

std::optional<FileId> fileId(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

bool isKnown(const char* path, const std::optional<FileId>& id) {
    if (!id) return false;
    std::lock_guard lock(mutex);
    const auto it = known.find(path);
    return it != known.end() && it->second == *id;
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const bool journal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE);
    if (!journal) return base->xOpen(base, name, file, flags, outFlags);
    if (const auto before = fileId(name); isKnown(name, before)) {
        if (base->xOpen(base, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags) == SQLITE_OK) {
            // Still the same file after the opening: its name is on disk.
            if (fileId(name) == before) return SQLITE_OK;
            file->pMethods->xClose(file);
            file->pMethods = nullptr;
        }
    }
    const int rc = base->xOpen(base, name, file, flags, outFlags);
    if (rc == SQLITE_OK)
        if (const auto made = fileId(name)) {
            std::lock_guard lock(mutex);
            known[name] = *made;
        }
    return rc;
}

} // namespace

const char* journalVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        layer = *base;
        layer.zName = "zarfin";
        layer.xOpen = open;
        sqlite3_vfs_register(&layer, 0);
    });
    return layer.zName;
}

} // namespace zarfin::jet::detail
