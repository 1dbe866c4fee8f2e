// A key's command that opens a modal window runs after the key's event. Opened
// while the event is still delivered to a grid's cell editor, the window's loop
// lets the grid delete that editor under the event. Queued commands would also
// stack: a key pressed twice before the program gets to it would open its
// window twice, the second inside the first; so a key counts once until its
// command has run. A toolbar tool counts once in the same way, whether its key,
// a click on its button or its menu entry started it.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace zarfin::system {

// Runs `command` once the current event is done, unless `context` is gone by
// then. A further call for the same `key` and `context` while `command` is
// pending or running (its window open) does nothing.
void afterKey(QObject* context, int key, std::function<void()> command);
// The same for a command by its name, whatever event started it.
void afterEvent(QObject* context, const QString& name, std::function<void()> command);

} // namespace zarfin::system
