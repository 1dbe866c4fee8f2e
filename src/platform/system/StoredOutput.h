// Files the program writes under a name that shared data gives (a company
// setting, a stored dialog choice): a colleague may have put any path there, so
// the name that is written, after ".." and the links on its way are resolved,
// must be a file of the kind the output makes, never a hidden name such as a
// shell's start-up file.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin::system {

// Why the program may not write the file `path` names for an output whose files end
// in one of `extensions` (without the dot, any case; none: any extension), German
// for messages; empty where it may. Both the name as given and the name it leads to
// count: a link of another user's is never followed (trustedTarget()).
QString storedOutputRefused(const QString& path, const QStringList& extensions);

} // namespace zarfin::system
