#include "shell/Instanzsperre.h"

#include <QCryptographicHash>
#include <QDir>

namespace zarfin {

namespace {
QString sperrDatei(const QString& programmOrdner) {
    const QString benutzer = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QByteArray schlüssel = (benutzer + '|' + QDir::cleanPath(programmOrdner)).toUtf8();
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
