#include "platform/system/FileAccess.h"

#include "platform/system/Permissions.h"

#include "platform/system/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <acl/libacl.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <sys/acl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zarfin::system {

namespace {

// Root counts as in every group; a user the user database does not know as outside.
bool userInGroup(uid_t user, gid_t group) {
    if (user == 0) return true;
    const std::vector<gid_t> groups = groupsOf(user);
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

mode_t permissionBits(const struct stat& file, int shift) {
    return (file.st_mode >> shift) & 7;
}

// The entry of `tag` (for `id` where the tag names one), made when missing.
acl_entry_t aclEntry(acl_t* acl, acl_tag_t tag, id_t id = 0) {
    acl_entry_t e = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(*acl, which, &e) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t t = ACL_UNDEFINED_TAG;
        acl_get_tag_type(e, &t);
        if (t != tag) continue;
        if (tag != ACL_USER && tag != ACL_GROUP) return e;
        void* qualifier = acl_get_qualifier(e);
        const bool same = qualifier && *static_cast<id_t*>(qualifier) == id;
        acl_free(qualifier);
        if (same) return e;
    }
    if (acl_create_entry(acl, &e) != 0 || acl_set_tag_type(e, tag) != 0 || acl_set_qualifier(e, &id) != 0)
        return nullptr;
    return e;
}

bool copyPermissions(acl_entry_t from, acl_entry_t to) {
    acl_permset_t permissions = nullptr;
    return from && to && acl_get_permset(from, &permissions) == 0 && acl_set_permset(to, permissions) == 0;
}

// Each entry the mask narrows gets only what the mask lets it have: a mask made
// anew for added entries must not give the others more than the reference did.
bool applyMask(acl_t acl) {
    acl_entry_t mask = nullptr;
    for (int which = ACL_FIRST_ENTRY; !mask && acl_get_entry(acl, which, &mask) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(mask, &tag) != 0 || tag != ACL_MASK) mask = nullptr;
    }
    acl_permset_t allowed = nullptr;
    if (!mask) return true;
    if (acl_get_permset(mask, &allowed) != 0) return false;
    acl_entry_t e = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &e) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(e, &tag);
        if (tag != ACL_USER && tag != ACL_GROUP && tag != ACL_GROUP_OBJ) continue;
        acl_permset_t permissions = nullptr;
        if (acl_get_permset(e, &permissions) != 0) return false;
        for (const acl_perm_t perm : {ACL_READ, ACL_WRITE, ACL_EXECUTE})
            if (acl_get_perm(allowed, perm) == 0 && acl_delete_perm(permissions, perm) != 0) return false;
        if (acl_set_permset(e, permissions) != 0) return false;
    }
    return true;
}

// The reference's access ACL on a file of another owner or group: the reference's
// group gets a named entry where the maker could not give the file that group (the
// owning group's entry then gets what everybody gets), and the reference's owner
// gets one where it is not the file's owner.
bool setAcl(int fd, const QByteArray& referencePath, const struct stat& made, const struct stat& reference,
            const FileCalls& calls) {
    acl_t acl = acl_get_file(referencePath.constData(), ACL_TYPE_ACCESS);
    if (!acl) return false;
    const bool adding = made.st_gid != reference.st_gid || made.st_uid != reference.st_uid;
    bool ok = !adding || applyMask(acl);
    bool added = false;
    if (ok && made.st_gid != reference.st_gid) {
        acl_entry_t owningGroup = aclEntry(&acl, ACL_GROUP_OBJ);
        ok = copyPermissions(owningGroup, aclEntry(&acl, ACL_GROUP, reference.st_gid)) &&
             copyPermissions(aclEntry(&acl, ACL_OTHER), owningGroup);
        added = true;
    }
    if (ok && made.st_uid != reference.st_uid) {
        ok = copyPermissions(aclEntry(&acl, ACL_USER_OBJ), aclEntry(&acl, ACL_USER, reference.st_uid));
        added = true;
    }
    if (ok && added) ok = acl_calc_mask(&acl) == 0;
    if (ok) ok = calls.aclSetFd(fd, acl) == 0;
    const int error = errno;
    acl_free(acl);
    errno = error;
    return ok;
}

bool hasMask(acl_t acl) {
    acl_entry_t e = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &e) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(e, &tag) == 0 && tag == ACL_MASK) return true;
    }
    return false;
}

