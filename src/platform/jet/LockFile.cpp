#include "platform/jet/LockFile.h"

#include "platform/jet/Beside.h"
#include "platform/jet/Errors.h"
#include "platform/jet/FileAccess.h"
#include "platform/jet/LogError.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"
#include "platform/system/HeldLocks.h"
#include "platform/system/OpenDatabases.h"
#include "platform/system/Permissions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zarfin::jet::detail {

namespace {

// On the database file, far beyond its last possible page and SQLite's lock bytes.
// Every session holds a read lock on the presence byte; an exclusive session or a
// claim holds it for writing.
constexpr off_t kPresence = off_t(1) << 52;
// Locked by a transaction holding the file's write lock: every record counts as its.
constexpr off_t kCover = kPresence + 1;
constexpr off_t kRecords = off_t(1) << 60;
// Record locks a write transaction takes one by one before it covers the file:
// short transactions leave others free to edit what they do not touch.
constexpr std::size_t kCoverAfter = 1000;

// In the list: the gate every listed session holds for reading, and one slot each.
constexpr off_t kGate = 0;
constexpr off_t kFirstSlot = 1;
constexpr int kSlots = 4096;
// The ticket counter is the list's first eight bytes; the guard byte serializes
// taking a ticket, and each ticket holder locks its byte in the queue range.
constexpr off_t kTicketGuard = kFirstSlot + kSlots;
constexpr off_t kQueue = off_t(1) << 50;
constexpr qint64 kQueueLength = qint64(1) << 20;
// Each slot's user and process, after the ticket counter.
struct Identity {
    quint32 user;
    qint32 process;
};
constexpr off_t kIdentities = 8;

// Open-file-description locks: separate sessions in one process conflict too,
// and closing one descriptor leaves the other sessions' locks alone.
bool setLock(int fd, short type, off_t start, off_t length = 1) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool conflicts(int fd, short type, off_t start, off_t length = 1) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

off_t recordOffset(const QString& table, qint64 rowid) {
    quint64 hash = qHash(table.toCaseFolded()) & 0xFFFFF;
    return kRecords + off_t((hash << 40) | (quint64(rowid) & ((quint64(1) << 40) - 1)));
}

// A closing last session holds the gate exclusively only while it removes the file.
constexpr int kGateTries = 10;

// Gives the lock file the database's access (`made`: this session has just made it);
// logged where the file system refuses, since other users can then only read the database.
void shareLockFile(int fd, const QByteArray& path, const QByteArray& database, bool made) {
    const system::AccessOf file(QFile::decodeName(database));
    if (!file.isFile()) {
        // A database not made yet has no access to pass on: its maker makes both.
        if (file.error() == ENOENT) return;
        errno = file.error();
    } else if (shareLike(fd, file.handlePath(), file.info(), made)) {
        return;
    }
    logError(QStringLiteral("Sperrdatei ") + QFile::decodeName(path),
             std::system_error(errno, std::generic_category(),
                               "Die Sperrdatei kann die Gruppe und die Rechte der Datenbankdatei nicht erhalten; "
                               "sie bleibt ihrem Eigentümer vorbehalten"));
}

// The lock file at `path` with `flags`, where it is a lock file at all: a regular
// file with no other name, reached without following a link. In a folder its group
// shares, another user may have put anything under the name; -1 with errno (EPERM
// for what is no lock file) where it is not one or cannot be opened.
int openLock(const QByteArray& path, int flags) {
    QString name;
    const int fd = system::Folder::of(QFile::decodeName(path), &name).open(name, flags | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) return fd;
    ::close(fd);
    errno = EPERM;
    return -1;
}

// False once the last session has removed or replaced the file behind the descriptor:
// whether `path` itself, no link followed, names the file open on `fd`.
bool stillLinked(int fd, const QByteArray& path) {
    QString name;
    return system::Folder::of(QFile::decodeName(path), &name).names(name, fd);
}

// Removes the lock file's name where it still names the file open on `fd`.
void unlinkLockFile(int fd, const QByteArray& path) {
    QString name;
    system::Folder::of(QFile::decodeName(path), &name).removeIfNames(name, fd);
}

// A new lock file is made under a name of its own and takes the lock file's name
// only once it has the database's access, so nobody finds it half made; EEXIST
// when another session made one first. The lock file's name is linked to the file
// through its descriptor, never through the name it was made under, which another
// user may have taken meanwhile. A file system without hard links gets it made in place.
int makeLockFile(const QByteArray& path, const QByteArray& database) {
    QString name, temporary;
    const system::Folder folder = system::Folder::of(QFile::decodeName(path), &name);
    int fd = folder.makeUnique(name, &temporary);
    if (fd < 0) return -1;
    shareLockFile(fd, path, database, true);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int error = ::linkat(AT_FDCWD, self.constData(), folder.handle(), QFile::encodeName(name).constData(),
                               AT_SYMLINK_FOLLOW) == 0
                          ? 0
                          : errno;
    folder.removeIfNames(temporary, fd);
    if (error == 0) return fd;
    ::close(fd);
    if (error != EPERM && error != ENOTSUP) {
        errno = error;
        return -1;
    }
    fd = folder.open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) shareLockFile(fd, path, database, true);
    return fd;
}

