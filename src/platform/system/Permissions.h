// Who may do what with a file, as the kernel judges it: its permission bits and
// access ACL (owner, named users, owning and named groups narrowed by the mask,
// everybody else), read once; and the users a group holds, its listed members and
// those whose primary group it is, whom no member list names.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace zarfin::system {

// The users the user database knows in `group`: its members and those whose primary group it is.
std::vector<uid_t> usersOfGroup(gid_t group);
// All groups of `user`, its primary group first; none for a user the database does not know.
std::vector<gid_t> groupsOf(uid_t user);
// The login name of `user`, else its number.
QString userNameOf(uid_t user);

class Permissions {
public:
    // Of the file that `info` describes at `path` (a "/proc/self/fd/" name of a descriptor
    // does as well): its ACL where it has one, else its bits.
    Permissions(const QByteArray& path, const struct stat& info);
    ~Permissions();
    Permissions(const Permissions&) = delete;
    Permissions& operator=(const Permissions&) = delete;

    // Whether `user` may read (ACL_READ) or write (ACL_WRITE) the file; root may both.
    bool userMay(uid_t user, acl_perm_t permission) const;
    // Whether a user of none of its entries and groups may.
    bool everybodyMay(acl_perm_t permission) const;
    // The users but root whom the owner's, a user's or a group's entry lets do it.
    std::vector<uid_t> usersWho(acl_perm_t permission) const;

private:
    struct stat info_ {};
    acl_t acl_ = nullptr;
};

} // namespace zarfin::system
