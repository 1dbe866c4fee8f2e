#include "shell/Instanzsperre.h"

#include "platform/system/Machine.h"

#include <QCryptographicHash>
#include <QDir>

namespace zarfin {

namespace {
// Named after the user the process runs as, not as its environment says: a lock
// of another user in the shared temporary folder is one this user can neither take
// over nor remove.
QString sperrDatei(const QString& programmOrdner) {
    const QByteArray schlüssel = (system::userName() + '|' + QDir::cleanPath(programmOrdner)).toUtf8();
    return QDir::tempPath() + "/zarfin-" +
           QCryptographicHash::hash(schlüssel, QCryptographicHash::Sha1).toHex().left(20) + ".lock";
}
} // namespace

Instanzsperre::Instanzsperre(const QString& programmOrdner) : datei_(sperrDatei(programmOrdner)) {
    // A lock of a process that died is taken over by tryLock.
    datei_.setStaleLockTime(0);
    erhalten_ = datei_.tryLock(0);
}

} // namespace zarfin