// The lock file for reading and writing, made where it is missing and this user may
// make it; -1 with errno where neither can be. One that an older version left with the
// umask's bits gets the database's access from its owner.
int openForWriting(const QByteArray& path, const QByteArray& database) {
    for (int attempt = 0; attempt < kGateTries; ++attempt) {
        int fd = openLock(path, O_RDWR);
        if (fd >= 0) {
            shareLockFile(fd, path, database, false);
            return fd;
        }
        if (errno != ENOENT || !mayMakeLockFile(database)) return -1;
        fd = makeLockFile(path, database);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Puts the new lock file `fd`, made at `temporary`, in the place of `old` at `name` in `folder`:
// 0, or errno (EBUSY where somebody opened the old file meanwhile). The two swap
// names, so that the old file can get its name back: whoever opened it before
// either holds its gate at the look afterwards, and the swap is undone, or takes
// the gate later and finds the name on the new file. The new file's gate is held
// throughout, so that nobody settles on it before that look.
int exchangeIn(int fd, int old, const system::Folder& folder, const QString& temporary, const QString& name) {
    const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(name);
    int error = 0;
    if (!setLock(fd, F_WRLCK, kGate) ||
        ::renameat2(folder.handle(), from.constData(), folder.handle(), to.constData(), RENAME_EXCHANGE) != 0) {
        error = errno;
    } else if (!folder.names(temporary, old) || conflicts(old, F_WRLCK, kGate)) {
        error = EBUSY;
        if (::renameat2(folder.handle(), from.constData(), folder.handle(), to.constData(), RENAME_EXCHANGE) != 0)
            logError(QStringLiteral("Sperrdatei ") + folder.filePath(name),
                     std::system_error(errno, std::generic_category(),
                                       "Die ersetzte Sperrdatei ist noch geöffnet und erhält ihren Namen nicht zurück; "
                                       "sie steht unter " + folder.filePath(temporary).toStdString()));
    }
    folder.removeIfNames(temporary, error == 0 ? old : fd);
    return error;
}

// A lock file this user may not write, left by an older version or another user,
// is replaced by a fresh one where nobody has it open; EBUSY where somebody has.
int replaceStale(const QByteArray& path, const QByteArray& database) {
    const int old = openLock(path, O_RDONLY);
    if (old < 0) return -1;
    QString name, temporary;
    const system::Folder folder = system::Folder::of(QFile::decodeName(path), &name);
    int fd = -1, error = EBUSY;
    if (!conflicts(old, F_WRLCK, kGate)) {
        fd = folder.makeUnique(name, &temporary);
        error = fd < 0 ? errno : 0;
    }
    if (fd >= 0) {
        shareLockFile(fd, path, database, true);
        error = exchangeIn(fd, old, folder, temporary, name);
    }
    ::close(old);
    if (error == 0) return fd;
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

// Removes the name of the untrusted file open on `fd` (`why`: foreignLockFile()) where
// the folder lets this user, whoever holds it; logged. False where it stays.
bool removeUntrusted(int fd, const QByteArray& path, const QString& why) {
    QString name;
    const system::Folder folder = system::Folder::of(QFile::decodeName(path), &name);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !mayRemoveName(folder, info)) return false;
    folder.removeIfNames(name, fd);
    if (folder.names(name, fd)) return false;
    logIgnored(QStringLiteral("Sperrdatei ") + QFile::decodeName(path),
               std::runtime_error((why + QStringLiteral(" Zarfin hat den Namen entfernt und legt die Sperrdatei "
                                                        "selbst an."))
                                      .toStdString()));
    return true;
}

// A name under which a restore or reset keeps the former company file: a reset
// links it to the file before the new one takes its place, and one killed in
// between leaves it behind as a second name.
bool isKeepName(const QString& name) { return name.endsWith(QStringLiteral(".SIK"), Qt::CaseInsensitive); }

// A keep name left on the database as it is: what it was to keep is the database as it
// is, so the name goes, nothing is lost. No restore or reset holds the file while this
// session is present, so such a name is a killed one's.
void removeKeepNames(const QString& database, const struct stat& file) {
    const QFileInfo opened(database);
    if (file.st_nlink <= 1 || isKeepName(opened.fileName())) return;
    const QDir folder = opened.absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("*.SIK")}, QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat other {};
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        if (!isKeepName(name) || ::lstat(path.constData(), &other) != 0 || other.st_dev != file.st_dev ||
            other.st_ino != file.st_ino)
            continue;
        if (::unlink(path.constData()) != 0)
            logError(QStringLiteral("Datenbank ") + database,
                     std::system_error(errno, std::generic_category(),
                                       "Der Name, unter dem eine abgebrochene Rücksicherung oder Zurücksetzung "
                                       "die Datei aufbewahren wollte, bleibt ihr: " + folder.filePath(name).toStdString()));
    }
}

