// The main window's commands that posting owns.
#pragma once

namespace zarfin {

// "Jahresumsatz": the year-end revenue rollover, after the main window's right
// and close-all check, with its status text and wait cursor; "Zahlungen": the
// payment window, modal, its search preset from the caller; "BelvanVerbindung":
// the bookkeeping link's dialog.
void VerbuchungBefehleRegistrieren();

} // namespace zarfin
