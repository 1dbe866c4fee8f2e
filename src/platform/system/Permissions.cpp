/*
 * Works out who may read, change or search a file, from its access ACL or mode bits and the
 * system's user and group databases. Permissions reads the file's entries once, in its
 * constructor; its questions then weigh them in a fixed order: root, owner, named users, groups,
 * everybody else. Who is in a group comes from groupsOf(), which asks for one user's groups, or
 * from a UserDatabase, which walks the users once and keeps each group it was asked for. Passing
 * one UserDatabase to many checks saves lookups, and they all then judge by the same answers.
 */
#include "platform/system/Permissions.h"

#include <QFile>
#include <QList>
#include <QStringList>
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
    // The texts in *entry point into this buffer, so a caller keeps the returned vector for as
    // long as it reads a name or a member list. An empty vector stands for a failed lookup as well
    // as for an entry that does not exist.
    std::vector<char> buffer(16384);
    Entry* found = nullptr;
    int error = 0;
    while ((error = call(entry, buffer.data(), buffer.size(), &found)) == ERANGE) buffer.resize(buffer.size() * 2);
    // Returned by name, the buffer moves and the entry's texts still point into it.
    if (error != 0 || !found) buffer.clear();
    return buffer;
}

acl_perm_t permissionsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0) return 0;
    acl_perm_t permissions = 0;
    for (const acl_perm_t p : {ACL_READ, ACL_WRITE, ACL_EXECUTE})
        if (acl_get_perm(set, p) == 1) permissions |= p;
    return permissions;
}

id_t qualifierOf(acl_entry_t entry) {
    void* qualifier = acl_get_qualifier(entry);
    const id_t id = qualifier ? *static_cast<id_t*>(qualifier) : id_t(-1);
    acl_free(qualifier);
    return id;
}

// "a", "a und b", "a, b und c".
QString listed(const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + items.back();
}

} // namespace

std::string accountsStamp() {
    std::string stamp;
    for (const char* file : {"/etc/passwd", "/etc/group"}) {
        struct stat info {};
        // A file whose state cannot be read is stamped as zeros, so its appearing or vanishing
        // changes the stamp too. The stamp is raw memory and holds zero bytes: compare it as a
        // std::string, not as C text.
        if (::stat(file, &info) != 0) info = {};
        const long long fields[] = {(long long)info.st_dev, (long long)info.st_ino, (long long)info.st_size,
                                    (long long)info.st_mtim.tv_sec, (long long)info.st_mtim.tv_nsec,
                                    (long long)info.st_ctim.tv_sec, (long long)info.st_ctim.tv_nsec};
        stamp.append(reinterpret_cast<const char*>(fields), sizeof fields);
    }
    return stamp;
}

std::vector<gid_t> groupsOf(uid_t user) {
    passwd entry{};
    const std::vector<char> record = lookUp(&entry, [user](passwd* e, char* b, size_t n, passwd** f) {
        return getpwuid_r(user, e, b, n, f);
    });
    if (record.empty()) return {};
    // If the groups do not fit, getgrouplist() returns -1 and leaves the number needed in count. A
    // user in 3 groups ends with count 3 and the 64 places are cut to 3; the zeros left over would
    // otherwise read as membership in group 0.
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    while (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) groups.resize(std::size_t(count));
    groups.resize(std::size_t(count));
    return groups;
}

bool allUsersListed() {
    QFile conf(QStringLiteral("/etc/nsswitch.conf"));
    // glibc asks the files alone without the file.
    if (!conf.open(QIODevice::ReadOnly)) return !conf.exists();
    static const QList<QByteArray> listing{"files", "compat", "systemd", "extrausers", "db", "altfiles"};
    // The first passwd line decides. In "passwd: files [NOTFOUND=return] ldap" the bracketed
    // action is skipped, files is in the list and ldap is not, so the answer is false. A file
    // without such a line counts as listing all users.
    for (QByteArray line : conf.readAll().split('\n')) {
        if (const qsizetype comment = line.indexOf('#'); comment >= 0) line.truncate(comment);
        line = line.simplified();
        if (!line.startsWith("passwd:")) continue;
        for (const QByteArray& source : line.mid(7).simplified().split(' '))
            if (!source.startsWith('[') && !source.isEmpty() && !listing.contains(source)) return false;
        return true;
    }
    return true;
}

