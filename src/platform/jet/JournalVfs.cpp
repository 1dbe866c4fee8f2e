#include "platform/jet/JournalVfs.h"

#include "platform/jet/LogError.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The journal's file functions, apart from the other files' of this layer.
namespace gathering {

// What a journal gathers at most before it writes.
constexpr std::size_t kPendingLimit = std::size_t(1) << 20;
// The most one write of the file below takes: it writes no more than 128 KiB at once.
constexpr std::size_t kSlice = 65536;

// A journal opened for writing. SQLite writes each page it journals in three
// small writes (number, content, checksum); they are gathered here and reach
// the file as one write at the next sync or any other use of the file. The
// pager syncs the journal before it writes a page of the database (our
// connections never run with synchronous = OFF), so a gathered byte never
// lags behind the database change it protects.
struct Journal {
    sqlite3_file file;
    sqlite3_file* inner;
    std::vector<char> pending;
    sqlite3_int64 pendingAt = 0;
};

// The gathering buffer of the journal last closed, for the next: no allocation
// and no fresh memory pages per transaction. Guarded by `mutex`; never destroyed,
// since a connection may still close while the program's statics go.
std::vector<char>& spare() {
    static auto* kept = new std::vector<char>;
    return *kept;
}

constexpr std::size_t kInnerOffset = (sizeof(Journal) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

Journal& journal(sqlite3_file* f) { return *reinterpret_cast<Journal*>(f); }

int flush(Journal& j) {
    if (j.pending.empty()) return SQLITE_OK;
    for (std::size_t done = 0; done < j.pending.size(); done += kSlice) {
        const int amount = int(std::min(kSlice, j.pending.size() - done));
        const int rc = j.inner->pMethods->xWrite(j.inner, j.pending.data() + done, amount, j.pendingAt + sqlite3_int64(done));
        // A failed write keeps the bytes: the sync that follows fails too, and nothing relies on them.
        if (rc != SQLITE_OK) return rc;
    }
    j.pending.clear();
    return SQLITE_OK;
}

int close(sqlite3_file* f) {
    Journal& j = journal(f);
    const int flushed = flush(j);
    const int closed = j.inner->pMethods->xClose(j.inner);
    j.pending.clear();
    {
        std::lock_guard lock(mutex);
        spare() = std::move(j.pending);
    }
    j.~Journal();
    return flushed != SQLITE_OK ? flushed : closed;
}

int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.inner->pMethods->xRead(j.inner, data, amount, offset);
}

int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Journal& j = journal(f);
    const bool follows = offset == j.pendingAt + sqlite3_int64(j.pending.size());
    if (!j.pending.empty() && (!follows || j.pending.size() + std::size_t(amount) > j.pending.capacity()))
        if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    if (j.pending.empty()) j.pendingAt = offset;
    const char* bytes = static_cast<const char*>(data);
    j.pending.insert(j.pending.end(), bytes, bytes + amount);
    return SQLITE_OK;
}

int truncate(sqlite3_file* f, sqlite3_int64 size) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.inner->pMethods->xTruncate(j.inner, size);
}

int sync(sqlite3_file* f, int flags) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.inner->pMethods->xSync(j.inner, flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.inner->pMethods->xFileSize(j.inner, size);
}

int lock(sqlite3_file* f, int level) { return journal(f).inner->pMethods->xLock(journal(f).inner, level); }
int unlock(sqlite3_file* f, int level) { return journal(f).inner->pMethods->xUnlock(journal(f).inner, level); }
int checkReservedLock(sqlite3_file* f, int* out) {
    return journal(f).inner->pMethods->xCheckReservedLock(journal(f).inner, out);
}

int fileControl(sqlite3_file* f, int op, void* arg) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.inner->pMethods->xFileControl(j.inner, op, arg);
}

int sectorSize(sqlite3_file* f) { return journal(f).inner->pMethods->xSectorSize(journal(f).inner); }
int deviceCharacteristics(sqlite3_file* f) {
    return journal(f).inner->pMethods->xDeviceCharacteristics(journal(f).inner);
}

// Version 1: a journal is never mapped into memory nor shared through one.
const sqlite3_io_methods methods{.iVersion = 1, .xClose = close, .xRead = read, .xWrite = write, .xTruncate = truncate,
                                 .xSync = sync, .xFileSize = fileSize, .xLock = lock, .xUnlock = unlock,
                                 .xCheckReservedLock = checkReservedLock, .xFileControl = fileControl,
                                 .xSectorSize = sectorSize, .xDeviceCharacteristics = deviceCharacteristics,
                                 .xShmMap = nullptr, .xShmLock = nullptr, .xShmBarrier = nullptr, .xShmUnmap = nullptr,
                                 .xFetch = nullptr, .xUnfetch = nullptr};

} // namespace gathering

int openJournal(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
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

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const bool journal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE);
    if (!journal) return base->xOpen(base, name, file, flags, outFlags);
    using namespace gathering;
    auto* j = new (file) Journal{};
    {
        std::lock_guard lock(mutex);
        j->pending = std::exchange(spare(), {});
    }
    try {
        j->pending.reserve(kPendingLimit);
    } catch (const std::bad_alloc& fehler) {
        logError(QStringLiteral("JournalVfs.open"), fehler);
        j->~Journal();
        file->pMethods = nullptr;
        return SQLITE_NOMEM;
    }
    j->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kInnerOffset);
    j->inner->pMethods = nullptr;
    const int rc = openJournal(name, j->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (j->inner->pMethods) j->inner->pMethods->xClose(j->inner);
        j->~Journal();
        file->pMethods = nullptr;
        return rc;
    }
    file->pMethods = &methods;
    return SQLITE_OK;
}

} // namespace

const char* journalVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        layer = *base;
        layer.zName = "zarfin";
        layer.szOsFile = int(gathering::kInnerOffset) + base->szOsFile;
        layer.xOpen = open;
        sqlite3_vfs_register(&layer, 0);
    });
    return layer.zName;
}

} // namespace zarfin::jet::detail