// The database files that a claim of this process holds.
using FileId = std::pair<dev_t, ino_t>;
std::mutex claimsMutex;
std::set<FileId> claims;

bool claimedHere(const FileId& file) {
    std::lock_guard lock(claimsMutex);
    return claims.count(file) > 0;
}

// "Benutzer „zarfin_c“ (Prozess 4711)" for each session in the list open on `fd` that
// holds its slot (`locks`: every lock held now), this session's own (`own`) left out.
QStringList listed(int fd, off_t own, const std::vector<system::HeldLock>& locks) {
    struct stat list {};
    if (::fstat(fd, &list) != 0) return {};
    std::set<off_t> taken;
    for (const system::HeldLock& lock : locks)
        if (lock.ofd && lock.write && lock.inode == list.st_ino && lock.start >= kFirstSlot &&
            lock.start < kFirstSlot + kSlots && lock.start != own)
            taken.insert(lock.start);
    QStringList sessions;
    for (const off_t slot : taken) {
        Identity who {};
        if (::pread(fd, &who, sizeof who, kIdentities + (slot - kFirstSlot) * off_t(sizeof who)) == sizeof who &&
            who.process > 0)
            sessions << QStringLiteral("Benutzer „%1“ (Prozess %2)").arg(system::userNameOf(who.user)).arg(who.process);
        else
            sessions << QStringLiteral("eine Sitzung, deren Benutzer die Sperrdatei nicht nennt");
    }
    return sessions;
}

} // namespace

