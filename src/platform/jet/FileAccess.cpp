#include "platform/jet/FileAccess.h"

#include "platform/system/FileAccess.h"
#include "platform/system/Permissions.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <utility>

namespace zarfin::jet::detail {

namespace {

// Where the file system stores a file's access ACL.
constexpr const char* kAclName = "system.posix_acl_access";
// An ACL of up to 127 entries (4 bytes of header, 8 per entry) is read in one call.
constexpr std::size_t kUsualAclSize = 1020;

// Through SQLite's table of system calls, so that a test can fail them as it fails SQLite's own.
template <class Call>
Call systemCall(const char* name) {
    sqlite3_vfs* unixLayer = sqlite3_vfs_find("unix");
    return reinterpret_cast<Call>(unixLayer->xGetSystemCall(unixLayer, name));
}

system::FileCalls fileCalls() {
    return {systemCall<int (*)(int, uid_t, gid_t)>("fchown"), systemCall<int (*)(int, mode_t)>("fchmod"), ::acl_set_fd};
}

// The access a journal took.
struct TakenAccess {
    uid_t owner;
    gid_t group;
    mode_t mode;
    // The ACL as the file system stored it, given to the next journal as it is: a large
    // one costs no more to give than a small one. None where the bits say it all.
    std::shared_ptr<const std::string> acl;
};

// What the first journal of an opening was made as and took, by the database it lies beside.
struct JournalAccess {
    mode_t databaseMode;
    uid_t databaseOwner;
    gid_t databaseGroup;
    // The database's access ACL as stored: an entry removed changes neither bits nor owner.
    std::string databaseAcl;
    // Who was in which group (system::accountsStamp()): whether the owner is in the database's.
    std::string accounts;
    uid_t madeOwner;
    gid_t madeGroup;
    TakenAccess took;

    bool fits(const struct stat& database, std::string_view acl, std::string_view accountsNow,
              const struct stat& made) const {
        return databaseMode == database.st_mode && databaseOwner == database.st_uid &&
               databaseGroup == database.st_gid && databaseAcl == acl && accounts == accountsNow &&
               madeOwner == made.st_uid && madeGroup == made.st_gid;
    }
};

// Never destroyed with the program's statics: a connection may still make a journal
// while they go (a program ended from within), as the journal layer's own (JournalVfs.cpp).
std::mutex& accessMutex = *new std::mutex;
std::map<std::pair<dev_t, ino_t>, JournalAccess>& journalAccess = *new std::map<std::pair<dev_t, ino_t>, JournalAccess>;

std::pair<dev_t, ino_t> idOf(const struct stat& file) { return {file.st_dev, file.st_ino}; }

// Gives the journal open on `fd` what `given` says, as shareLike() gave the first one:
// the owner and group first, then the ACL with the bits in one step, or the bits alone.
bool giveAccess(int fd, const struct stat& made, const TakenAccess& given) {
    const system::FileCalls calls = fileCalls();
    if ((given.owner != made.st_uid || given.group != made.st_gid) &&
        calls.fchown(fd, given.owner != made.st_uid ? given.owner : uid_t(-1),
                     given.group != made.st_gid ? given.group : gid_t(-1)) != 0)
        return false;
    if (!given.acl) return system::giveBits(fd, given.mode & 07777, calls);
    return ::fsetxattr(fd, kAclName, given.acl->data(), given.acl->size(), 0) == 0;
}

} // namespace

std::optional<std::string> storedAcl(int fd, const QByteArray& path) {
    const auto get = [&](void* into, std::size_t size) {
        return fd >= 0 ? ::fgetxattr(fd, kAclName, into, size) : ::getxattr(path.constData(), kAclName, into, size);
    };
    // A larger one is read at its size.
    std::string bytes(kUsualAclSize, '\0');
    ssize_t size = get(bytes.data(), bytes.size());
    // Asked for its size, it may grow before it is read again: then once more.
    while (size < 0 && errno == ERANGE) {
        const ssize_t needed = get(nullptr, 0);
        if (needed < 0) break;
        // Never a buffer of none: asked so, the call tells the size and reads nothing.
        bytes.resize(std::size_t(std::max<ssize_t>(needed, 1)));
        size = get(bytes.data(), bytes.size());
    }
    if (size >= 0) {
        bytes.resize(std::size_t(size));
        return bytes;
    }
    // A handle of O_PATH is read through its name in /proc.
    if (fd >= 0 && errno == EBADF) return storedAcl(-1, "/proc/self/fd/" + QByteArray::number(fd));
    if (errno == ENODATA || errno == ENOTSUP) return std::string();
    return std::nullopt;
}

bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database, bool made) {
    return system::shareLike(fd, databasePath, database, made, fileCalls());
}

bool shareJournalLike(int fd, const QByteArray& databasePath, const struct stat& database) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    std::optional<TakenAccess> given;
    const std::optional<std::string> stored = storedAcl(-1, databasePath);
    const std::string_view acl = stored ? std::string_view(*stored) : std::string_view();
    std::string accounts = system::accountsStamp();
    if (stored) {
        std::lock_guard lock(accessMutex);
        const auto it = journalAccess.find(idOf(database));
        if (it != journalAccess.end() && it->second.fits(database, acl, accounts, made)) given = it->second.took;
    }
    if (given) return giveAccess(fd, made, *given);
    if (!shareLike(fd, databasePath, database, true)) return false;
    struct stat took {};
    if (::fstat(fd, &took) != 0) return true;
    if (!stored) return true;
    JournalAccess access{database.st_mode, database.st_uid, database.st_gid, std::string(acl), std::move(accounts),
                         made.st_uid,      made.st_gid,     {took.st_uid, took.st_gid, took.st_mode, nullptr}};
    if (acl_extended_fd(fd) == 1) {
        std::optional<std::string> bytes = storedAcl(fd, {});
        // Not read back: the next journal is shared as this one was, not from what it took.
        if (!bytes || bytes->empty()) return true;
        access.took.acl = std::make_shared<const std::string>(std::move(*bytes));
    }
    std::lock_guard lock(accessMutex);
    journalAccess.insert_or_assign(idOf(database), std::move(access));
    return true;
}

void forgetJournalAccess(const struct stat& database) {
    std::lock_guard lock(accessMutex);
    journalAccess.erase(idOf(database));
}

QString unshareableJournal(const QByteArray& databasePath, const struct stat& database) {
    if (acl_extended_file(databasePath.constData()) == 1)
        return QStringLiteral("die Datenbankdatei trägt eine erweiterte Zugriffsliste (ACL)");
    if (system::groupBeyondOthers(database) && !system::ownerInGroup(database))
        return QStringLiteral("der Eigentümer der Datenbankdatei gehört nicht zu ihrer Gruppe");
    return {};
}

} // namespace zarfin::jet::detail
