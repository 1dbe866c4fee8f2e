/*
 * Lets callers write with ordinary QFile calls into the descriptor of a NewFile, which commit()
 * then puts in the target's place. The descriptor stays with the NewFile, so the QFile is closed
 * before file_ is let go. A short write or cancelWriting() sets cancelled_, which makes commit()
 * fail until open() starts afresh.
 */
#include "platform/system/SharedSaveFile.h"

#include "platform/system/NewFile.h"

namespace zarfin::system {

SharedSaveFile::SharedSaveFile(const QString& name) : name_(name) {}

SharedSaveFile::SharedSaveFile(const QString& name, const QString& like) : name_(name), like_(like) {}

// The file is let go before its descriptor closes.
SharedSaveFile::~SharedSaveFile() {
    if (isOpen()) close();
}

QString SharedSaveFile::fileName() const { return name_; }

bool SharedSaveFile::open(OpenMode mode) {
    if (isOpen()) return false;
    cancelled_ = false;
    file_ = std::make_unique<NewFile>(name_);
    if (file_->handle() >= 0 && QFile::open(file_->handle(), mode, DontCloseHandle)) return true;
    setErrorString(file_->handle() < 0 ? file_->errorString() : errorString());
    file_.reset();
    return false;
}

bool SharedSaveFile::commit() {
    if (!isOpen() || !file_) return false;
    const bool written = flush() && error() == NoError && !cancelled_;
    // Taken before close(), which clears the error text; the caller would otherwise get false
    // without a reason.
    const QString reason = errorString();
    close();
    if (!written) {
        file_.reset();
        setErrorString(reason);
        return false;
    }
    const bool placed = file_->putInPlace(like_);
    if (!placed) setErrorString(file_->errorString());
    file_.reset();
    return placed;
}

void SharedSaveFile::cancelWriting() {
    cancelled_ = true;
    if (file_) file_->discard();
}

qint64 SharedSaveFile::writeData(const char* data, qint64 length) {
    const qint64 written = QFile::writeData(data, length);
    if (written < length) cancelWriting();
    return written;
}

} // namespace zarfin::system
