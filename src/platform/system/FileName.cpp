#include "platform/system/FileName.h"

#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

QString nameError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

int removeName(const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT) return 0;
    } else if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
    } else if (::unlink(name.constData()) == 0 || errno == ENOENT) {
        return 0;
    }
    const int error = errno;
    *why = QStringLiteral("%1 kann nicht entfernt werden: %2. Unter dem Namen steht %3.")
               .arg(path, nameError(error), describeName(path));
    return error;
}

int moveName(const QString& from, const QString& to, QString* why) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    int done = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    // A file system that does not know the flag: a second name, which is never made
    // over an existing one, then the first taken away.
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
        done = ::link(source.constData(), target.constData());
        // Both names left would read as moved: the second one goes again.
        if (done == 0 && ::unlink(source.constData()) != 0) {
            const int error = errno;
            ::unlink(target.constData());
            errno = error;
            done = -1;
        }
    }
    if (done == 0) return 0;
    const int error = errno;
    *why = renameFailure(from, to, error);
    return error;
}

QString renameFailure(const QString& from, const QString& to, int error) {
    const QString failed = QStringLiteral("%1 kann nicht in %2 umbenannt werden: ").arg(from, to);
    if (error == EEXIST || error == EISDIR || error == ENOTEMPTY)
        return failed + QStringLiteral("unter diesem Namen steht bereits %1.").arg(describeName(to));
    return failed + nameError(error);
}

QString makeFolders(const QString& path) {
    const QString whole = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto refused = [](const QString& folder, const QString& why) {
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden: %2").arg(folder, why);
    };
    QString folder;
    for (const QString& part : whole.split(u'/', Qt::SkipEmptyParts)) {
        folder += u'/' + part;
        const QByteArray name = QFile::encodeName(folder);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0) {
            if (errno != ENOENT) return refused(folder, nameError(errno));
            if (::mkdir(name.constData(), 0777) == 0) continue;
            if (errno != EEXIST) return refused(folder, nameError(errno));
            if (::lstat(name.constData(), &info) != 0) return refused(folder, nameError(errno));
        }
        if (S_ISLNK(info.st_mode)) {
            QString link;
            if (trustedTarget(folder, &link).isEmpty()) return refused(folder, link);
            if (::stat(name.constData(), &info) != 0) return refused(folder, nameError(errno));
        }
        if (!S_ISDIR(info.st_mode))
            return refused(folder, QStringLiteral("unter dem Namen steht %1.").arg(describeName(folder)));
    }
    return {};
}

} // namespace zarfin::system
