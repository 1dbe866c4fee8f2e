#include "platform/jet/JournalVfs.h"

#include "platform/jet/Errors.h"
#include "platform/jet/FileAccess.h"
#include "platform/jet/Beside.h"
#include "platform/jet/HotJournal.h"
#include "platform/jet/LogError.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/WaitNotice.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"
#include "platform/system/OpenDatabases.h"
#include "platform/system/Permissions.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sqlite3.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarfin::jet::detail {

namespace {

using FileId = std::pair<dev_t, ino_t>;

sqlite3_vfs* base = nullptr;
sqlite3_vfs layer{};
// What the layer knows lives as long as the process, never destroyed with the
// program's statics: a connection may still close, and delete its journal, while
// they go (a program ended from within, when its display went away).
std::mutex& mutex = *new std::mutex;
// Journals this process opened as new files and synced since, so that their
// folder was synced with them (every transaction's end syncs a kept journal);
// by the file, since a session elsewhere may remove a journal and make another.
std::unordered_map<std::string, FileId>& known = *new std::unordered_map<std::string, FileId>;
// Database files whose journal could not take the file's group and permission bits.
std::set<FileId>& unshared = *new std::set<FileId>;
// Names SQLite opens through a handle of the program's (HandedName).
std::unordered_map<std::string, int>& handed = *new std::unordered_map<std::string, int>;
// The folders that handed files were found in, by SQLite's name of the database it
// opened (the pointer, one per connection and file): its journal lies there.
std::unordered_map<const char*, const system::Folder*>& journalFolders =
    *new std::unordered_map<const char*, const system::Folder*>;
// The databases SQLite has opened through this layer, by the names it gives them:
// their journals are the only files it deletes besides the super-journals below.
std::set<std::string>& databases = *new std::set<std::string>;
// Super-journals SQLite made here for a commit across files, and those that a hot
// journal named and that passed (foreignJournal()): SQLite opens, reads and
// deletes no others.
std::set<std::string>& superJournals = *new std::set<std::string>;
// Why a journal SQLite meant to delete is still there, by its name, for the error
// the engine reports on this thread (unremovedJournal()). Made on first use and never
// destroyed, as the maps above: a connection may close after the thread's objects went.
thread_local std::unordered_map<std::string, QString>* unremoved = nullptr;

bool listed(const std::set<std::string>& names, const char* name) {
    std::lock_guard lock(mutex);
    return names.count(name) > 0;
}

int handedDescriptor(const char* path) {
    std::lock_guard lock(mutex);
    const auto it = handed.find(path);
    return it == handed.end() ? -1 : it->second;
}

bool isJournalName(const char* path) {
    const std::size_t length = std::strlen(path);
    return length > 8 && std::strcmp(path + length - 8, "-journal") == 0;
}

// The folder of the database file whose journal SQLite works on in this thread
// now, where that file was handed (HandedName::bound()): the journal lies beside
// the file SQLite opened, whatever its name leads to now. Null otherwise.
thread_local const system::Folder* besideHanded = nullptr;

// While it lives, the journal `name` (SQLite's, of a database it opened) is found
// in the folder of its database where that was handed.
class JournalBeside {
public:
    explicit JournalBeside(const char* name) : before_(besideHanded) {
        if (!name || !isJournalName(name)) return;
        std::lock_guard lock(mutex);
        const auto it = journalFolders.find(sqlite3_filename_database(name));
        if (it != journalFolders.end()) besideHanded = it->second;
    }
    explicit JournalBeside(const system::Folder* folder) : before_(std::exchange(besideHanded, folder)) {}
    ~JournalBeside() { besideHanded = before_; }
    JournalBeside(const JournalBeside&) = delete;
    JournalBeside& operator=(const JournalBeside&) = delete;

private:
    const system::Folder* before_;
};

// The last part of `path`.
const char* lastPart(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The folder where the journal or super-journal `name` lies (besideHanded for a
// journal, else found by its name), with the name in it in *part.
system::Folder folderOf(const char* name, QString* part) {
    if (besideHanded && isJournalName(name)) {
        *part = QFile::decodeName(lastPart(name));
        return *besideHanded;
    }
    return system::Folder::of(QFile::decodeName(name), part);
}

// SQLite's own system calls, which those of this layer wrap.
int (*systemOpen)(const char*, int, int) = nullptr;
int (*systemStat)(const char*, struct stat*) = nullptr;
int (*systemAccess)(const char*, int) = nullptr;
int (*systemUnlink)(const char*) = nullptr;
int (*systemOpenDirectory)(const char*, int*) = nullptr;
int (*plainFchmod)(int, mode_t) = nullptr;
int (*plainFchown)(int, uid_t, gid_t) = nullptr;

// The journal this thread is opening through SQLite's file layer: the descriptor
// the layer got for it, and whether that opening made the file. `toWrite`: it is
// opened to write a transaction into, so only a file that may be the database's
// journal is taken (mayBeJournal()); `foreign`: another name stands there.
struct JournalOpening {
    const char* name = nullptr;
    int fd = -1;
    bool made = false;
    bool toWrite = false;
    bool foreign = false;
};
thread_local JournalOpening opening;

// The database file this thread is opening through SQLite's file layer, and the
// descriptor the layer got for it: the process's list of open databases takes the
// file from it, not from a name another user may have swapped meanwhile.
struct DatabaseOpening {
    const char* name = nullptr;
    int fd = -1;
};
thread_local DatabaseOpening databaseOpening;

// SQLite's own calls on a name, but a handed file's journal in the folder the file was found in.
const system::Folder* handedFolder(const char* path) { return besideHanded && isJournalName(path) ? besideHanded : nullptr; }

int plainOpen(const char* path, int flags, int mode) {
    const system::Folder* folder = handedFolder(path);
    return folder ? ::openat(folder->handle(), lastPart(path), flags, mode) : systemOpen(path, flags, mode);
}

// No C++ exception may cross SQLite's C frames: what a callback throws is logged
// and becomes the error code `code` (out of memory its own). Called in a catch block.
int caught(const char* step, int code) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc& fehler) {
        logError(QString::fromLatin1(step), fehler);
        return SQLITE_NOMEM;
    } catch (const std::exception& fehler) {
        logError(QString::fromLatin1(step), fehler);
    } catch (...) {  // not a std::exception: logged without its text
        logError(QString::fromLatin1(step), std::runtime_error("unbekannte Ausnahme"));
    }
    return code;
}

// The database file `database`, through its descriptor where it is a handed name.
bool databaseOf(const char* database, struct stat* info, QByteArray* path) {
    const int fd = handedDescriptor(database);
    *path = fd >= 0 ? QByteArray("/proc/self/fd/") + QByteArray::number(fd) : QByteArray(database);
    return ::stat(path->constData(), info) == 0;
}

// Who may write the file `info` shows, open on `fd` (-1: its owner alone is judged),
// beside the database `database` (writersBeside()); where the database cannot be
// looked at, only a file of a trusted owner passes.
Writers writersOf(int fd, const struct stat& info, const char* database) {
    struct stat file {};
    QByteArray path;
    if (databaseOf(database, &file, &path)) return writersBeside(fd, info, file, path);
    return {system::trustedOwner(info.st_uid), {}};
}

// Whether the file `info` shows, open on `fd` (-1 where it is not: then its owner alone
// is judged), may be the journal of the database `database`: a file of its own that
// nobody may write but those who may change the database anyway. A journal is written,
// read back and rolled back into the database: a reader's file there, or one he may
// write, would let him put his pages into it.
bool mayBeJournal(const struct stat& info, int fd, const char* database) noexcept {
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return false;
    try {
        const Writers writers = writersOf(fd, info, database);
        return writers.ownerMayChange && writers.wider.isEmpty();
    } catch (...) {  // logged by caught()
        caught("JournalVfs.open", SQLITE_CANTOPEN);
        return false;
    }
}

int statFile(const char* path, struct stat* info) {
    const system::Folder* folder = handedFolder(path);
    return folder ? ::fstatat(folder->handle(), lastPart(path), info, 0) : systemStat(path, info);
}

// lstat of `path`, a handed file's journal in its folder.
int lstatName(const char* path, struct stat* info) {
    const system::Folder* folder = handedFolder(path);
    return folder ? ::fstatat(folder->handle(), lastPart(path), info, AT_SYMLINK_NOFOLLOW) : ::lstat(path, info);
}

int accessName(const char* path, int mode) {
    const system::Folder* folder = handedFolder(path);
    return folder ? ::faccessat(folder->handle(), lastPart(path), mode, 0) : systemAccess(path, mode);
}

int unlinkFile(const char* path) {
    const system::Folder* folder = handedFolder(path);
    return folder ? ::unlinkat(folder->handle(), lastPart(path), 0) : systemUnlink(path);
}

// The folder of `path`, opened for SQLite to sync it.
int openDirectory(const char* path, int* fd) {
    const system::Folder* folder = handedFolder(path);
    if (!folder) return systemOpenDirectory(path, fd);
    *fd = ::openat(folder->handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return *fd >= 0 ? SQLITE_OK : SQLITE_CANTOPEN;
}

// Every file SQLite opens: a handed name opened anew through its handle; otherwise no
// link is followed, and a file that may be made is made with O_EXCL, so that the
// layer knows what it made. Nothing is waited for: a pipe is no file of SQLite's,
// whichever name another user put it under. A journal must be a file of its own:
// SQLite writes, truncates and zeroes it. One to write a transaction into is the
// file this opening made, or one that may be the journal (mayBeJournal()); any
// other name there is refused, to SQLite's read-only attempt after it too, and
// left to openJournal().
int openFile(const char* path, int flags, int mode) {
    if (const int fd = handedDescriptor(path); fd >= 0)
        return systemOpen(("/proc/self/fd/" + std::to_string(fd)).c_str(), flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW), mode);
    flags |= O_NOFOLLOW;
    const bool journal = opening.name && std::strcmp(path, opening.name) == 0;
    const bool toWrite = journal && opening.toWrite;
    if (toWrite && opening.foreign) {
        errno = EPERM;
        return -1;
    }
    int fd = -1;
    bool made = false;
    if ((flags & O_CREAT) && !(flags & O_EXCL)) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            // A journal is its maker's alone until it has the database's access.
            fd = plainOpen(path, flags | O_EXCL, journal ? 0600 : mode);
            if ((made = fd >= 0) || errno != EEXIST) break;
            fd = plainOpen(path, (flags & ~O_CREAT) | O_NONBLOCK, mode);
            if (fd >= 0 || errno != ENOENT) break;
        }
    } else {
        // A super-journal is made with O_EXCL: its maker's alone too until it has the database's access.
        made = journal && (flags & O_CREAT) && (flags & O_EXCL);
        fd = plainOpen(path, flags | O_NONBLOCK, made ? 0600 : mode);
        made = made && fd >= 0;
    }
    struct stat info {};
    if (fd < 0 && toWrite && errno != ENOENT) {
        // Not opened to write (a link, a folder, a file this user may not write): left
        // for SQLite's read-only attempt only where it is this user's journal.
        const int error = errno;
        opening.foreign =
            lstatName(path, &info) == 0 &&
            (info.st_uid != ::geteuid() || !mayBeJournal(info, -1, sqlite3_filename_database(opening.name)));
        errno = opening.foreign ? EPERM : error;
        return -1;
    }
    if (fd >= 0 && !made &&
        (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
         (isJournalName(path) && (!S_ISREG(info.st_mode) || info.st_nlink != 1)) ||
         (toWrite && !mayBeJournal(info, fd, sqlite3_filename_database(opening.name))) ||
         ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        opening.foreign = toWrite;
        errno = EPERM;
        return -1;
    }
    if (journal) {
        opening.fd = fd;
        opening.made = made;
    }
    if (fd >= 0 && databaseOpening.name && std::strcmp(path, databaseOpening.name) == 0) databaseOpening.fd = fd;
    return fd;
}