// What a file made in the folder with 0666 gets from the folder's default ACL:
// the entries without execute rights. False, with errno, where the folder has none
// (ENODATA) or the file takes none.
bool inheritDefaultAcl(int fd, const Folder& folder) {
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(folder.handle());
    acl_t acl = acl_get_file(handle.constData(), ACL_TYPE_DEFAULT);
    if (!acl) return false;
    bool ok = acl_entries(acl) > 0;
    if (!ok) errno = ENODATA;
    const acl_tag_t groupClass = hasMask(acl) ? ACL_MASK : ACL_GROUP_OBJ;
    acl_entry_t e = nullptr;
    for (int which = ACL_FIRST_ENTRY; ok && acl_get_entry(acl, which, &e) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(e, &tag);
        if (tag != ACL_USER_OBJ && tag != ACL_OTHER && tag != groupClass) continue;
        acl_permset_t permissions = nullptr;
        ok = acl_get_permset(e, &permissions) == 0 && acl_delete_perm(permissions, ACL_EXECUTE) == 0 &&
             acl_set_permset(e, permissions) == 0;
    }
    if (ok) ok = acl_set_fd(fd, acl) == 0;
    const int error = errno;
    acl_free(acl);
    errno = error;
    return ok;
}

// The file's ACL from `mode`, with entries that give `group` (the owning group then
// gets what everybody gets) and `user`, where set, what the owner may do.
bool enterAcl(int fd, mode_t mode, std::optional<gid_t> group, std::optional<uid_t> user) {
    acl_t acl = acl_from_mode(mode);
    if (!acl) return false;
    bool ok = true;
    if (group)
        ok = copyPermissions(aclEntry(&acl, ACL_USER_OBJ), aclEntry(&acl, ACL_GROUP, *group)) &&
             copyPermissions(aclEntry(&acl, ACL_OTHER), aclEntry(&acl, ACL_GROUP_OBJ));
    if (ok && user) ok = copyPermissions(aclEntry(&acl, ACL_USER_OBJ), aclEntry(&acl, ACL_USER, *user));
    ok = ok && acl_calc_mask(&acl) == 0 && acl_set_fd(fd, acl) == 0;
    const int error = errno;
    acl_free(acl);
    errno = error;
    return ok;
}

// Nobody's until the program opens a company file.
std::atomic<uid_t> companyFileOwner{uid_t(-1)};
[[maybe_unused]] const bool companyFileReset = registerStateReset([] { companyFileOwner = uid_t(-1); });

std::mutex companyFolderLock;
QString companyFolderPath;
[[maybe_unused]] const bool companyFolderReset = registerStateReset([] {
    const std::lock_guard lock(companyFolderLock);
    companyFolderPath.clear();
});

} // namespace

// A new file: the bits the umask leaves, or what the folder's default ACL gives.
// In a folder that its group, and not everybody, may write in every member may
// replace the file, so each gets what its maker gets, and so does the company
// file's owner where outside that group: the company's files are its. Whoever owns
// the folder gets nothing of its own: one who left the group keeps no access
// through the files made after. A folder everybody writes in (/tmp) is nobody's
// group folder.
bool shareAsNew(int fd, const Folder& home) {
    struct stat folder {};
    struct stat made {};
    if (!home.isOpen()) {
        errno = home.systemError();
        return false;
    }
    if (::fstat(home.handle(), &folder) != 0 || ::fstat(fd, &made) != 0) return false;
    if (inheritDefaultAcl(fd, home)) return true;
    mode_t mode = ownFileMode();
    if (!(folder.st_mode & S_IWGRP) || (folder.st_mode & S_IWOTH)) return ::fchmod(fd, mode) == 0;
    const bool inGroup = made.st_gid == folder.st_gid || ::fchown(fd, uid_t(-1), folder.st_gid) == 0;
    if (!inGroup && errno != EPERM) return false;
    if (inGroup) mode |= (mode & 0600) >> 3;
    if (::fchmod(fd, mode) != 0) return false;
    const uid_t company = companyFileOwner;
    const bool companyOutside =
        company != uid_t(-1) && company != made.st_uid && !userInGroup(company, folder.st_gid);
    if (inGroup && !companyOutside) return true;
    // Entries of the ACL, after the bits have narrowed the file; where the file system
    // takes no ACL the file stays as the bits made it.
    return enterAcl(fd, mode, inGroup ? std::nullopt : std::optional(folder.st_gid),
                    companyOutside ? std::optional(company) : std::nullopt) ||
           errno == EOPNOTSUPP;
}

