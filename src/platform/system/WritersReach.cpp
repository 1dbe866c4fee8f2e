/*
 * Compares two sets of rights: who may write the reference file, and what those users may do on
 * the way to another file. The path is resolved first, then its folders are tested from the root
 * down, and the file or folder at its end comes last. The first refusal ends the search and its
 * text is returned, so an empty string means that every test passed.
 */
#include "platform/system/WritersReach.h"

#include "platform/system/FileAccess.h"
#include "platform/system/Permissions.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace zarfin::system {

namespace {

// "lesen und ändern", "lesen", "durchsuchen".
QString doing(acl_perm_t permissions) {
    QStringList words;
    if (permissions & ACL_READ) words << QStringLiteral("lesen");
    if (permissions & ACL_WRITE) words << QStringLiteral("ändern");
    if (permissions & ACL_EXECUTE) words << QStringLiteral("durchsuchen");
    return words.join(QStringLiteral(" und "));
}

// Why not each of `writers` (everybody too, where `everybody`) may do `permissions`
// with the folder or file at `path`.
QString refusedTo(const std::vector<uid_t>& writers, bool everybody, const QString& path, acl_perm_t permissions) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0)
        return QStringLiteral("Ob jeder, der die Firmendatei ändern darf, %1 erreicht, ist nicht festzustellen: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    const bool folder = S_ISDIR(info.st_mode);
    const QString what = (folder ? QStringLiteral("den Ordner ") : QStringLiteral("die Datei ")) + path;
    const Permissions rights(name, info);
    const QString owned = QStringLiteral(" (%1 gehört %2)").arg(folder ? "er" : "sie", ownerAndRights(info));
    // One right at a time, so that the message names just the one refused: for read and write
    // together, a user who may only read is told of "ändern" alone. The test for everybody comes
    // before the single users.
    for (const acl_perm_t p : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if (!(permissions & p)) continue;
        if (everybody && !rights.everybodyMay(p))
            return QStringLiteral("Jeder Benutzer darf die Firmendatei ändern, %1 aber nicht jeder %2").arg(what, doing(p)) + owned;
        for (const uid_t user : writers)
            if (!rights.userMay(user, p))
                return QStringLiteral("Der Benutzer „%1“ darf die Firmendatei ändern, %2 aber nicht %3")
                           .arg(userNameOf(user), what, doing(p)) +
                       owned;
    }
    return {};
}

} // namespace

QString unreachableForWriters(const AccessOf& reference, const QString& file, acl_perm_t permissions) {
    if (!reference.isFile())
        return QStringLiteral("Wer die Firmendatei %1 ändern darf, ist nicht festzustellen").arg(reference.path());
    QString refused;
    const QString resolved = trustedTarget(file, &refused);
    if (resolved.isEmpty()) return refused.isEmpty() ? QStringLiteral("Die Datei %1 ist nicht zu finden").arg(file) : refused;
    const Permissions company(reference.handlePath(), reference.info());
    // The writers are worked out once and then held against each folder and the file.
    const std::vector<uid_t> writers = company.usersWho(ACL_WRITE);
    const bool everybody = company.everybodyMay(ACL_WRITE);
    // Each folder from the root down: the kernel asks for the search right in all of them.
    const QStringList parts = resolved.split(u'/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    // For "/srv/firma/a.txt" this tests "/", "/srv/" and "/srv/firma/", then stops with i at 2,
    // before the file's own name is added. For "/" alone there are no parts, and the loop ends
    // after the root without indexing the empty list.
    for (qsizetype i = 0;; folder += parts[i++] + u'/') {
        if (QString why = refusedTo(writers, everybody, folder, ACL_EXECUTE); !why.isEmpty()) return why;
        if (i + 1 >= parts.size()) break;
    }
    // A folder named for a new file: each must also search it.
    const bool intoFolder = QFileInfo(resolved).isDir();
    // With ACL_WRITE asked for, a folder is tested for write and search, a plain file for write
    // alone.
    return refusedTo(writers, everybody, resolved, intoFolder ? permissions | ACL_EXECUTE : permissions);
}

} // namespace zarfin::system
