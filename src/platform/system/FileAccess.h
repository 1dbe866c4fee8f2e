// Files that several users share, on one machine or on a share with Unix
// permissions: a file the program makes beside a shared file (a lock file, a
// journal, a backup) or in its place (a compacted database, a rewritten layout)
// takes that file's group, permission bits and access ACL whatever the umask,
// and the file's owner gets an entry of its own where it would not reach the new
// file otherwise. A new file in a folder that its group may write in is shared
// with that group as the folder is. Access is given through the descriptor that
// made the file, never by its name: another member of the group may have put
// anything under that name meanwhile.
#pragma once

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

// Gives `fd`, a file beside or in place of `reference`, the reference's access.
// `made`: this process has just made the file (O_EXCL), and nobody else has it
// open. A file of another user is left as its maker left it, and only a file just
// made takes the reference's owner (where root makes it). Where the access needs
// an ACL, the ACL is all that changes: the group bits never open the file before
// the ACL narrows them, and a file the ACL cannot be set on stays as it was.
// False, with errno, where the file system refuses.
bool shareLike(int fd, const QByteArray& referencePath, const struct stat& reference, bool made,
               const FileCalls& calls = plainFileCalls());
// The same where `reference` names a regular file (a link is not looked through);
// where it names none, `fd` is a new file in its folder: it takes the umask's bits,
// and the folder's group with the owner's rights for the group where the folder's
// group may write in it, through an entry of the ACL where the maker is outside
// that group; the folder's owner, where outside that group, gets an entry too (a
// default ACL of the folder gives its own access instead).
bool shareLike(int fd, const QString& reference, bool made);
// Gives `fd`, a new file to take `target`'s place, the access of the file there where
// this user, root or the folder's owner put it; another member of the folder's group
// may have put a file there to have its access copied, so then the new file takes
// its folder's access (see above), narrowed to the old file's bits for the group and
// everybody else, and root keeps it. False, with errno, where the file system refuses.
bool shareInPlaceOf(int fd, const QString& target, bool made);
// Why `file` did not take the access that shareLike() gives it beside `reference`
// (that file's, or where none stands, its folder's), for the system's `error`.
QString unsharedReason(const QString& file, const QString& reference, int error);

// Opens `path` with `flags` only where it names a regular file of this user with
// no other name (no link is followed): what this process made there itself and
// nobody can have swapped for a file of someone else. -1 with errno otherwise.
int openOwnFile(const QString& path, int flags);
// Gives the file at `path`, a file this process made by a library that keeps its
// descriptor to itself, the access of `reference` (as shareLike() gives it to a
// file not just made), where it is a regular file of this user's with no other
// name: never what another user put under that name since. Empty when done, else
// why not (German).
QString shareOwnFile(const QString& path, const QString& reference);
// Opens the file at `path`, which several users append to (a log), for appending:
// without following a link, only where it is a regular file with no other name.
// Where it is missing it is made with O_EXCL and shared as a new file of its
// folder (*made is then true); one that cannot take that access stays its
// owner's, and *unshared says why. -1 with errno (EPERM for a name that is no
// such file) otherwise.
int openToAppend(const QString& path, bool* made, QString* unshared);

// Opens `path` for reading where it names a regular file: a link is followed only
// where trustedTarget() follows it, and a pipe or device there is never waited on.
// -1 with errno otherwise: ENOENT where nothing stands there, else (EPERM for a link
// not followed, EISDIR for a folder, EINVAL for a pipe, device or socket) with
// *refused naming the file and describing what stands there.
int openToRead(const QString& path, QString* refused);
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

// Whether the group may do more with the file than everybody may.
bool groupBeyondOthers(const struct stat& file);
// Whether the file's owner belongs to the file's group (root counts as in it).
bool ownerInGroup(const struct stat& file);

// "dem Benutzer „…“ und der Gruppe „…“ mit den Rechten rw-rw----", for messages.
QString ownerAndRights(const struct stat& file);
// What stands under the name itself, a link not looked through, for messages:
// "eine symbolische Verknüpfung auf „…“ (Eigentümer „…“, Gruppe „…“, Rechte rwxrwxrwx)".
QString describeName(const QString& path);
// The absolute `path` with the links of its last part followed, where each link
// belongs to this user, to root or to the owner of the folder holding it. A link
// another user put into a folder that both may write in is never followed: then
// empty, and `refused` names and describes the link.
QString trustedTarget(const QString& path, QString* refused = nullptr);

// The mode a file made now with 0666 would have: the process's umask applied.
mode_t ownFileMode();

} // namespace zarfin::system
