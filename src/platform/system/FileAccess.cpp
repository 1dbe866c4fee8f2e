#include "platform/system/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zarfin::system {

namespace {

std::vector<char> userRecord(uid_t uid, passwd* entry) {
    std::vector<char> buffer(16384);
    passwd* found = nullptr;
    if (getpwuid_r(uid, entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return buffer;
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

// The reference's access ACL on a file of another owner or group: the reference's
// group gets a named entry where the maker could not give the file that group (the
// owning group's entry then gets what everybody gets), and the reference's owner
// gets one where it is not the file's owner.
bool setAcl(int fd, const QByteArray& referencePath, const struct stat& made, const struct stat& reference) {
    acl_t acl = acl_get_file(referencePath.constData(), ACL_TYPE_ACCESS);
    if (!acl) return false;
    bool ok = true;
    bool added = false;
    if (made.st_gid != reference.st_gid) {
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
    if (ok) ok = acl_set_fd(fd, acl) == 0;
    const int error = errno;
    acl_free(acl);
    errno = error;
    return ok;
}

// A new file in a folder that its group, and not everybody, may write in: every
// member may replace the file there, so each gets what its maker gets. A folder
// everybody writes in (/tmp) is nobody's group folder. A default ACL of the
// folder has given the file its access already; a maker outside the folder's
// group keeps its own.
bool shareInFolder(int fd, const QByteArray& folderPath) {
    struct stat folder {};
    struct stat made {};
    if (::stat(folderPath.constData(), &folder) != 0 || ::fstat(fd, &made) != 0) return false;
    if (!(folder.st_mode & S_IWGRP) || (folder.st_mode & S_IWOTH) || acl_extended_fd(fd) == 1) return true;
    if (made.st_gid != folder.st_gid && ::fchown(fd, uid_t(-1), folder.st_gid) != 0) return errno == EPERM;
    const mode_t mode = (made.st_mode & 0707) | ((made.st_mode & 0600) >> 3);
    return ::fchmod(fd, mode) == 0;
}

} // namespace

const FileCalls& plainFileCalls() {
    static const FileCalls calls{::fchown, ::fchmod};
    return calls;
}

bool groupBeyondOthers(const struct stat& file) {
    return (permissionBits(file, 3) & ~permissionBits(file, 0)) != 0;
}

// An owner the user database does not know counts as outside.
bool ownerInGroup(const struct stat& file) {
    if (file.st_uid == 0) return true;
    passwd owner{};
    const std::vector<char> record = userRecord(file.st_uid, &owner);
    if (record.empty()) return false;
    if (owner.pw_gid == file.st_gid) return true;
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    while (getgrouplist(owner.pw_name, owner.pw_gid, groups.data(), &count) < 0)
        groups.resize(std::size_t(count));
    groups.resize(std::size_t(count));
    return std::find(groups.begin(), groups.end(), file.st_gid) != groups.end();
}

bool shareLike(int fd, const QByteArray& referencePath, const struct stat& reference,
               const FileCalls& calls) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    const bool root = ::geteuid() == 0;
    // Made by another user, whose own program gives it the access.
    if (made.st_uid != ::geteuid() && !root) return true;
    if (root && made.st_uid != reference.st_uid &&
        calls.fchown(fd, reference.st_uid, reference.st_gid) == 0) {
        made.st_uid = reference.st_uid;
        made.st_gid = reference.st_gid;
    }
    if (made.st_gid != reference.st_gid && calls.fchown(fd, uid_t(-1), reference.st_gid) == 0)
        made.st_gid = reference.st_gid;
    // Refused to a maker outside the group: an entry of the ACL gives the group its access.
    if (made.st_gid != reference.st_gid && errno != EPERM) return false;
    // A change of group may clear bits; and the mask of the process may have left some out.
    if (calls.fchmod(fd, reference.st_mode & 0777) != 0) return false;
    const bool extended = acl_extended_file(referencePath.constData()) == 1;
    const bool groupMissing = made.st_gid != reference.st_gid && groupBeyondOthers(reference);
    // What the owner may do beyond everybody needs a way in for the owner: the group, or an entry.
    const bool ownerMissing = made.st_uid != reference.st_uid &&
                              (permissionBits(reference, 6) & ~permissionBits(reference, 0)) != 0 &&
                              !(made.st_gid == reference.st_gid && ownerInGroup(reference));
    return !(extended || groupMissing || ownerMissing) || setAcl(fd, referencePath, made, reference);
}

bool shareLike(int fd, const QString& reference) {
    const QByteArray path = QFile::encodeName(reference);
    struct stat info {};
    if (::stat(path.constData(), &info) == 0) return shareLike(fd, path, info);
    if (errno != ENOENT) return false;
    return shareInFolder(fd, QFile::encodeName(QFileInfo(reference).absolutePath()));
}

namespace {

// `like` names whose group and rights the file should have had.
QString unshared(const QString& file, const QString& like, int error) {
    return QStringLiteral("Die Datei %1 kann die Gruppe und die Rechte %2 nicht erhalten, mit denen die "
                          "anderen Benutzer sie lesen und schreiben: %3")
        .arg(file, like, QString::fromLocal8Bit(std::strerror(error)));
}

QString ofFolder(const QString& folder) { return QStringLiteral("des Ordners ") + folder; }

// Runs `share` on the file; why it failed, or empty.
template <class Share, class Reason>
QString sharedFile(const QString& file, Share share, Reason reason) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    const bool shared = fd >= 0 && share(fd);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return shared ? QString() : reason(error);
}

} // namespace

QString unsharedReason(const QString& file, const QString& reference, int error) {
    const QFileInfo info(reference);
    return unshared(file, info.exists() ? QStringLiteral("von ") + reference : ofFolder(info.absolutePath()), error);
}

QString shareFileLike(const QString& file, const QString& reference) {
    return sharedFile(file, [&](int fd) { return shareLike(fd, reference); },
                      [&](int error) { return unsharedReason(file, reference, error); });
}

QString shareNewFile(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    return sharedFile(file, [&](int fd) { return shareInFolder(fd, QFile::encodeName(folder)); },
                      [&](int error) { return unshared(file, ofFolder(folder), error); });
}

QString replaceWith(const QString& temp, const QString& target) {
    if (QString unshared = shareFileLike(temp, target); !unshared.isEmpty()) return unshared;
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) return {};
    return target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

QString ownerAndRights(const struct stat& file) {
    passwd owner{};
    const std::vector<char> record = userRecord(file.st_uid, &owner);
    const QString user =
        record.empty() ? QString::number(file.st_uid) : QString::fromLocal8Bit(owner.pw_name);
    group entry{};
    std::vector<char> buffer(16384);
    group* found = nullptr;
    const QString groupName =
        getgrgid_r(file.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
            ? QString::fromLocal8Bit(found->gr_name)
            : QString::number(file.st_gid);
    QString rights;
    for (int shift = 6; shift >= 0; shift -= 3)
        for (const auto& [bit, letter] : {std::pair{4, u'r'}, std::pair{2, u'w'}, std::pair{1, u'x'}})
            rights += (permissionBits(file, shift) & mode_t(bit)) ? QChar(letter) : QChar(u'-');
    return QStringLiteral("dem Benutzer „%1“ und der Gruppe „%2“ mit den Rechten %3")
        .arg(user, groupName, rights);
}

} // namespace zarfin::system
