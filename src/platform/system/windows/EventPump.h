// The one place that runs pending events while long work holds the main
// thread. Windows never call processEvents or start an event loop of their own:
// they report through a Fortschritt (ui/windows/Fensterfortschritt.h), which
// pauses here between steps. Painting, timers and posted events run; user input
// is dropped (keys, clicks, wheel, drops, closing by the window manager), so no
// click can start a command halfway through the work, nor act after it ends.
// Where the work can be stopped, Escape and the stop control get through.
#pragma once

class QWidget;

namespace zarfin::system {

// Runs what is pending and returns whether Escape was pressed meanwhile; with
// `escapeStops` false Escape is dropped like any key. Input to `stopControl`
// (a Cancel button and its children) is delivered.
bool pumpEvents(bool escapeStops = false, const QWidget* stopControl = nullptr);
// True while pumpEvents runs: long work holds the main thread.
bool pumping();

} // namespace zarfin::system
