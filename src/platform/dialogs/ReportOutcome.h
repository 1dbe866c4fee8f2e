// Where a window tells the user how output, export, mail, PDF finishing or
// posting ended: a failure goes to the error log under `step` and is shown as a
// critical box with the German reason and the library's text; a cancellation
// and success show nothing (the caller says what it did).
#pragma once

#include "platform/log/Ergebnis.h"

namespace zarfin::dialogs {

// Returns whether the work was done.
bool reportOutcome(const Ergebnis& ergebnis, const QString& step, const QString& title = {});

} // namespace zarfin::dialogs