void setCompanyFile(const QString& path) {
    const AccessOf file(path);
    companyFileOwner = file.isFile() ? file.info().st_uid : uid_t(-1);
    const QString resolved =
        file.isFile() ? QFileInfo(QFile::decodeName(file.handlePath())).canonicalFilePath() : QString();
    const QString folder = resolved.isEmpty() ? QString() : QFileInfo(resolved).path();
    const std::lock_guard lock(companyFolderLock);
    companyFolderPath = folder;
}

QString companyFolder() {
    const std::lock_guard lock(companyFolderLock);
    return companyFolderPath;
}

AccessOf::AccessOf(const QString& path, Role role) : path_(path), role_(role) {
    QString name, refused;
    fd_ = Folder::of(path, &name).openFollowingOwnLinks(name, O_PATH, &refused);
    judge();
}

AccessOf::AccessOf(const Folder& folder, const QString& name, Role role)
    : path_(folder.filePath(name)), role_(role), fd_(folder.open(name, O_PATH)) {
    judge();
}

void AccessOf::judge() {
    if (fd_ < 0 || ::fstat(fd_, &info_) != 0) error_ = errno;
    else if (!S_ISREG(info_.st_mode)) error_ = EPERM;
}

AccessOf::~AccessOf() {
    if (fd_ >= 0) ::close(fd_);
}

// Any member of a folder's group can have put a file of his under a name there; the
// company file's owner decides its access anyway.
bool AccessOf::lends() const {
    return isFile() && (companyFile() || trustedOwner(info_.st_uid) || info_.st_uid == companyFileOwner);
}

// A new file gets the folder's group where the folder passes it on (setgid), else the
// maker's; the maker may give it any group of his own.
QString whyNotTakenPlace(const AccessOf& like, const Folder& home) {
    if (!like.isFile() || ::geteuid() == 0) return {};
    const gid_t group = like.info().st_gid;
    struct stat folder {};
    if (home.isOpen() && ::fstat(home.handle(), &folder) == 0 && (folder.st_mode & S_ISGID) && folder.st_gid == group)
        return {};
    if (::getegid() == group || userInGroup(::geteuid(), group)) return {};
    return QStringLiteral("Die Datei %1 kann nicht ersetzt werden: Eine neue Datei des Benutzers „%2“ erhielte nicht "
                          "ihre Gruppe „%3“, mit der die anderen Benutzer sie lesen und schreiben, da der Benutzer "
                          "dieser Gruppe nicht angehört und der Ordner %4 sie neuen Dateien nicht weitergibt.")
        .arg(like.path(), userNameOf(::geteuid()), groupNameOf(group), home.path());
}

QByteArray AccessOf::handlePath() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

const FileCalls& plainFileCalls() {
    static const FileCalls calls{::fchown, ::fchmod, ::acl_set_fd};
    return calls;
}

bool trustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// As the kernel decides (Permissions).
bool mayWrite(uid_t user, const struct stat& file, const QByteArray& path) {
    return Permissions(path, file).userMay(user, ACL_WRITE);
}

bool groupBeyondOthers(const struct stat& file) {
    return (permissionBits(file, 3) & ~permissionBits(file, 0)) != 0;
}

bool ownerInGroup(const struct stat& file) { return userInGroup(file.st_uid, file.st_gid); }

bool shareLike(int fd, const QByteArray& referencePath, const struct stat& reference, bool made,
               const FileCalls& calls) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) return false;
    // Another user's file is its maker's to share; a file root has just made is root's.
    if (file.st_uid != ::geteuid()) return true;
    if (made && file.st_uid == 0 && reference.st_uid != 0 &&
        calls.fchown(fd, reference.st_uid, reference.st_gid) == 0) {
        file.st_uid = reference.st_uid;
        file.st_gid = reference.st_gid;
    }
    if (file.st_gid != reference.st_gid && calls.fchown(fd, uid_t(-1), reference.st_gid) == 0)
        file.st_gid = reference.st_gid;
    // Refused to a maker outside the group: an entry of the ACL gives the group its access.
    if (file.st_gid != reference.st_gid && errno != EPERM) return false;
    const bool extended = acl_extended_file(referencePath.constData()) == 1;
    const bool groupMissing = file.st_gid != reference.st_gid && groupBeyondOthers(reference);
    // The owner reaches the file through its group where it belongs to it, else as everybody
    // does; what it may do beyond that needs an entry of its own.
    const mode_t ownerReach = file.st_gid == reference.st_gid && ownerInGroup(reference)
                                  ? permissionBits(reference, 3)
                                  : permissionBits(reference, 0);
    const bool ownerMissing =
        file.st_uid != reference.st_uid && (permissionBits(reference, 6) & ~ownerReach) != 0;
    // The ACL sets the bits with the entries in one step: the group bits never come first.
    if (extended || groupMissing || ownerMissing) return setAcl(fd, referencePath, file, reference, calls);
    // A change of group may clear bits; and the mask of the process may have left some out.
    return giveBits(fd, reference.st_mode & 0777, calls);
}

