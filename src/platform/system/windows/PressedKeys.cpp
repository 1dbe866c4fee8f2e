#include "platform/system/windows/PressedKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace zarfin::system {

bool PressedKeys::strayRelease(QObject* receiver, const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        pressedOn_.insert(key->key(), receiver);
        return false;
    }
    if (event->type() != QEvent::KeyRelease || key->isAutoRepeat()) return false;
    // Kept until the key goes down again: a window may see an event twice (on the
    // application and on the control), and both must get the same answer.
    const QObject* pressed = pressedOn_.value(key->key());
    if (!pressed) return true;
    if (pressed == receiver) return false;
    const auto* unten = qobject_cast<const QWidget*>(pressed);
    const auto* oben = qobject_cast<const QWidget*>(receiver);
    return !unten || !oben || !unten->isAncestorOf(oben);
}

} // namespace zarfin::system
