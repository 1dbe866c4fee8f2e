/*
 * Judges whether a journal or lock file lying beside a database may belong to it, by setting the
 * file's owner and writers against those who may change the database. writersBeside() asks
 * mayChangeDatabase() about the owner first, then has the permission classes look for further
 * writers, and keeps the verdict in a map under one mutex. A kept verdict counts while the
 * recorded state of both files and of the accounts is unchanged; forgetWritersBeside() drops those
 * of one database. foreignLockFile() words a verdict as a message, and the other functions tell
 * what the effective user may do or who may remove a name.
 */
#include "platform/jet/Beside.h"

#include "platform/jet/FileAccess.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"
#include "platform/system/Permissions.h"

#include <QFile>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/acl.h>
#include <unistd.h>
#include <utility>

namespace zarfin::jet::detail {

namespace {

// What the writers of a file beside a database were judged on: the file and the database as
// they stood.
struct Judged {
    mode_t mode;
    uid_t owner;
    gid_t group;
    std::string acl;
    // Device and inode stand for the database itself, so another file put under the same path does
    // not inherit the verdict.
    dev_t databaseDevice;
    ino_t databaseInode;
    mode_t databaseMode;
    uid_t databaseOwner;
    gid_t databaseGroup;
    std::string databaseAcl;
    // Who was in which group (system::accountsStamp()).
    std::string accounts;
    Writers writers;

    // Size and times are left out: writing to the journal keeps its verdict, while a changed mode,
    // owner, group or ACL on either file ends it.
    bool same(const struct stat& journal, std::string_view journalAcl, const struct stat& database,
              std::string_view stored, std::string_view accountsNow) const {
        return mode == journal.st_mode && owner == journal.st_uid && group == journal.st_gid &&
               databaseDevice == database.st_dev && databaseInode == database.st_ino &&
               databaseMode == database.st_mode && databaseOwner == database.st_uid &&
               databaseGroup == database.st_gid && acl == journalAcl && databaseAcl == stored &&
               accounts == accountsNow;
    }
};

// Never destroyed with the program's statics, as the journal layer's own (JournalVfs.cpp).
std::mutex& judgedMutex = *new std::mutex;
// The key is the journal's or lock file's device and inode. An inode number can come back for a
// later file, which is why a hit still has to pass same().
std::map<std::pair<dev_t, ino_t>, Judged>& judged = *new std::map<std::pair<dev_t, ino_t>, Judged>;

} // namespace

bool mayChangeDatabase(uid_t user, const struct stat& database, const QByteArray& path) {
    return system::trustedOwner(user) || user == database.st_uid || system::mayWrite(user, database, path);
}

// Unlinking is decided by the folder: AT_EACCESS tests the effective user, as unlink does. In a
// sticky folder of root's, user 1000 may remove a name of his own but not one of user 1001.
bool mayRemoveName(const system::Folder& folder, const struct stat& info) {
    struct stat home {};
    const uid_t user = ::geteuid();
    return ::fstat(folder.handle(), &home) == 0 && ::faccessat(folder.handle(), ".", W_OK | X_OK, AT_EACCESS) == 0 &&
           (!(home.st_mode & S_ISVTX) || user == 0 || user == info.st_uid || user == home.st_uid);
}

QString nameRemovers(const system::Folder& folder, const struct stat& info) {
    struct stat home {};
    const QString owner = system::userNameOf(info.st_uid);
    // The folder's owner is named only where the sticky bit gives him a say and he is neither root
    // nor the file's owner, who are in the sentence already.
    if (::fstat(folder.handle(), &home) == 0 && (home.st_mode & S_ISVTX) && home.st_uid != 0 && home.st_uid != info.st_uid)
        return QStringLiteral("root, der Benutzer „%1“, dem er gehört, oder der Eigentümer des Ordners „%2“")
            .arg(owner, system::userNameOf(home.st_uid));
    return QStringLiteral("root oder der Benutzer „%1“, dem er gehört,").arg(owner);
}

Writers writersBeside(int fd, const struct stat& journal, const struct stat& database, const QByteArray& path) {
    const std::pair<dev_t, ino_t> id{journal.st_dev, journal.st_ino};
    const std::optional<std::string> journalAcl = fd >= 0 ? storedAcl(fd, {}) : std::nullopt;
    const std::optional<std::string> databaseAcl = fd >= 0 ? storedAcl(-1, path) : std::nullopt;
    const bool comparable = journalAcl && databaseAcl;
    // Taken before the judging: if the accounts change meanwhile, the verdict is kept under the
    // old stamp and the next call judges again.
    std::string accounts = comparable ? system::accountsStamp() : std::string();
    if (comparable) {
        std::lock_guard lock(judgedMutex);
        const auto it = judged.find(id);
        if (it != judged.end() && it->second.same(journal, *journalAcl, database, *databaseAcl, accounts))
            return it->second.writers;
    }
    Writers writers;
    writers.ownerMayChange = mayChangeDatabase(journal.st_uid, database, path);
    // Here wider is empty because nobody looked, so a caller has to test ownerMayChange before
    // reading it.
    if (fd < 0 || !writers.ownerMayChange) return writers;
    system::UserDatabase users;
    // The path through /proc/self/fd leads to the open file even if its name has since been given
    // to another.
    const system::Permissions access("/proc/self/fd/" + QByteArray::number(fd), journal);
    writers.wider = access.beyond(system::Permissions(path, database), ACL_WRITE, users, ::geteuid());
    // Without both ACLs a later change could go unseen, so such a verdict is not kept.
    if (!comparable) return writers;
    std::lock_guard lock(judgedMutex);
    judged.insert_or_assign(id,
                            Judged{journal.st_mode, journal.st_uid, journal.st_gid, *journalAcl,
                                   database.st_dev, database.st_ino, database.st_mode, database.st_uid,
                                   database.st_gid, *databaseAcl, std::move(accounts), writers});
    return writers;
}

void forgetWritersBeside(const struct stat& database) {
    std::lock_guard lock(judgedMutex);
    // The map is keyed by the file beside the database, so finding a database's entries takes a
    // pass over the whole map.
    std::erase_if(judged, [&](const auto& entry) {
        return entry.second.databaseDevice == database.st_dev &&
               entry.second.databaseInode == database.st_ino;
    });
}

bool mayMakeLockFile(const QByteArray& database) {
    struct stat file {};
    return ::stat(database.constData(), &file) != 0 || file.st_uid == ::geteuid() ||
           system::mayWrite(::geteuid(), file, database);
}

QString foreignLockFile(int fd, const QByteArray& path, const QByteArray& database) {
    struct stat info {}, file {};
    if (::fstat(fd, &info) != 0) return {};
    // With no database to measure against, this first value stands: the owner must pass
    // trustedOwner(), and no wider writer is looked for.
    Writers writers{system::trustedOwner(info.st_uid), {}};
    if (::stat(database.constData(), &file) == 0) writers = writersBeside(fd, info, file, database);
    if (writers.ownerMayChange && writers.wider.isEmpty()) return {};
    const QString described = QFile::decodeName(path) + QStringLiteral(" ist ") + system::describeStat(info, {});
    return described + (writers.ownerMayChange
                            ? QStringLiteral(": %1 darf sie schreiben, aber die Datenbank nicht ändern.").arg(writers.wider)
                            : QStringLiteral(": Ihr Eigentümer darf die Datenbank nicht ändern."));
}

} // namespace zarfin::jet::detail
