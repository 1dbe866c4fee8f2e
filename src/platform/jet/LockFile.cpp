#include "platform/jet/LockFile.h"

#include "platform/jet/Beside.h"
#include "platform/jet/Errors.h"
#include "platform/jet/FileAccess.h"
#include "platform/jet/LogError.h"
#include "platform/system/FileAccess.h"
#include "platform/system/Folder.h"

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

constexpr off_t kGate = 0;
constexpr off_t kFirstSlot = 1;
constexpr int kSlots = 4096;
constexpr off_t kRecords = off_t(1) << 60;
// The ticket counter is the file's first eight bytes; the guard byte serializes
// taking a ticket, and each ticket holder locks its byte in the queue range.
constexpr off_t kTicketGuard = kFirstSlot + kSlots;
// Locked by a transaction holding the file's write lock: every record counts as its.
constexpr off_t kCover = kTicketGuard + 1;
// Record locks a write transaction takes one by one before it covers the file:
// short transactions leave others free to edit what they do not touch.
constexpr std::size_t kCoverAfter = 1000;
constexpr off_t kQueue = off_t(1) << 50;
constexpr qint64 kQueueLength = qint64(1) << 20;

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

// What to change where the lock file cannot be opened for writing.
QString lockFileAdvice(const QByteArray& path, const QByteArray& database) {
    const QString lockFile = QFile::decodeName(path);
    struct stat lock {}, file {};
    const bool there = ::lstat(path.constData(), &lock) == 0;
    if (there && (!S_ISREG(lock.st_mode) || lock.st_nlink != 1))
        return QStringLiteral("Unter dem Namen der Sperrdatei steht %1. Das ist keine Sperrdatei, und Zarfin öffnet "
                              "sie nicht. Bitte entfernen Sie diesen Namen, während niemand die Datenbank geöffnet "
                              "hat; Zarfin legt die Sperrdatei dann neu an.")
            .arg(system::describeName(lockFile));
    if (!there || ::stat(database.constData(), &file) != 0)
        return QStringLiteral("Sie kann im Ordner\n%1\nnicht angelegt werden. Bitte geben Sie allen Benutzern der "
                              "Datenbank das Recht, in diesem Ordner Dateien anzulegen und zu löschen.")
            .arg(QFileInfo(lockFile).absolutePath());
    const QString owners = QStringLiteral("Die Sperrdatei gehört %1, die Datenbank %2. ")
                               .arg(system::ownerAndRights(lock), system::ownerAndRights(file));
    // Where this user may not take the name away, only its owner can mend it.
    const QByteArray folderName = QFile::encodeName(QFileInfo(lockFile).absolutePath());
    struct stat folder {};
    const uid_t self = ::geteuid();
    if (::stat(folderName.constData(), &folder) == 0) {
        QString why;
        if (::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0)
            why = QStringLiteral("Sie dürfen darin keine Dateien löschen oder ersetzen");
        else if ((folder.st_mode & S_ISVTX) && self != 0 && self != lock.st_uid && self != folder.st_uid)
            why = QStringLiteral("sein Sticky-Bit erlaubt nur dem Eigentümer der Sperrdatei und dem des Ordners, sie "
                                 "zu löschen oder zu ersetzen");
        if (!why.isEmpty())
            return owners + QStringLiteral("Der Ordner gehört %1; %2. Bitten Sie den Eigentümer der Sperrdatei, die "
                                           "Datenbank einmal mit dieser Programmversion zu öffnen, die der Sperrdatei "
                                           "dabei die Rechte der Datenbank gibt, oder sie zu löschen, während niemand "
                                           "die Datenbank geöffnet hat.")
                                .arg(system::ownerAndRights(folder), why);
    }
    if (lock.st_gid == file.st_gid && (lock.st_mode & 0777) == (file.st_mode & 0777))
        return owners + QStringLiteral("Die Gruppe und die Rechte sind dieselben, doch die Sperrdatei erlaubt "
                                       "Ihnen als Eigentümer der Datenbank das Schreiben nicht. Bitte löschen Sie "
                                       "sie, während niemand die Datenbank geöffnet hat. Öffnet der Eigentümer der "
                                       "Sperrdatei die Datenbank mit dieser Programmversion, erhält sie das Recht "
                                       "für Sie von selbst.");
    return owners + QStringLiteral("Bitte geben Sie der Sperrdatei die Gruppe und die Rechte der Datenbank, oder "
                                   "löschen Sie sie, während niemand die Datenbank geöffnet hat. Öffnet der Eigentümer "
                                   "der Sperrdatei die Datenbank mit dieser Programmversion, erhält sie die Rechte "
                                   "von selbst.");
}

