// Whether a file that shared data names is one that everybody who may change the
// shared data may reach: a colleague who writes a path into the company file must
// not name a file through which the program shows or changes what he could not.
#pragma once

#include <QString>
#include <sys/acl.h>

namespace zarfin::system {

class AccessOf;

// Why not every user who may write `reference` may search each folder on the way to
// `file` (its links resolved as trustedTarget() resolves them) and do each of
// `permissions` (ACL_READ, ACL_WRITE) with the file itself, or where `file` is a folder
// that a new file is to go into, search it too; German, naming the user, the folder or
// file and its owner and rights. Empty where each may.
QString unreachableForWriters(const AccessOf& reference, const QString& file, acl_perm_t permissions);

} // namespace zarfin::system
