// Work under way that a writer of this user's keeps under a name of its kind (a new
// file beside the file it is to replace, a folder of copies before they are packed):
// the writer holds it with a lock while it lives (holdWork()). What a killed writer
// left holds no lock any more and goes at the next writer's sweep (removeLeftovers()).
#pragma once

#include <QString>

namespace zarfin::system {

class Folder;

// Takes the writer's lock on `fd`, its own file or folder, for as long as it is open;
// false where another holds it already.
bool holdWork(int fd);

// Removes from `folder` what lies under a name beginning with `prefix` and is left
// over: this user's, a file with no other name or a folder, held by no process's lock
// (a writer's, or a session's on a database) and no database this process has open.
// Looked at through the folder, never opened: closing a descriptor of a database
// would drop the engine's locks on it. Nothing goes where the locks cannot be read.
void removeLeftovers(const Folder& folder, const QString& prefix);

} // namespace zarfin::system
