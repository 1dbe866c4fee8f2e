// Putting a QSaveFile in place only when all of it reached the file. Qt's
// commit() renames whatever was written over the old file: a write cut short
// by a full disk reports no error, and a failed write of the buffered rest is
// noticed only in commit()'s own flush, too late to keep the old file.
#pragma once

class QByteArray;
class QSaveFile;

namespace zarfin::system {

// Writes all the bytes. A write cut short is tried once more, which either
// completes it or gives the system's reason; false when the bytes are not all
// written, and commitComplete() then keeps the old file.
bool writeWhole(QSaveFile& file, const QByteArray& bytes);

// Commits only a file whose every write and final flush succeeded; otherwise
// false with the reason in errorString(), the old file untouched, and the
// temporary file dropped when the QSaveFile goes.
bool commitComplete(QSaveFile& file);

} // namespace zarfin::system