// SQLite gives a journal it opens the database's bits and, as root, its owner,
// before this layer could narrow its access by an ACL, and whether it made the file
// or not: the layer gives it the access itself (openJournal). Another user's file
// keeps its owner: as root, SQLite would make a colleague's journal the database
// owner's before it is checked.
int fchmodFile(int fd, mode_t mode) {
    if (opening.name && fd == opening.fd) return 0;
    return plainFchmod(fd, mode);
}

int fchownFile(int fd, uid_t owner, gid_t group) {
    struct stat info {};
    if ((opening.name && fd == opening.fd) || (::fstat(fd, &info) == 0 && info.st_uid != ::geteuid())) return 0;
    return plainFchown(fd, owner, group);
}

// Whether `name` is the journal of a database SQLite opened here.
bool isOwnJournal(const char* name) {
    if (!isJournalName(name)) return false;
    return listed(databases, std::string(name, std::strlen(name) - 8).c_str());
}

// Empties the journal `name` in `folder` and syncs it, where it is a file of its own
// that this user may write: no session rolls it back then, nor finds a super-journal
// named at its end, as after SQLite's own commit of a kept journal. A journal of the
// database `database` only where it may be its journal (mayBeJournal()): another
// user's file stays as it is, never a journal for the sessions after.
bool emptyJournal(const system::Folder& folder, const QString& name, const char* database = nullptr) {
    const int fd = folder.open(name, O_RDWR | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    const bool emptied = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                         (!database || mayBeJournal(info, fd, database)) && ::ftruncate(fd, 0) == 0 &&
                         ::fsync(fd) == 0;
    ::close(fd);
    return emptied;
}

// A super-journal that SQLite deletes after rolling back another user's crash, but that
// only he may remove (a folder with the sticky bit): SQLite deletes it only once no
// journal names it any more, so it stays, emptied where it may be written, and is named
// for whoever looks after the folder.
int emptySuperJournal(const char* name) {
    QString part, why;
    const system::Folder folder = system::Folder::of(QFile::decodeName(name), &part);
    const int error = folder.removeName(part, &why);
    // ENOENT: gone already, whoever rolled back the last journal naming it removed it first.
    if (error != 0 && error != ENOENT && error != EPERM && error != EACCES) {
        logError(QStringLiteral("Sammeljournal ") + QFile::decodeName(name), std::runtime_error(why.toStdString()));
        return SQLITE_IOERR_DELETE;
    }
    if (error != 0 && error != ENOENT)
        logIgnored(QStringLiteral("Sammeljournal ") + QFile::decodeName(name),
                   std::runtime_error((why + (emptyJournal(folder, part)
                                                  ? QStringLiteral(" Zarfin hat es geleert, da kein Journal es mehr nennt.")
                                                  : QStringLiteral(" Kein Journal nennt es mehr.")))
                                          .toStdString()));
    std::lock_guard lock(mutex);
    superJournals.erase(name);
    return SQLITE_OK;
}

// SQLite deletes a database's journal and the super-journals of commits across
// files; a name that a journal's bytes put before it is none of them.
int deleteNamed(const char* name, int syncDirectory) {
    const bool journal = isOwnJournal(name);
    if (!journal && !listed(superJournals, name)) {
        logError(QStringLiteral("Datenbankdatei"),
                 std::runtime_error(("Zarfin löscht " + QFile::decodeName(name) +
                                     " nicht: Die Datei ist weder ein Journal einer geöffneten Datenbank noch ein "
                                     "Sammeljournal, das Zarfin angelegt oder geprüft hat.").toStdString()));
        return SQLITE_IOERR_DELETE;
    }
    int rc = base->xDelete(base, name, syncDirectory);
    // A name that is gone already is no fault: another user has moved a journal away,
    // or another workstation, rolling back the other journal of one commit across
    // files, deleted their super-journal first. The transaction is ended all the same.
    if (rc == SQLITE_IOERR_DELETE_NOENT) rc = SQLITE_OK;
    if (!journal && rc == SQLITE_IOERR_DELETE) return emptySuperJournal(name);
    if (!journal) {
        std::lock_guard lock(mutex);
        superJournals.erase(name);
    }
    if (rc == SQLITE_IOERR_DELETE && journal) {
        // Another user's journal in a folder with the sticky bit, above all: one that may
        // be written goes out of play as a kept journal does; else named, so that
        // whoever looks after the folder knows which file to look at.
        QString part, why;
        const system::Folder folder = folderOf(name, &part);
        const int error = folder.removeName(part, &why);
        if (error == 0 || error == ENOENT || emptyJournal(folder, part, sqlite3_filename_database(name)))
            return SQLITE_OK;
        logError(QStringLiteral("Journal ") + QFile::decodeName(name), std::runtime_error(why.toStdString()));
        if (!unremoved) unremoved = new std::unordered_map<std::string, QString>;
        (*unremoved)[name] = why;
    }
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDirectory) noexcept {
    try {
        const JournalBeside beside(name);
        return deleteNamed(name, syncDirectory);
    } catch (...) {  // logged by caught()
        return caught("JournalVfs.delete", SQLITE_IOERR_DELETE);
    }
}

// The names SQLite works with: a handed name as it is; otherwise the links of its
// last part followed only where their owner is trusted.
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (handedDescriptor(name) >= 0) {
        if (int(std::strlen(name)) >= size) return SQLITE_CANTOPEN;
        std::strcpy(out, name);
        return SQLITE_OK;
    }
    QString refused;
    const QString trusted = system::trustedTarget(QFile::decodeName(name), &refused);
    if (trusted.isEmpty()) {
        logError(QStringLiteral("Datenbankdatei"), std::runtime_error(refused.toStdString()));
        return SQLITE_CANTOPEN;
    }
    return base->xFullPathname(base, QFile::encodeName(trusted).constData(), size, out);
}

