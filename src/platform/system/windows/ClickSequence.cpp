#include "platform/system/windows/ClickSequence.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace zarfin::system {

void ClickSequence::watch(QWidget* button) {
    button->installEventFilter(this);
}

bool ClickSequence::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (type != QEvent::MouseButtonPress) return refused_;
    // The window system's rule of a double click: within its interval and near the press before.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint pos = mouse->globalPosition().toPoint();
    const bool continues = pressed_ && mouse->timestamp() >= lastPress_ &&
                           mouse->timestamp() - lastPress_ <= ulong(hints->mouseDoubleClickInterval()) &&
                           (pos - lastPos_).manhattanLength() <= hints->mouseDoubleClickDistance();
    lastPress_ = mouse->timestamp();
    lastPos_ = pos;
    pressed_ = true;
    refused_ = continues;
    return continues;
}

} // namespace zarfin::system
