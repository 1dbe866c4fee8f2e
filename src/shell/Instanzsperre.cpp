#include "shell/Instanzsperre.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/OwnFolder.h"

#include <QCryptographicHash>
#include <QDir>

namespace zarfin {

Instanzsperre::Instanzsperre(const QString& programmOrdner) {
    QString grund;
    const QString ordner = system::ownFolder(&grund);
    if (ordner.isEmpty()) {
        // The one-run check guards no data: the company file has locks of its own.
        errorlog::record(QStringLiteral("Instanzsperre"), 0, grund + QStringLiteral("; der Start wird nicht auf einen zweiten Lauf geprüft."));
        return;
    }
    const QByteArray schlüssel = QDir::cleanPath(programmOrdner).toUtf8();
    const QString datei = ordner + "/zarfin-" +
                          QCryptographicHash::hash(schlüssel, QCryptographicHash::Sha1).toHex().left(20) + ".lock";
    sperre_ = std::make_unique<system::FileLock>(datei, QString(), 0);
    // Only a run of this program holds it; whatever else keeps it from being held is told, and the start goes on.
    erhalten_ = !sperre_->busy();
    if (erhalten_ && !sperre_->held()) errorlog::record(QStringLiteral("Instanzsperre"), 0, sperre_->refused());
}

} // namespace zarfin
