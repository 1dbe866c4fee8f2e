#include "platform/system/SharedSaveFile.h"

#include "platform/system/FileAccess.h"

#include <cerrno>
#include <cstring>

namespace zarfin::system {

bool SharedSaveFile::open(OpenMode mode) {
    if (!QSaveFile::open(mode)) return false;
    if (shareLike(handle(), fileName())) return true;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    cancelWriting();
    commit();
    setErrorString(QStringLiteral("Die Datei %1 kann die Gruppe und die Rechte nicht erhalten, mit denen die "
                                  "anderen Benutzer sie lesen und schreiben (%2).")
                       .arg(fileName(), reason));
    return false;
}

} // namespace zarfin::system
