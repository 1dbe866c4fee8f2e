// Work under way that a writer of this user's keeps under a name of its kind (a new
// file beside the file it is to replace, a folder of copies before they are packed):
// the writer holds it with a lock while it lives (holdWork()). What a killed writer
// left holds no lock any more and goes at the next writer's sweep (removeLeftovers()).
#pragma once

#include <QString>
#include <sys/types.h>

namespace zarfin::system {

class Folder;

// Takes the writer's lock on `fd`, its own file or folder, for as long as it is open;
// false where another holds it already.
bool holdWork(int fd);

// A work file this process has closed while it lives on (NewFile::close()): the sweeps
// of this process leave it, whose lock went with its descriptor.
void keepClosedWork(dev_t device, ino_t inode);
void releaseClosedWork(dev_t device, ino_t inode);

// Removes from `folder` what lies under a name beginning with `prefix` and is left
// over: this user's, a file with no other name or a folder, held by no process's lock
// (a writer's, or a session's on a database), no database this process has open and
// no work file it keeps closed.
// Looked at through the folder, never opened: closing a descriptor of a database
// would drop the engine's locks on it. Nothing goes where the locks cannot be read.
void removeLeftovers(const Folder& folder, const QString& prefix);
// The same for what lies under a name of the kind `kind` ("<target>.<kind>.<suffix>",
// NewFile.h), whatever its target, or under the name a file of the kind is made and
// locked under before it takes that one ("<target>.<kind>~.<suffix>"): one look at the
// folder and at the locks for all.
void removeLeftoversOfKind(const Folder& folder, const QString& kind);

} // namespace zarfin::system
