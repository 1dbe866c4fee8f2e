/*
 * Writes bytes to a file and puts a save file in the old one's place only when the writes and the
 * last flush succeeded; saveWhole() runs open(), writeWhole() and commitComplete() in that order
 * and stops at the first that fails.
 */
#include "platform/system/SaveFile.h"

#include "platform/system/SharedSaveFile.h"

#include <QSaveFile>

namespace zarfin::system {

bool writeWhole(QFileDevice& file, const QByteArray& bytes) {
    qint64 geschrieben = file.write(bytes);
    if (geschrieben >= 0 && geschrieben < bytes.size()) {
        const qint64 rest = file.write(bytes.constData() + geschrieben, bytes.size() - geschrieben);
        if (rest > 0) geschrieben += rest;
    }
    if (geschrieben == bytes.size()) return true;
    if (file.error() != QFileDevice::NoError) return false;
    // After 60 of 100 bytes the remaining 40 were tried once more above. If the file is still
    // short with no error set, it is cancelled here, since commitComplete() would otherwise see
    // NoError and commit a part.
    if (auto* sicher = qobject_cast<QSaveFile*>(&file)) sicher->cancelWriting();
    if (auto* geteilt = dynamic_cast<SharedSaveFile*>(&file)) geteilt->cancelWriting();
    return false;
}

bool flushWhole(QFileDevice& file) { return file.flush() || file.flush(); }

namespace {

template <class SaveFile>
bool committed(SaveFile& file) {
    if (file.error() != QFileDevice::NoError || !flushWhole(file)) return false;
    return file.commit();
}

} // namespace

bool commitComplete(QSaveFile& file) { return committed(file); }

bool commitComplete(SharedSaveFile& file) {
    if (committed(file)) return true;
    // The new file goes now, not only with its writer.
    file.cancelWriting();
    return false;
}

bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason) {
    SharedSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeWhole(file, bytes) && commitComplete(file)) return true;
    if (reason) *reason = file.errorString();
    return false;
}

} // namespace zarfin::system