// The bits alone would set the mask of entries that a folder's default ACL gave the file
// (with 0600 an empty one) to the group's bits, and so open it to them: they go first.
bool giveBits(int fd, mode_t mode, const FileCalls& calls) {
    if (acl_extended_fd(fd) == 1) {
        acl_t acl = acl_from_mode(mode & 0777);
        if (!acl) return false;
        const bool set = calls.aclSetFd(fd, acl) == 0;
        const int error = errno;
        acl_free(acl);
        errno = error;
        if (!set) return false;
    }
    return calls.fchmod(fd, mode) == 0;
}

bool shareLike(int fd, const AccessOf& like, const Folder& home, bool made) {
    if (like.lends()) {
        if (!shareLike(fd, like.handlePath(), like.info(), made)) return false;
        // A named entry of the ACL is no group of the file: the company file's readers by its group keep no less.
        struct stat now {};
        if (!like.companyFile() || (::fstat(fd, &now) == 0 && (now.st_uid != ::geteuid() || now.st_gid == like.info().st_gid)))
            return true;
        errno = EPERM;
        return false;
    }
    // None there, or a name that is no file of its own (a link not followed).
    if (!like.isFile() && like.error() != ENOENT && like.error() != EPERM) {
        errno = like.error();
        return false;
    }
    const bool shared = shareAsNew(fd, home);
    if (!shared || !like.isFile()) return shared;
    // Another member's file may have been put there to be copied: the new file is the
    // folder's, no wider than that file was for the group and everybody else.
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    return ::fchmod(fd, now.st_mode & 0777 & (like.info().st_mode | 0700)) == 0;
}

bool shareLike(int fd, const QString& reference, bool made) {
    QString name;
    const AccessOf like(reference);
    return shareLike(fd, like, Folder::of(reference, &name), made);
}

QString unsharedReason(const QString& file, const QString& reference, int error) {
    struct stat info {};
    const QString like = ::lstat(QFile::encodeName(reference).constData(), &info) == 0 && S_ISREG(info.st_mode)
                             ? QStringLiteral("von ") + reference
                             : QStringLiteral("des Ordners ") + QFileInfo(reference).absolutePath();
    return QStringLiteral("Die Datei %1 kann die Gruppe und die Rechte %2 nicht erhalten, mit denen die "
                          "anderen Benutzer sie lesen und schreiben: %3")
        .arg(file, like, QString::fromLocal8Bit(std::strerror(error)));
}

int openToRead(const QString& path, QString* refused, qint64 limit) {
    // The name of a descriptor of this process's leads to that very file, whatever its
    // name in its folder leads to now: the kernel follows it, never its text.
    static const QRegularExpression ownDescriptor(QStringLiteral("^/proc/self/fd/\\d+$"));
    if (ownDescriptor.match(path).hasMatch()) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (limit < 0 || info.st_size <= limit) &&
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
            return fd;
        const int error = fd < 0 ? errno : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        if (fd >= 0) ::close(fd);
        *refused = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        errno = error;
        return -1;
    }
    QString name;
    const Folder folder = Folder::of(path, &name);
    if (!folder.isOpen() && folder.systemError() == EPERM) *refused = folder.errorString();
    return folder.openToRead(name, refused, limit);
}

