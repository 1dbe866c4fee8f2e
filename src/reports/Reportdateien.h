// Deleting a report project with the engine's files beside it (printer file,
// preview file), refused on a workstation whose report files may not be changed.
#pragma once

#include <QString>

namespace zarfin {

// False, with a message, when the workstation option "ReportdateiNichtÄnderbar"
// is on; otherwise deletes the project and its companion files.
bool ReportdateiLöschen(const QString& projektDatei);

} // namespace zarfin
