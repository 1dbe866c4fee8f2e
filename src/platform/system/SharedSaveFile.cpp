#include "platform/system/SharedSaveFile.h"

#include "platform/system/FileAccess.h"

#include <cerrno>

namespace zarfin::system {

bool SharedSaveFile::open(OpenMode mode) {
    if (!QSaveFile::open(mode)) return false;
    if (shareLike(handle(), fileName())) return true;
    const QString reason = unsharedReason(fileName(), fileName(), errno);
    cancelWriting();
    commit();
    setErrorString(reason);
    return false;
}

} // namespace zarfin::system
