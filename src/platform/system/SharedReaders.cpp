/*
 * Judges whether each user who may change a shared file, or do another given thing with it, could
 * reach some other file himself. The constructor gathers those users once in writers_, and sets
 * everybody_ where all users count or unknown_ where they cannot be told. Each whyNot() leads to
 * judgeOpened(), which works on an open descriptor: judgeWay() checks the search right on the
 * folders above, judge() the file, and both rest on refusal(). Verdicts are kept by access key and
 * searchable folders by name, so one object serves many files with few lookups.
 */
#include "platform/system/SharedReaders.h"

#include "platform/system/FileAccess.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>

namespace zarfin::system {

namespace {

// "lesen", "ändern", "durchsuchen".
QString doing(acl_perm_t permission) {
    if (permission == ACL_WRITE) return QStringLiteral("ändern");
    if (permission == ACL_EXECUTE) return QStringLiteral("durchsuchen");
    return QStringLiteral("lesen");
}

QString notKnown(acl_perm_t who) {
    return "Ob jeder, der %1 " + doing(who) + " darf, die Datei %2 erreicht, ist nicht festzustellen.";
}

} // namespace

SharedReaders::SharedReaders(const QString& sharedFile, const QString& named, acl_perm_t who)
    : SharedReaders(AccessOf(sharedFile), named, who) {}

SharedReaders::SharedReaders(const AccessOf& shared, const QString& named, acl_perm_t who) : named_(named), who_(who) {
    // writers_ stays empty here, which alone would read as nobody to refuse; unknown_ is therefore
    // asked first in judgeOpened() and in the whyNot() that opens a path.
    if (!shared.isFile()) {
        unknown_ = notKnown(who_);
        return;
    }
    const Permissions access(shared.handlePath(), shared.info());
    // A text in everybody_ also serves as the flag by which refusal() asks for everybody's right.
    if (access.everybodyMay(who_)) {
        everybody_ = "Jeder Benutzer darf " + named_ + " " + doing(who_);
    } else if (const gid_t group = access.groupNotListed(who_, users_); group != gid_t(-1)) {
        // Whom the database does not name may be anyone: everybody counts.
        everybody_ = QStringLiteral("Die Benutzerdatenbank nennt nicht alle Benutzer der Gruppe „%1“, die %2 %3 "
                                    "darf; so zählt jeder Benutzer")
                         .arg(groupNameOf(group), named_, doing(who_));
    }
    writers_ = access.usersWho(who_, users_);
}

SharedReaders::Refusal SharedReaders::refusal(const Permissions& access, acl_perm_t permissions) {
    // The rights asked for belong to the key, since an access that passes for reading may fail for
    // writing.
    const std::string key = access.key() + '/' + std::to_string(permissions);
    if (const auto known = judged_.find(key); known != judged_.end()) return known->second;
    Refusal found;
    for (const acl_perm_t permission : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if (!(permissions & permission)) continue;
        if (!everybody_.isEmpty() && !access.everybodyMay(permission)) {
            found = {permission, 0, true};
            break;
        }
        // Needed even where everybody counts and everybody may: an owner's, user's or group's
        // entry can refuse one writer what the rest are given.
        for (const uid_t writer : writers_)
            if (!access.userMay(writer, users_, permission)) {
                found = {permission, writer, false};
                break;
            }
        if (found.permission) break;
    }
    return judged_[key] = found;
}

// `object` is `path` itself, or a folder on the way to it; its access is read at `at`.
QString SharedReaders::judge(const QByteArray& at, const QString& object, const struct stat& info, acl_perm_t permissions,
                             const QString& path) {
    const Refusal found = refusal(Permissions(at, info), permissions);
    if (!found.permission) return {};
    const bool folder = S_ISDIR(info.st_mode);
    const QString was = object != path ? QStringLiteral("den Ordner %1 auf dem Weg zur Datei %2").arg(object, path)
                        : folder      ? QStringLiteral("den Ordner %1").arg(path)
                                      : QStringLiteral("die Datei %1").arg(path);
    const QString gehört =
        QStringLiteral(" (%1 gehört %2).").arg(folder ? QStringLiteral("er") : QStringLiteral("sie"), ownerAndRights(info));
    if (found.everybody) return QStringLiteral("%1, %2 aber nicht jeder %3").arg(everybody_, was, doing(found.permission)) + gehört;
    return QStringLiteral("Der Benutzer „%1“ darf %2 %3, %4 aber nicht %5")
               .arg(userNameOf(found.writer), named_, doing(who_), was, doing(found.permission)) +
           gehört;
}

// Each folder from the root down to `resolved`'s own: the kernel asks for the search
// right in all of them.
QString SharedReaders::judgeWay(const QString& resolved, const QString& path) {
    const QStringList parts = resolved.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // For "/home/a/x.pdf" the folders are "/", "/home" and "/home/a"; the file's own name is
        // never joined in.
        const QString folder = u'/' + parts.mid(0, i).join(u'/');
        if (searchable_.contains(folder)) continue;
        struct stat way {};
        // The kernel's name has its links resolved, so a link or a missing folder found here came
        // about after that name was read.
        if (::lstat(QFile::encodeName(folder).constData(), &way) != 0 || !S_ISDIR(way.st_mode))
            return QStringLiteral("Der Weg zur Datei %1 hat sich geändert, während sie geprüft wurde.").arg(path);
        if (const QString why = judge(QFile::encodeName(folder), folder, way, ACL_EXECUTE, path); !why.isEmpty()) return why;
        searchable_.insert(folder);
    }
    return {};
}

QString SharedReaders::whyNot(int fd, const QString& path) { return judgeOpened(fd, path, ACL_READ, false); }

QString SharedReaders::whyNot(int fd, const QString& path, acl_perm_t permissions) {
    return judgeOpened(fd, path, permissions, true);
}

QString SharedReaders::whyNot(const QString& path, acl_perm_t permissions) {
    if (!unknown_.isEmpty()) return unknown_.arg(named_, path);
    QString refused;
    // Judged once, on the way it was reached: a link of root's or the user's on it is
    // no change of the way.
    const int fd = openTrusted(path, O_PATH, &refused);
    if (fd < 0) return refused.isEmpty() ? QStringLiteral("Die Datei %1 ist nicht zu finden.").arg(path) : refused;
    // The descriptor stays open until the verdict is made, as the access is read through its name
    // under /proc/self/fd.
    const QString why = judgeOpened(fd, path, permissions, true);
    ::close(fd);
    return why;
}

QString SharedReaders::judgeOpened(int fd, const QString& path, acl_perm_t permissions, bool wayFirst) {
    if (!unknown_.isEmpty()) return unknown_.arg(named_, path);
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    // The kernel's name of what was opened: the folders on its way, links resolved.
    const QString real = linkTextAt(AT_FDCWD, handle.constData());
    struct stat info {};
    // The kernel adds " (deleted)" to the name of a removed file, and a pipe or socket has a name
    // without a leading slash; neither has a way that could be judged.
    if (::fstat(fd, &info) != 0 || !real.startsWith(u'/') || real.endsWith(QStringLiteral(" (deleted)")))
        return notKnown(who_).arg(named_, path);
    if (S_ISDIR(info.st_mode)) permissions |= ACL_EXECUTE;
    // Both checks have to pass in either order; wayFirst only settles which reason is told when
    // both would fail.
    QString why = wayFirst ? judgeWay(real, path) : judge(handle, path, info, permissions, path);
    if (why.isEmpty()) why = wayFirst ? judge(handle, path, info, permissions, path) : judgeWay(real, path);
    return why;
}

} // namespace zarfin::system
