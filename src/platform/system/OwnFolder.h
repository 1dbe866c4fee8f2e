// Places that no other user can change: what the program starts or locks for
// itself must lie there, since a name in a folder others may write can be theirs.
#pragma once

#include <QString>

namespace zarfin::system {

// A folder in which only this user may make names: $XDG_RUNTIME_DIR where it is a
// folder of this user's that nobody else may enter, else "zarfin-<user id>" in the
// temporary folder, made with rights for this user alone. Empty, with *why (German),
// where another user holds that name.
QString ownFolder(QString* why);

// What of `path` another user than this one and root may change (the file, a folder
// above it, a link on the way), for messages (German); empty where nothing. A folder
// others may write in counts only without its sticky bit, which keeps them from
// replacing a name that is not theirs. Others may write where the bits, an entry of
// the ACL or a group that holds another user (as a member or as his primary group)
// let them; a group of this user and root alone counts as theirs.
QString changeableByOthers(const QString& path);

} // namespace zarfin::system
