// Files that several users share, on one machine or on a share with Unix
// permissions: a file the program makes beside a shared file (a lock file, a
// journal, a backup) or in its place (a compacted database, a rewritten layout)
// takes that file's group, permission bits and access ACL whatever the umask,
// and the file's owner gets an entry of its own where it would not reach the new
// file otherwise. A new file in a folder that its group may write in is shared
// with that group as the folder is. Access is given through the descriptor that
// made the file, never by its name: another member of the group may have put
// anything under that name meanwhile. A file lends its access only where this
// user, root or the company file's owner owns it, and every name is reached
// through the handle of its folder (Folder.h).
#pragma once

#include "platform/system/Folder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace zarfin::system {

// The calls that change a file's access; a test may hand in ones that fail.
struct FileCalls {
    int (*fchown)(int, uid_t, gid_t);
    int (*fchmod)(int, mode_t);
    int (*aclSetFd)(int, acl_t);
};
const FileCalls& plainFileCalls();

// The owner of the company file the program works on, taken from the file that
// stands at `path` as the program opens it: its files lend their access as this
// user's and root's do. Nobody's until then, and where no file stands there.
void setCompanyFile(const QString& path);
// The folder holding that file, its links resolved; empty while there is none.
QString companyFolder();

// A file whose access new files take, opened once where it stands (O_PATH, a pipe
// never waited on): its access is judged and copied from this one opening, whatever
// stands under its name later.
class AccessOf {
public:
    // Whose file lends its access: a file beside the company file only by its owner
    // (lends()); the company file a new file takes the place of (a compacted, repaired,
    // restored or reset one) whoever owns it, exactly: its group, bits and ACL.
    enum class Role { Beside, CompanyFile };
    // What stands at `path`, a link followed only where its owner is trusted (trustedOwner()).
    explicit AccessOf(const QString& path, Role role = Role::Beside);
    // What stands under `name` in `folder` itself, no link followed.
    AccessOf(const Folder& folder, const QString& name, Role role = Role::Beside);
    ~AccessOf();
    AccessOf(const AccessOf&) = delete;
    AccessOf& operator=(const AccessOf&) = delete;

    const QString& path() const { return path_; }
    // A regular file stands there; else why not (errno: ENOENT where nothing does).
    bool isFile() const { return fd_ >= 0 && S_ISREG(info_.st_mode); }
    int error() const { return error_; }
    const struct stat& info() const { return info_; }
    // Whether it may lend its access: the company file in its role, a file of a trusted
    // owner (trustedOwner()) or of the company file's owner (setCompanyFile()).
    bool lends() const;
    bool companyFile() const { return role_ == Role::CompanyFile; }
    // A name that leads to this very file, for calls that take a path.
    QByteArray handlePath() const;

private:
    void judge();

    QString path_;
    Role role_ = Role::Beside;
    int fd_ = -1;
    int error_ = 0;
    struct stat info_ {};
};

// Why a file this user makes in `home` could not take exactly the group of the company
// file `like` (the user is outside it, and the folder does not give it to new files), so
// that the step that would put it in place is refused before it changes anything
// (German, naming the file, the group and the user); empty where it can.
QString whyNotTakenPlace(const AccessOf& like, const Folder& home);

// Gives `fd`, a file beside or in place of `reference`, the reference's access.
// `made`: this process has just made the file (O_EXCL), and nobody else has it
// open. A file of another user is left as its maker left it, and only a file just
// made takes the reference's owner (where root makes it). Where the access needs
// an ACL, the ACL is all that changes: the group bits never open the file before
// the ACL narrows them, a file the ACL cannot be set on stays as it was, and no
// entry gets more than the reference's mask lets it have. False, with errno, where
// the file system refuses.
bool shareLike(int fd, const QByteArray& referencePath, const struct stat& reference, bool made,
               const FileCalls& calls = plainFileCalls());
