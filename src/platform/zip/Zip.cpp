/*
 * Packs files into ZIP archives, lists, tests and unpacks them with libzip, and reports each
 * outcome as a ZipStatus with a German message. Reading starts in openArchive, and extracted data
 * then flows through writeIndex into a new file beside its target, which takes the target's name
 * as a last step. Packing runs the other way: libzip calls sourceCall for the input bytes and
 * sinkCall for the archive bytes, and most of that happens inside zip_close. extractFiles restores
 * a whole set of files in passes and can keep a journal of the renames it is about to do.
 * finishExtraction reads that journal after a kill and completes the renames still waiting.
 */
#include "platform/zip/Zip.h"

#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/Leftovers.h"
#include "platform/system/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace zarfin::zip {

namespace {

// libzip's texts are English; the program shows German ones.
QString systemText(int code) {
    // Codes that mean the same to the user share a text. Any other code keeps its number in the
    // message, so EIO, 5 on Linux, becomes "Systemfehler 5".
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("der Ordner oder die Datei ist schreibgeschützt");
    case ENOSPC: return QStringLiteral("kein Speicherplatz mehr auf dem Datenträger");
    case ENOENT: return QStringLiteral("Datei oder Ordner nicht vorhanden");
    case EMFILE:
    case ENFILE: return QStringLiteral("zu viele offene Dateien");
    default: return QStringLiteral("Systemfehler %1").arg(code);
    }
}

// Turns a libzip error into one German phrase, without a final full stop because callers put it in
// brackets inside their own sentence.
QString germanText(const zip_error_t* error) {
    static const QHash<int, QString> texts{
        {ZIP_ER_MULTIDISK, "mehrteilige Archive werden nicht unterstützt"},
        {ZIP_ER_RENAME, "die temporäre Datei kann nicht umbenannt werden"},
        {ZIP_ER_CLOSE, "die Datei kann nicht geschlossen werden"},
        {ZIP_ER_SEEK, "Positionierfehler"},
        {ZIP_ER_READ, "Lesefehler"},
        {ZIP_ER_WRITE, "Schreibfehler"},
        {ZIP_ER_CRC, "Prüfsummenfehler"},
        {ZIP_ER_NOENT, "Eintrag nicht vorhanden"},
        {ZIP_ER_EXISTS, "die Datei ist bereits vorhanden"},
        {ZIP_ER_OPEN, "die Datei kann nicht geöffnet werden"},
        {ZIP_ER_TMPOPEN, "die temporäre Datei kann nicht angelegt werden"},
        {ZIP_ER_ZLIB, "Fehler beim Entpacken"},
        {ZIP_ER_MEMORY, "nicht genügend Arbeitsspeicher"},
        {ZIP_ER_COMPNOTSUPP, "Kompressionsverfahren nicht unterstützt"},
        {ZIP_ER_EOF, "unerwartetes Dateiende"},
        {ZIP_ER_NOZIP, "keine ZIP-Datei"},
        {ZIP_ER_INCONS, "das Archiv ist in sich nicht stimmig"},
        {ZIP_ER_REMOVE, "die Datei kann nicht gelöscht werden"},
        {ZIP_ER_RDONLY, "das Archiv ist schreibgeschützt"},
        {ZIP_ER_COMPRESSED_DATA, "die komprimierten Daten sind ungültig"},
    };
    // A code without an entry in the table is still reported, by its number.
    QString text = texts.value(zip_error_code_zip(error), QStringLiteral("ZIP-Fehler %1").arg(zip_error_code_zip(error)));
    // Only errors of the system type carry an errno. ZIP_ER_OPEN with ENOENT gives "die Datei kann
    // nicht geöffnet werden: Datei oder Ordner nicht vorhanden", while ZIP_ER_NOZIP has no second
    // half.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += ": " + systemText(zip_error_code_system(error));
    return text;
}

// For calls that hand back a bare libzip code instead of an error object, as zip_fdopen does. A
// temporary error object is built around the code so that germanText serves both forms.
QString libzipText(int ze) {
    zip_error_t error;
    zip_error_init_with_code(&error, ze);
    QString text = germanText(&error);
    zip_error_fini(&error);
    return text;
}

// The error belongs to the archive, so the text has to be fetched before the archive is closed or
// discarded.
QString archiveText(zip_t* archive) {
    return germanText(zip_get_error(archive));
}

// A write that failed for want of permission is not a damaged file.
ZipCode writeFailure(const zip_error_t* error) {
    // An error without a system part counts as 0, which matches none of the three permission codes
    // and so ends as WriteFailed.
    const int code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    return code == EACCES || code == EPERM || code == EROFS ? ZipCode::ReadOnly : ZipCode::WriteFailed;
}

