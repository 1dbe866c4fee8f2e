#include "platform/system/SharedReaders.h"

#include "platform/system/FileAccess.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>

namespace zarfin::system {

SharedReaders::SharedReaders(const QString& sharedFile) {
    const AccessOf shared(sharedFile);
    if (!shared.isFile()) {
        unknown_ = QStringLiteral("Ob jeder, der die Firmendatei ändern darf, die Datei %1 lesen darf, ist nicht festzustellen");
        return;
    }
    const Permissions access(shared.handlePath(), shared.info());
    if (access.everybodyMay(ACL_WRITE)) {
        everybody_ = QStringLiteral("Jeder Benutzer darf die Firmendatei ändern");
    } else if (const gid_t group = access.groupNotListed(ACL_WRITE, users_); group != gid_t(-1)) {
        // Whom the database does not name may be anyone: everybody counts.
        everybody_ = QStringLiteral("Die Benutzerdatenbank nennt nicht alle Benutzer der Gruppe „%1“, die die Firmendatei "
                                    "ändern darf; so zählt jeder Benutzer")
                         .arg(groupNameOf(group));
    }
    writers_ = access.usersWho(ACL_WRITE, users_);
}

QString SharedReaders::judge(const QString& object, const struct stat& info, acl_perm_t permission, const QString& path) {
    const bool folder = permission == ACL_EXECUTE;
    const Permissions access(QFile::encodeName(object), info);
    const QString was = folder ? QStringLiteral("den Ordner %1 auf dem Weg zur Datei %2").arg(object, path)
                               : QStringLiteral("die Datei %1").arg(path);
    const QString tun = folder ? QStringLiteral("durchsuchen") : QStringLiteral("lesen");
    const QString gehört =
        QStringLiteral(" (%1 gehört %2).").arg(folder ? QStringLiteral("er") : QStringLiteral("sie"), ownerAndRights(info));
    if (!everybody_.isEmpty() && !access.everybodyMay(permission))
        return QStringLiteral("%1, %2 aber nicht jeder %3").arg(everybody_, was, tun) + gehört;
    for (const uid_t writer : writers_)
        if (!access.userMay(writer, users_, permission))
            return QStringLiteral("Der Benutzer „%1“ darf die Firmendatei ändern, %2 aber nicht %3")
                       .arg(userNameOf(writer), was, tun) +
                   gehört;
    return {};
}

QString SharedReaders::whyNot(int fd, const QString& path) {
    if (!unknown_.isEmpty()) return unknown_.arg(path) + u'.';
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    // The kernel's name of what was opened: the folders on its way, links resolved.
    const QString real = linkTextAt(AT_FDCWD, handle.constData());
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !real.startsWith(u'/') || real.endsWith(QStringLiteral(" (deleted)")))
        return QStringLiteral("Ob jeder, der die Firmendatei ändern darf, die Datei %1 lesen darf, ist nicht festzustellen.")
            .arg(path);
    if (const QString file = judge(QFile::decodeName(handle), info, ACL_READ, path); !file.isEmpty()) return file;
    const QStringList parts = real.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString folder = u'/' + parts.mid(0, i).join(u'/');
        struct stat way {};
        if (::lstat(QFile::encodeName(folder).constData(), &way) != 0 || !S_ISDIR(way.st_mode))
            return QStringLiteral("Der Weg zur Datei %1 hat sich geändert, während sie gelesen wurde.").arg(path);
        if (const QString why = judge(folder, way, ACL_EXECUTE, path); !why.isEmpty()) return why;
    }
    return {};
}

} // namespace zarfin::system
