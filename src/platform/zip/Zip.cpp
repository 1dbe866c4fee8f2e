#include "platform/zip/Zip.h"

#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <zip.h>

namespace zarfin::zip {

namespace {

// libzip's texts are English; the program shows German ones.
QString systemText(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("der Ordner oder die Datei ist schreibgeschützt");
    case ENOSPC: return QStringLiteral("kein Speicherplatz mehr auf dem Datenträger");
    case ENOENT: return QStringLiteral("Datei oder Ordner nicht vorhanden");
    default: return QStringLiteral("Systemfehler %1").arg(code);
    }
}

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
    QString text = texts.value(zip_error_code_zip(error), QStringLiteral("ZIP-Fehler %1").arg(zip_error_code_zip(error)));
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += ": " + systemText(zip_error_code_system(error));
    return text;
}

QString libzipText(int ze) {
    zip_error_t error;
    zip_error_init_with_code(&error, ze);
    QString text = germanText(&error);
    zip_error_fini(&error);
    return text;
}

QString archiveText(zip_t* archive) {
    return germanText(zip_get_error(archive));
}

// A write that failed for want of permission is not a damaged file.
ZipCode writeFailure(const zip_error_t* error) {
    const int code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    return code == EACCES || code == EPERM || code == EROFS ? ZipCode::ReadOnly : ZipCode::WriteFailed;
}

ZipStatus failure(ZipCode code, const QString& message) {
    return {code, message};
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

ZipStatus openArchive(const QString& path, Archive& archive, int flags = ZIP_RDONLY | ZIP_CHECKCONS) {
    if (!QFileInfo(path).isFile())
        return failure(ZipCode::ArchiveMissing, QString("Das Archiv %1 ist nicht vorhanden.").arg(path));
    int ze = 0;
    archive.reset(zip_open(QFile::encodeName(path).constData(), flags, &ze));
    if (!archive)
        return failure(ZipCode::NotAnArchive,
                       QString("Die Datei %1 ist kein gültiges ZIP-Archiv (%2).").arg(path, libzipText(ze)));
    return {};
}

// Entry names are relative paths below the target; "\" counts as a separator as in Windows archives.
std::optional<QString> safeRelativePath(const QString& entryName) {
    QString name = QString(entryName).replace('\\', '/');
    if (name.startsWith('/') || (name.size() > 1 && name[1] == ':')) return std::nullopt;
    QStringList parts;
    for (const QString& part : name.split('/', Qt::SkipEmptyParts)) {
        if (part == "..") return std::nullopt;
        if (part != ".") parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join('/') + (name.endsWith('/') ? "/" : "");
}

ZipStatus damaged(const QString& archive, const QString& entry, zip_error_t* error) {
    return failure(ZipCode::Damaged, QString("Der Eintrag %1 im Archiv %2 ist beschädigt (%3).")
                                         .arg(entry, archive, germanText(error)));
}

// Writes the entry's data to `target` through a temporary file, with the entry's time
// and the access of `like` (by default the target's own).
ZipStatus writeIndex(const QString& archivePath, zip_t* archive, zip_uint64_t index, const QString& target,
                     const QString& like = {}) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
        return damaged(archivePath, QString::number(index), zip_get_error(archive));
    const QString entry = QString::fromUtf8(stat.name);
    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) return damaged(archivePath, entry, zip_get_error(archive));
    system::SharedSaveFile out(target, like);
    if (!out.open(QIODevice::WriteOnly))
        return failure(ZipCode::WriteFailed,
                       QString("Die Datei %1 kann nicht geschrieben werden (%2).").arg(target, out.errorString()));
    char buffer[65536];
    for (;;) {
        zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
        if (got < 0) return damaged(archivePath, entry, zip_file_get_error(in.get()));
        if (got == 0) break;
        if (!system::writeWhole(out, QByteArray::fromRawData(buffer, qsizetype(got)))) break;
    }
    if (!system::commitComplete(out))
        return failure(
            ZipCode::WriteFailed,
            QString("Die Datei %1 kann nicht geschrieben werden (%2).").arg(target, out.errorString()));
    if (stat.valid & ZIP_STAT_MTIME) {
        QFile written(target);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(QDateTime::fromSecsSinceEpoch(stat.mtime), QFileDevice::FileModificationTime);
    }
    return {};
}

ZipStatus extractIndex(const QString& archivePath, zip_t* archive, zip_uint64_t index,
                       const QString& folder) {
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
    if (relative->endsWith('/')) {
        if (!QDir().mkpath(target))
            return failure(ZipCode::WriteFailed,
                           QString("Der Ordner %1 kann nicht angelegt werden.").arg(target));
        return {};
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return failure(
            ZipCode::WriteFailed,
            QString("Der Ordner %1 kann nicht angelegt werden.").arg(QFileInfo(target).absolutePath()));
    return writeIndex(archivePath, archive, index, target);
}

} // namespace

ZipStatus createZip(const QString& archive, const QString& sourceFile, const QString& entryName, const QString& like) {
    return createZip(archive, QList<ZipSource>{{sourceFile, entryName}}, like);
}