ZipStatus failure(ZipCode code, const QString& message) {
    return {code, message};
}

// Discarding frees the archive without writing anything, which is right for the readers and for
// each early return in createZip. After a successful zip_close the pointer must be released first,
// because the archive is already freed then.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The result of zip_fclose is not looked at: the loops that use this learn of bad data from
// zip_fread, before the stream is closed.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Read only, opened once: a pipe or device under the name is named and never waited
// on, another user's link never followed.
ZipStatus openArchive(const QString& path, Archive& archive) {
    QString refused;
    // Failure comes in two forms: a text in `refused` when the thing under the name was turned
    // down, or an empty text with the cause in errno. errno is read only in the second case.
    const int fd = system::openToRead(path, &refused);
    // A missing archive gets its own code, so a caller can tell it from one that exists but cannot
    // be read.
    if (fd < 0 && refused.isEmpty() && errno == ENOENT)
        return failure(ZipCode::ArchiveMissing, QString("Das Archiv %1 ist nicht vorhanden.").arg(path));
    if (fd < 0)
        return failure(ZipCode::NotAnArchive, refused.isEmpty() ? QString("Das Archiv %1 kann nicht gelesen werden: %2.")
                                                                      .arg(path, systemText(errno))
                                                                : refused + u'.');
    int ze = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's directory with its entries while opening
    // and refuse it on a mismatch. On success the archive owns the descriptor; on failure it is
    // still ours and must be closed here.
    archive.reset(zip_fdopen(fd, ZIP_CHECKCONS, &ze));
    if (!archive) {
        ::close(fd);
        return failure(ZipCode::NotAnArchive,
                       QString("Die Datei %1 ist kein gültiges ZIP-Archiv (%2).").arg(path, libzipText(ze)));
    }
    return {};
}

// Entry names are relative paths below the target; "\" counts as a separator as in Windows archives.
std::optional<QString> safeRelativePath(const QString& entryName) {
    QString name = QString(entryName).replace('\\', '/');
    // Checked after the separators are unified, so "\x" is caught as "/x" and "C:\x" by the colon
    // in second place.
    if (name.startsWith('/') || (name.size() > 1 && name[1] == ':')) return std::nullopt;
    QStringList parts;
    // Empty and "." parts drop out: "a//./b/" becomes the parts "a" and "b", and the result is
    // "a/b/".
    for (const QString& part : name.split('/', Qt::SkipEmptyParts)) {
        // Refused wherever it stands, even in "a/../b", which would stay below the target. No path
        // arithmetic is needed that way.
        if (part == "..") return std::nullopt;
        if (part != ".") parts << part;
    }
    // Names such as "", "/" stripped down to nothing or "./" leave no part to create a file or
    // folder from.
    if (parts.isEmpty()) return std::nullopt;
    // The closing slash is kept because extractIndex recognises a folder entry by it.
    return parts.join('/') + (name.endsWith('/') ? "/" : "");
}

// Takes the error as an argument because it may come from the archive, when an entry cannot be
// found or opened, or from the entry's own stream, when reading breaks off.
ZipStatus damaged(const QString& archive, const QString& entry, zip_error_t* error) {
    return failure(ZipCode::Damaged, QString("Der Eintrag %1 im Archiv %2 ist beschädigt (%3).")
                                         .arg(entry, archive, germanText(error)));
}

ZipStatus unwritable(const QString& target, const QString& reason) {
    return failure(ZipCode::WriteFailed, QString("Die Datei %1 kann nicht geschrieben werden (%2).").arg(target, reason));
}

// Writes the entry's data into `out`, a new file beside its target, with the entry's time.
ZipStatus writeIndex(const QString& archivePath, zip_t* archive, zip_uint64_t index, system::NewFile& out) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Without the entry's data there is no name to show either, so the message falls back on the
    // index.
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
        return damaged(archivePath, QString::number(index), zip_get_error(archive));
    const QString entry = QString::fromUtf8(stat.name);
    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) return damaged(archivePath, entry, zip_get_error(archive));
    if (out.handle() < 0) return unwritable(out.target(), out.errorString());
    char buffer[65536];
    for (;;) {
        // The entry is read until 0 comes back, not just for its stated size: libzip compares the
        // checksum at the end of the data and reports a mismatch as a negative result there.
        const zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
        if (got < 0) return damaged(archivePath, entry, zip_file_get_error(in.get()));
        if (got == 0) break;
        // write may take less than it was given. If 65536 bytes were read and 4096 written, the
        // next round starts at buffer + 4096 with 61440 left.
        for (zip_int64_t written = 0; written < got;) {
            const ssize_t step = ::write(out.handle(), buffer + written, std::size_t(got - written));
            if (step < 0) return unwritable(out.target(), systemText(errno));
            written += step;
        }
    }
    // Set after the last write, since a later write would move the modification time on again.
    // UTIME_OMIT leaves the access time as it is, and an entry without a time keeps the moment of
    // writing.
    if (stat.valid & ZIP_STAT_MTIME) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {stat.mtime, 0}};
        ::futimens(out.handle(), times);
    }
    return {};
}