std::optional<FileId> fileId(const char* path) {
    struct stat info {};
    if (statFile(path, &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

bool isKnown(const char* path, const std::optional<FileId>& id) {
    if (!id) return false;
    std::lock_guard lock(mutex);
    const auto it = known.find(path);
    return it != known.end() && it->second == *id;
}

void logUnshared(const QString& database, int error) {
    logError(QStringLiteral("Journal ") + database,
             std::system_error(error, std::generic_category(),
                               "Das Journal kann die Gruppe und die Rechte der Datenbankdatei nicht erhalten; "
                               "es wird nach jeder Transaktion gelöscht"));
}

// A file function of SQLite's table, with whatever it throws caught.
template <auto Function>
struct Guarded;
template <class... Arguments, int (*Function)(sqlite3_file*, Arguments...)>
struct Guarded<Function> {
    static int call(sqlite3_file* file, Arguments... arguments) noexcept {
        try {
            return Function(file, arguments...);
        } catch (...) {  // logged by caught()
            return caught("JournalVfs", SQLITE_IOERR);
        }
    }
};

void logRefusedJournal(const char* name) noexcept;

// The journal's file functions, apart from the other files' of this layer.
namespace gathering {

// What a journal gathers at most before it writes.
constexpr std::size_t kPendingLimit = std::size_t(1) << 20;
// The most one write of the file below takes.
constexpr std::size_t kSlice = kFileSlice;

// A journal opened for writing. SQLite writes each page it journals in three
// small writes (number, content, checksum); they are gathered here and reach
// the file as one write at the next sync or any other use of the file. The
// pager syncs the journal before it writes a page of the database, so a
// gathered byte never lags behind the database change it protects: only while
// no connection runs with synchronous = OFF, which is why every connection
// sets FULL as it opens.
struct Journal {
    sqlite3_file file;
    sqlite3_file* inner;
    std::vector<char> pending;
    sqlite3_int64 pendingAt = 0;
    // The last write of the gathered bytes failed.
    bool failed = false;
    // SQLite keeps the name unchanged until the file is closed.
    sqlite3_filename name = nullptr;
    // A journal opened as a new file, until its first sync has synced its folder too.
    std::optional<FileId> unsynced;
    // The folder its database was handed in, where SQLite syncs it (besideHanded).
    const system::Folder* folder = nullptr;
    // The descriptor SQLite's file below holds, for judging who may write the file.
    int fd = -1;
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
        // The bytes stay for the rollback that follows, which reads them back
        // while the file is still locked.
        if (rc != SQLITE_OK) {
            j.failed = true;
            return rc;
        }
    }
    j.pending.clear();
    j.failed = false;
    return SQLITE_OK;
}

int close(sqlite3_file* f) {
    Journal& j = journal(f);
    // A journal is closed once its transaction has ended, when the database's
    // write lock may have gone: the bytes of a failed write, written now, could
    // land in a journal that another session has begun meanwhile.
    const int flushed = j.failed ? SQLITE_OK : flush(j);
    const int closed = j.inner->pMethods->xClose(j.inner);
    // Gone whatever follows: SQLite never uses a file again that it has closed.
    const std::unique_ptr<Journal, void (*)(Journal*)> gone(&j, [](Journal* p) { p->~Journal(); });
    j.pending.clear();
    std::lock_guard lock(mutex);
    spare() = std::move(j.pending);
    return flushed != SQLITE_OK ? flushed : closed;
}

// A rollback begins by reading the journal's first header: by then somebody may have
// been let write the file who may not change the database (a careless chmod), and what
// it holds may be his. Refused then, and named.
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    Journal& j = journal(f);
    if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    struct stat info {};
    if (offset == 0 && j.fd >= 0 && ::fstat(j.fd, &info) == 0 &&
        !mayBeJournal(info, j.fd, sqlite3_filename_database(j.name))) {
        logRefusedJournal(j.name);
        return SQLITE_IOERR_READ;
    }
    return j.inner->pMethods->xRead(j.inner, data, amount, offset);
}

int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Journal& j = journal(f);
    const bool follows = offset == j.pendingAt + sqlite3_int64(j.pending.size());
    if (!j.pending.empty() && (!follows || j.pending.size() + std::size_t(amount) > j.pending.capacity()))
        if (const int rc = flush(j); rc != SQLITE_OK) return rc;
    // More than the buffer holds goes straight through: gathering never allocates.
    if (std::size_t(amount) > j.pending.capacity()) return j.inner->pMethods->xWrite(j.inner, data, amount, offset);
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
    const JournalBeside beside(j.folder);
    const int rc = j.inner->pMethods->xSync(j.inner, flags);
    if (rc == SQLITE_OK && j.unsynced) {
        try {
            std::lock_guard lock(mutex);
            known[j.name] = *j.unsynced;
        } catch (...) {
            // Not remembered: the next opening syncs the folder once more.
            caught("JournalVfs.sync", SQLITE_OK);
        }
        j.unsynced.reset();
    }
    return rc;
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
// The functions that do more than hand a call on to the file below are guarded.
const sqlite3_io_methods methods{.iVersion = 1, .xClose = Guarded<close>::call, .xRead = Guarded<read>::call,
                                 .xWrite = Guarded<write>::call, .xTruncate = Guarded<truncate>::call,
                                 .xSync = Guarded<sync>::call, .xFileSize = Guarded<fileSize>::call, .xLock = lock,
                                 .xUnlock = unlock, .xCheckReservedLock = checkReservedLock,
                                 .xFileControl = Guarded<fileControl>::call,
                                 .xSectorSize = sectorSize, .xDeviceCharacteristics = deviceCharacteristics,
                                 .xShmMap = nullptr, .xShmLock = nullptr, .xShmBarrier = nullptr, .xShmUnmap = nullptr,
                                 .xFetch = nullptr, .xUnfetch = nullptr};

} // namespace gathering

// A database file SQLite opens through this layer: its own file below, and its device
// and inode in the system layer's list of the process's open databases
// (system::isOpenDatabase()) until SQLite closes it. Every other call goes straight on.
namespace watching {

struct Database {
    sqlite3_file file;
    sqlite3_file* inner;
    dev_t device;
    ino_t inode;
    bool listed;
};
static_assert(sizeof(Database) <= gathering::kInnerOffset);

sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<Database*>(f)->inner; }

int close(sqlite3_file* f) {
    Database& d = *reinterpret_cast<Database*>(f);
    const int closed = d.inner->pMethods->xClose(d.inner);
    // Only once SQLite has let go of it: a descriptor waiting for the last opening closes then.
    if (d.listed) system::databaseClosed(d.device, d.inode);
    return closed;
}
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return in(f)->pMethods->xRead(in(f), data, amount, offset);
}
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return in(f)->pMethods->xWrite(in(f), data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) { return in(f)->pMethods->xTruncate(in(f), size); }
int sync(sqlite3_file* f, int flags) { return in(f)->pMethods->xSync(in(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return in(f)->pMethods->xFileSize(in(f), size); }
int lock(sqlite3_file* f, int level) { return in(f)->pMethods->xLock(in(f), level); }
int unlock(sqlite3_file* f, int level) { return in(f)->pMethods->xUnlock(in(f), level); }
int checkReservedLock(sqlite3_file* f, int* out) { return in(f)->pMethods->xCheckReservedLock(in(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return in(f)->pMethods->xFileControl(in(f), op, arg); }
int sectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
int deviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** memory) {
    return in(f)->pMethods->xShmMap(in(f), region, size, extend, memory);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return in(f)->pMethods->xShmLock(in(f), offset, n, flags); }
void shmBarrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
int shmUnmap(sqlite3_file* f, int remove) { return in(f)->pMethods->xShmUnmap(in(f), remove); }
int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** memory) {
    return in(f)->pMethods->xFetch(in(f), offset, amount, memory);
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* memory) { return in(f)->pMethods->xUnfetch(in(f), offset, memory); }

const sqlite3_io_methods methods3{.iVersion = 3, .xClose = close, .xRead = read, .xWrite = write,
                                  .xTruncate = truncate, .xSync = sync, .xFileSize = fileSize, .xLock = lock,
                                  .xUnlock = unlock, .xCheckReservedLock = checkReservedLock,
                                  .xFileControl = fileControl, .xSectorSize = sectorSize,
                                  .xDeviceCharacteristics = deviceCharacteristics, .xShmMap = shmMap,
                                  .xShmLock = shmLock, .xShmBarrier = shmBarrier, .xShmUnmap = shmUnmap,
                                  .xFetch = fetch, .xUnfetch = unfetch};
// Version 1 where the file below is one: SQLite then asks nothing more of it.
const sqlite3_io_methods methods1 = [] {
    sqlite3_io_methods first = methods3;
    first.iVersion = 1;
    first.xShmMap = nullptr, first.xShmLock = nullptr, first.xShmBarrier = nullptr, first.xShmUnmap = nullptr;
    first.xFetch = nullptr, first.xUnfetch = nullptr;
    return first;
}();

int open(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* d = new (file) Database{};
    d->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + gathering::kInnerOffset);
    d->inner->pMethods = nullptr;
    databaseOpening = {name, -1};
    const int rc = base->xOpen(base, name, d->inner, flags, outFlags);
    const int fd = std::exchange(databaseOpening, {}).fd;
    if (rc != SQLITE_OK || !d->inner->pMethods) {
        file->pMethods = nullptr;
        return rc;
    }
    try {
        struct stat info {};
        QByteArray path;
        // SQLite may take a descriptor it kept of the file instead of opening it anew: that one is found by its name.
        if (fd >= 0 ? ::fstat(fd, &info) == 0 : databaseOf(name, &info, &path)) {
            system::databaseOpened(info.st_dev, info.st_ino);
            *d = {d->file, d->inner, info.st_dev, info.st_ino, true};
        }
    } catch (...) {  // logged by caught(): the file is opened all the same, but for the list
        caught("JournalVfs.open", SQLITE_OK);
    }
    file->pMethods = d->inner->pMethods->iVersion >= 3 ? &methods3 : &methods1;
    return SQLITE_OK;
}

} // namespace watching

