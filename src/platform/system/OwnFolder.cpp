/*
 * Finds a private folder for this user and tells whether other users could change what a path
 * leads to. ownFolder() takes the session's runtime folder if it passes its check, else makes or
 * narrows one in the temporary folder. changeableByOthers() walks a path from the root, following
 * links itself, and judges each folder before relying on a name in it; otherWriter() supplies who
 * may write. Both give their reasons as German text.
 */
#include "platform/system/OwnFolder.h"

#include "platform/system/FileAccess.h"
#include "platform/system/Permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::system {

namespace {

// Who besides this user and root may change what `name` holds (a file's bytes, a
// folder's names): through its bits, an entry of its ACL, or a group that holds him
// as a member or as his primary group. Empty where nobody, for messages otherwise.
QString otherWriter(const QString& name, const struct stat& info) {
    const Permissions access(QFile::encodeName(name), info);
    if (access.everybodyMay(ACL_WRITE)) return QStringLiteral("jeder Benutzer");
    UserDatabase users;
    if (const gid_t group = access.groupNotListed(ACL_WRITE, users); group != gid_t(-1))
        return QStringLiteral("womöglich jeder Benutzer der Gruppe „%1“ (die Benutzerdatenbank nennt nicht alle, deren "
                              "Hauptgruppe sie ist)")
            .arg(groupNameOf(group));
    for (const uid_t user : access.usersWho(ACL_WRITE, users))
        if (user != ::geteuid()) return QStringLiteral("der Benutzer „%1“").arg(userNameOf(user));
    return {};
}

} // namespace

// An empty result comes with the reason in *why, which is left alone on success.
QString ownFolder(QString* why) {
    const uid_t me = ::geteuid();
    // lstat() makes a link at the name fail the check, wherever it leads. Mode 0750 fails too:
    // 0750 & 077 is 050.
    const auto ours = [me](const QByteArray& folder) {
        struct stat info {};
        return ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me &&
               (info.st_mode & 077) == 0;
    };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ours(runtime)) return QFile::decodeName(runtime);
    const QString folder = QDir::tempPath() + QStringLiteral("/zarfin-") + QString::number(me);
    const QByteArray name = QFile::encodeName(folder);
    // An existing name is no error yet: ours() below decides whether it can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("Der Ordner %1 kann nicht angelegt werden: %2").arg(folder, qt_error_string(errno));
        return {};
    }
    // A folder of this user's that a wider umask once made: only its owner may rename it
    // in the sticky temporary folder, so it is narrowed where it stands.
    struct stat info {};
    if (!ours(name) && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me)
        ::chmod(name.constData(), 0700);
    // Checked afresh, so a chmod() that failed or a name that belongs to someone else ends in the
    // reason below.
    if (ours(name)) return folder;
    *why = folder + QStringLiteral(" ist ") + describeName(folder);
    return {};
}

// Empty when no other user can change the path, else the first obstacle met from the root down. A
// name that cannot be looked at counts as one.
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
            // `folder` never contains a link, since links are resolved before they get into it, so
            // cutting off its last part gives the real parent.
            folder = QFileInfo(folder).path();
            if (::lstat(QFile::encodeName(folder).constData(), &folderInfo) != 0) return folder + QStringLiteral(" ist ") + describeName(folder);
            continue;
        }
        const QString name = folder == u'/' ? u'/' + part : folder + u'/' + part;
        const QByteArray encoded = QFile::encodeName(name);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0) return name + QStringLiteral(" ist ") + describeName(name);
        // The owner comes first, sticky bit or not: a folder's owner can replace any name in it.
        if (!trustedOwner(folderInfo.st_uid))
            return QStringLiteral("Im Ordner %1 dürfen andere Benutzer Namen anlegen und ersetzen (%2).")
                .arg(folder, describeName(folder));
        // In a sticky folder such as /tmp (mode 1777) others may add names but not replace those
        // of another user, so its writers do not matter; the owner check on the name itself covers
        // the rest.
        if (const QString writer = folderInfo.st_mode & S_ISVTX ? QString() : otherWriter(folder, folderInfo);
            !writer.isEmpty())
            return QStringLiteral("Im Ordner %1 dürfen andere Benutzer Namen anlegen und ersetzen (%2; das darf %3).")
                .arg(folder, describeName(folder), writer);
        if (!trustedOwner(info.st_uid))
            return QStringLiteral("%1 gehört einem anderen Benutzer (%2).").arg(name, describeName(name));
        if (S_ISLNK(info.st_mode)) {
            // Ends a loop: a link to itself is given up at the 41st step.
            if (++links > 40) return name + QStringLiteral(": zu viele symbolische Verknüpfungen");
            const QString target = linkTextAt(AT_FDCWD, encoded.constData());
            if (target.startsWith(u'/')) {
                folder = QStringLiteral("/");
                ::lstat("/", &folderInfo);
            }
            // The target's parts go before what is left: at /a/l/c with l leading to ../b,
            // `folder` stays /a and the walk goes on with "..", "b", "c", ending at /b/c.
            todo = target.split(u'/', Qt::SkipEmptyParts) + todo;
            continue;
        }
        if (!todo.isEmpty() && !S_ISDIR(info.st_mode)) return name + QStringLiteral(" ist ") + describeName(name);
        // Only the last name is judged here; a folder on the way gets the same question in the
        // next round, as `folder`.
        if (const QString writer = todo.isEmpty() && !(S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX))
                                       ? otherWriter(name, info)
                                       : QString();
            !writer.isEmpty())
            return QStringLiteral("%1 dürfen andere Benutzer ändern (%2; das darf %3).").arg(name, describeName(name), writer);
        folder = name;
        folderInfo = info;
    }
    return {};
}

} // namespace zarfin::system
