// Who may do what with a file, as the kernel judges it: its permission bits and
// access ACL (owner, named users, owning and named groups narrowed by the mask,
// everybody else), read once; and the users a group holds, its listed members and
// those whose primary group it is, whom no member list names.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zarfin::system {

// The users the user database knows in `group`: its members and those whose primary group it is
// (where the database lists its users, allUsersListed()).
std::vector<uid_t> usersOfGroup(gid_t group);
// Whether the user database lists all its users: only the local files and systemd's users
// answer for them (/etc/nsswitch.conf). A directory service seldom lists them, so that the
// users whose primary group a group is, whom no member list names, cannot be known.
bool allUsersListed();
// All groups of `user`, its primary group first; none for a user the database does not know.
std::vector<gid_t> groupsOf(uid_t user);
// The login name of `user`, else its number.
QString userNameOf(uid_t user);
// The name of `group`, else its number.
QString groupNameOf(gid_t group);

// How the files of the user and group databases stand now (inode, size, time of each):
// a verdict that counted who is in which group holds while this stays the same.
std::string accountsStamp();

// The user database as a check across many files and users reads it: walked once for
// the users' primary groups, each group's member list looked up once.
class UserDatabase {
public:
    UserDatabase();
    // Whether every user was listed (allUsersListed(), and the walk ended without error).
    bool complete() const { return complete_; }
    // The users of `group` that the database lists: members and those of that primary group.
    const std::unordered_set<uid_t>& usersOf(gid_t group);

private:
    bool complete_ = true;
    std::unordered_map<std::string, uid_t> byName_;
    std::unordered_map<gid_t, std::vector<uid_t>> byPrimaryGroup_;
    std::unordered_map<gid_t, std::unordered_set<uid_t>> groups_;
};

class Permissions {
public:
    // Of the file that `info` describes at `path` (a "/proc/self/fd/" name of a descriptor
    // does as well): its ACL where it has one, else its bits.
    Permissions(const QByteArray& path, const struct stat& info);

    // Whether `user` may read (ACL_READ), write (ACL_WRITE) or search (ACL_EXECUTE) it; root may all.
    bool userMay(uid_t user, acl_perm_t permission) const;
    // The same with the groups looked up in `users`, for checks of many users and files.
    bool userMay(uid_t user, UserDatabase& users, acl_perm_t permission) const;
    // Whether a user of none of its entries and groups may.
    bool everybodyMay(acl_perm_t permission) const;
    // The users but root whom the owner's, a user's or a group's entry lets do it.
    std::vector<uid_t> usersWho(acl_perm_t permission) const;
    // The same, looked up in `users`.
    std::vector<uid_t> usersWho(acl_perm_t permission, UserDatabase& users) const;
    // A group whose entry lets do it and whose users `users` may miss, for the user
    // database does not list them all (UserDatabase::complete()); none (gid_t(-1)) where
    // usersWho() names them all. A check then counts everybody in.
    gid_t groupNotListed(acl_perm_t permission, const UserDatabase& users) const;
    // Who may do it with this file but not with `other`, for messages ("jeder Benutzer",
    // "der Benutzer „b“"); empty where nobody. Root, `also` and the owner of `other` count
    // as allowed there (the owner may change its access anyway). A group whose users
    // `users` may miss counts whole unless `other` lets that very group do it.
    QString beyond(const Permissions& other, acl_perm_t permission, UserDatabase& users, uid_t also) const;
    // The whole access as a key: two files of one key allow the same to the same users.
    std::string key() const;

private:
    // Whether the entry of the group `group` (owning or named) lets do it.
    bool groupMay(gid_t group, acl_perm_t permission) const;
    template <typename InGroup>
    bool may(uid_t user, acl_perm_t permission, InGroup inGroup) const;

    struct Entry {
        id_t id;
        acl_perm_t permissions;
    };
    uid_t owner_ = 0;
    acl_perm_t ownerMay_ = 0, otherMay_ = 0, mask_ = ACL_READ | ACL_WRITE | ACL_EXECUTE;
    std::vector<Entry> users_, groups_; // the owning group first
};

} // namespace zarfin::system
