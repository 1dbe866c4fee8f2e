/*
 * Runs the pending events of the application under a filter that swallows user input, while
 * painting, timers and other events pass. Each call to pumpEvents() has its own filter, which
 * lives on the stack, notes an Escape if asked to and is removed before the call returns. The
 * shared depth counter tells pumping() whether such a call is under way.
 */
#include "platform/system/windows/EventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace zarfin::system {

namespace {

bool isUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // Only the window manager's; code that closes a window meanwhile means it.
        return event.spontaneous();
    default:
        return false;
    }
}

// A count and not a flag: an event handler may call pumpEvents() again, and when that inner call
// returns, the outer one is still running.
int depth = 0;

class InputFilter : public QObject {
public:
    InputFilter(bool escapeStops, const QWidget* stopControl) : escapeStops_(escapeStops), stopControl_(stopControl) {}
    bool escapePressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(*event)) return false;
        if (stopControl_) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget && (widget == stopControl_ || stopControl_->isAncestorOf(widget))) return false;
        }
        // Escape is only noted here; the event itself is dropped like other input, so no dialog
        // closes on it.
        if (escapeStops_ && event->type() == QEvent::KeyPress &&
            static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
            escapePressed = true;
        return true;
    }

private:
    bool escapeStops_;
    const QWidget* stopControl_;
};

} // namespace

bool pumpEvents(bool escapeStops, const QWidget* stopControl) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    InputFilter filter(escapeStops, stopControl);
    // Qt asks the filter installed last first. In a nested call the inner filter therefore drops
    // an Escape before the outer one sees it, and only the inner call can report it.
    app->installEventFilter(&filter);
    ++depth;
    QCoreApplication::processEvents();
    --depth;
    app->removeEventFilter(&filter);
    return filter.escapePressed;
}

bool pumping() { return depth > 0; }

} // namespace zarfin::system
