#include "platform/jet/FileAccess.h"

#include "platform/system/FileAccess.h"

#include <acl/libacl.h>
#include <sqlite3.h>
#include <sys/acl.h>

namespace zarfin::jet::detail {

namespace {

// Through SQLite's table of system calls, so that a test can fail them as it fails SQLite's own.
template <class Call>
Call systemCall(const char* name) {
    sqlite3_vfs* unixLayer = sqlite3_vfs_find("unix");
    return reinterpret_cast<Call>(unixLayer->xGetSystemCall(unixLayer, name));
}

} // namespace

bool shareLike(int fd, const QByteArray& databasePath, const struct stat& database, bool made) {
    const system::FileCalls calls{systemCall<int (*)(int, uid_t, gid_t)>("fchown"),
                                  systemCall<int (*)(int, mode_t)>("fchmod"), ::acl_set_fd};
    return system::shareLike(fd, databasePath, database, made, calls);
}

QString unshareableJournal(const QByteArray& databasePath, const struct stat& database) {
    if (acl_extended_file(databasePath.constData()) == 1)
        return QStringLiteral("die Datenbankdatei trägt eine erweiterte Zugriffsliste (ACL)");
    if (system::groupBeyondOthers(database) && !system::ownerInGroup(database))
        return QStringLiteral("der Eigentümer der Datenbankdatei gehört nicht zu ihrer Gruppe");
    return {};
}

} // namespace zarfin::jet::detail
