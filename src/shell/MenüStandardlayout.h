// The main window's built-in menus, main toolbar, status band and customise library.
#pragma once

namespace zarfin::bars {
class Bar;
}

namespace zarfin {

// Replaces the bar's bands and library by the built-in layout.
void MenüStandardlayoutAufbauen(bars::Bar& bar);

} // namespace zarfin
