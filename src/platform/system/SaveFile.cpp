#include "platform/system/SaveFile.h"

#include <QSaveFile>

namespace zarfin::system {

bool writeWhole(QSaveFile& file, const QByteArray& bytes) {
    qint64 geschrieben = file.write(bytes);
    if (geschrieben >= 0 && geschrieben < bytes.size()) {
        const qint64 rest = file.write(bytes.constData() + geschrieben, bytes.size() - geschrieben);
        if (rest > 0) geschrieben += rest;
    }
    if (geschrieben == bytes.size()) return true;
    if (file.error() == QFileDevice::NoError) file.cancelWriting();
    return false;
}

bool commitComplete(QSaveFile& file) {
    // A flush cut short names no reason; flushing the rest again does.
    if (file.error() != QFileDevice::NoError || !(file.flush() || file.flush())) return false;
    return file.commit();
}

} // namespace zarfin::system