// Gives a journal or super-journal this layer made the access of the database `name`,
// through the descriptor SQLite opened it with; logged once per database where the
// file system refuses.
void shareJournal(const char* name, int fd) {
    struct stat database {};
    QByteArray databasePath;
    if (!databaseOf(name, &database, &databasePath)) return;
    const FileId id{database.st_dev, database.st_ino};
    if (shareJournalLike(fd, databasePath, database)) return;
    const int error = errno;
    {
        std::lock_guard lock(mutex);
        if (!unshared.insert(id).second) return;
    }
    logUnshared(QFile::decodeName(name), error);
}

// Removes what stands under the journal's name `name` and was found no journal to
// write in, where the folder lets this user: no transaction is in it while this one
// holds the write lock. Its owner learns from the log where it went. False where it stays.
bool removeForeign(const char* name) {
    QString part;
    const system::Folder folder = folderOf(name, &part);
    struct stat info {};
    if (!folder.stat(part, &info)) return errno == ENOENT;
    const QString was = folder.describe(part);
    if (::unlinkat(folder.handle(), QFile::encodeName(part).constData(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return errno == ENOENT;
    logIgnored(QStringLiteral("Journal ") + QFile::decodeName(name),
               std::runtime_error((QFile::decodeName(name) + QStringLiteral(" war ") + was +
                                   QStringLiteral(", keine Datei, die Zarfin als Journal der Datenbank beschreibt; "
                                                  "Zarfin hat den Namen entfernt und legt das Journal selbst an."))
                                      .toStdString()));
    return true;
}

// Opens the journal `name` into j.inner, without creating it when this process
// made and synced it already; a journal it makes takes the database's access.
int openJournal(gathering::Journal& j, sqlite3_filename name, int flags, int* outFlags) {
    sqlite3_file* file = j.inner;
    const auto before = fileId(name);
    if (!before) {
        // Gone since: a new file may take its number, and its name is not on disk until it is synced.
        std::lock_guard lock(mutex);
        known.erase(name);
    } else if (isKnown(name, before)) {
        opening = {name, -1, false, true, false};
        const int rc = base->xOpen(base, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
        j.fd = std::exchange(opening, {}).fd;
        if (rc == SQLITE_OK) {
            // Still the same file after the opening: its name is on disk.
            if (fileId(name) == before) return SQLITE_OK;
            file->pMethods->xClose(file);
            file->pMethods = nullptr;
        }
    }
    int rc = SQLITE_CANTOPEN;
    JournalOpening opened;
    // Another user's name there goes where the folder lets this user remove it, and the
    // journal is made anew; he may put the next one there meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        opening = {name, -1, false, true, false};
        rc = base->xOpen(base, name, file, flags, outFlags);
        opened = std::exchange(opening, {});
        if (rc == SQLITE_OK || !opened.foreign || !removeForeign(name)) break;
    }
    if (rc != SQLITE_OK) return rc;
    j.fd = opened.fd;
    j.unsynced = fileId(name);
    if (opened.made) shareJournal(sqlite3_filename_database(name), opened.fd);
    return SQLITE_OK;
}

QString refusedJournalAt(const QString& path) {
    QString part;
    const system::Folder folder = folderOf(QFile::encodeName(path).constData(), &part);
    struct stat info {};
    if (!folder.stat(part, &info)) return {};
    const QByteArray database = QFile::encodeName(path).chopped(8);
    const int handle = S_ISREG(info.st_mode) ? folder.open(part, O_PATH) : -1;
    Writers writers;
    if (handle >= 0 && ::fstat(handle, &info) == 0) {
        writers = writersOf(handle, info, database.constData());
        ::close(handle);
    }
    const bool mayBe =
        S_ISREG(info.st_mode) && info.st_nlink == 1 && writers.ownerMayChange && writers.wider.isEmpty();
    if (mayBe) {
        const int fd = folder.open(part, O_RDWR | O_NONBLOCK);
        if (fd >= 0) {
            QByteArray superJournal;
            const QString foreign = foreignJournal(fd, path, database, &superJournal);
            ::close(fd);
            return foreign;
        }
    }
    const int error = errno;
    // One with a transaction left in it: rolled back by nobody, or not by this user. A file
    // whose owner may not change the database is none of its journals, whatever it holds.
    QString foreign;
    bool hot = false;
    if (S_ISREG(info.st_mode) && info.st_size > 0 && writers.ownerMayChange) {
        const int fd = folder.open(part, O_RDONLY | O_NONBLOCK);
        char first = 0;
        hot = fd >= 0 && ::pread(fd, &first, 1, 0) == 1 && first != 0;
        QByteArray superJournal;
        if (hot && !mayBe) foreign = foreignJournal(fd, path, database, &superJournal);
        if (fd >= 0) ::close(fd);
    }
    if (!foreign.isEmpty()) return foreign;
    if (mayBe && (hot || info.st_uid == ::geteuid()))
        return QStringLiteral("%1 ist %2, die dieser Benutzer nicht schreiben kann (%3). Wer die Datei oder den Ordner "
                              "verwaltet, muss sie prüfen, bevor die Datenbank geöffnet werden kann.")
            .arg(path, folder.describe(part), QString::fromLocal8Bit(std::strerror(error)));
    // Another user's name that holds no transaction: the next save removes it (openJournal()).
    if (!S_ISDIR(info.st_mode) && mayRemoveName(folder, info)) return {};
    const QString wider =
        writers.wider.isEmpty()
            ? QString()
            : QStringLiteral(" (%1 darf sie schreiben, aber die Datenbank nicht ändern)").arg(writers.wider);
    return QStringLiteral(
               "%1 ist %2%3. Zarfin schreibt das Journal der Datenbank nur in eine Datei, die es selbst "
               "angelegt hat, oder in eine, die dieser Benutzer schreiben darf und die nur schreiben darf, "
               "wer die Datenbank ändern darf, und kann den Namen nicht entfernen. Bis %4 ihn entfernt, "
               "lässt sich in der Datenbank nichts speichern; lesen lässt sie sich weiter.")
        .arg(path, folder.describe(part), wider, nameRemovers(folder, info));
}

// Tells where a journal could not be opened because another user put a name of
// theirs in its place: the engine's own message says only that a file would not open.
void logRefusedJournal(const char* name) noexcept {
    try {
        const QString path = QFile::decodeName(name);
        if (const QString why = refusedJournalAt(path); !why.isEmpty())
            logError(QStringLiteral("Journal ") + path, std::runtime_error(why.toStdString()));
    } catch (...) {  // logged by caught()
        caught("JournalVfs.open", SQLITE_OK);
    }
}

// Adds `name` to `names`; false where memory ran out (logged).
bool remember(std::set<std::string>& names, const char* name) noexcept {
    try {
        std::lock_guard lock(mutex);
        names.insert(name);
        return true;
    } catch (...) {  // logged by caught()
        caught("JournalVfs.open", SQLITE_NOMEM);
        return false;
    }
}

// SQLite opens a super-journal to make one for a commit across files, and to read
// one that a hot journal names, with the journals it lists, to learn whether it may
// go. It opens those it made here and those whose hot journal passed, and the listed
// journals for reading; no other name. One it makes takes the database's access as
// a journal does, so that whoever rolls back after its maker's crash may read it.
int openSuperJournal(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const bool making = name && (flags & SQLITE_OPEN_CREATE) && isSuperJournalName(QByteArray(name));
    const bool reading = name && !(flags & (SQLITE_OPEN_CREATE | SQLITE_OPEN_READWRITE)) &&
                         (isJournalName(name) || listed(superJournals, name));
    file->pMethods = nullptr;
    if (!making && !reading) {
        logError(QStringLiteral("Datenbankdatei"),
                 std::runtime_error(("Zarfin öffnet " + QFile::decodeName(name ? name : "") +
                                     " nicht als Sammeljournal mehrerer Datenbanken: Es ist keines, das Zarfin "
                                     "angelegt oder geprüft hat.").toStdString()));
        return SQLITE_CANTOPEN;
    }
    opening = {making ? name : nullptr, -1, false};
    int rc = base->xOpen(base, name, file, flags, outFlags);
    const JournalOpening opened = std::exchange(opening, {});
    // One that is gone since SQLite saw it names nothing that needs it: another
    // workstation removed the super-journal once the last journal naming it was rolled
    // back, or a listed journal once it rolled it back. SQLite reads it as empty, and
    // a deletion finds it gone (deleteNamed()).
    struct stat gone {};
    if (rc != SQLITE_OK && reading && lstatName(name, &gone) != 0 && errno == ENOENT)
        rc = base->xOpen(base, "/dev/null", file, SQLITE_OPEN_READONLY | SQLITE_OPEN_SUPER_JOURNAL, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (making) {
        if (remember(superJournals, name)) {
            // Its name is the database's with "-mj" and nine digits behind it.
            if (opened.made) shareJournal(std::string(name, std::strlen(name) - 12).c_str(), opened.fd);
            return SQLITE_OK;
        }
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
        return SQLITE_NOMEM;
    }
    // Its size is checked as the hot journal passed, yet its owner may have let it grow since.
    sqlite3_int64 size = 0;
    const int sized = isJournalName(name) ? SQLITE_OK : file->pMethods->xFileSize(file, &size);
    if (sized == SQLITE_OK && size <= kLargestSuperJournal) return SQLITE_OK;
    if (sized == SQLITE_OK)
        logError(QStringLiteral("Datenbankdatei"),
                 std::runtime_error(
                     system::tooLargeToRead(QFile::decodeName(name), size, kLargestSuperJournal).toStdString()));
    file->pMethods->xClose(file);
    file->pMethods = nullptr;
    return sized == SQLITE_OK ? SQLITE_CANTOPEN : sized;
}

// A hot journal, which SQLite opens for writing to roll it back: only one that
// foreignJournal() lets pass. The super-journal it names may then be opened.
int openHotJournal(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    opening = {name, -1, false};
    const int rc = base->xOpen(base, name, file, flags, outFlags);
    const JournalOpening opened = std::exchange(opening, {});
    if (rc != SQLITE_OK) return rc;
    QString foreign;
    try {
        struct stat database {};
        QByteArray databasePath;
        databaseOf(sqlite3_filename_database(name), &database, &databasePath);
        QByteArray superJournal;
        foreign = opened.fd < 0 ? QStringLiteral("Das Journal %1 kann nicht geprüft werden.").arg(QFile::decodeName(name))
                                : foreignJournal(opened.fd, QFile::decodeName(name), databasePath, &superJournal);
        if (foreign.isEmpty() && (superJournal.isEmpty() || remember(superJournals, superJournal.constData())))
            return SQLITE_OK;
        if (!foreign.isEmpty())
            logError(QStringLiteral("Journal ") + QFile::decodeName(name), std::runtime_error(foreign.toStdString()));
    } catch (...) {  // logged by caught()
        caught("JournalVfs.open", SQLITE_CANTOPEN);
    }
    file->pMethods->xClose(file);
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
}

// SQLite asks whether a journal is there to learn whether a transaction is left in it:
// only a file of its own whose first byte is not 0 (SQLite zeroes or empties a journal
// whose transaction has ended) may hold one. What cannot (a link, a pipe, a folder
// another user put there, an ended journal) leaves the database readable; writing
// meets it (openJournal()). Nor does an ended journal that still names a super-journal
// keep that one for ever once the journal that made SQLite look at it is rolled back.
// One that cannot be read may hold a transaction. A file whose owner may not change the
// database is none of its journals (a reader's note under the name): reading goes on.
int access(sqlite3_vfs*, const char* name, int flags, int* result) {
    const JournalBeside beside(name);
    if (flags != SQLITE_ACCESS_EXISTS || !isJournalName(name)) return base->xAccess(base, name, flags, result);
    struct stat info {};
    const int fd = plainOpen(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        *result = errno != ENOENT && lstatName(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    } else {
        char first = 0;
        *result =
            ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::pread(fd, &first, 1, 0) == 1 && first != 0;
        ::close(fd);
    }
    if (*result) {
        try {
            // By the name alone: SQLite asks too for journals a super-journal lists.
            *result = writersOf(-1, info, std::string(name, std::strlen(name) - 8).c_str()).ownerMayChange;
        } catch (...) { // logged by caught(); it may hold a transaction
            caught("JournalVfs.access", SQLITE_OK);
        }
    }
    return SQLITE_OK;
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const JournalBeside beside((flags & SQLITE_OPEN_MAIN_JOURNAL) ? name : nullptr);
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        try {
            return openSuperJournal(name, file, flags, outFlags);
        } catch (...) {  // logged by caught()
            file->pMethods = nullptr;
            return caught("JournalVfs.open", SQLITE_CANTOPEN);
        }
    }
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        if (!remember(databases, name)) return SQLITE_NOMEM;
        return watching::open(name, file, flags, outFlags);
    }
    const bool journal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE);
    if (!journal) {
        int opened = 0;
        const bool hot = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE);
        const int rc = hot ? openHotJournal(name, file, flags, outFlags ? outFlags : &opened)
                           : base->xOpen(base, name, file, flags, outFlags ? outFlags : &opened);
        if (outFlags) opened = *outFlags;
        // SQLite opens a journal it may not write for reading instead, and then refuses it.
        const bool readOnly = rc == SQLITE_OK && (flags & SQLITE_OPEN_READWRITE) && (opened & SQLITE_OPEN_READONLY);
        if ((rc != SQLITE_OK || readOnly) && name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) logRefusedJournal(name);
        return rc;
    }
    using namespace gathering;
    auto* j = new (file) Journal{};
    j->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kInnerOffset);
    j->inner->pMethods = nullptr;
    j->name = name;
    j->folder = besideHanded;
    int rc = SQLITE_CANTOPEN;
    int opened = 0;
    try {
        {
            std::lock_guard lock(mutex);
            j->pending = std::exchange(spare(), {});
        }
        j->pending.reserve(kPendingLimit);
        rc = openJournal(*j, name, flags, &opened);
    } catch (...) {  // logged by caught()
        rc = caught("JournalVfs.open", SQLITE_CANTOPEN);
    }
    if (outFlags) *outFlags = opened;
    // A journal this user may not write (one kept from before the folder and its
    // files were made read-only) SQLite opens for reading instead, and its first
    // write would then fail as a disk error: read-only is the cause.
    if (rc == SQLITE_OK && (opened & SQLITE_OPEN_READONLY)) rc = SQLITE_READONLY;
    if (rc != SQLITE_OK) {
        if (j->inner->pMethods) j->inner->pMethods->xClose(j->inner);
        j->~Journal();
        file->pMethods = nullptr;
        logRefusedJournal(name);
        return rc;
    }
    file->pMethods = &methods;
    return SQLITE_OK;
}