// Extracts one entry below `folder` under the name stored in the archive. The order matters: the
// name is judged before any folder is made, and the content is written and checked before the
// target's name is taken.
ZipStatus extractIndex(const QString& archivePath, zip_t* archive, zip_uint64_t index,
                       const QString& folder, const QString& like = {}, const TargetCheck& check = {}) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
        return damaged(archivePath, QString::number(index), zip_get_error(archive));
    QString entry = QString::fromUtf8(stat.name);
    std::optional<QString> relative = safeRelativePath(entry);
    if (!relative)
        return failure(
            ZipCode::UnsafeName,
            QString("Der Eintrag %1 im Archiv %2 hat einen unzulässigen Namen.").arg(entry, archivePath));
    QString target = QDir(folder).filePath(*relative);
    // The folder that must exist: with the folder "/t", the entry "a/b.txt" needs "/t/a", while
    // the folder entry "a/b/" needs "/t/a/b/" itself.
    const QString holder = relative->endsWith('/') ? target : QFileInfo(target).absolutePath();
    QString why;
    const system::Folder into = system::makeFolders(holder, &why);
    if (!into.isOpen()) return failure(ZipCode::WriteFailed, why);
    // A folder entry has no data, so making the folder was the whole job.
    if (relative->endsWith('/')) return {};
    system::NewFile out(into, QFileInfo(target).fileName(), kExtracting);
    if (ZipStatus status = writeIndex(archivePath, archive, index, out); !status.ok()) return status;
    // The check sees the complete new file while the old target still stands. A non-empty answer
    // is the reason for refusing it and becomes the message.
    if (check)
        if (const QString why = check({entry, target}, out); !why.isEmpty()) return failure(ZipCode::Damaged, why);
    if (!out.putInPlace(like)) return unwritable(target, out.errorString());
    return {};
}

