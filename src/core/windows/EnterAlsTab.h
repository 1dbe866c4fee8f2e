// Enter moving on like Tab, as every input window of the program does it: one
// test for the key and one place that moves the focus.
#pragma once

class QEvent;
class QObject;

namespace zarfin {

// What Enter does on a push button.
enum class EnterAufKnopf {
    Lassen,  // the button and the window handle it as usual
    Drücken, // it presses an enabled button
    Weiter,  // it moves on from a button too
};

// A key press of Return or the keypad's Enter, with neither Ctrl nor Alt held
// (those belong to shortcuts).
bool IstEnter(const QEvent* event);

// For a window's event filter or key handler: true when `event` was an Enter
// on `ziel` (the watched or the focused control) and was used up, the focus
// having moved on as with Tab or a button having been pressed. The caller
// leaves out the controls that keep their Enter (multi-line editors, grids).
bool EnterAlsTab(QObject* ziel, QEvent* event, EnterAufKnopf knopf = EnterAufKnopf::Lassen);

} // namespace zarfin
