/*
 * Turns a path into an open folder handle and does all further work on names relative to it.
 * walk() is the one way from a path to a handle; it checks each link's owner before following it
 * and records the failing part otherwise. The methods on names go through stat() and open(), which
 * refuse anything but a plain name and never follow a link, or check the name themselves. Failures
 * travel through errno, so it is saved wherever a close or a message comes before the return.
 */
#include "platform/system/Folder.h"

#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace zarfin::system {

namespace {

// Ends link loops: walk() follows 40 links and fails with ELOOP at the 41st.
constexpr int kMostLinks = 40;

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// One part of a path, never a path itself.
bool plainName(const QString& name) {
    // A slash or ".." would let openat() and its kin leave the folder behind the handle.
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
}

QString randomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(10, u'x');
    // sizeof counts the closing zero byte, hence the minus one: bounded(62) gives 0 to 61, the
    // indexes of the 62 letters and digits.
    for (QChar& c : suffix) c = QChar(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)]);
    return suffix;
}

} // namespace

Folder::Folder(const QString& path) : Folder(walk(-1, {}, QFileInfo(path).absoluteFilePath(), false)) {}

Folder Folder::of(const QString& file, QString* name) {
    // cleanPath() drops a trailing slash, so "/a/b/" gives the name "b" in the folder "/a" and not
    // an empty name.
    const QFileInfo info(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    *name = info.fileName();
    return Folder(info.absolutePath());
}

Folder Folder::make(const QString& path) { return walk(-1, {}, QFileInfo(path).absoluteFilePath(), true); }

// Walks `path` part by part: from the root where it is absolute, else from `start`
// (a descriptor the walk takes over) whose path is `startPath`.
Folder Folder::walk(int start, const QString& startPath, const QString& path, bool make, int links) {
    const bool absolute = path.startsWith(u'/');
    Folder result;
    result.path_ = QDir::cleanPath(absolute ? path : startPath + u'/' + path);
    // The walk owns `start`, so it is closed here where an absolute path makes it useless.
    if (absolute && start >= 0) ::close(start);
    int fd = absolute || start < 0 ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : start;
    QString walked = absolute ? QString() : startPath;
    // Closes the folder reached so far; `next` is not covered and must be closed before the call.
    // The error comes in by value, so this close cannot change it.
    const auto fail = [&](const QString& part, int error, const QString& reason) {
        if (fd >= 0) ::close(fd);
        result.failedPart_ = part.isEmpty() ? QStringLiteral("/") : part;
        result.systemError_ = error;
        result.reason_ = reason;
        return result;
    };
    if (fd < 0) return fail(QStringLiteral("/"), errno, errorText(errno));
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".") continue;
        // Serves messages only; the walk itself goes by descriptors, so a ".." after a followed
        // link leads to the real parent of the link's target.
        const QString here = QDir::cleanPath(walked + u'/' + part);
        const QByteArray name = QFile::encodeName(part);
        // O_PATH with O_NOFOLLOW opens a link itself. The type, owner and link text read below
        // therefore belong to one and the same object, even if the name is exchanged meanwhile.
        int next = ::openat(fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make && part != u"..") {
            // EEXIST means that someone else made the name since the open above. It is opened and
            // checked like any other part, so a link put there gets no special treatment. The
            // umask narrows the 0777.
            if (::mkdirat(fd, name.constData(), 0777) != 0 && errno != EEXIST) return fail(here, errno, errorText(errno));
            next = ::openat(fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) return fail(here, errno, errorText(errno));
        struct stat info {};
        if (::fstat(next, &info) != 0) {
            const int error = errno;
            ::close(next);
            return fail(here, error, errorText(error));
        }
        if (S_ISDIR(info.st_mode)) {
            ::close(fd);
            // The handle of the folder above is closed before this one takes its place, so the
            // walk keeps one descriptor between parts.
            fd = next;
            walked = here;
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            ::close(next);
            return fail(here, ENOTDIR,
                        QStringLiteral("unter dem Namen steht %1.").arg(describeStat(info, {})));
        }
        const QString target = linkTextAt(next, "");
        ::close(next);
        // Must come before the target is queued: from there on its parts are walked like the
        // caller's own.
        if (!trustedOwner(info.st_uid))
            return fail(here, EPERM, here + QStringLiteral(" ist ") + describeStat(info, target));
        if (++links > kMostLinks) return fail(here, ELOOP, QStringLiteral("zu viele symbolische Verknüpfungen"));
        // What the link leads to comes first, from the root or from the folder holding it.
        if (target.startsWith(u'/')) {
            ::close(fd);
            fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return fail(QStringLiteral("/"), errno, errorText(errno));
            walked.clear();
        }
        // With "/a/b/c" and b a link to "x/y", `pending` holds c at this point and becomes x, y,
        // c. The descriptor still stands at "/a", from where x is opened.
        pending = target.split(u'/', Qt::SkipEmptyParts) + pending;
    }
    // From here the shared pointer owns the descriptor.
    result.held_ = held(fd);
    return result;
}