// The folder's names on the disk: the renames done in it survive a crash. Its handle
// only finds it (O_PATH), so the folder is opened for this through it.
void syncFolder(const system::Folder& folder) {
    const int fd = ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A target's folder that another user moved away or exchanged while the files were
// written: the files would not be where they belong.
std::optional<ZipStatus> folderMoved(const std::map<QString, system::Folder>& folders, bool placed) {
    for (const auto& [path, folder] : folders)
        if (!folder.stillHere())
            return failure(ZipCode::WriteFailed,
                           QString("Der Ordner %1 wurde während des Entpackens von einem anderen Benutzer verschoben "
                                   "oder ausgetauscht; unter seinem Namen steht jetzt %2.%3")
                               .arg(path, system::describeName(path),
                                    placed ? QString() : QString(" Es wurde keine Datei ersetzt.")));
    return std::nullopt;
}

// The new archive's file as libzip's source and target: libzip reads and writes
// it through its descriptor, never by a name.
struct Sink {
    int fd = -1;
    zip_int64_t offset = 0;
    zip_error_t error{};
};

// Stores the current errno, so it has to be called directly after the system call that failed. The
// -1 tells libzip to ask for the details with ZIP_SOURCE_ERROR.
zip_int64_t failed(Sink& sink, int code) {
    zip_error_set(&sink.error, code, errno);
    return -1;
}

zip_int64_t sinkCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    Sink& sink = *static_cast<Sink*>(state);
    struct stat info {};
    switch (command) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_BEGIN_WRITE:
        sink.offset = 0;
        // Both commands rewind, but only the start of writing empties the file; opening for
        // reading must keep what is there.
        return command == ZIP_SOURCE_BEGIN_WRITE && ::ftruncate(sink.fd, 0) != 0 ? failed(sink, ZIP_ER_WRITE) : 0;
    case ZIP_SOURCE_READ: {
        // A result of 0 means the end of the file, which libzip expects in the same form.
        const ssize_t got = ::pread(sink.fd, data, std::size_t(length), sink.offset);
        if (got < 0) return failed(sink, ZIP_ER_READ);
        sink.offset += got;
        return got;
    }
    case ZIP_SOURCE_WRITE: {
        const char* bytes = static_cast<const char*>(data);
        // Repeats after a short write until the whole block is out, because libzip takes a smaller
        // count than `length` as a failure.
        for (zip_uint64_t done = 0; done < length;) {
            const ssize_t step = ::pwrite(sink.fd, bytes + done, std::size_t(length - done), sink.offset);
            if (step < 0) return failed(sink, ZIP_ER_WRITE);
            done += zip_uint64_t(step);
            sink.offset += step;
        }
        return zip_int64_t(length);
    }
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_SEEK_WRITE: {
        // The current size is needed for seeks counted from the end. In a file of 100 bytes, an
        // offset of -22 from the end gives position 78.
        if (::fstat(sink.fd, &info) != 0) return failed(sink, ZIP_ER_SEEK);
        const zip_int64_t to =
            zip_source_seek_compute_offset(zip_uint64_t(sink.offset), zip_uint64_t(info.st_size), data, length, &sink.error);
        // The helper has already put its reason into sink.error. Going through failed() would
        // overwrite it with an unrelated errno.
        if (to < 0) return -1;
        sink.offset = to;
        return 0;
    }
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_TELL_WRITE: return sink.offset;
    case ZIP_SOURCE_STAT: {
        auto* result = static_cast<zip_stat_t*>(data);
        // libzip passes its own buffer and its size; one too small for the structure must not be
        // filled.
        if (length < sizeof(zip_stat_t) || ::fstat(sink.fd, &info) != 0) return failed(sink, ZIP_ER_READ);
        zip_stat_init(result);
        result->size = zip_uint64_t(info.st_size);
        // zip_stat_init cleared the flags, so the size is the one field declared as known.
        result->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // Both only empty the file. Its name is not touched here, since the NewFile in createZip looks
    // after that.
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE: return ::ftruncate(sink.fd, 0) != 0 ? failed(sink, ZIP_ER_WRITE) : 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&sink.error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // libzip asks for this list before using the source. The seek and write commands have to
        // be in it, or the source could not serve as the target of an archive. The -1 ends the
        // list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                              ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    // Nothing to do: the descriptor outlives libzip's use of it, and the finished archive gets its
    // name later through putInPlace in createZip.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_FREE: return 0;
    default: zip_error_set(&sink.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// A file to pack, opened only while libzip reads it: an archive of thousands of files
// holds one descriptor at a time. A link another user put at its name is not followed,
// a pipe never waited on, and a file that is no longer the one judged before is not read.
struct Source {
    QString file;
    dev_t device = 0;
    // 0 means that the caller gave no identity, and the comparison on opening is then skipped.
    ino_t inode = 0;
    // Filled by path in createZip and again from the descriptor on opening, so a size and time can
    // be given in both phases.
    struct stat info {};
    int fd = -1;
    // Besides the message, this marks the culprit: after a failed zip_close, createZip looks for
    // the first source where it is not empty.
    QString why; // why it could not be read
    zip_error_t error{};

    // Closes the file if libzip gave up between opening and closing it.
    ~Source() {
        if (fd >= 0) ::close(fd);
        zip_error_fini(&error);
    }
    // Records the failure twice, as text for createZip and as a code for libzip. The system code
    // stays 0 because the text already names the cause.
    zip_int64_t fail(int code, const QString& reason) {
        why = reason;
        zip_error_set(&error, code, 0);
        return -1;
    }
};

zip_int64_t sourceCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    Source& source = *static_cast<Source*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN: {
        QString refused;
        source.fd = system::openToRead(source.file, &refused);
        if (source.fd < 0) return source.fail(ZIP_ER_OPEN, refused.isEmpty() ? systemText(errno) : refused);
        struct stat opened {};
        if (::fstat(source.fd, &opened) != 0) return source.fail(ZIP_ER_READ, systemText(errno));
        // The comparison uses the opened descriptor, not the name, so the file that was compared
        // is the very one that is read afterwards.
        if (source.inode != 0 && (opened.st_dev != source.device || opened.st_ino != source.inode))
            return source.fail(ZIP_ER_OPEN, QStringLiteral("sie wurde während der Sicherung gegen %1 ausgetauscht")
                                                .arg(system::describeName(source.file)));
        source.info = opened;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        // Plain read is enough, because this source offers no seeking and each opening starts at
        // the beginning.
        const ssize_t got = ::read(source.fd, data, std::size_t(length));
        return got < 0 ? source.fail(ZIP_ER_READ, systemText(errno)) : got;
    }
    case ZIP_SOURCE_CLOSE:
        if (source.fd >= 0) ::close(source.fd);
        // Marks the descriptor as closed, so the destructor does not close it a second time.
        source.fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* result = static_cast<zip_stat_t*>(data);
        if (length < sizeof(zip_stat_t)) return source.fail(ZIP_ER_INVAL, systemText(EINVAL));
        zip_stat_init(result);
        result->size = zip_uint64_t(source.info.st_size);
        result->mtime = source.info.st_mtime;
        result->comp_size = result->size;
        // Describes what this source delivers, plain bytes whose stored and real size are equal.
        // It does not decide how the entry is compressed in the archive.
        result->comp_method = ZIP_CM_STORE;
        result->encryption_method = ZIP_EM_NONE;
        result->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                        ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        // No seek and no write commands: libzip reads such a source from front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    default: zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

} // namespace

// The short form for one file. Without a device and inode in the ZipSource, its identity is not
// compared.
ZipStatus createZip(const QString& archive, const QString& sourceFile, const QString& entryName, const QString& like) {
    return createZip(archive, QList<ZipSource>{{sourceFile, entryName}}, like);
}

// Runs in three stages: check all sources, register them with libzip, then let zip_close read and
// pack them. An unreadable file can therefore still turn up at the very end, long after it was
// added.
ZipStatus createZip(const QString& archive, const QList<ZipSource>& sources, const QString& like, mode_t narrowTo,
                    const QString& comment) {
    // All sources are looked at before a new file is created, so a missing one costs no work on
    // the disk.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const ZipSource& source = sources[i];
        QFileInfo info(source.file);
        if (!info.isFile() || !info.isReadable()) {
            ZipStatus missing = failure(ZipCode::SourceMissing, QString("Die Datei %1 ist nicht vorhanden.").arg(source.file));
            // The position in `sources` lets the caller tell which file is meant without parsing
            // the message.
            missing.source = int(i);
            return missing;
        }
        // Applies the rule used for extraction, so an archive made here has no entry that
        // extractIndex would refuse. The name itself is stored as given, not in the tidied form.
        if (source.entryName.isEmpty() || !safeRelativePath(source.entryName))
            return failure(ZipCode::UnsafeName,
                           QString("Der Name %1 ist als Eintrag unzulässig.").arg(source.entryName));
    }

    // The archive is a new file beside the old one, which libzip writes through its
    // descriptor, and takes the archive's name only once it has its access, so an old
    // archive survives any failure.
    system::NewFile file(archive, kWriting);
    file.narrowTo(narrowTo);
    if (file.handle() < 0)
        return failure(file.systemError() == EACCES || file.systemError() == EROFS ? ZipCode::ReadOnly : ZipCode::WriteFailed,
                       QString("Das Archiv %1 kann nicht angelegt werden (%2).").arg(archive, file.errorString()));
    // The order of declaration carries weight here: `zip` is destroyed first, then the sources,
    // the sink and the file, so libzip finds its callbacks' data alive even when it is discarded.
    Sink sink{file.handle()};
    // Declared before the archive: libzip reads them until it is closed or discarded.
    std::vector<std::unique_ptr<Source>> states;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* into = zip_source_function_create(sinkCall, &sink, &error);
    // ZIP_TRUNCATE starts with an empty archive whatever the source holds. On success the archive
    // owns `into`.
    Archive zip(into ? zip_open_from_source(into, ZIP_TRUNCATE, &error) : nullptr);
    if (!zip) {
        // A failed opening leaves the source with us, and nobody else would free it.
        if (into) zip_source_free(into);
        // Text and code are both taken before the error object is cleared.
        const QString text = germanText(&error);
        const ZipCode code = writeFailure(&error);
        zip_error_fini(&error);
        return failure(code, QString("Das Archiv %1 kann nicht angelegt werden (%2).").arg(archive, text));
    }
    zip_error_fini(&error);
    for (const ZipSource& source : sources) {
        auto state = std::make_unique<Source>();
        state->file = source.file;
        state->device = source.device;
        state->inode = source.inode;
        ::stat(QFile::encodeName(source.file).constData(), &state->info);
        // This only registers the callback and its state; the file's content is read in zip_close.
        zip_source_t* data = zip_source_function(zip.get(), sourceCall, state.get());
        // Moving the pointer into the vector does not move the Source itself, so the address given
        // to libzip stays valid, even when the vector grows.
        states.push_back(std::move(state));
        // With ZIP_FL_OVERWRITE a repeated entry name replaces the earlier one, so the last source
        // of that name wins. Once added, `data` belongs to the archive; after a failure it has to
        // be freed here.
        if (!data || zip_file_add(zip.get(), source.entryName.toUtf8().constData(), data,
                                  ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (data) zip_source_free(data);
            return failure(ZipCode::WriteFailed, QString("Das Archiv %1 kann nicht angelegt werden (%2).")
                                                     .arg(archive, archiveText(zip.get())));
        }
    }
    if (!comment.isEmpty()) {
        const QByteArray text = comment.toUtf8();
        if (zip_set_archive_comment(zip.get(), text.constData(), zip_uint16_t(text.size())) != 0)
            return failure(ZipCode::WriteFailed, QString("Das Archiv %1 kann nicht angelegt werden (%2).")
                                                     .arg(archive, archiveText(zip.get())));
    }
    // Here the sources are read, compressed and written through the sink. If it fails, the archive
    // object stays valid, so its error can still be read, and the Archive pointer discards it on
    // return.
    if (zip_close(zip.get()) != 0) {
        // A source that could not be read is the better explanation than libzip's general error,
        // so it is looked for first. Index i matches `sources`, because the loop above added one
        // state for each source in order.
        for (std::size_t i = 0; i < states.size(); ++i)
            if (!states[i]->why.isEmpty()) {
                ZipStatus status = failure(ZipCode::SourceMissing, QString("Die Datei %1 kann nicht gelesen werden (%2).")
                                                                       .arg(states[i]->file, states[i]->why));
                status.source = int(i);
                return status;
            }
        // No source complained, so the trouble lies in writing the archive itself.
        return failure(writeFailure(zip_get_error(zip.get())),
                       QString("Das Archiv %1 kann nicht geschrieben werden (%2).").arg(archive, archiveText(zip.get())));
    }
    // zip_close has freed the archive; without the release it would be discarded again on return.
    zip.release();
    // The written archive is its maker's: an archive it replaces keeps its access, a new one the folder's.
    if (!file.putInPlace(like)) return failure(ZipCode::WriteFailed, file.errorString());
    return {};
}

// Lists the entries in archive order, folder entries included. The list is emptied first, and
// after a failure half-way it holds the entries read until then.
ZipStatus listEntries(const QString& archive, QList<ZipEntry>& entries) {
    entries.clear();
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0)
            return damaged(archive, QString::number(i), zip_get_error(zip.get()));
        // An entry without a stored time gets an invalid QDateTime, so it cannot be mistaken for
        // one from 1970.
        entries.append(
            {QString::fromUtf8(stat.name), qint64(stat.size), qint64(stat.comp_size),
             (stat.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(stat.mtime) : QDateTime()});
    }
    return {};
}

// An archive without a comment is no failure: the status is fine and the text stays empty.
ZipStatus archiveComment(const QString& archive, QString* comment) {
    comment->clear();
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    int length = 0;
    // Raw asks libzip for the stored bytes without guessing an encoding. They are decoded as
    // UTF-8, the form in which createZip writes them, and by length, not up to a zero byte.
    if (const char* text = zip_get_archive_comment(zip.get(), &length, ZIP_FL_ENC_RAW); text && length > 0)
        *comment = QString::fromUtf8(text, length);
    return {};
}

ZipStatus extractEntry(const QString& archive, const QString& entryName, const QString& targetFolder,
                       const QString& like, const TargetCheck& check) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    // Upper and lower case are treated alike in the search, but the file is written under the
    // archive's spelling: asking for "A.TXT" may produce "a.txt".
    zip_int64_t index =
        zip_name_locate(zip.get(), entryName.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        return failure(ZipCode::EntryMissing,
                       QString("Das Archiv %1 enthält keinen Eintrag %2.").arg(archive, entryName));
    return extractIndex(archive, zip.get(), zip_uint64_t(index), targetFolder, like, check);
}

// Places each entry before the next one is read and stops at the first failure, so earlier entries
// remain extracted. extractFiles is the one that holds back all replacements until everything is
// written.
ZipStatus extractAll(const QString& archive, const QString& targetFolder) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (ZipStatus status = extractIndex(archive, zip.get(), zip_uint64_t(i), targetFolder); !status.ok())
            return status;
    return {};
}

