// Names in a folder that a group shares, moved and removed as names: whatever
// another member put under a name (a link included, one leading nowhere too) is
// never followed, and a file is never copied where it cannot be renamed. Each call
// goes through the handle of the name's folder (Folder.h).
#pragma once

#include "platform/system/Folder.h"

#include <QString>

namespace zarfin::system {

// Removes what stands under `path` itself, a link and not what it leads to; a
// folder stays. 0 where done or where nothing stands there, else the system's
// error number, with why (German, naming the name) in *why.
int removeName(const QString& path, QString* why);

// Gives the file at `from` the name `to` in one step, only where nothing stands
// under `to`. 0 when done, else the system's error number, with why (German,
// naming `to` and what stands there) in *why; `from` then keeps its name.
int moveName(const QString& from, const QString& to, QString* why);

// "`from` kann nicht in `to` umbenannt werden: …" for the system's `error`, naming
// what stands under `to` where that is the cause.
QString renameFailure(const QString& from, const QString& to, int error);

// Makes the folder `path` and the folders above it that are missing, one by one
// (Folder::make()). A name on the way that is no folder, or a link that another
// user put into a folder both may write in (one that trustedTarget() refuses), is
// never followed or written into. Empty when the folder stands, else why not
// (German, naming the part that failed).
QString makeFolders(const QString& path);
// The same, and the folder's handle (Folder::make()); one not open where the folder
// cannot be made, with why in *why.
Folder makeFolders(const QString& path, QString* why);

} // namespace zarfin::system