// Whether the journal `journal` may still need the super-journal `super`: it may hold a
// transaction (as access() decides) and names it, or it cannot be read.
bool stillNames(const QByteArray& journal, const QByteArray& super) {
    const int fd = ::open(journal.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    struct stat info {};
    char first = 0;
    const bool names = ::fstat(fd, &info) != 0 ||
                       (S_ISREG(info.st_mode) && ::pread(fd, &first, 1, 0) == 1 && first != 0 &&
                        superJournalRecord(fd, info.st_size) == super);
    ::close(fd);
    return names;
}

// Whether the super-journal `super`, open on `fd`, is one no commit needs any more: no
// journal it lists names it, and no commit that made it is under way: it lists a
// database this session holds the write lock of (a commit holds that lock on each of its
// files until it ends), or (`alone`) no other session has the database open.
bool orphaned(const QByteArray& super, int fd, const std::set<QByteArray>& held, bool alone) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_size > kLargestSuperJournal)
        return false;
    QByteArray list(qsizetype(info.st_size), '\0');
    if (::pread(fd, list.data(), list.size(), 0) != ssize_t(list.size())) return false;
    bool heldOne = alone;
    for (const QByteArray& journal : list.split('\0')) {
        if (journal.isEmpty()) continue;
        if (!isJournalName(journal.constData()) || stillNames(journal, super)) return false;
        heldOne = heldOne || held.count(journal.chopped(8)) > 0;
    }
    return heldOne;
}

} // namespace