bool openToRead(QFile& file, const QString& path, QString* refused) {
    refused->clear();
    const int fd = openToRead(path, refused);
    if (fd < 0) return false;
    file.setFileName(path);
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

bool readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* refused) {
    bytes->clear();
    refused->clear();
    const int fd = openToRead(path, refused, limit);
    if (fd < 0) return false;
    struct stat info {};
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    qint64 size = error == 0 ? qint64(info.st_size) : 0;
    // The file may grow while it is read: a byte beyond the limit shows it.
    while (error == 0 && size <= limit) {
        const qint64 chunk = std::min<qint64>(65536, limit + 1 - bytes->size());
        const qsizetype before = bytes->size();
        bytes->resize(before + qsizetype(chunk));
        const ssize_t n = ::read(fd, bytes->data() + before, std::size_t(chunk));
        bytes->resize(before + std::max<qsizetype>(0, n));
        if (n < 0 && errno != EINTR) error = errno;
        if (n == 0) break;
        size = std::max<qint64>(size, bytes->size());
    }
    ::close(fd);
    if (error == 0 && size <= limit) return true;
    bytes->clear();
    *refused = error != 0 ? QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                                .arg(path, QString::fromLocal8Bit(std::strerror(error)))
                          : tooLargeToRead(path, size, limit);
    errno = error != 0 ? error : EFBIG;
    return false;
}

QString tooLargeToRead(const QString& path, qint64 size, qint64 limit) {
    const QLocale german(QLocale::German);
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden: Sie ist mit %2 Bytes größer, als eine solche Datei "
                          "sein kann (höchstens %3 Bytes).")
        .arg(path, german.toString(size), german.toString(limit));
}

// The kernel tells the umask without changing it; a process's threads share it.
mode_t ownFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) return mode_t(0666 & ~line.mid(6).trimmed().toUInt(nullptr, 8));
    return mode_t(0644);
}

namespace {

struct Holder {
    QString user, group, rights;
};

Holder holderOf(const struct stat& file) {
    Holder holder{userNameOf(file.st_uid), groupNameOf(file.st_gid), {}};
    for (int shift = 6; shift >= 0; shift -= 3)
        for (const auto& [bit, letter] : {std::pair{4, u'r'}, std::pair{2, u'w'}, std::pair{1, u'x'}})
            holder.rights += (permissionBits(file, shift) & mode_t(bit)) ? QChar(letter) : QChar(u'-');
    return holder;
}

} // namespace

QString linkTextAt(int folder, const char* name) {
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlinkat(folder, name, target.data(), std::size_t(target.size()));
    return length < 0 ? QString() : QFile::decodeName(target.left(length));
}

QString ownerAndRights(const struct stat& file) {
    const Holder holder = holderOf(file);
    return QStringLiteral("dem Benutzer „%1“ und der Gruppe „%2“ mit den Rechten %3")
        .arg(holder.user, holder.group, holder.rights);
}

QString describeName(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return QStringLiteral("nicht vorhanden (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return describeStat(info, S_ISLNK(info.st_mode) ? linkTextAt(AT_FDCWD, name.constData()) : QString());
}

QString describeStat(const struct stat& info, const QString& linkText) {
    QString kind;
    if (S_ISLNK(info.st_mode))
        kind = QStringLiteral("eine symbolische Verknüpfung auf „%1“").arg(linkText);
    else if (S_ISDIR(info.st_mode))
        kind = QStringLiteral("ein Ordner");
    else if (S_ISREG(info.st_mode) && info.st_nlink > 1)
        kind = QStringLiteral("eine Datei mit %1 Namen (harte Verknüpfung)").arg(info.st_nlink);
    else if (S_ISREG(info.st_mode))
        kind = QStringLiteral("eine Datei");
    else
        kind = QStringLiteral("eine Gerätedatei, Pipe oder ein Socket");
    const Holder holder = holderOf(info);
    return QStringLiteral("%1 (Eigentümer „%2“, Gruppe „%3“, Rechte %4)").arg(kind, holder.user, holder.group, holder.rights);
}

int openTrusted(const QString& path, int flags, QString* refused, QString* reached) {
    QString name, why, at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const Folder folder = Folder::of(path, &name);
    const int fd = folder.isOpen() ? folder.openFollowingOwnLinks(name, flags, &why, &at) : -1;
    const int error = folder.isOpen() ? errno : folder.systemError();
    if (reached) *reached = at;
    if (fd < 0 && error == EPERM && refused) *refused = folder.isOpen() ? why : folder.errorString();
    errno = error;
    return fd;
}

QString trustedTarget(const QString& path, QString* refused) {
    QString reached;
    const int fd = openTrusted(path, O_PATH, refused, &reached);
    if (fd >= 0) ::close(fd);
    else if (errno == EPERM) return {};
    return reached;
}

} // namespace zarfin::system
