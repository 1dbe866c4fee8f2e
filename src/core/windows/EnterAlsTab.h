// Enter moving on like Tab, as every input window of the program does it: one
// test for the key and one place that moves the focus.
#pragma once

#include <functional>

class QEvent;
class QObject;
class QWidget;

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

// For a control without a window filter of its own: Enter on `feld` moves on
// as Tab does, except while `behält` says the control keeps it (a drop-down
// whose list is open takes the row with it). Lasts as long as the control.
void EnterAlsTabFür(QWidget* feld, std::function<bool()> behält = {});

} // namespace zarfin