ZipStatus createZip(const QString& archive, const QList<ZipSource>& sources, const QString& like) {
    for (const ZipSource& source : sources) {
        QFileInfo info(source.file);
        if (!info.isFile() || !info.isReadable())
            return failure(ZipCode::SourceMissing, QString("Die Datei %1 ist nicht vorhanden.").arg(source.file));
        if (source.entryName.isEmpty() || !safeRelativePath(source.entryName))
            return failure(ZipCode::UnsafeName,
                           QString("Der Name %1 ist als Eintrag unzulässig.").arg(source.entryName));
    }

    // The archive is written under a name of its own and takes the archive's name
    // only once it has its access, so an old archive survives any failure.
    const QString temporary = archive + ".zarfin-neu";
    QFile::remove(temporary);
    int ze = 0;
    Archive zip(zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze));
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, ze);
        const ZipCode code = writeFailure(&error);
        zip_error_fini(&error);
        return failure(code, QString("Das Archiv %1 kann nicht angelegt werden (%2).").arg(archive, libzipText(ze)));
    }
    for (const ZipSource& source : sources) {
        zip_source_t* data = zip_source_file(zip.get(), QFile::encodeName(source.file).constData(), 0, 0);
        if (!data)
            return failure(ZipCode::SourceMissing, QString("Die Datei %1 kann nicht gelesen werden (%2).")
                                                       .arg(source.file, archiveText(zip.get())));
        if (zip_file_add(zip.get(), source.entryName.toUtf8().constData(), data,
                         ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(data);
            return failure(ZipCode::WriteFailed, QString("Das Archiv %1 kann nicht angelegt werden (%2).")
                                                     .arg(archive, archiveText(zip.get())));
        }
    }
    if (zip_close(zip.get()) != 0)
        return failure(writeFailure(zip_get_error(zip.get())),
                       QString("Das Archiv %1 kann nicht geschrieben werden (%2).").arg(archive, archiveText(zip.get())));
    zip.release();
    // The written archive is its maker's: an archive it replaces keeps its access, a new one the folder's.
    if (const QString unshared = system::shareFileLike(temporary, like.isEmpty() ? archive : like);
        !unshared.isEmpty()) {
        QFile::remove(temporary);
        return failure(ZipCode::WriteFailed, unshared);
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(archive).constData()) != 0) {
        QFile::remove(temporary);
        return failure(ZipCode::WriteFailed, QString("Die Datei %1 kann nicht ersetzt werden.").arg(archive));
    }
    return {};
}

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
        entries.append(
            {QString::fromUtf8(stat.name), qint64(stat.size), qint64(stat.comp_size),
             (stat.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(stat.mtime) : QDateTime()});
    }
    return {};
}

ZipStatus extractEntry(const QString& archive, const QString& entryName, const QString& targetFolder) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    zip_int64_t index =
        zip_name_locate(zip.get(), entryName.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        return failure(ZipCode::EntryMissing,
                       QString("Das Archiv %1 enthält keinen Eintrag %2.").arg(archive, entryName));
    return extractIndex(archive, zip.get(), zip_uint64_t(index), targetFolder);
}

ZipStatus extractAll(const QString& archive, const QString& targetFolder) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (ZipStatus status = extractIndex(archive, zip.get(), zip_uint64_t(i), targetFolder); !status.ok())
            return status;
    return {};
}

ZipStatus extractFiles(const QString& archive, const QList<ZipTarget>& targets) {
    Archive zip;
    if (ZipStatus status = openArchive(archive, zip); !status.ok()) return status;
    QStringList written;
    auto discard = [&written] {
        for (const QString& file : written) QFile::remove(file);
    };
    for (const ZipTarget& target : targets) {
        zip_int64_t index =
            zip_name_locate(zip.get(), target.entryName.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        if (index < 0) {
            discard();
            return failure(ZipCode::EntryMissing,
                           QString("Das Archiv %1 enthält keinen Eintrag %2.").arg(archive, target.entryName));
        }
        const QString temporary = target.file + ".zarfin-neu";
        // The written file is the extracting user's; the file it replaces keeps its access for the other users.
        if (ZipStatus status = writeIndex(archive, zip.get(), zip_uint64_t(index), temporary, target.file);
            !status.ok()) {
            QFile::remove(temporary);
            discard();
            return status;
        }
        written << temporary;
    }
    // rename() replaces an existing target in one step.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (std::rename(QFile::encodeName(written[i]).constData(), QFile::encodeName(targets[i].file).constData()) !=
            0) {
            for (qsizetype j = i; j < written.size(); ++j) QFile::remove(written[j]);
            return failure(ZipCode::WriteFailed,
                           QString("Die Datei %1 kann nicht ersetzt werden.").arg(targets[i].file));
        }
    }
    return {};
}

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
        while ((got = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
        }
        if (got < 0) return damaged(archive, name, zip_file_get_error(in.get()));
    }
    return {};
}

} // namespace zarfin::zip
