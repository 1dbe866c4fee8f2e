// A click sequence is a double or triple click: presses at one spot within the
// window system's double-click interval. Its first click acts and may change what
// lies under the pointer: "Abbruch" ends an edit and "Löschen" takes its place, a
// dialog closes over the window below, a question opens with "Ja" there; or it
// changes what the same button does. So a command button takes only a first click.
#pragma once

class QWidget;

namespace zarfin::system {

// `button` takes no press that continues a click sequence, wherever the sequence
// began; the press's double click and release go with it.
void oneClickPerSequence(QWidget* button);

} // namespace zarfin::system