// What the user is told when the lock file cannot be written: which file, and what to change.
QString refusalFor(const QByteArray& path, const QByteArray& database) {
    return QStringLiteral("Die Datenbank\n%1\nwird nur zum Lesen geöffnet: Ihre Sperrdatei\n%2\nkann nicht zum "
                          "Schreiben geöffnet werden, und ohne sie könnten zwei Benutzer denselben Datensatz zugleich "
                          "ändern.\n\n%3")
        .arg(QFile::decodeName(database), QFile::decodeName(path), lockFileAdvice(path, database));
}

// A claim that cannot write the lock file would keep nobody out.
[[noreturn]] void refuseClaim(const QByteArray& path, const QByteArray& database) {
    throw JetError(kExclusive,
                   QStringLiteral("Die Datenbank\n%1\nkann für diesen Vorgang nicht allen anderen Benutzern "
                                  "versperrt werden: Ihre Sperrdatei\n%2\nkann nicht zum Schreiben geöffnet "
                                  "werden.\n\n%3")
                       .arg(QFile::decodeName(database), QFile::decodeName(path), lockFileAdvice(path, database)));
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

// The opening refused where an untrusted file stands under the lock file's name and stays.
[[noreturn]] void refuseUntrusted(int fd, const QByteArray& path, const QByteArray& database, const QString& why) {
    QString name;
    const system::Folder folder = system::Folder::of(QFile::decodeName(path), &name);
    struct stat info {};
    const QString removers = ::fstat(fd, &info) == 0 ? nameRemovers(folder, info) : QStringLiteral("sein Eigentümer");
    throw JetError(kCannotOpenFile,
                   QStringLiteral("Die Datenbank\n%1\nwird nicht geöffnet: %2 Zarfin nimmt diese Datei nicht als "
                                  "Sperrdatei, die die Sitzungen und Datensatzsperren aller Arbeitsplätze trägt, und "
                                  "kann ihren Namen nicht entfernen. Bis %3 ihn entfernt, lässt sich die Datenbank "
                                  "nicht öffnen; Zarfin legt die Sperrdatei danach selbst an.")
                       .arg(QFile::decodeName(database), why, removers));
}

// 3356 where a lock in the lock file keeps this session out: names the file, and its
// owner where it is not this user's (`fd`: the file, -1 where it is closed).
[[noreturn]] void raiseHeld(const QString& databasePath, const QByteArray& path, int fd) {
    struct stat info {};
    const bool known = fd >= 0 ? ::fstat(fd, &info) == 0 : ::lstat(path.constData(), &info) == 0;
    const QString owner = known && info.st_uid != ::geteuid()
                              ? QStringLiteral(" (Eigentümer „%1“)").arg(system::userNameOf(info.st_uid))
                              : QString();
    throw JetError(kExclusive, errorText(kExclusive, databasePath) +
                                   QStringLiteral("\n\nDie Sperre liegt in ihrer Sperrdatei\n%1%2.")
                                       .arg(QFile::decodeName(path), owner));
}

// A name under which a restore or reset keeps the former company file: a reset
// links it to the file before the new one takes its place, and one killed in
// between leaves it behind as a second name.
bool isKeepName(const QString& name) { return name.endsWith(QStringLiteral(".SIK"), Qt::CaseInsensitive); }

// A database with a second name (a hard link) would have a second lock file beside
// that name, and sessions of the two names would not see each other's locks. The
// message names the other names in its folder; one elsewhere cannot be found. Keep
// names beside it split nothing where the database is opened by another name (whoever
// opens it through a keep name finds the database's own name beside it and is refused);
// no reset holds the file while the gate is ours, so such a name is a killed one's.
void refuseSecondName(const QByteArray& database) {
    struct stat file {};
    if (::stat(database.constData(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink <= 1) return;
    const QFileInfo opened(QFile::decodeName(database));
    QStringList others;
    const QDir folder = opened.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat other {};
        if (name != opened.fileName() && ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &other) == 0 &&
            other.st_dev == file.st_dev && other.st_ino == file.st_ino)
            others << folder.filePath(name);
    }
    if (qsizetype(file.st_nlink) == others.size() + 1 && !isKeepName(opened.fileName()) &&
        std::all_of(others.begin(), others.end(), [](const QString& other) { return isKeepName(other); })) {
        // What it was to keep is the database as it is: the name goes, nothing is lost.
        for (const QString& other : others) {
            struct stat now {};
            const QByteArray name = QFile::encodeName(other);
            if (::lstat(name.constData(), &now) == 0 && now.st_dev == file.st_dev && now.st_ino == file.st_ino &&
                ::unlink(name.constData()) != 0)
                logError(QStringLiteral("Datenbank ") + opened.filePath(),
                         std::system_error(errno, std::generic_category(),
                                           "Der Name, unter dem eine abgebrochene Rücksicherung oder Zurücksetzung "
                                           "die Datei aufbewahren wollte, bleibt ihr: " + other.toStdString()));
        }
        return;
    }
    const QString where = others.isEmpty()
                              ? QStringLiteral("Die anderen Namen liegen in anderen Ordnern.")
                              : QStringLiteral("In ihrem Ordner heißt sie auch:\n%1").arg(others.join('\n'));
    throw JetError(kCannotOpenFile,
                   QStringLiteral("Die Datenbank\n%1\nhat %2 Namen im Dateisystem (harte Verknüpfungen). %3\n\n"
                                  "Zarfin öffnet sie nur unter einem einzigen Namen: Die Sperrdatei, mit der die "
                                  "Arbeitsplätze einander ihre Datensätze sperren, liegt neben dem Namen, unter dem "
                                  "die Datenbank geöffnet wird, und Arbeitsplätze, die sie unter verschiedenen Namen "
                                  "öffnen, sähen einander nicht. Bitte entfernen Sie die anderen Namen der Datei, "
                                  "während niemand sie geöffnet hat; eine Kopie der Datei stört nicht.")
                       .arg(QFile::decodeName(database))
                       .arg(qulonglong(file.st_nlink))
                       .arg(where));
}

// The lock files whose gate a claim of this process holds.
std::mutex claimsMutex;
std::set<QByteArray> claims;

bool claimedHere(const QByteArray& path) {
    std::lock_guard lock(claimsMutex);
    return claims.count(path) > 0;
}

} // namespace