// Works in passes so that failures come early: open the folders, ask whether each target may be
// replaced, write all new files, prepare them, write the journal, and only then rename. Until the
// renaming starts, any failure leaves the old files as they were.
ZipStatus extractFiles(const QString& archive, const QList<ZipTarget>& targets, const TargetCheck& check,
                       const QString& journal) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    // Each target's folder is opened once, and made where it is missing: every file
    // goes into that very folder, whatever becomes of its path meanwhile.
    std::map<QString, system::Folder> folders;
    for (const ZipTarget& target : targets) {
        const QString path = QFileInfo(target.file).absolutePath();
        // Targets in the same folder share one handle: "/a/x" and "/a/y" both lead to the entry
        // "/a".
        if (folders.count(path)) continue;
        QString why;
        system::Folder folder = system::makeFolders(path, &why);
        if (!folder.isOpen()) return failure(ZipCode::WriteFailed, why);
        // What killed extractions left goes once for the folder, not once for each file written there.
        system::removeLeftoversOfKind(folder, kExtracting);
        folders.emplace(path, std::move(folder));
    }
    // Every target is one the user may replace before any is written: a refusal half-way
    // would leave some files restored and others not.
    for (const ZipTarget& target : targets) {
        const QFileInfo file(target.file);
        // The lookup with at() cannot miss, because the loop above made an entry for the same
        // absolutePath of each target.
        if (const QString why = folders.at(file.absolutePath()).whyNotReplaced(file.fileName()); !why.isEmpty())
            return failure(ZipCode::ReadOnly, why + QStringLiteral(" Es wurde keine Datei ersetzt."));
    }
    // Each written file is the extracting user's; a file it replaces keeps its access for the other users.
    // Each is closed once written: any number of files, each kept under its own name until all are in place.
    std::vector<std::pair<const ZipTarget*, std::unique_ptr<system::NewFile>>> written;
    QStringList leftOut;
    for (const ZipTarget& target : targets) {
        zip_int64_t index =
            zip_name_locate(zip.get(), target.entryName.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        if (index < 0)
            return failure(ZipCode::EntryMissing,
                           QString("Das Archiv %1 enthält keinen Eintrag %2.").arg(archive, target.entryName));
        const QFileInfo file(target.file);
        auto out =
            std::make_unique<system::NewFile>(folders.at(file.absolutePath()), file.fileName(), kExtracting, false);
        if (ZipStatus status = writeIndex(archive, zip.get(), zip_uint64_t(index), *out); !status.ok()) return status;
        // The check decides on the written file. For an optional target a refusal is noted in
        // `leftOut` and the file is dropped; for any other it ends the whole call while nothing
        // has been replaced yet.
        if (check)
            if (const QString why = check(target, *out); !why.isEmpty()) {
                if (!target.optional) return failure(ZipCode::Damaged, why);
                leftOut << why;
                continue;
            }
        out->close();
        // Keeps a pointer into `targets`, which the caller holds for the whole call.
        written.emplace_back(&target, std::move(out));
    }
    // The last look before files are replaced; a second one follows after the renames.
    if (const auto moved = folderMoved(folders, false)) return *moved;
    // Builds the message for a failed replacement. An empty `placed` states that nothing changed,
    // otherwise the files already replaced are named.
    const auto notReplaced = [](const system::NewFile& file, const QStringList& placed) {
        return failure(ZipCode::WriteFailed,
                       QString("Die Datei %1 kann nicht ersetzt werden (%2).").arg(file.target(), file.errorString()) +
                           (placed.isEmpty() ? QStringLiteral(" Es wurde keine Datei ersetzt.")
                                             : " Bereits ersetzt wurden: " + placed.join(", ") + u'.'));
    };
    // Each file takes its access and reaches the disk first: a kill in the pass below
    // leaves no renamed file whose bytes were still on their way.
    for (const auto& [target, file] : written) {
        // Access is taken over from the target's own `like` if it has one.
        if (!(target->like ? file->prepare(*target->like) : file->prepare())) return notReplaced(*file, {});
        file->close();
    }
    // Stays empty without a journal name; a kill during the renames then leaves nothing for
    // finishExtraction to work from.
    std::optional<system::NewFile> log;
    if (!journal.isEmpty()) {
        // Of a kind, so held while the files take their places (a start of this user's
        // meanwhile leaves it to this call) and swept where a kill left it unfinished.
        log.emplace(journal, kJournal);
        QByteArray lines;
        // One line per file: working name, tab, target path. Percent-encoding turns a tab into %09
        // and a line break into %0A, so no file name can break the format. The working name has no
        // folder, since it lies beside its target.
        for (const auto& [target, file] : written)
            lines += QUrl::toPercentEncoding(QFileInfo(file->fileName()).fileName()) + '\t' +
                     QUrl::toPercentEncoding(file->target()) + '\n';
        // The journal must be complete and under its own name before the first rename, or a kill
        // could leave renames that no journal describes. A short write counts as a failure too.
        if (log->handle() < 0 || ::write(log->handle(), lines.constData(), std::size_t(lines.size())) != lines.size() ||
            !log->putInPlace())
            return failure(ZipCode::WriteFailed, log->errorString().isEmpty()
                                                     ? QString("Die Datei %1 kann nicht geschrieben werden.").arg(journal)
                                                     : log->errorString());
        // Brings the journal's name to the disk ahead of the renames it describes.
        syncFolder(log->folder());
    }
    QStringList placed;
    for (const auto& [target, file] : written) {
        if (!file->place()) {
            // The message tells what was replaced; the files still waiting go with this call.
            ZipStatus failed = notReplaced(*file, placed);
            QString why;
            // The call ends with a reported failure, so the journal goes as well; otherwise a
            // later finishExtraction would take up a restore that was given up.
            if (log && system::removeName(journal, &why) != 0) failed.message += u' ' + why;
            return failed;
        }
        file->close();
        placed << file->target();
    }
    // The renames must be on the disk before the journal is removed. In the other order a crash
    // could lose a rename together with the record needed to repeat it.
    for (const auto& [path, folder] : folders) syncFolder(folder);
    if (log) {
        QString why;
        // Reported as a failure although all files are in place, because the journal left behind
        // would be picked up again.
        if (system::removeName(journal, &why) != 0) return failure(ZipCode::WriteFailed, why);
    }
    // Now files have been replaced, so `true` keeps the message from stating the opposite.
    if (const auto moved = folderMoved(folders, true)) return *moved;
    // Targets that were left out do not make the call fail; the caller has to look at `leftOut` to
    // learn of them.
    ZipStatus done;
    done.leftOut = leftOut;
    return done;
}

