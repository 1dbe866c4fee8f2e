#include "shell/windows/PopupEscapeFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace zarfin {

namespace {

bool inPopup(QObject* watched) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

} // namespace

bool PopupEscapeFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat()) return false;
    if (type == QEvent::KeyPress) {
        popupTookPress_ = inPopup(watched);
        return false;
    }
    if (!popupTookPress_ || inPopup(watched)) return false;
    popupTookPress_ = false;
    return true;
}

} // namespace zarfin
