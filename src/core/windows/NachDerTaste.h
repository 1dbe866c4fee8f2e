// A key's command that opens a modal window runs after the key's event. Opened
// while the event is still delivered to a grid's cell editor, the window's loop
// lets the grid delete that editor under the event.
#pragma once

#include <QObject>
#include <functional>

namespace zarfin {

// Runs `befehl` once the current event is done, unless `kontext` is gone by then.
inline void NachDerTaste(QObject* kontext, std::function<void()> befehl) {
    QMetaObject::invokeMethod(kontext, std::move(befehl), Qt::QueuedConnection);
}

} // namespace zarfin