void removeOrphanedSuperJournals(sqlite3* db, bool alone) {
    const char* main = sqlite3_db_filename(db, "main");
    if (!main || !*main) return;
    // A super-journal named after the file comes only from a commit across it and a
    // file attached to it: where none is attached there is none to look for, and the
    // folder, which may hold thousands of the users' files, is not listed.
    bool attached = false;
    for (int i = 2; const char* schema = sqlite3_db_name(db, i); ++i)
        if (const char* name = sqlite3_db_filename(db, schema); name && *name) attached = true;
    if (!attached) return;
    QString part;
    const system::Folder folder = system::Folder::of(QFile::decodeName(main), &part);
    const QByteArray file = QFile::encodeName(part);
    // Their names in the folder, and as SQLite names them: the database's with "-mj" and nine digits behind it.
    std::vector<std::pair<QString, QByteArray>> supers;
    const QByteArray start = file + "-mj";
    const int listing = folder.isOpen() ? ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries && listing >= 0) ::close(listing);
    if (entries) {
        while (const dirent* entry = ::readdir(entries)) {
            // A company folder may hold thousands of other files: their names are
            // compared where they lie, no text made of them.
            if (std::strncmp(entry->d_name, start.constData(), std::size_t(start.size())) != 0) continue;
            const QByteArray name(entry->d_name);
            const QByteArray super = QByteArray(main) + name.mid(file.size());
            if (isSuperJournalName(super)) supers.emplace_back(QFile::decodeName(name), super);
        }
        ::closedir(entries);
    }
    if (supers.empty()) return;
    // The write lock of every file this session has open keeps out any commit that
    // could be making one. Where another session writes now, or a file is read-only,
    // the next opening looks again.
    readLease::end(db);
    if (!sqlite3_get_autocommit(db)) return;
    {
        const WriteLockWait wait(db);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    }
    std::set<QByteArray> held;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i)
        if (const char* name = sqlite3_db_filename(db, schema); name && *name) held.insert(QByteArray(name));
    for (const auto& [name, super] : supers) {
        const int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info {};
        // One that only its maker may remove is emptied, as after SQLite's own rollback.
        if (orphaned(super, fd, held, alone)) {
            if (::fstat(fd, &info) == 0 && info.st_size > 0) emptySuperJournal(super.constData());
            else folder.removeIfNames(name, fd);
        }
        ::close(fd);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

QString refusedJournal(const QString& database) { return refusedJournalAt(database + QStringLiteral("-journal")); }

QString unfinishedJournal(const QString& database, JournalWait wait) {
    const QString path = database + QStringLiteral("-journal");
    QString part;
    const system::Folder folder = system::Folder::of(path, &part);
    struct stat info {};
    // Nothing to play back: no name, an empty file, or a name that is never opened as a journal.
    if (!folder.stat(part, &info) || !S_ISREG(info.st_mode) || info.st_size == 0) return {};
    const int fd = folder.open(part, O_RDONLY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) return {};
    const int error = fd < 0 ? errno : 0;
    // SQLite zeroes the first byte of a journal whose transaction has ended, or empties it.
    char first = 0;
    const bool ended = fd >= 0 && ::pread(fd, &first, 1, 0) >= 0 && first == 0;
    if (fd >= 0) ::close(fd);
    if (ended) return {};
    // A file whose owner may not change the database is none of its journals.
    if (!writersOf(-1, info, QFile::encodeName(database).constData()).ownerMayChange) return {};
    if (QString refused = refusedJournalAt(path); !refused.isEmpty()) return refused;
    const QString held = error != 0 ? QStringLiteral(", die dieser Benutzer nicht lesen kann (%1)")
                                          .arg(QString::fromLocal8Bit(std::strerror(error)))
                                    : QStringLiteral(", ein Journal mit einer Änderung, die noch nicht in die "
                                                     "Datenbank zurückgespielt ist");
    const QString waiting =
        wait == JournalWait::Replacing
            ? QStringLiteral(
                  "Solange es dort steht, repariert, komprimiert oder ersetzt Zarfin die Datenbank nicht: "
                  "Das Journal würde in die neue Datei zurückgespielt.")
            : QStringLiteral(
                  "Eine Öffnung nur zum Lesen (wie für eine Kopie oder Sicherung) spielt es nicht zurück "
                  "und liest die Datenbank nicht, solange es dort steht.");
    return path + QStringLiteral(" ist ") + folder.describe(part) + held + QStringLiteral(". ") + waiting +
           QStringLiteral(
               " Öffnet ein Benutzer die Datenbank, der es zurückspielen und entfernen darf, ist sie wieder "
               "frei; sonst muss es prüfen, wer die Datenbank verwaltet.");
}

QString unremovedJournal(const QString& database) {
    if (!unremoved) return {};
    const auto it = unremoved->find(QFile::encodeName(database + QStringLiteral("-journal")).toStdString());
    if (it == unremoved->end()) return {};
    const QString why = it->second;
    unremoved->erase(it);
    return why;
}

bool journalShareable(const QString& database) {
    journalVfs();
    const QByteArray path = QFile::encodeName(database);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return true;
    forgetJournalAccess(info);
    forgetWritersBeside(info);
    if (const QString why = unshareableJournal(path, info); !why.isEmpty()) {
        logIgnored(QStringLiteral("Journal ") + database,
                   std::runtime_error(("Das Journal wird nach jeder Transaktion gelöscht, damit kein Benutzer am "
                                       "Journal eines anderen scheitert: " + why).toStdString()));
        return false;
    }
    // The file allows it; this user's file system may still refuse the group or the bits.
    QString name, probe;
    const system::Folder folder = system::Folder::of(database, &name);
    const int fd = folder.makeUnique(name + QStringLiteral("-zugriff"), &probe);
    // A folder nobody may write in: a journal's own opening reports it.
    if (fd < 0) return true;
    const bool shared = shareLike(fd, path, info, true);
    const int error = errno;
    folder.removeIfNames(probe, fd);
    ::close(fd);
    if (!shared) {
        {
            std::lock_guard lock(mutex);
            unshared.insert(FileId{info.st_dev, info.st_ino});
        }
        logUnshared(database, error);
    }
    return shared;
}

HandedName::HandedName(const QString& name, int fd, const system::Folder& folder)
    : name_(QFile::encodeName(name).toStdString()), folder_(folder),
      handle_(fd < 0 ? -1 : ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_PATH | O_CLOEXEC)) {
    journalVfs();
    if (fd < 0) return;
    if (handle_ < 0 || !folder_.isOpen()) {
        const int error = handle_ < 0 ? errno : folder_.systemError();
        if (handle_ >= 0) ::close(handle_);
        throw JetError(kCannotOpenFile, QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2")
                                            .arg(name, QString::fromLocal8Bit(std::strerror(error))));
    }
    std::lock_guard lock(mutex);
    handed[name_] = handle_;
}

