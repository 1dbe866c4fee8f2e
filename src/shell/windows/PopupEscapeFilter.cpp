/*
 * Notes at each Esc press whether it went into a pop-up window, and swallows the next release that
 * arrives outside one. All other events pass through.
 */
#include "shell/windows/PopupEscapeFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace zarfin {

bool InOffenerListe(const QObject* empfänger) {
    const auto* widget = qobject_cast<const QWidget*>(empfänger);
    return widget && widget->window()->windowType() == Qt::Popup;
}

bool PopupEscapeFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Repeats from a held key must not count: after the list has closed they reach the window
    // below and would reset the note.
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat()) return false;
    if (type == QEvent::KeyPress) {
        popupTookPress_ = InOffenerListe(watched);
        return false;
    }
    if (!popupTookPress_ || InOffenerListe(watched)) return false;
    popupTookPress_ = false;
    return true;
}

} // namespace zarfin
