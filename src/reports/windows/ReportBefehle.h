// The report area's commands that other areas run by name: the list print
// dialog with a print context.
#pragma once

namespace zarfin {

// Registers "DruckdialogListe": the aufruf's text is the print context; the
// dialog's owner is the active window and its font the application's. A
// cancelled dialog leaves DialogAktion 0. The typed "DruckdialogListe" takes its
// owner from the caller and tells whether it was cancelled.
void ReportBefehleRegistrieren();

} // namespace zarfin
