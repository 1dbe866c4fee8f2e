// Zip archives (database backups, stored print previews, the program's backup) on libzip.
// Every call reports a status: code 0 is success, otherwise a German message.
// Archives are written to a new file beside them and renamed, so a failed write
// leaves any older archive of the same name whole; extracted files likewise
// (platform/system/NewFile.h: nothing another user puts into a shared folder is
// followed or written).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace zarfin::system {
class AccessOf;
class NewFile;
}

namespace zarfin::zip {

// The kind (NewFile.h) of an extracted file, or any restored one, until it is put in
// place: what a killed restore left goes at the next restore of that file.
inline const QString kExtracting = QStringLiteral("Rücksicherung");
// The kind of a new archive until it is put in place.
inline const QString kWriting = QStringLiteral("Archiv-in-Arbeit");
// The kind of an extraction's journal (extractFiles()) until it is put in place.
inline const QString kJournal = QStringLiteral("Protokoll-in-Arbeit");

enum class ZipCode {
    Ok = 0,
    SourceMissing,  // the file to pack does not exist or cannot be read
    ArchiveMissing, // the archive does not exist
    NotAnArchive,   // not a zip file, or its directory is damaged
    EntryMissing,   // no entry of that name
    Damaged,        // an entry's data fail the check (checksum, length)
    WriteFailed,    // the archive or a target file cannot be written
    UnsafeName,     // an entry name would leave the target folder
    ReadOnly,       // the target folder or file may not be written
};

struct ZipStatus {
    ZipCode code = ZipCode::Ok;
    QString message;
    int source = -1; // of createZip: the index of the source that could not be read
    QStringList leftOut = {}; // of extractFiles: the optional targets that failed the check, each with why
    bool ok() const { return code == ZipCode::Ok; }
};

struct ZipEntry {
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    QDateTime modified;
};

struct ZipSource {
    QString file;
    QString entryName;
    // Where given, the file as it was judged: one that is no longer it is not packed.
    dev_t device = 0;
    ino_t inode = 0;
};

// A target file of extractFiles and the entry (matched without regard to case) it takes.
struct ZipTarget {
    QString entryName;
    QString file;
    // Whose access the file takes where not that of the file it replaces (FileAccess.h).
    const system::AccessOf* like = nullptr;
    // A file that fails the check is left out, named in ZipStatus::leftOut, instead of
    // failing the extraction.
    bool optional = false;
};

// Packs one file under the given entry name into a new archive, replacing an old one.
// The archive takes the access of `like` (FileAccess.h): by default that of the
// archive it replaces, a new one that of its folder.
ZipStatus createZip(const QString& archive, const QString& sourceFile, const QString& entryName,
                    const QString& like = {});
// Packs the files under their entry names into a new archive, replacing an old one; `like` as above,
// its permission bits no wider than `narrowTo` (NewFile::narrowTo()); with `comment` as the archive's comment.
ZipStatus createZip(const QString& archive, const QList<ZipSource>& sources, const QString& like = {},
                    mode_t narrowTo = 07777, const QString& comment = {});
ZipStatus listEntries(const QString& archive, QList<ZipEntry>& entries);
// The archive's comment (empty where it has none).
ZipStatus archiveComment(const QString& archive, QString* comment);

ZipStatus extractAll(const QString& archive, const QString& targetFolder);
// Writes each entry to its target file. Every entry goes to a temporary file beside
// its target first; the targets are replaced only when all entries were read whole,
// so a damaged archive changes no file. Each target's folder, made where missing,
// is opened once (platform/system/Folder.h): a folder another user moves or
// exchanges meanwhile takes no file elsewhere, and the extraction then fails.
// `check` sees each written file before any target is replaced; a reason it gives
// (German) fails the extraction with it, and no file changes. A target the user may
// not replace (another user's file in a folder with the sticky bit) fails it before
// any file is written; a failure while the files are put in place names those
// already replaced. Any number of files: each is closed once written.
// Every file has its access and is on the disk before the first takes its place; all
// then take their places in one quick pass. Where `journal` is given, it names each file
// still to take its place during that pass, so that an extraction killed in it is
// finished later (finishExtraction()); it goes once all are in place.
using TargetCheck = std::function<QString(const ZipTarget& target, const system::NewFile& written)>;
ZipStatus extractFiles(const QString& archive, const QList<ZipTarget>& targets, const TargetCheck& check = {},
                       const QString& journal = {});
// What an extraction killed while its files took their places left: each file of this
// user's that its journal names and that still waits beside its target takes the
// target's place; then the journal goes. *placed gets the targets the extraction had
// put in place or that now are, *open those that could not be, each with why. A
// journal another user left is not followed: ReadOnly, naming it. Ok with nothing
// told where no journal stands there.
ZipStatus finishExtraction(const QString& journal, QStringList* placed, QStringList* open);
// Entry names match without regard to case; the entry's folders are made below targetFolder.
// The file takes the access of `like` (by default that of the file it replaces, a new one its
// folder's); `check` as above sees it before it replaces anything.
ZipStatus extractEntry(const QString& archive, const QString& entryName, const QString& targetFolder,
                       const QString& like = {}, const TargetCheck& check = {});
// Reads every entry through to its checksum.
ZipStatus testArchive(const QString& archive);

} // namespace zarfin::zip
