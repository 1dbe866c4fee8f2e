// Files that several users share, on one machine or on a share with Unix
// permissions: a file the program makes beside a shared file (a lock file, a
// journal, a backup) or in its place (a compacted database, a rewritten layout)
// takes that file's group, permission bits and access ACL whatever the umask,
// and the file's owner gets an entry of its own where it would not reach the new
// file otherwise. A new file in a folder that its group may write in is shared
// with that group as the folder is.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace zarfin::system {

// The calls that change a file's access; a test may hand in ones that fail.
struct FileCalls {
    int (*fchown)(int, uid_t, gid_t);
    int (*fchmod)(int, mode_t);
};
const FileCalls& plainFileCalls();

// Gives `fd`, a file this process made beside or in place of `reference`, the
// reference's access. A file of another user is left as its maker left it; root
// gives any file the reference's owner as well. False, with errno, where the file
// system refuses.
bool shareLike(int fd, const QByteArray& referencePath, const struct stat& reference,
               const FileCalls& calls = plainFileCalls());
// The same where `reference` exists; where it does not, `fd` is a new file in its
// folder, and takes the folder's group with the owner's rights for the group when
// the folder's group may write in it (unless the folder's default ACL has decided).
bool shareLike(int fd, const QString& reference);
// The same for the file at `file`; empty when done, else why not (German, for the log).
QString shareFileLike(const QString& file, const QString& reference);
// A file just made where none stood, as a new file in its folder; as above.
QString shareNewFile(const QString& file);
// Why `file` did not take the access that shareLike() gives it beside `reference`
// (that file's, or where none stands, its folder's), for the system's `error`.
QString unsharedReason(const QString& file, const QString& reference, int error);
// Puts `temp`, made beside `target` by this process, over it in one step, with the
// access `target` had; empty when done, else why not (German). `temp` stays on failure.
QString replaceWith(const QString& temp, const QString& target);

// Whether the group may do more with the file than everybody may.
bool groupBeyondOthers(const struct stat& file);
// Whether the file's owner belongs to the file's group (root counts as in it).
bool ownerInGroup(const struct stat& file);

// "dem Benutzer „…“ und der Gruppe „…“ mit den Rechten rw-rw----", for messages.
QString ownerAndRights(const struct stat& file);

} // namespace zarfin::system