std::vector<uid_t> usersOfGroup(gid_t gid) {
    UserDatabase database;
    const std::unordered_set<uid_t>& users = database.usersOf(gid);
    std::vector<uid_t> sorted(users.begin(), users.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

UserDatabase::UserDatabase() : complete_(allUsersListed()) {
    // The walk through the user database is one per process.
    static std::mutex walking;
    const std::lock_guard lock(walking);
    setpwent();
    passwd user{};
    std::vector<char> buffer(16384);
    passwd* found = nullptr;
    // ENOENT is the regular end. ERANGE asks again with twice the room; another error ends the
    // walk with the users gathered so far and marks the database incomplete, on which
    // groupNotListed() and beyond() then act.
    for (int error = 0; (error = getpwent_r(&user, buffer.data(), buffer.size(), &found)) != ENOENT;) {
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found) {
            complete_ = false;
            break;
        }
        byName_.emplace(user.pw_name, user.pw_uid);
        byPrimaryGroup_[user.pw_gid].push_back(user.pw_uid);
    }
    endpwent();
}

const std::unordered_set<uid_t>& UserDatabase::usersOf(gid_t gid) {
    if (const auto known = groups_.find(gid); known != groups_.end()) return known->second;
    // Made before the lookup, the entry also remembers a group that is unknown or empty. An
    // unordered_map does not move its elements when it grows, so references handed out earlier
    // stay valid while further groups are added.
    std::unordered_set<uid_t>& users = groups_[gid];
    if (const auto primary = byPrimaryGroup_.find(gid); primary != byPrimaryGroup_.end())
        users.insert(primary->second.begin(), primary->second.end());
    group entry{};
    const std::vector<char> record = lookUp(&entry, [gid](group* e, char* b, size_t n, group** f) {
        return getgrgid_r(gid, e, b, n, f);
    });
    for (char** member = record.empty() ? nullptr : entry.gr_mem; member && *member; ++member) {
        if (const auto listed = byName_.find(*member); listed != byName_.end()) {
            users.insert(listed->second);
            continue;
        }
        // A member the walk did not list (a directory service's) is looked up by name.
        passwd user{};
        const char* name = *member;
        if (!lookUp(&user, [name](passwd* e, char* b, size_t n, passwd** f) { return getpwnam_r(name, e, b, n, f); })
                 .empty())
            users.insert(user.pw_uid);
    }
    return users;
}

QString userNameOf(uid_t user) {
    passwd entry{};
    const std::vector<char> record = lookUp(&entry, [user](passwd* e, char* b, size_t n, passwd** f) {
        return getpwuid_r(user, e, b, n, f);
    });
    return record.empty() ? QString::number(user) : QString::fromLocal8Bit(entry.pw_name);
}

QString groupNameOf(gid_t gid) {
    group entry{};
    const std::vector<char> record = lookUp(&entry, [gid](group* e, char* b, size_t n, group** f) {
        return getgrgid_r(gid, e, b, n, f);
    });
    return record.empty() ? QString::number(gid) : QString::fromLocal8Bit(entry.gr_name);
}

Permissions::Permissions(const QByteArray& path, const struct stat& info) : owner_(info.st_uid) {
    acl_t acl = acl_get_file(path.constData(), ACL_TYPE_ACCESS);
    // A file system without ACLs has the bits alone.
    if (!acl) acl = acl_from_mode(info.st_mode);
    if (!acl) {
        // Nothing known counts as nobody allowed but root.
        mask_ = 0;
        return;
    }
    acl_entry_t e = nullptr;
    // The owning group's entry carries no number of its own, so its place is made from info first
    // and the ACL_GROUP_OBJ case fills in the rights. groups_.front() relies on this order.
    groups_.push_back({info.st_gid, 0});
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &e) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(e, &tag);
        const acl_perm_t permissions = permissionsOf(e);
        switch (tag) {
        case ACL_USER_OBJ: ownerMay_ = permissions; break;
        case ACL_USER: users_.push_back({qualifierOf(e), permissions}); break;
        case ACL_GROUP_OBJ: groups_.front().permissions = permissions; break;
        case ACL_GROUP: groups_.push_back({qualifierOf(e), permissions}); break;
        // Without a mask entry mask_ keeps its initial three rights and narrows nothing.
        case ACL_MASK: mask_ = permissions; break;
        case ACL_OTHER: otherMay_ = permissions; break;
        default: break;
        }
    }
    acl_free(acl);
}

std::string Permissions::key() const {
    // For owner 1000 and group 100 with mode 0644 and no further entries this gives
    // "1000:6:4:7||100=4,": the rights of owner, others and mask, then no named user, then the
    // group. The bars keep a user's entry from reading as a group's.
    std::string key = std::to_string(owner_) + ':' + std::to_string(ownerMay_) + ':' + std::to_string(otherMay_) + ':' +
                      std::to_string(mask_);
    for (const auto* entries : {&users_, &groups_}) {
        key += '|';
        for (const Entry& e : *entries) key += std::to_string(e.id) + '=' + std::to_string(e.permissions) + ',';
    }
    return key;
}

