// A file written in one piece beside the file whose place it takes. In a folder
// that a group shares, every member may put any name there, a link to another
// user's file included; so the new file is made under a name nobody can guess
// ahead (O_CREAT|O_EXCL, no link followed), written and given its access through
// its own descriptor, never reopened by name, and put in place only while its
// name still leads to it. All of it happens in one handle of the target's folder
// (Folder.h), opened once.
#pragma once

#include "platform/system/Folder.h"

#include <QString>
#include <sys/types.h>

namespace zarfin::system {

class AccessOf;

class NewFile {
public:
    // Makes the file beside `target`, for its owner alone until it is put in place.
    explicit NewFile(const QString& target);
    // The same under a name that says what it is ("<target>.<kind>.<suffix>"), held
    // while it lives: what writers of this user's that were killed left under that
    // name goes (Leftovers.h).
    NewFile(const QString& target, const QString& kind);
    // The same for the target `name` in `folder`, with a kind as above where one is given;
    // without `sweep` where the caller swept the folder of the kind already (many files
    // written into one folder, each of which would look at the whole folder again).
    NewFile(const Folder& folder, const QString& name, const QString& kind = {}, bool sweep = true);
    // Removes the file where it was not put in place.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // -1 where it could not be made; errorString() then says why.
    int handle() const { return fd_; }
    const QString& target() const { return target_; }
    // The file's own name beside the target, absolute.
    const QString& fileName() const { return name_; }
    // A name that leads to this very file whatever becomes of its name in the
    // folder, for a library that opens what it writes by name; this process's alone.
    QString descriptorPath() const;
    // Why the last step failed (German, naming the file), and the system's number for it.
    const QString& errorString() const { return error_; }
    int systemError() const { return systemError_; }

    // Gives the file the access of `like` (by default that of the file it replaces,
    // as shareLike() gives it), syncs it and puts it in the target's place;
    // a file there is replaced only when `replace`. False, with the reason, and the
    // target as it was, where any step fails.
    bool putInPlace(const QString& like = {}, bool replace = true);
    // The same with the access of a file opened before (a file that is moved away
    // meanwhile, whose new name another user could take).
    bool putInPlace(const AccessOf& like, bool replace = true);
    // putInPlace() in two steps, for many files put in place in one quick pass: the
    // file takes its access and is synced (prepare()), and later takes the target's
    // place (place()). False, with the reason, where a step fails.
    bool prepare(const AccessOf& like);
    bool prepare();
    bool place(bool replace = true);
    // The file's permission bits (and so an ACL's mask) go no wider than `bits`
    // once it has taken the access putInPlace() gives it.
    void narrowTo(mode_t bits) { narrowTo_ = bits; }
    // A scratch file, read back at once and thrown away (a copy to be packed): put in
    // place without waiting for the disk.
    void unsynced() { synced_ = false; }
    // The folder the file is made in.
    const Folder& folder() const { return folder_; }
    // Takes the file's name away at once, where it still names it: nothing written
    // is put in place then.
    void discard();
    // Closes the descriptor once the file is written, keeping the file under its own
    // name: a restore of thousands of files holds no descriptor for each until all
    // are put in place. putInPlace() and discard() open it again, where its name
    // still leads to this very file. The lock of a file of a kind goes with it.
    void close();

private:
    Folder folder_;
    QString targetName_, ownName_;
    QString target_, name_, error_;
    int fd_ = -1;
    int systemError_ = 0;
    bool placed_ = false;
    bool prepared_ = false;
    mode_t narrowTo_ = 07777;
    bool synced_ = true;
    dev_t device_ = 0; // the file's identity while it is closed
    ino_t inode_ = 0;

    void make(const QString& kind, bool sweep = true);
    bool reopen();
};

// Puts `temp`, a file of this process's written beside `target` under a name of
// its own (or in a folder of its own on the same file system), over it with the
// access `target` had (as shareLike() gives it); empty when done, else why not
// (German). `temp` stays on failure.
QString replaceWith(const QString& temp, const QString& target);

// Copies the bytes of `source` into the file open on `fd`, where `source` is a
// regular file; a link another user put at `source` is not followed. A database this
// process has open (OpenDatabases.h) is refused with EBUSY and not opened: closing a
// descriptor of it would drop the engine's locks.
// A database is copied through the engine (database/DatenbankKopie.h). 0 when done,
// else the system's error number, with the reason in *reason where the number
// alone does not tell it.
int copyBytes(const QString& source, int fd, QString* reason);

// Copies `source` into a NewFile put in `target`'s place with the access of `like`
// (as putInPlace() gives it); a link another user put at `source` is not followed.
// 0 when done, else the system's error number, with the reason in *reason where
// the number alone does not tell it (a link refused, the access, a file swapped).
int copyFile(const QString& source, const QString& target, const QString& like, QString* reason);

} // namespace zarfin::system