// Copies share the one descriptor, closed with the last of them: thousands of new
// files of one folder (a restore's) hold one descriptor between them.
std::shared_ptr<const int> Folder::held(int fd) {
    if (fd < 0) return {};
    return std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
}

QString Folder::filePath(const QString& name) const {
    return path_ == u"/" ? u'/' + name : path_ + u'/' + name;
}

QString Folder::errorString() const {
    // A link's description names it already.
    if (failedPart_ == path_ || reason_.startsWith(failedPart_)) return reason_;
    return failedPart_ + QStringLiteral(": ") + reason_;
}

bool Folder::stillHere() const {
    // A fresh walk is compared with the held handle by device and inode, so a folder moved away
    // and replaced by another of the same name gives false.
    const Folder again(path_);
    struct stat now {}, then {};
    return isOpen() && again.isOpen() && ::fstat(again.handle(), &now) == 0 && ::fstat(handle(), &then) == 0 &&
           now.st_dev == then.st_dev && now.st_ino == then.st_ino;
}

bool Folder::stat(const QString& name, struct stat* info) const {
    if (!isOpen() || !plainName(name)) {
        // Callers report errno without asking isOpen() first, so a folder that never opened passes
        // on the error of its walk.
        errno = isOpen() ? EINVAL : systemError_;
        return false;
    }
    return ::fstatat(handle(), QFile::encodeName(name).constData(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::names(const QString& name, int fd) const {
    struct stat named {}, open {};
    // While `fd` is open its inode number cannot be given to another file, so equal device and
    // inode mean the same file.
    return stat(name, &named) && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

QString Folder::describe(const QString& name) const {
    struct stat info {};
    if (!stat(name, &info)) return QStringLiteral("nicht vorhanden (%1)").arg(errorText(errno));
    return describeStat(info, S_ISLNK(info.st_mode) ? linkTextAt(handle(), QFile::encodeName(name).constData()) : QString());
}

QString Folder::whyNotReplaced(const QString& name) const {
    struct stat holder {}, info {};
    int error = 0;
    // Replacing a file changes the folder's entries, which takes write and search rights on the
    // folder, not on the file. AT_EACCESS asks for the effective user, as the rename itself will.
    if (::fstat(handle(), &holder) != 0 || ::faccessat(handle(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        error = errno;
    else if (stat(name, &info) && S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (stat(name, &info) && (holder.st_mode & S_ISVTX) && ::geteuid() != 0 && info.st_uid != ::geteuid() &&
             holder.st_uid != ::geteuid())
        error = EPERM;
    if (error == 0) return {};
    return QStringLiteral("Die Datei %1 kann nicht ersetzt werden (%2).").arg(filePath(name), errorText(error));
}

QString Folder::swapped(const QString& name) const {
    return QStringLiteral("Die neue Datei %1 wurde von einem anderen Benutzer ausgetauscht; unter ihrem Namen "
                          "steht jetzt %2.")
        .arg(filePath(name), describe(name));
}

int Folder::open(const QString& name, int flags, mode_t mode) const {
    if (!isOpen() || !plainName(name)) {
        errno = isOpen() ? EINVAL : systemError_;
        return -1;
    }
    // With O_NOFOLLOW a link gives ELOOP, but with O_PATH the link itself is opened.
    // openFollowingOwnLinks() builds on both results.
    return ::openat(handle(), QFile::encodeName(name).constData(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
}

int Folder::makeUnique(const QString& prefix, QString* name) const {
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix + u'.' + randomSuffix();
        fd = open(*name, O_RDWR | O_CREAT | O_EXCL, 0600);
        // Only a taken name is worth another suffix. After 100 taken names the result is -1 with
        // EEXIST.
        if (fd >= 0 || errno != EEXIST) break;
    }
    return fd;
}

// Each round opens `part` in `here`. A link is read and checked through its own handle, then
// `part` and, where needed, `here` move on to its target and the loop starts again. *reached ends
// as the path of the last name tried.
int Folder::openFollowingOwnLinks(const QString& name, int flags, QString* refused, QString* reached) const {
    const Folder* here = this;
    Folder followed;
    QString part = name;
    for (int links = 0;; ++links) {
        if (reached) *reached = here->filePath(part);
        int link = here->open(part, flags);
        if (link >= 0) {
            struct stat info {};
            // Without O_PATH a successful open is never a link; with it the type has to be looked
            // at.
            if (!(flags & O_PATH) || (::fstat(link, &info) == 0 && !S_ISLNK(info.st_mode))) return link;
        } else if (errno != ELOOP) {
            return -1;
        } else if ((link = here->open(part, O_PATH)) < 0) {
            // ELOOP said that a link stands there, so it is now opened itself, to read its owner
            // and text from one object.
            return -1;
        }
        struct stat info {};
        const bool isLink = ::fstat(link, &info) == 0 && S_ISLNK(info.st_mode);
        const QString target = isLink ? linkTextAt(link, "") : QString();
        ::close(link);
        // Exchanged since the first look: the next one decides.
        if (!isLink && links < kMostLinks) continue;
        if (isLink && !trustedOwner(info.st_uid)) {
            *refused = here->filePath(part) + QStringLiteral(" ist ") + describeStat(info, target);
            errno = EPERM;
            return -1;
        }
        if (links >= kMostLinks) {
            *refused = filePath(name) + QStringLiteral(": zu viele symbolische Verknüpfungen");
            errno = EPERM;
            return -1;
        }
        // A target "../logs/app.txt" has its last slash at 7: "app.txt" becomes the next name and
        // "../logs" is walked from the current folder. A target without a slash stays in the same
        // folder.
        const qsizetype slash = target.lastIndexOf(u'/');
        part = target.mid(slash + 1);
        if (slash >= 0) {
            // walk() closes the descriptor it starts from, so it gets a duplicate and the folder's
            // own handle stays open. The links followed so far count towards its limit too.
            Folder next = walk(::fcntl(here->handle(), F_DUPFD_CLOEXEC, 0), here->path_,
                               slash == 0 ? QStringLiteral("/") : target.left(slash), false, links);
            followed = std::move(next);
            here = &followed;
            if (!followed.isOpen()) {
                // EPERM is the walk's answer to a link of an untrusted owner, among others; only
                // then does the caller get a text besides errno.
                if (followed.systemError_ == EPERM) *refused = followed.errorString();
                errno = followed.systemError_;
                return -1;
            }
        }
    }
}

int Folder::openToRead(const QString& name, QString* refused, qint64 limit) const {
    QString reached;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that it can be
    // refused by its type below.
    const int fd = openFollowingOwnLinks(name, O_RDONLY | O_NONBLOCK, refused, &reached);
    if (fd < 0) return -1;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        *refused = filePath(name) + QStringLiteral(" ist ") + describeStat(info, {});
    } else if (limit >= 0 && info.st_size > limit) {
        error = EFBIG;
        *refused = tooLargeToRead(filePath(name), info.st_size, limit);
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        return fd;
    } else {
        error = errno;
    }
    ::close(fd);
    errno = error;
    return -1;
}

int Folder::openOwnFile(const QString& name, int flags) const {
    const int fd = open(name, flags | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    // Checked on the open descriptor, so what was checked is what the caller gets. A second name
    // would mean that the file can also be reached from elsewhere.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid())
        return fd;
    ::close(fd);
    errno = EPERM;
    return -1;
}

int Folder::openToAppend(const QString& name, bool* made, QString* unshared) const {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK;
    // Another process may make the file between the two opens, or remove it again. EEXIST from the
    // second open starts a new round, and ten rounds bound this.
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = open(name, kFlags);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
                *made = false;
                return fd;
            }
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        if (errno != ENOENT) return -1;
        fd = open(name, kFlags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            *made = true;
            // The file is usable even where sharing fails, so only the reason is handed on and the
            // descriptor is still returned.
            if (!shareAsNew(fd, *this)) *unshared = unsharedReason(filePath(name), path_ + u'/', errno);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int Folder::removeName(const QString& name, QString* why) const {
    const QByteArray part = QFile::encodeName(name);
    struct stat info {};
    if (!stat(name, &info)) {
        // A missing name is the wanted end state and counts as done, also when it vanishes between
        // this look and the unlink below.
        if (errno == ENOENT) return 0;
    } else if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
    } else if (::unlinkat(handle(), part.constData(), 0) == 0 || errno == ENOENT) {
        return 0;
    }
    // Saved first, because describe() looks at the name again and may change errno.
    const int error = errno;
    *why = QStringLiteral("%1 kann nicht entfernt werden: %2. Unter dem Namen steht %3.")
               .arg(filePath(name), isOpen() ? errorText(error) : errorString(), describe(name));
    return error;
}

int Folder::moveName(const QString& from, const Folder& into, const QString& to, QString* why) const {
    int done = -1;
    if (!isOpen() || !into.isOpen() || !plainName(from) || !plainName(to)) {
        // An unopened folder is reported with its own error before the names are blamed.
        errno = !isOpen() ? systemError_ : !into.isOpen() ? into.systemError_ : EINVAL;
    } else {
        const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
        // The kernel checks and renames in one step: a target that exists gives EEXIST and stays
        // untouched.
        done = ::renameat2(handle(), source.constData(), into.handle(), target.constData(), RENAME_NOREPLACE);
        // A file system that does not know the flag: a second name, which is never made
        // over an existing one, then the first taken away.
        if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
            done = ::linkat(handle(), source.constData(), into.handle(), target.constData(), 0);
            // Both names left would read as moved: the second one goes again.
            if (done == 0 && ::unlinkat(handle(), source.constData(), 0) != 0) {
                // The second unlink may change errno, but the caller needs the reason why the
                // first one failed.
                const int error = errno;
                ::unlinkat(into.handle(), target.constData(), 0);
                errno = error;
                done = -1;
            }
        }
    }
    if (done == 0) return 0;
    const int error = errno;
    *why = renameFailure(filePath(from), into.filePath(to), error);
    return error;
}

int Folder::putInPlace(int fd, const QString& name, const Folder& into, const QString& target, bool replace,
                       QString* why) const {
    const auto failed = [&](int error, const QString& text) {
        *why = text;
        return error;
    };
    const auto systemFailure = [&](int error) {
        return failed(error, into.filePath(target) + QStringLiteral(": ") + errorText(error));
    };
    // `name` must lead to the caller's own file before anything moves. It can still be exchanged
    // after this look, so the target is compared with `fd` again after the rename.
    if (!names(name, fd)) return failed(EPERM, swapped(name));
    const QByteArray from = QFile::encodeName(name), to = QFile::encodeName(target);
    struct stat old {};
    const bool exists = into.stat(target, &old);
    if (!exists && errno != ENOENT) return systemFailure(errno);
    if (exists && S_ISDIR(old.st_mode)) return systemFailure(EISDIR);
    if (exists && !replace) return systemFailure(EEXIST);
    bool exchanged = exists;
    // The exchange leaves the old file under `name` until the new one is confirmed. With "b.tmp"
    // new and "b" old, "b" is then new and "b.tmp" old, and "b.tmp" is removed last.
    int done = ::renameat2(handle(), from.constData(), into.handle(), to.constData(), exists ? RENAME_EXCHANGE : RENAME_NOREPLACE);
    // A file system that knows neither way: the plain rename, checked before and after.
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The plain rename leaves no old file under `name`, so nothing may be unlinked or
        // exchanged back there later.
        exchanged = false;
        // Where no old file stood, linkat() is used because it fails on an existing target,
        // whereas renameat() would replace a file that appeared meanwhile.
        done = exists ? ::renameat(handle(), from.constData(), into.handle(), to.constData())
                      : ::linkat(handle(), from.constData(), into.handle(), to.constData(), 0);
        if (done == 0 && !exists) ::unlinkat(handle(), from.constData(), 0);
    }
    if (done != 0) return systemFailure(errno);
    if (into.names(target, fd)) {
        // The old file now bears the new one's name.
        if (exchanged) ::unlinkat(handle(), from.constData(), 0);
        return 0;
    }
    // Something else than the file on `fd` was moved, so the step is undone: a second exchange
    // gives the old file its name back, and without an old file the moved one returns to `name`.
    if (exchanged) ::renameat2(handle(), from.constData(), into.handle(), to.constData(), RENAME_EXCHANGE);
    else if (!exists) ::renameat2(into.handle(), to.constData(), handle(), from.constData(), RENAME_NOREPLACE);
    return failed(EPERM, swapped(name));
}

void Folder::removeIfNames(const QString& name, int fd) const {
    if (names(name, fd)) ::unlinkat(handle(), QFile::encodeName(name).constData(), 0);
}

} // namespace zarfin::system