// The first entry that fits the user decides, even against him: with mode 0077 the owner is
// refused what everybody else may do. permission has to be a single right, since a test with two
// bits would pass when one of them is granted.
template <typename InGroup>
bool Permissions::may(uid_t user, acl_perm_t permission, InGroup inGroup) const {
    if (user == 0) return true;
    if (user == owner_) return (ownerMay_ & permission) != 0;
    // The mask narrows named users and every group entry.
    const bool masked = (mask_ & permission) == 0;
    for (const Entry& named : users_)
        if (named.id == user) return (named.permissions & permission) != 0 && !masked;
    // A user in any group of the file gets what those groups get, never what everybody gets.
    bool member = false;
    // One group that grants is enough, so a group without the right does not end the loop. With
    // mode 0604 a member of the owning group may not read: member becomes true and the others'
    // right is not asked.
    for (const Entry& g : groups_) {
        if (!inGroup(gid_t(g.id))) continue;
        if (g.permissions & permission) return !masked;
        member = true;
    }
    return !member && everybodyMay(permission);
}

bool Permissions::userMay(uid_t user, acl_perm_t permission) const {
    if (user == 0) return true;
    const std::vector<gid_t> groups = groupsOf(user);
    return may(user, permission, [&](gid_t g) { return std::find(groups.begin(), groups.end(), g) != groups.end(); });
}

bool Permissions::userMay(uid_t user, UserDatabase& users, acl_perm_t permission) const {
    return may(user, permission, [&](gid_t g) { return users.usersOf(g).count(user) > 0; });
}

bool Permissions::everybodyMay(acl_perm_t permission) const { return (otherMay_ & permission) != 0; }

std::vector<uid_t> Permissions::usersWho(acl_perm_t permission) const {
    UserDatabase users;
    return usersWho(permission, users);
}

std::vector<uid_t> Permissions::usersWho(acl_perm_t permission, UserDatabase& users) const {
    // Whoever an entry names is only a candidate, as userMay() may still refuse him through the
    // mask or through an entry that comes first. Users allowed merely as everybody else are not
    // gathered; everybodyMay() tells of them. Sorting brings duplicates together, which unique()
    // needs.
    std::vector<uid_t> candidates{owner_};
    for (const Entry& named : users_) candidates.push_back(uid_t(named.id));
    for (const Entry& g : groups_)
        if (g.permissions & permission) {
            const std::unordered_set<uid_t>& members = users.usersOf(gid_t(g.id));
            candidates.insert(candidates.end(), members.begin(), members.end());
        }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<uid_t> allowed;
    for (const uid_t user : candidates)
        if (user != 0 && userMay(user, users, permission)) allowed.push_back(user);
    return allowed;
}

gid_t Permissions::groupNotListed(acl_perm_t permission, const UserDatabase& users) const {
    if (users.complete()) return gid_t(-1);
    for (const Entry& g : groups_)
        if (g.permissions & permission) return gid_t(g.id);
    return gid_t(-1);
}

bool Permissions::groupMay(gid_t group, acl_perm_t permission) const {
    if ((mask_ & permission) == 0) return false;
    for (const Entry& g : groups_)
        if (gid_t(g.id) == group && (g.permissions & permission)) return true;
    return false;
}

QString Permissions::beyond(const Permissions& other, acl_perm_t permission, UserDatabase& users,
                            uid_t also) const {
    if (everybodyMay(permission) && !other.everybodyMay(permission)) return QStringLiteral("jeder Benutzer");
    // Every group and user it concerns, by name: the message is then the same however the users were made.
    QStringList groups;
    // Stays empty where the database is complete. Otherwise these groups are told as a whole, and
    // their known users are left out of the names below so that nobody is told twice.
    std::vector<gid_t> groupIds;
    if (!users.complete())
        for (const Entry& g : groups_)
            if ((g.permissions & permission) && (mask_ & permission) && !other.groupMay(gid_t(g.id), permission)) {
                groups << QStringLiteral("„%1“").arg(groupNameOf(gid_t(g.id)));
                groupIds.push_back(gid_t(g.id));
            }
    QStringList named;
    for (const uid_t user : usersWho(permission, users))
        if (user != also && user != other.owner_ && !other.userMay(user, users, permission) &&
            std::none_of(groupIds.begin(), groupIds.end(), [&](gid_t g) { return users.usersOf(g).count(user) > 0; }))
            named << QStringLiteral("„%1“").arg(userNameOf(user));
    named.sort();
    QStringList parts;
    if (!groups.isEmpty())
        parts << QStringLiteral("womöglich jeder Benutzer der %1 %2 (die Benutzerdatenbank nennt nicht alle, deren "
                                "Hauptgruppe sie ist)")
                     .arg(groups.size() == 1 ? QStringLiteral("Gruppe") : QStringLiteral("Gruppen"), listed(groups));
    if (named.size() == 1) parts << QStringLiteral("der Benutzer ") + named.front();
    if (named.size() > 1) parts << QStringLiteral("jeder der Benutzer ") + listed(named);
    return listed(parts);
}

} // namespace zarfin::system