void HandedName::bound(const char* database) {
    std::lock_guard lock(mutex);
    journalFolders[database] = &folder_;
    database_ = database;
    unname();
}

void HandedName::unname() {
    const auto it = handed.find(name_);
    if (it != handed.end() && it->second == handle_) handed.erase(it);
}

HandedName::~HandedName() {
    if (handle_ < 0) return;
    {
        std::lock_guard lock(mutex);
        unname();
        if (database_) journalFolders.erase(database_);
    }
    ::close(handle_);
}

const char* journalVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        // Every connection of the process goes through the system calls of SQLite's unix layer.
        sqlite3_vfs* unixLayer = sqlite3_vfs_find("unix");
        systemOpen = reinterpret_cast<int (*)(const char*, int, int)>(unixLayer->xGetSystemCall(unixLayer, "open"));
        systemStat = reinterpret_cast<int (*)(const char*, struct stat*)>(unixLayer->xGetSystemCall(unixLayer, "stat"));
        systemUnlink = reinterpret_cast<int (*)(const char*)>(unixLayer->xGetSystemCall(unixLayer, "unlink"));
        systemAccess = reinterpret_cast<int (*)(const char*, int)>(unixLayer->xGetSystemCall(unixLayer, "access"));
        systemOpenDirectory =
            reinterpret_cast<int (*)(const char*, int*)>(unixLayer->xGetSystemCall(unixLayer, "openDirectory"));
        plainFchmod = reinterpret_cast<int (*)(int, mode_t)>(unixLayer->xGetSystemCall(unixLayer, "fchmod"));
        plainFchown = reinterpret_cast<int (*)(int, uid_t, gid_t)>(unixLayer->xGetSystemCall(unixLayer, "fchown"));
        unixLayer->xSetSystemCall(unixLayer, "open", reinterpret_cast<sqlite3_syscall_ptr>(openFile));
        unixLayer->xSetSystemCall(unixLayer, "stat", reinterpret_cast<sqlite3_syscall_ptr>(statFile));
        unixLayer->xSetSystemCall(unixLayer, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(unlinkFile));
        unixLayer->xSetSystemCall(unixLayer, "access", reinterpret_cast<sqlite3_syscall_ptr>(accessName));
        unixLayer->xSetSystemCall(unixLayer, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(openDirectory));
        unixLayer->xSetSystemCall(unixLayer, "fchmod", reinterpret_cast<sqlite3_syscall_ptr>(fchmodFile));
        unixLayer->xSetSystemCall(unixLayer, "fchown", reinterpret_cast<sqlite3_syscall_ptr>(fchownFile));
        layer = *base;
        layer.zName = "zarfin";
        layer.szOsFile = int(gathering::kInnerOffset) + base->szOsFile;
        layer.xOpen = open;
        layer.xFullPathname = fullPathname;
        layer.xDelete = deleteFile;
        layer.xAccess = access;
        sqlite3_vfs_register(&layer, 0);
    });
    return layer.zName;
}

