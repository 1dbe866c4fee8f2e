#include "platform/system/SharedSaveFile.h"

#include "platform/system/FileAccess.h"

#include <cerrno>

namespace zarfin::system {

bool SharedSaveFile::open(OpenMode mode) {
    if (!QSaveFile::open(mode)) return false;
    const QString reference = like_.isEmpty() ? fileName() : like_;
    if (shareLike(handle(), reference)) return true;
    const QString reason = unsharedReason(fileName(), reference, errno);
    cancelWriting();
    commit();
    setErrorString(reason);
    return false;
}

} // namespace zarfin::system
