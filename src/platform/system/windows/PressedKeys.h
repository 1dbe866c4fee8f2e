// A key acts once. When its press ends an edit, closes a dialog or moves the
// focus, its release reaches another control, which must not act on it again:
// Esc that ends an edit puts the focus on the list, whose Esc closes the window;
// Esc that closes the calculator returns the focus to that list. A window that
// acts on key releases asks this about every key event of its controls.
#pragma once

#include <QHash>
#include <QPointer>

class QEvent;
class QObject;

namespace zarfin::system {

class PressedKeys {
public:
    // For a key event at the control that has the focus: remembers where a key
    // went down; true for a release whose press went to another control, or to
    // another window. A cell editor that the press opened counts as its grid.
    bool strayRelease(QObject* receiver, const QEvent* event);

private:
    QHash<int, QPointer<QObject>> pressedOn_;
};

} // namespace zarfin::system