QString LockFile::pathFor(const QString& databasePath) {
    QFileInfo info(databasePath);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

LockFile::LockFile(const QString& databasePath, bool exclusive, bool readOnly, bool claim)
    : path_(QFile::encodeName(pathFor(databasePath))) {
    exclusive = exclusive || claim;
    // The claim keeps every other session out already, and its gate would refuse this one.
    if (exclusive && claimedHere(path_)) return;
    const QByteArray database = QFile::encodeName(databasePath);
    try {
        open(databasePath, exclusive, readOnly, claim);
        refuseSecondName(database);
    } catch (...) {  // rethrown: the caller tells it
        release();
        throw;
    }
}

void LockFile::open(const QString& databasePath, bool exclusive, bool readOnly, bool claim) {
    const QByteArray database = QFile::encodeName(databasePath);
    for (int attempt = 1;; ++attempt) {
        fd_ = openForWriting(path_, database);
        // A session that may write needs the lock file for writing, and a file standing
        // there that nobody holds must not keep it to reading.
        if (fd_ < 0 && errno == EACCES && (claim || !readOnly)) fd_ = replaceStale(path_, database);
        if (fd_ < 0 && claim) {
            // Where the folder itself is missing, so is the file: nobody can have it open.
            if (errno == ENOENT && !QFileInfo(QFile::decodeName(path_)).absoluteDir().exists()) return;
            if (errno == EBUSY) raiseHeld(databasePath, path_, -1);
            refuseClaim(path_, database);
        }
        const bool writable = fd_ >= 0;
        if (!writable) fd_ = openLock(path_, O_RDONLY);
        // A file that is no lock file of the database goes where the folder lets it, and
        // the opening starts over; else it is refused.
        if (const QString why = fd_ >= 0 ? foreignLockFile(fd_, path_, database) : QString(); !why.isEmpty()) {
            if (!removeUntrusted(fd_, path_, why) || attempt >= kGateTries) refuseUntrusted(fd_, path_, database, why);
            ::close(fd_);
            fd_ = -1;
            continue;
        }
        if (!writable && exclusive) {
            if (fd_ >= 0 && conflicts(fd_, F_WRLCK, kGate)) raiseHeld(databasePath, path_, fd_);
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            return;
        }
        if (!writable && !readOnly) refusal_ = refusalFor(path_, database);
        if (fd_ < 0) return;
        const bool locked = setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, kGate);
        const bool linked = stillLinked(fd_, path_);
        if (locked && linked) break;
        if (linked && attempt >= kGateTries) raiseHeld(databasePath, path_, fd_);
        ::close(fd_);
        fd_ = -1;
        if (linked) QThread::msleep(2);
    }
    for (int slot = 0; slot < kSlots; ++slot)
        if (setLock(fd_, F_WRLCK, kFirstSlot + slot)) break;
    folder_ = system::Folder::of(QFile::decodeName(path_), &name_);
}

