// Putting a file in place only when all of it was written. Qt's
// QSaveFile::commit() renames whatever was written over the old file: a write
// cut short by a full disk reports no error, and a failed write of the
// buffered rest is noticed only in commit()'s own flush, too late to keep the
// old file.
#pragma once

class QByteArray;
class QFileDevice;
class QSaveFile;
class QString;

namespace zarfin::system {

class SharedSaveFile;

// Writes all the bytes. A write cut short is tried once more, which either
// completes it or gives the system's reason. False when the bytes are not all
// written; a save file is then marked failed, so that commitComplete() keeps
// the old file.
bool writeWhole(QFileDevice& file, const QByteArray& bytes);

// Hands the buffered rest to the file; a flush cut short is tried once more,
// for the same reasons.
bool flushWhole(QFileDevice& file);

// Commits only a file whose every write and final flush succeeded; otherwise
// false with the reason in errorString(), the old file untouched, and the
// temporary file dropped when the save file goes.
bool commitComplete(QSaveFile& file);
bool commitComplete(SharedSaveFile& file);

// Makes `bytes` the whole file at `path`, written as a SharedSaveFile and put in
// place only when complete; false, with the reason when asked, and the old file kept.
bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace zarfin::system