QString LockFile::pathFor(const QString& databasePath) {
    QFileInfo info(databasePath);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

LockFile::LockFile(const QString& databasePath, bool exclusive, bool readOnly, bool claim) {
    try {
        open(databasePath, exclusive || claim, readOnly, claim);
    } catch (...) {  // rethrown: the caller tells it
        release();
        throw;
    }
}

void LockFile::release() {
    leaveList();
    if (file_ < 0) return;
    // Closing a descriptor of the file would drop the POSIX locks of every connection of this
    // process on it: the locks go now, the descriptor once the last connection has closed.
    setLock(file_, F_UNLCK, 0, 0);
    system::closeWhenUnused(std::exchange(file_, -1));
}

void LockFile::open(const QString& databasePath, bool exclusive, bool readOnly, bool claim) {
    QString refused, reached;
    // A handle of O_PATH first: closing it drops none of the process's locks on the file.
    const int handle = system::openTrusted(databasePath, O_PATH | O_CLOEXEC, &refused, &reached);
    struct stat info {};
    if (handle >= 0 && (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))) errno = EISDIR;
    else if (handle >= 0) {
        // A descriptor an earlier session of the file left waiting is taken again, so that no more wait
        // than sessions are open; else the very file the handle holds is opened anew, never waited on.
        const auto reopen = [&](int access) {
            const int fd = system::takeWaiting(info, access);
            return fd >= 0 ? fd
                           : ::open(("/proc/self/fd/" + QByteArray::number(handle)).constData(),
                                    access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        };
        // An exclusive session that only reads (a compaction's source) keeps the others out all the same.
        file_ = readOnly && !exclusive ? -1 : reopen(O_RDWR);
        if (file_ < 0 && ((readOnly && !exclusive) || (!claim && (errno == EACCES || errno == EROFS))))
            file_ = reopen(O_RDONLY);
    }
    if (handle >= 0) {
        const int error = errno;
        ::close(handle);
        errno = error;
    }
    if (file_ < 0) {
        const int error = errno;
        // Where no file stands, nobody can have it open.
        if (claim && error == ENOENT) return;
        if (error == EPERM)
            throw JetError(kCannotOpenFile, QStringLiteral("Die Datei %1 wird nicht geöffnet: %2").arg(databasePath, refused));
        if (claim && (error == EACCES || error == EROFS))
            throw JetError(kExclusive, QStringLiteral("Die Datenbank\n%1\nkann für diesen Vorgang nicht allen anderen "
                                                      "Benutzern versperrt werden: Sie dürfen sie nicht ändern.")
                                           .arg(databasePath));
        raise(error == ENOENT || error == ENOTDIR || error == EISDIR ? kFileNotFound : kCannotOpenFile, databasePath);
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
    name_ = reached;
    path_ = QFile::encodeName(pathFor(reached));
    // The claim keeps every other session out already, and its presence would refuse this one.
    if (exclusive && claimedHere({device_, inode_})) {
        system::closeWhenUnused(std::exchange(file_, -1));
        return;
    }
    const bool writable = (::fcntl(file_, F_GETFL) & O_ACCMODE) == O_RDWR;
    // One who may only read holds what a reader holds; opened exclusively, he is alone as he opens.
    const bool present = exclusive && writable
                             ? setLock(file_, F_WRLCK, kPresence)
                             : !(exclusive && conflicts(file_, F_WRLCK, kPresence)) && setLock(file_, F_RDLCK, kPresence);
    if (!present) raiseHeld(databasePath);
    removeKeepNames(reached, info);
    if (writable) openList(QFile::encodeName(reached));
}

void LockFile::openList(const QByteArray& database) {
    const QString list = QFile::decodeName(path_);
    for (int attempt = 0; attempt < kGateTries && list_ < 0; ++attempt) {
        int fd = openForWriting(path_, database);
        // One this user may only read is judged first: an untrusted one goes where the
        // folder lets it, a stale one of the database's own is replaced where nobody holds it.
        const int readable = fd < 0 && errno == EACCES ? openLock(path_, O_RDONLY) : -1;
        if (readable >= 0) fd = readable;
        if (fd < 0) {
            // Nothing there that this user may make: a reader's, or a folder he may not write.
            if (errno != ENOENT)
                logIgnored(QStringLiteral("Sperrdatei ") + list,
                           std::runtime_error((QStringLiteral("Unter ihrem Namen steht %1; Zarfin arbeitet ohne die "
                                                              "Liste der Sitzungen.")
                                                   .arg(system::describeName(list)))
                                                  .toStdString()));
            return;
        }
        // A file that is no lock file of the database goes where the folder lets it; else it stays aside.
        if (const QString why = foreignLockFile(fd, path_, database); !why.isEmpty()) {
            const bool removed = removeUntrusted(fd, path_, why);
            ::close(fd);
            if (removed) continue;
            logIgnored(QStringLiteral("Sperrdatei ") + list,
                       std::runtime_error((why + QStringLiteral(" Zarfin arbeitet ohne die Liste der Sitzungen."))
                                              .toStdString()));
            return;
        }
        if (fd == readable) {
            ::close(fd);
            fd = replaceStale(path_, database);
            if (fd < 0) return;
        }
        const bool locked = setLock(fd, F_RDLCK, kGate);
        const bool linked = stillLinked(fd, path_);
        if (locked && linked) list_ = fd;
        else ::close(fd);
        // A closing last session holds the gate only while it removes the file.
        if (!locked && linked) QThread::msleep(2);
    }
    if (list_ < 0) return;
    for (off_t slot = kFirstSlot; slot < kFirstSlot + kSlots; ++slot)
        if (setLock(list_, F_WRLCK, slot)) {
            const Identity self{quint32(::geteuid()), qint32(::getpid())};
            slot_ = slot;
            if (::pwrite(list_, &self, sizeof self, kIdentities + (slot - kFirstSlot) * off_t(sizeof self)) != sizeof self)
                logIgnored(QStringLiteral("Sperrdatei ") + list,
                           std::system_error(errno, std::generic_category(), "Die Sitzung trägt sich nicht ein"));
            break;
        }
}

QString LockFile::holders(off_t offset) const {
    const auto locks = system::heldLocks();
    if (!locks) return {};
    QStringList parts;
    const int list = list_ >= 0 ? list_ : openLock(QFile::encodeName(pathFor(name_)), O_RDONLY);
    const QStringList sessions = list >= 0 ? listed(list, slot_, *locks) : QStringList();
    if (list >= 0 && list != list_) ::close(list);
    if (!sessions.isEmpty())
        parts << QStringLiteral("Die Datenbank haben geöffnet: %1.").arg(sessions.join(QStringLiteral(", ")));
    // Locks on the byte that no session of the list stands for: a reader's session (he
    // has no slot), or a lock another program put on the file. The kernel names the
    // process only of a lock of the process's kind (POSIX), not of a description's.
    int present = 0, reading = 0;
    QStringList processes;
    for (const system::HeldLock& lock : *locks) {
        if (lock.inode != inode_ || lock.start > offset || (lock.end >= 0 && lock.end < offset)) continue;
        if (lock.posix && lock.holder > 0 && lock.holder != ::getpid()) {
            struct stat process {};
            if (::stat(QByteArray("/proc/") + QByteArray::number(lock.holder), &process) == 0)
                processes << QStringLiteral("Prozess %1 des Benutzers „%2“").arg(lock.holder).arg(system::userNameOf(process.st_uid));
        } else if (lock.ofd) {
            ++present;
            // Zarfin locks a record only for writing.
            reading += !lock.write;
        }
    }
    if (!processes.isEmpty())
        parts << QStringLiteral("Eine Sperre auf der Datenbankdatei selbst hält: %1.").arg(processes.join(", "));
    struct stat file {};
    const QString group = file_ >= 0 && ::fstat(file_, &file) == 0 ? system::groupNameOf(file.st_gid) : QString();
    if (offset == kPresence && present > sessions.size())
        parts << QStringLiteral("Dazu %1 Sitzung(en) ohne Eintrag in der Sperrdatei: von Benutzern, die die Datenbank "
                                "nur lesen dürfen (Gruppe „%2“), von Arbeitsplätzen, deren Sperrdatei entfernt wurde, "
                                "oder von Programmen, die die Datei selbst sperren.")
                     .arg(present - sessions.size())
                     .arg(group);
    else if (offset != kPresence && reading > 0)
        parts << QStringLiteral("Die Sperre ist eine Lesesperre, die Zarfin nie setzt: Ein Programm eines Benutzers, "
                                "der die Datenbank lesen darf (Gruppe „%1“), hat sie auf die Datenbankdatei gesetzt.")
                     .arg(group);
    return parts.join(' ');
}

void LockFile::raiseHeld(const QString& databasePath) const {
    const QString who = holders(kPresence);
    throw JetError(kExclusive, errorText(kExclusive, databasePath) + (who.isEmpty() ? QString() : "\n\n" + who));
}

bool LockFile::holds(dev_t device, ino_t inode) const { return file_ < 0 || (device == device_ && inode == inode_); }

LockFile::~LockFile() {
    if (claimed_) {
        std::lock_guard lock(claimsMutex);
        claims.erase({device_, inode_});
    }
    release();
}

void LockFile::leaveList() {
    if (list_ < 0) return;
    // Only with nobody else at the gate; a session that opened the file meanwhile
    // sees it unlinked and starts over on a new one.
    if (setLock(list_, F_WRLCK, kGate)) unlinkLockFile(list_, path_);
    ::close(list_);
    list_ = -1;
}

void LockFile::claimForProcess() {
    if (file_ < 0) return;
    std::lock_guard lock(claimsMutex);
    claimed_ = claims.insert({device_, inode_}).second;
}

bool LockFile::othersHaveOpen() const { return file_ >= 0 && conflicts(file_, F_WRLCK, kPresence); }

bool LockFile::lockRecord(const QString& table, qint64 rowid) {
    if (file_ < 0) return true;
    const off_t offset = recordOffset(table, rowid);
    const auto [it, added] = recordLocks_.try_emplace(offset);
    if (added) {
        // Under the cover only a lock that another session took before it counts.
        if (covering_ ? conflicts(file_, F_WRLCK, offset) : !take(offset)) {
            recordLocks_.erase(it);
            return false;
        }
        it->second.own = !covering_;
        if (mayCover_ && !covering_ && recordLocks_.size() > kCoverAfter) cover();
    }
    ++it->second.count;
    return true;
}

QString LockFile::recordHolders(const QString& table, qint64 rowid) const {
    const off_t offset = recordOffset(table, rowid);
    return holders(file_ >= 0 && !conflicts(file_, F_WRLCK, offset) ? kCover : offset);
}

// The record's byte first and the cover second, while a covering session
// takes the cover first and looks at the byte second: one of two sessions
// racing for a record always sees the other.
bool LockFile::take(off_t offset) {
    if (!setLock(file_, F_WRLCK, offset)) return false;
    if (!conflicts(file_, F_WRLCK, kCover)) return true;
    setLock(file_, F_UNLCK, offset);
    return false;
}

// With the write lock held nobody else covers; should someone, records stay
// locked one by one. The records kept for the commit need their bytes no more:
// a short list keeps each later look at another session's lock cheap.
void LockFile::cover() {
    covering_ = setLock(file_, F_WRLCK, kCover);
    if (!covering_) return;
    for (auto& [offset, lock] : recordLocks_)
        if (lock.count == 0 && lock.own) lock.own = !setLock(file_, F_UNLCK, offset);
}

void LockFile::unlockRecord(const QString& table, qint64 rowid) {
    const auto it = recordLocks_.find(recordOffset(table, rowid));
    if (it == recordLocks_.end() || --it->second.count > 0) return;
    if (holding_) {
        held_.push_back(it->first);
        return;
    }
    if (it->second.own) setLock(file_, F_UNLCK, it->first);
    recordLocks_.erase(it);
}

void LockFile::holdUnlocks(bool writeLocked) {
    holding_ = true;
    mayCover_ = writeLocked;
}

bool LockFile::lockedByOther(const QString& table, qint64 rowid) const {
    // This session's own locks never conflict with its description; another
    // session's cover stands for every record.
    return file_ >= 0 && (conflicts(file_, F_WRLCK, recordOffset(table, rowid)) || conflicts(file_, F_WRLCK, kCover));
}

void LockFile::releaseHeldUnlocks() {
    holding_ = false;
    mayCover_ = false;
    if (covering_) {
        // An edit still open outlasts the transaction: its record gets its own byte
        // before the cover goes. Another session holds that byte only for the
        // moment in which it sees the cover and gives it back.
        for (auto& [offset, lock] : recordLocks_)
            for (int tries = 0; lock.count > 0 && !lock.own && tries < 1000; ++tries)
                if (!(lock.own = setLock(file_, F_WRLCK, offset))) QThread::usleep(100);
        setLock(file_, F_UNLCK, kCover);
        covering_ = false;
    }
    for (off_t offset : held_) {
        const auto it = recordLocks_.find(offset);
        // Locked again since, by an edit still in progress.
        if (it == recordLocks_.end() || it->second.count > 0) continue;
        if (it->second.own) setLock(file_, F_UNLCK, offset);
        recordLocks_.erase(it);
    }
    held_.clear();
}

bool LockFile::awaitTurn(int milliseconds, int* descriptor) const {
    *descriptor = -1;
    if (list_ < 0) return true;  // a session without the list writes without the queue
    // A description of its own, whose locks are apart from the session's, of the
    // session's very file: its name may lead elsewhere by now.
    const int fd = *descriptor = ::open(("/proc/self/fd/" + QByteArray::number(list_)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    QElapsedTimer waited;
    waited.start();
    const auto giveUp = [&] {
        ::close(fd);
        *descriptor = -1;
        return false;
    };
    // Tried, never waited on: anyone who may read the list can hold the guard
    // for as long as he likes, and so does a process that was stopped holding it.
    while (!setLock(fd, F_WRLCK, kTicketGuard)) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return true;
        if (waited.elapsed() >= milliseconds) return giveUp();
        QThread::usleep(200);
    }
    qint64 ticket = 0;
    if (::pread(fd, &ticket, sizeof ticket, 0) != sizeof ticket) ticket = 0;
    const qint64 next = ticket + 1;
    const bool queued = ::pwrite(fd, &next, sizeof next, 0) == sizeof next &&
                        setLock(fd, F_WRLCK, kQueue + off_t(ticket % kQueueLength));
    setLock(fd, F_UNLCK, kTicketGuard);
    if (!queued || ticket == 0) return true;
    // The turn before ours ends when its holder gives it back or dies; it never comes back.
    const off_t before = kQueue + off_t((ticket - 1) % kQueueLength);
    while (conflicts(fd, F_WRLCK, before)) {
        if (waited.elapsed() >= milliseconds) return giveUp();
        QThread::usleep(500);
    }
    return true;
}

} // namespace zarfin::jet::detail