void LockFile::checkNamed() const {
    if (fd_ < 0) return;
    struct stat named {}, open {};
    const bool there = folder_.stat(name_, &named);
    // A folder this user may not look into tells nothing.
    if ((!there && errno != ENOENT) || ::fstat(fd_, &open) != 0 ||
        (there && named.st_dev == open.st_dev && named.st_ino == open.st_ino))
        return;
    const QString now = there ? QStringLiteral("An ihrer Stelle steht ") + folder_.describe(name_)
                              : QStringLiteral("Ihr Name wurde entfernt");
    throw JetError(kCannotOpenFile,
                   QStringLiteral("Die Sperrdatei\n%1\nist nicht mehr die, in der diese Sitzung ihre Sperren hält. "
                                  "%2. Arbeitsplätze, die die Datenbank seither geöffnet haben, sähen die Sperren "
                                  "dieser Sitzung nicht; Zarfin sperrt darum keinen Datensatz mehr für sie. Bitte "
                                  "schließen Sie die Datenbank und öffnen Sie sie erneut.")
                       .arg(QFile::decodeName(path_), now));
}

LockFile::~LockFile() {
    if (claimed_) {
        std::lock_guard lock(claimsMutex);
        claims.erase(path_);
    }
    release();
}

void LockFile::release() {
    if (fd_ < 0) return;
    // Only with nobody else at the gate; a session that opened the file meanwhile
    // sees it unlinked and starts over on a new one.
    if (setLock(fd_, F_WRLCK, kGate)) unlinkLockFile(fd_, path_);
    ::close(fd_);
    fd_ = -1;
}

void LockFile::claimForProcess() {
    std::lock_guard lock(claimsMutex);
    claimed_ = claims.insert(path_).second;
}