// Gives `fd` the permission bits `mode` and no entry of an ACL beyond them, as the
// access of a file whose reference has none.
bool giveBits(int fd, mode_t mode, const FileCalls& calls = plainFileCalls());
// The same with the access of `like` where it is a regular file that lends it. Where
// none stands there, `fd` is a new file of `home`, its folder (shareAsNew()). Another
// user's file may have been put there to have its access copied: then the new file
// takes its folder's access, narrowed to that file's bits for the group and
// everybody else, and root keeps it. In the place of the company file (Role::CompanyFile)
// the file takes exactly its group or nothing (EPERM).
bool shareLike(int fd, const AccessOf& like, const Folder& home, bool made);
// The same with the file that stands at `reference` now, in whose folder `fd` is.
bool shareLike(int fd, const QString& reference, bool made);
// Gives `fd`, a file just made in `folder` with no file to take the access of, what a
// new file there gets: the umask's bits, and the folder's group with the owner's
// rights for the group where the folder's group may write in it, through an entry
// of the ACL where the maker is outside that group; the company file's owner, where
// outside that group, gets an entry too, the folder's owner none of its own (a
// default ACL of the folder gives its own access instead).
bool shareAsNew(int fd, const Folder& folder);
// Why `file` did not take the access that shareLike() gives it beside `reference`
// (that file's, or where none stands, its folder's), for the system's `error`.
QString unsharedReason(const QString& file, const QString& reference, int error);

// Opens `path` for reading where it names a regular file: a link is followed only
// where trustedTarget() follows it, and a pipe or device there is never waited on.
// "/proc/self/fd/<n>" opens the very file this process has open on <n>, whatever
// stands under its name now.
// -1 with errno otherwise: ENOENT where nothing stands there, else (EPERM for a link
// not followed, EISDIR for a folder, EINVAL for a pipe, device or socket) with
// *refused naming the file and describing what stands there; EFBIG for a file larger
// than `limit` bytes where a limit is given.
int openToRead(const QString& path, QString* refused, qint64 limit = -1);
// The same into `file` (closed with it); false as above, *refused empty where
// nothing stands there.
bool openToRead(QFile& file, const QString& path, QString* refused);
// The whole file at `path`, opened as openToRead() opens it, where it holds at most
// `limit` bytes: a larger one (a sparse file of many gigabytes costs its maker nothing
// on disk) cannot be read. False otherwise, with *refused naming the file and saying
// why (EFBIG for one beyond the limit), empty where nothing stands there (ENOENT).
bool readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* refused);
// Why a file of `size` bytes beyond `limit` is not read (German), for a reader that streams it.
QString tooLargeToRead(const QString& path, qint64 size, qint64 limit);

// Whose files and links the program trusts: this user's and root's. Any other member
// of a folder's group (the company file's owner too) may have put a name of his under
// a name there, and what he wrote is data, never a word of his.
bool trustedOwner(uid_t owner);
// Whether `user` may write the file `file` (its status; `path` a name that leads
// to it), as its permission bits and its access ACL say; root may.
bool mayWrite(uid_t user, const struct stat& file, const QByteArray& path);

// Whether the group may do more with the file than everybody may.
bool groupBeyondOthers(const struct stat& file);
// Whether the file's owner belongs to the file's group (root counts as in it).
bool ownerInGroup(const struct stat& file);

// "dem Benutzer „…“ und der Gruppe „…“ mit den Rechten rw-rw----", for messages.
QString ownerAndRights(const struct stat& file);
// What stands under the name itself, a link not looked through, for messages:
// "eine symbolische Verknüpfung auf „…“ (Eigentümer „…“, Gruppe „…“, Rechte rwxrwxrwx)".
QString describeName(const QString& path);
// The same for what `info` shows (`linkText`: what a link's name leads to).
QString describeStat(const struct stat& info, const QString& linkText);
// The text of the link `name` in the folder open on `folder` (AT_FDCWD: a path), or of
// the link open on `folder` where `name` is empty (O_PATH|O_NOFOLLOW); empty where none.
QString linkTextAt(int folder, const char* name);
// The absolute `path` with the links on its way and of its last part followed, where
// each link's owner is trusted (trustedOwner()). A link another user put into a folder
// that both may write in is never followed: then empty, and `refused` names and
// describes the link.
QString trustedTarget(const QString& path, QString* refused = nullptr);
// Opens what stands at `path` with `flags`, its links followed as trustedTarget() follows
// them (with O_PATH a folder too, never a link itself); *reached gets the name it was
// reached under, as trustedTarget() returns it. -1 with errno otherwise (EPERM for a
// link not followed, with *refused naming and describing it).
int openTrusted(const QString& path, int flags, QString* refused, QString* reached = nullptr);

// The mode a file made now with 0666 would have: the process's umask applied.
mode_t ownFileMode();

} // namespace zarfin::system