// Completes what extractFiles had written to its journal. Finished targets go to `placed`, the
// others with a reason to `open`. The status can be fine while `open` has entries, so callers must
// read both.
ZipStatus finishExtraction(const QString& journal, QStringList* placed, QStringList* open) {
    placed->clear();
    open->clear();
    QString name;
    const system::Folder home = system::Folder::of(journal, &name);
    struct stat info {};
    // No journal means that no restore was interrupted, which is the normal case and a success.
    if (!home.isOpen() || !home.stat(name, &info)) return {};
    const int fd = home.openOwnFile(name, O_RDONLY);
    if (fd < 0)
        return failure(ZipCode::ReadOnly, QString("Unter dem Namen %1 steht %2; es ist kein Protokoll einer "
                                                  "Rücksicherung dieses Benutzers.")
                                              .arg(journal, home.describe(name)));
    // A restore that is still putting its files in place holds its journal.
    if (!system::holdWork(fd)) {
        ::close(fd);
        // Not a failure: both lists stay empty and the running restore finishes its own work.
        return {};
    }
    QFile file;
    QByteArray text;
    // Once opened, the QFile owns the descriptor and closes it at the end; if opening fails, it is
    // closed by hand.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) text = file.readAll();
    else ::close(fd);
    std::map<QString, system::Folder> folders;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        // Skips whatever is not exactly two fields, including the empty piece that split returns
        // after the last line break.
        if (parts.size() != 2) continue;
        const QString work = QUrl::fromPercentEncoding(parts[0]);
        const QString target = QUrl::fromPercentEncoding(parts[1]);
        const QFileInfo to(target);
        // Only a work file of this extraction's kind beside its own target.
        if (!work.startsWith(to.fileName() + u'.' + kExtracting + u'.') || work.contains(u'/')) continue;
        // Opens each folder once, however many lines name it, and keeps it for the sync at the
        // end.
        auto at = folders.find(to.absolutePath());
        if (at == folders.end()) at = folders.emplace(to.absolutePath(), system::Folder(to.absolutePath())).first;
        const system::Folder& folder = at->second;
        // Tries to open the working file; its presence means that the rename has not happened yet.
        const int waiting = folder.isOpen() ? folder.openOwnFile(work, O_RDONLY) : -1;
        if (waiting < 0) {
            // Gone: it took its place before the extraction was killed.
            if (errno == ENOENT) *placed << target;
            else *open << target + QStringLiteral(": ") + folder.describe(work);
            continue;
        }
        QString why;
        if (folder.putInPlace(waiting, work, folder, to.fileName(), true, &why) == 0) *placed << target;
        else *open << why;
        ::close(waiting);
    }
    // As in extractFiles, the renames reach the disk before the journal disappears.
    for (const auto& [path, folder] : folders)
        if (folder.isOpen()) syncFolder(folder);
    QString why;
    // The journal is removed even when some files could not be placed, so this call is the one
    // that reports them. If the removal itself fails, that joins the list.
    if (home.removeName(name, &why) != 0) *open << why;
    return {};
}

// Unpacks each entry in memory and throws the bytes away, so it needs no disk space. It stops at
// the first damaged entry and names it.
ZipStatus testArchive(const QString& archive) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    char buffer[65536];
    for (zip_int64_t i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(zip.get(), zip_uint64_t(i), 0));
        if (!in) return damaged(archive, name, zip_get_error(zip.get()));
        zip_int64_t got;
        // The empty body is intended: reading to the end is what makes libzip decompress
        // everything and compare the checksum.
        while ((got = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
        }
        // The loop ends on 0 and on a negative value alike; only the second means damage.
        if (got < 0) return damaged(archive, name, zip_file_get_error(in.get()));
    }
    return {};
}

} // namespace zarfin::zip
