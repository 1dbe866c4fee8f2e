// What every work window of the MDI area does alike: the frameless main window
// its toolbar docks to, and its showing in the main window's MDI area.
#pragma once

#include <functional>

class QMainWindow;
class QWidget;

namespace zarfin {

// A frameless main window filling `fenster`, named "ActiveBar21Fläche", with a
// new central widget that the caller fills (returned); it scrolls when the
// window is smaller than what the caller put into it needs.
QWidget* SymbolleistenHülle(QWidget* fenster, QMainWindow*& hülle);

// Adds `fenster` (deleted when it closes) to the main window's MDI area, runs
// `aktiviert` whenever its frame becomes the active one, shows it maximised
// (KindFensterMaximiert) or at nine tenths of the area, and focuses it. False,
// with `fenster` deleted, when there is no main window.
bool ArbeitsfensterZeigen(QWidget* fenster, std::function<void()> aktiviert);

} // namespace zarfin
