#include "platform/system/OwnFolder.h"

#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zarfin::system {

namespace {

// Whether the file's group holds its owner alone: the user's own group, named like
// it, its primary group, with no further members.
bool groupOfOwnerAlone(const struct stat& info) {
    std::vector<char> userBuffer(16384), groupBuffer(16384);
    passwd owner{};
    passwd* foundOwner = nullptr;
    group entry{};
    group* foundGroup = nullptr;
    if (getpwuid_r(info.st_uid, &owner, userBuffer.data(), userBuffer.size(), &foundOwner) != 0 || !foundOwner ||
        getgrgid_r(info.st_gid, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 || !foundGroup)
        return false;
    if (owner.pw_gid != info.st_gid || qstrcmp(owner.pw_name, entry.gr_name) != 0) return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (qstrcmp(*member, owner.pw_name) != 0) return false;
    return true;
}

// Whether others may change what the name holds: a file's bytes, a folder's names.
bool writableByOthers(const struct stat& info) {
    return (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && !groupOfOwnerAlone(info));
}

} // namespace

QString ownFolder(QString* why) {
    const uid_t me = ::geteuid();
    const auto ours = [me](const QByteArray& folder) {
        struct stat info {};
        return ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me &&
               (info.st_mode & 077) == 0;
    };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ours(runtime)) return QFile::decodeName(runtime);
    const QString folder = QDir::tempPath() + QStringLiteral("/zarfin-") + QString::number(me);
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("Der Ordner %1 kann nicht angelegt werden: %2").arg(folder, qt_error_string(errno));
        return {};
    }
    // A folder of this user's that a wider umask once made: only its owner may rename it
    // in the sticky temporary folder, so it is narrowed where it stands.
    struct stat info {};
    if (!ours(name) && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me)
        ::chmod(name.constData(), 0700);
    if (ours(name)) return folder;
    *why = folder + QStringLiteral(" ist ") + describeName(folder);
    return {};
}

QString changeableByOthers(const QString& path) {
    QStringList todo = QDir::cleanPath(QFileInfo(path).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    struct stat folderInfo {};
    if (::lstat("/", &folderInfo) != 0) return QStringLiteral("/ ist ") + describeName(folder);
    int links = 0;
    while (!todo.isEmpty()) {
        const QString part = todo.takeFirst();
        if (part == u'.') continue;
        if (part == QStringLiteral("..")) {
            folder = QFileInfo(folder).path();
            if (::lstat(QFile::encodeName(folder).constData(), &folderInfo) != 0) return folder + QStringLiteral(" ist ") + describeName(folder);
            continue;
        }
        const QString name = folder == u'/' ? u'/' + part : folder + u'/' + part;
        const QByteArray encoded = QFile::encodeName(name);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0) return name + QStringLiteral(" ist ") + describeName(name);
        if ((writableByOthers(folderInfo) && !(folderInfo.st_mode & S_ISVTX)) || !trustedOwner(folderInfo.st_uid))
            return QStringLiteral("Im Ordner %1 dürfen andere Benutzer Namen anlegen und ersetzen (%2).")
                .arg(folder, describeName(folder));
        if (!trustedOwner(info.st_uid))
            return QStringLiteral("%1 gehört einem anderen Benutzer (%2).").arg(name, describeName(name));
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40) return name + QStringLiteral(": zu viele symbolische Verknüpfungen");
            const QString target = linkTextAt(AT_FDCWD, encoded.constData());
            if (target.startsWith(u'/')) {
                folder = QStringLiteral("/");
                ::lstat("/", &folderInfo);
            }
            todo = target.split(u'/', Qt::SkipEmptyParts) + todo;
            continue;
        }
        if (!todo.isEmpty() && !S_ISDIR(info.st_mode)) return name + QStringLiteral(" ist ") + describeName(name);
        if (todo.isEmpty() && writableByOthers(info) && !(S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)))
            return QStringLiteral("%1 dürfen andere Benutzer ändern (%2).").arg(name, describeName(name));
        folder = name;
        folderInfo = info;
    }
    return {};
}

} // namespace zarfin::system
