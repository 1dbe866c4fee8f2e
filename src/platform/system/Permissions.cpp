#include "platform/system/Permissions.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

// The user database's answers, grown until the entry fits.
template <typename Entry, typename Call>
std::vector<char> lookUp(Entry* entry, Call call) {
    std::vector<char> buffer(16384);
    Entry* found = nullptr;
    int error = 0;
    while ((error = call(entry, buffer.data(), buffer.size(), &found)) == ERANGE) buffer.resize(buffer.size() * 2);
    // Returned by name, the buffer moves and the entry's texts still point into it.
    if (error != 0 || !found) buffer.clear();
    return buffer;
}

bool allows(acl_entry_t entry, acl_perm_t permission) {
    acl_permset_t set = nullptr;
    return acl_get_permset(entry, &set) == 0 && acl_get_perm(set, permission) == 1;
}

acl_tag_t tagOf(acl_entry_t entry) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    acl_get_tag_type(entry, &tag);
    return tag;
}

id_t qualifierOf(acl_entry_t entry) {
    void* qualifier = acl_get_qualifier(entry);
    const id_t id = qualifier ? *static_cast<id_t*>(qualifier) : id_t(-1);
    acl_free(qualifier);
    return id;
}

// Each entry of `acl` in turn until `visit` answers true.
template <typename Visit>
bool anyEntry(acl_t acl, Visit visit) {
    acl_entry_t e = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &e) == 1; which = ACL_NEXT_ENTRY)
        if (visit(e, tagOf(e))) return true;
    return false;
}

} // namespace

std::vector<gid_t> groupsOf(uid_t user) {
    passwd entry{};
    const std::vector<char> record = lookUp(&entry, [user](passwd* e, char* b, size_t n, passwd** f) {
        return getpwuid_r(user, e, b, n, f);
    });
    if (record.empty()) return {};
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    while (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) groups.resize(std::size_t(count));
    groups.resize(std::size_t(count));
    return groups;
}

std::vector<uid_t> usersOfGroup(gid_t gid) {
    std::vector<uid_t> users;
    group entry{};
    const std::vector<char> record = lookUp(&entry, [gid](group* e, char* b, size_t n, group** f) {
        return getgrgid_r(gid, e, b, n, f);
    });
    for (char** member = record.empty() ? nullptr : entry.gr_mem; member && *member; ++member) {
        passwd user{};
        const char* name = *member;
        if (!lookUp(&user, [name](passwd* e, char* b, size_t n, passwd** f) { return getpwnam_r(name, e, b, n, f); })
                 .empty())
            users.push_back(user.pw_uid);
    }
    // The walk through the user database is one per process.
    static std::mutex walking;
    const std::lock_guard lock(walking);
    setpwent();
    passwd user{};
    std::vector<char> buffer(16384);
    passwd* found = nullptr;
    for (int error = 0; (error = getpwent_r(&user, buffer.data(), buffer.size(), &found)) != ENOENT;) {
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found) break;
        if (user.pw_gid == gid) users.push_back(user.pw_uid);
    }
    endpwent();
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    return users;
}

QString userNameOf(uid_t user) {
    passwd entry{};
    const std::vector<char> record = lookUp(&entry, [user](passwd* e, char* b, size_t n, passwd** f) {
        return getpwuid_r(user, e, b, n, f);
    });
    return record.empty() ? QString::number(user) : QString::fromLocal8Bit(entry.pw_name);
}

Permissions::Permissions(const QByteArray& path, const struct stat& info) : info_(info) {
    acl_ = acl_get_file(path.constData(), ACL_TYPE_ACCESS);
    // A file system without ACLs has the bits alone.
    if (!acl_) acl_ = acl_from_mode(info.st_mode);
}

Permissions::~Permissions() {
    if (acl_) acl_free(acl_);
}

bool Permissions::userMay(uid_t user, acl_perm_t permission) const {
    if (user == 0) return true;
    if (!acl_) return false;
    // The mask narrows named users and every group entry.
    const bool masked = anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) { return tag == ACL_MASK && !allows(e, permission); });
    if (user == info_.st_uid)
        return anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) { return tag == ACL_USER_OBJ && allows(e, permission); });
    bool named = false;
    if (anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) {
            if (tag != ACL_USER || qualifierOf(e) != user) return false;
            named = true;
            return allows(e, permission);
        }))
        return !masked;
    if (named) return false;
    // A user in any group of the file gets what those groups get, never what everybody gets.
    const std::vector<gid_t> groups = groupsOf(user);
    const auto in = [&](gid_t g) { return std::find(groups.begin(), groups.end(), g) != groups.end(); };
    bool member = false;
    if (anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) {
            if (!((tag == ACL_GROUP_OBJ && in(info_.st_gid)) || (tag == ACL_GROUP && in(gid_t(qualifierOf(e))))))
                return false;
            member = true;
            return allows(e, permission);
        }))
        return !masked;
    return !member && everybodyMay(permission);
}

bool Permissions::everybodyMay(acl_perm_t permission) const {
    return acl_ && anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) { return tag == ACL_OTHER && allows(e, permission); });
}

std::vector<uid_t> Permissions::usersWho(acl_perm_t permission) const {
    std::vector<uid_t> candidates{info_.st_uid};
    if (acl_)
        anyEntry(acl_, [&](acl_entry_t e, acl_tag_t tag) {
            if (tag == ACL_USER) candidates.push_back(uid_t(qualifierOf(e)));
            if ((tag == ACL_GROUP_OBJ || tag == ACL_GROUP) && allows(e, permission)) {
                const std::vector<uid_t> members = usersOfGroup(tag == ACL_GROUP ? gid_t(qualifierOf(e)) : info_.st_gid);
                candidates.insert(candidates.end(), members.begin(), members.end());
            }
            return false;
        });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<uid_t> users;
    for (const uid_t user : candidates)
        if (user != 0 && userMay(user, permission)) users.push_back(user);
    return users;
}

} // namespace zarfin::system
