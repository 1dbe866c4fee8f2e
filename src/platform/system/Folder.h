// A folder that other users may write in, opened once: every name in it is
// opened, made, renamed and removed relative to this handle (openat, renameat2,
// unlinkat, fstatat without following), so that whatever another member does to
// the path above meanwhile (a folder moved away, a link in its place) cannot lead
// the program into a folder it did not mean. The path is walked from the root part
// by part; a link on the way is followed only where its owner is one the program
// trusts (trustedOwner()), as a link under a name in the folder is. A read of a
// name never waits on a pipe.
#pragma once

#include <QString>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

namespace zarfin::system {

class Folder {
public:
    // None open.
    Folder() = default;
    // Opens the folder at `path` (taken from the working folder where it is relative).
    explicit Folder(const QString& path);
    // The folder holding `file`, with the file's own name in it in *name.
    static Folder of(const QString& file, QString* name);
    // Opens the folder at `path`, making the folders on the way that are missing.
    static Folder make(const QString& path);

    bool isOpen() const { return held_ != nullptr; }
    int handle() const { return held_ ? *held_ : -1; }
    // The folder's path as it was asked for; only for messages and for stillHere().
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;
    // Why the folder is not open (German, naming the part on the way that failed), and errno.
    QString errorString() const;
    int systemError() const { return systemError_; }
    // The part on the way that failed, and why, for a message of the caller's own.
    const QString& failedPart() const { return failedPart_; }
    const QString& reason() const { return reason_; }
    // Whether path(), walked again, still leads to this folder.
    bool stillHere() const;

    // What stands under `name` itself, a link not looked through; false, with errno, where nothing does.
    bool stat(const QString& name, struct stat* info) const;
    // Whether `name` itself is the file open on `fd`.
    bool names(const QString& name, int fd) const;
    // What stands under `name`, for messages (describeName()).
    QString describe(const QString& name) const;
    // Why the user may not put a file of his in the place of `name` (German, naming it
    // and the reason): a folder he may not write in, a folder there, or another user's
    // file in a folder that keeps each member's files his own (the sticky bit). Empty
    // where he may.
    QString whyNotReplaced(const QString& name) const;
    // Why a new file `name` of this process's is not put in place: another user took its name.
    QString swapped(const QString& name) const;

    // openat() with `flags`, never following a link at `name`; -1 with errno.
    int open(const QString& name, int flags, mode_t mode = 0600) const;
    // A new file for its owner alone under `prefix` and a suffix nobody can guess
    // ahead, made with O_CREAT|O_EXCL; its name in *name. -1 with errno.
    int makeUnique(const QString& prefix, QString* name) const;
    // Opens `name` with `flags` where a link stands there only where its owner is
    // trusted (trustedOwner()), and then what it leads to, in whichever folder; with
    // O_PATH a link itself is never the result. -1 with errno otherwise (EPERM for a
    // link not followed, with *refused naming and describing it).
    int openFollowingOwnLinks(const QString& name, int flags, QString* refused, QString* reached = nullptr) const;

    // Reads `name` as FileAccess.h's openToRead() does, refusing a file larger than
    // `limit` bytes where one is given (EFBIG, *refused naming it and its size).
    int openToRead(const QString& name, QString* refused, qint64 limit = -1) const;
    // Opens `name` only where it is a regular file of this user with no other name:
    // what this process made there itself. -1 with errno (EPERM) otherwise.
    int openOwnFile(const QString& name, int flags) const;
    // Opens `name`, which several users append to (a log), for appending: only where
    // it is a regular file with no other name. Where it is missing it is made with
    // O_EXCL and shared as a new file of this folder (shareAsNew(); *made is then
    // true); one that cannot take that access stays its owner's, and *unshared says
    // why. -1 with errno (EPERM for a name that is no such file) otherwise.
    int openToAppend(const QString& name, bool* made, QString* unshared) const;
    // Removes `name` (FileName.h's removeName()).
    int removeName(const QString& name, QString* why) const;
    // Gives `from` in this folder the name `to` in `into`, where nothing stands there.
    int moveName(const QString& from, const Folder& into, const QString& to, QString* why) const;
    // Renames `name`, the file open on `fd`, to `target` in `into` in one step, where
    // `name` still leads to that file: over an old file by exchanging the two, so that
    // where another user's file had taken `name` meanwhile the old file comes back; an
    // old file there is an error unless `replace`. 0 when done, else the system's error
    // number, and why (German) in *why.
    int putInPlace(int fd, const QString& name, const Folder& into, const QString& target, bool replace,
                   QString* why) const;
    // Removes `name` where it still names the file open on `fd`.
    void removeIfNames(const QString& name, int fd) const;

private:
    Folder(int fd, const QString& path) : path_(path), held_(held(fd)) {}
    static std::shared_ptr<const int> held(int fd);
    static Folder walk(int start, const QString& startPath, const QString& path, bool make, int links = 0);

    QString path_;
    std::shared_ptr<const int> held_; // the descriptor, closed with the last copy
    QString failedPart_, reason_;
    int systemError_ = 0;
};

} // namespace zarfin::system