bool mainFileOf(sqlite3* db, dev_t* device, ino_t* inode) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        (file->pMethods != &watching::methods3 && file->pMethods != &watching::methods1))
        return false;
    const auto& d = *reinterpret_cast<const watching::Database*>(file);
    *device = d.device;
    *inode = d.inode;
    return d.listed;
}

QString movedAway(sqlite3* db) {
    dev_t device = 0;
    ino_t inode = 0;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file || !mainFileOf(db, &device, &inode)) return {};
    struct stat named {};
    QString now;
    // Asked at every commit: the name is made a text only where it tells something.
    const bool there = ::lstat(file, &named) == 0;
    const int error = errno;
    if (there && named.st_dev == device && named.st_ino == inode) return {};
    const QString name = QFile::decodeName(file);
    if (there) {
        now = QStringLiteral("An ihrer Stelle steht ") + system::describeName(name);
    } else if (error == ENOENT || error == ENOTDIR) {
        now = QStringLiteral("Unter ihrem Namen steht keine Datei mehr");
    } else {
        // A folder this user may not look into tells nothing.
        return {};
    }
    return QStringLiteral("Die Datenbank\n%1\nist nicht mehr die Datei, in der diese Sitzung arbeitet: %2. Die "
                          "Änderungen wurden nicht gespeichert, denn wer die Datenbank jetzt öffnet, fände sie nicht. "
                          "Bitte schließen Sie die Datenbank und öffnen Sie sie erneut.")
        .arg(name, now);
}

} // namespace zarfin::jet::detail
