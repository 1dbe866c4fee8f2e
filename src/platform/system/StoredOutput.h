// Files the program writes under a name that shared data gives (a company
// setting, a stored dialog choice): a colleague may have put any path there, so
// the name that is written, after ".." and the links on its way are resolved,
// must be a file of the kind the output makes, never a hidden name such as a
// shell's start-up file nor a name in a hidden folder such as ~/.ssh, and never
// a pipe or device that would take what is written.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin::system {

// Why the program may not write the file `path` names for an output whose files end
// in one of `extensions` (without the dot, any case; none: any extension), German
// for messages; empty where it may. Both the name as given and the name it leads to
// count, and each folder on the way it really takes: none may be hidden, but for
// those on the way to the program's own folders, the company file's (companyFolder())
// and the data folder (setDataFolder()), whichever company is open. Where
// something stands under the name, it must be a regular file. A link of another
// user's is never followed (trustedTarget()).
QString storedOutputRefused(const QString& path, const QStringList& extensions);

// The folder the program keeps this user's data and settings in (ZARFIN.INI, the
// default for reports); empty: none.
void setDataFolder(const QString& folder);

// Why `name`, which shared data gives as the name of a file in one folder the
// program chooses (a user mask), is none: a path, "." or "..", or a hidden name
// (the folder may be someone's home). German for messages; empty where it is one
// name.
QString storedFileNameRefused(const QString& name);

} // namespace zarfin::system
