#include "platform/jet/FileAccess.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/acl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zarfin::jet::detail {

namespace {

// Through SQLite's table of system calls, so that a test can fail them as it fails SQLite's own.
template <class Call>
Call systemCall(const char* name) {
    sqlite3_vfs* unixLayer = sqlite3_vfs_find("unix");
    return reinterpret_cast<Call>(unixLayer->xGetSystemCall(unixLayer, name));
}
using Fchown = int (*)(int, uid_t, gid_t);
using Fchmod = int (*)(int, mode_t);

std::vector<char> userRecord(uid_t uid, passwd* entry) {
    std::vector<char> buffer(16384);
    passwd* found = nullptr;
    if (getpwuid_r(uid, entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return buffer;
}

// Root passes every permission check; an owner the user database does not know counts as outside.
bool ownerInGroup(const struct stat& file) {
    if (file.st_uid == 0) return true;
    passwd owner {};
    const std::vector<char> record = userRecord(file.st_uid, &owner);
    if (record.empty()) return false;
    if (owner.pw_gid == file.st_gid) return true;
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    while (getgrouplist(owner.pw_name, owner.pw_gid, groups.data(), &count) < 0) groups.resize(std::size_t(count));
    groups.resize(std::size_t(count));
    return std::find(groups.begin(), groups.end(), file.st_gid) != groups.end();
}

mode_t permissionBits(const struct stat& file, int shift) { return (file.st_mode >> shift) & 7; }

// The group may do more than everybody: a file beside the database needs the group.
bool groupMatters(const struct stat& database) {
    return (permissionBits(database, 3) & ~permissionBits(database, 0)) != 0;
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
    if (acl_create_entry(acl, &e) != 0 || acl_set_tag_type(e, tag) != 0 || acl_set_qualifier(e, &id) != 0) return nullptr;
    return e;
}

bool copyPermissions(acl_entry_t from, acl_entry_t to) {
    acl_permset_t permissions = nullptr;
    return from && to && acl_get_permset(from, &permissions) == 0 && acl_set_permset(to, permissions) == 0;
}

// The database's access ACL on a file of another owner or group: the database's
// group gets a named entry where the maker could not give the file that group (the
// owning group's entry then gets what everybody gets), and the database's owner
// gets one where it is not the file's owner.
bool setAcl(int fd, const QByteArray& databasePath, const struct stat& made, const struct stat& database) {
    acl_t acl = acl_get_file(databasePath.constData(), ACL_TYPE_ACCESS);
    if (!acl) return false;
    bool ok = true;
    bool added = false;
    if (made.st_gid != database.st_gid) {
        acl_entry_t owningGroup = aclEntry(&acl, ACL_GROUP_OBJ);
        ok = copyPermissions(owningGroup, aclEntry(&acl, ACL_GROUP, database.st_gid)) &&
             copyPermissions(aclEntry(&acl, ACL_OTHER), owningGroup);
        added = true;
    }
    if (ok && made.st_uid != database.st_uid) {
        ok = copyPermissions(aclEntry(&acl, ACL_USER_OBJ), aclEntry(&acl, ACL_USER, database.st_uid));
        added = true;
    }
    if (ok && added) ok = acl_calc_mask(&acl) == 0;
    if (ok) ok = acl_set_fd(fd, acl) == 0;
    const int error = errno;
    acl_free(acl);
    errno = error;
    return ok;
}

} // namespace

bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    const bool root = ::geteuid() == 0;
    // Made by another user, whose own layer gives it the access.
    if (made.st_uid != ::geteuid() && !root) return true;
    if (root && made.st_uid != database.st_uid &&
        systemCall<Fchown>("fchown")(fd, database.st_uid, database.st_gid) == 0) {
        made.st_uid = database.st_uid;
        made.st_gid = database.st_gid;
    }
    if (made.st_gid != database.st_gid && systemCall<Fchown>("fchown")(fd, uid_t(-1), database.st_gid) == 0)
        made.st_gid = database.st_gid;
    // Refused to a maker outside the group: an entry of the ACL gives the group its access.
    if (made.st_gid != database.st_gid && errno != EPERM) return false;
    // A change of group may clear bits; and the mask of the process may have left some out.
    if (systemCall<Fchmod>("fchmod")(fd, database.st_mode & 0777) != 0) return false;
    const bool extended = acl_extended_file(databasePath.constData()) == 1;
    const bool groupMissing = made.st_gid != database.st_gid && groupMatters(database);
    // What the owner may do beyond everybody needs a way in for the owner: the group, or an entry.
    const bool ownerMissing = made.st_uid != database.st_uid &&
                              (permissionBits(database, 6) & ~permissionBits(database, 0)) != 0 &&
                              !(made.st_gid == database.st_gid && ownerInGroup(database));
    return !(extended || groupMissing || ownerMissing) || setAcl(fd, databasePath, made, database);
}

QString unshareableJournal(const QByteArray& databasePath, const struct stat& database) {
    if (acl_extended_file(databasePath.constData()) == 1)
        return QStringLiteral("die Datenbankdatei trägt eine erweiterte Zugriffsliste (ACL)");
    if (groupMatters(database) && !ownerInGroup(database))
        return QStringLiteral("der Eigentümer der Datenbankdatei gehört nicht zu ihrer Gruppe");
    return {};
}

QString ownerAndRights(const struct stat& file) {
    passwd owner {};
    const std::vector<char> record = userRecord(file.st_uid, &owner);
    const QString user = record.empty() ? QString::number(file.st_uid) : QString::fromLocal8Bit(owner.pw_name);
    group entry {};
    std::vector<char> buffer(16384);
    group* found = nullptr;
    const QString groupName = getgrgid_r(file.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
                                  ? QString::fromLocal8Bit(found->gr_name)
                                  : QString::number(file.st_gid);
    QString rights;
    for (int shift = 6; shift >= 0; shift -= 3)
        for (const auto& [bit, letter] : {std::pair{4, u'r'}, std::pair{2, u'w'}, std::pair{1, u'x'}})
            rights += (permissionBits(file, shift) & mode_t(bit)) ? QChar(letter) : QChar(u'-');
    return QStringLiteral("dem Benutzer „%1“ und der Gruppe „%2“ mit den Rechten %3").arg(user, groupName, rights);
}

} // namespace zarfin::jet::detail