bool LockFile::inUse(const QString& databasePath) {
    const int fd = openLock(QFile::encodeName(pathFor(databasePath)), O_RDONLY);
    if (fd < 0) return false;
    bool used = conflicts(fd, F_WRLCK, kGate);
    ::close(fd);
    return used;
}

bool LockFile::othersHaveOpen() const { return fd_ >= 0 && conflicts(fd_, F_WRLCK, kGate); }

bool LockFile::lockRecord(const QString& table, qint64 rowid) {
    if (fd_ < 0) return true;
    const off_t offset = recordOffset(table, rowid);
    if (!recordLocks_.count(offset)) checkNamed();
    const auto [it, added] = recordLocks_.try_emplace(offset);
    if (added) {
        // Under the cover only a lock that another session took before it counts.
        if (covering_ ? conflicts(fd_, F_WRLCK, offset) : !take(offset)) {
            recordLocks_.erase(it);
            return false;
        }
        it->second.own = !covering_;
        if (mayCover_ && !covering_ && recordLocks_.size() > kCoverAfter) cover();
    }
    ++it->second.count;
    return true;
}

// The record's byte first and the cover second, while a covering session
// takes the cover first and looks at the byte second: one of two sessions
// racing for a record always sees the other.
bool LockFile::take(off_t offset) {
    if (!setLock(fd_, F_WRLCK, offset)) return false;
    if (!conflicts(fd_, F_WRLCK, kCover)) return true;
    setLock(fd_, F_UNLCK, offset);
    return false;
}

// With the write lock held nobody else covers; should someone, records stay
// locked one by one. The records kept for the commit need their bytes no more:
// a short list keeps each later look at another session's lock cheap.
void LockFile::cover() {
    covering_ = setLock(fd_, F_WRLCK, kCover);
    if (!covering_) return;
    for (auto& [offset, lock] : recordLocks_)
        if (lock.count == 0 && lock.own) lock.own = !setLock(fd_, F_UNLCK, offset);
}

void LockFile::unlockRecord(const QString& table, qint64 rowid) {
    const auto it = recordLocks_.find(recordOffset(table, rowid));
    if (it == recordLocks_.end() || --it->second.count > 0) return;
    if (holding_) {
        held_.push_back(it->first);
        return;
    }
    if (it->second.own) setLock(fd_, F_UNLCK, it->first);
    recordLocks_.erase(it);
}

void LockFile::holdUnlocks(bool writeLocked) {
    holding_ = true;
    mayCover_ = writeLocked;
}

bool LockFile::lockedByOther(const QString& table, qint64 rowid) const {
    // This session's own locks never conflict with its description; another
    // session's cover stands for every record.
    return fd_ >= 0 && (conflicts(fd_, F_WRLCK, recordOffset(table, rowid)) || conflicts(fd_, F_WRLCK, kCover));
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
                if (!(lock.own = setLock(fd_, F_WRLCK, offset))) QThread::usleep(100);
        setLock(fd_, F_UNLCK, kCover);
        covering_ = false;
    }
    for (off_t offset : held_) {
        const auto it = recordLocks_.find(offset);
        // Locked again since, by an edit still in progress.
        if (it == recordLocks_.end() || it->second.count > 0) continue;
        if (it->second.own) setLock(fd_, F_UNLCK, offset);
        recordLocks_.erase(it);
    }
    held_.clear();
}

bool LockFile::awaitTurn(int milliseconds, int* descriptor) const {
    *descriptor = -1;
    if (fd_ < 0) return true;  // a session without the lock file writes alone or not at all
    // A description of its own, whose locks are apart from the session's, of the
    // session's very file: its name may lead elsewhere by now.
    const int fd = *descriptor = ::open(("/proc/self/fd/" + QByteArray::number(fd_)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    QElapsedTimer waited;
    waited.start();
    const auto giveUp = [&] {
        ::close(fd);
        *descriptor = -1;
        return false;
    };
    // Tried, never waited on: anyone who may read the lock file can hold the guard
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
