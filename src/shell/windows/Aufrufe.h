// The launchers behind groups of main-menu commands: lists, imports and the
// screen font. They open the windows the areas register ("StammTabellen" with the
// list kind, "AllgImp" with the format, "ImpDatanorm3", "ImpDatanorm5"); a window
// no area has registered is announced as not available.
#pragma once

#include <QString>

namespace zarfin {

// The list window for list code 0 to 12; the caller has checked the right.
void ListenAufruf(int Code);
// The import dialog of kind 1 to 6, after right 7 and the close-all guard.
void DatenImportAufruf(int Nr);
// The font of all windows; it reaches ZARFIN.INI with the workstation options.
void SchriftartDialog();

// Tells the user that the command's window is not part of this version.
void NichtVerfügbar(const QString& menütext);

} // namespace zarfin
