#include "platform/system/windows/ClickSequence.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <utility>

namespace zarfin::system {

namespace {

const char* const kOneClick = "oneClickPerSequence";

// Sees every press of the program, so that it knows a sequence however it began.
class Sequence : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::MouseButtonRelease))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        if (type == QEvent::MouseButtonRelease) return std::exchange(refused_, false);
        // A press, or the double click that widgets get in place of a sequence's second press.
        const ulong time = mouse->timestamp();
        const QPoint pos = mouse->globalPosition().toPoint();
        // The same press passed on to a parent, or followed by its double click, gets the same answer.
        if (pressed_ && time == lastPress_ && pos == lastPos_) return refused_;
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool continues = pressed_ && time >= lastPress_ &&
                               time - lastPress_ <= ulong(hints->mouseDoubleClickInterval()) &&
                               (pos - lastPos_).manhattanLength() <= hints->mouseDoubleClickDistance();
        lastPress_ = time;
        lastPos_ = pos;
        pressed_ = true;
        refused_ = continues && watched->property(kOneClick).toBool();
        return refused_;
    }

private:
    ulong lastPress_ = 0;
    QPoint lastPos_;
    bool pressed_ = false;
    bool refused_ = false;
};

// From the program's start: a sequence may begin before the first button is marked.
void watchPresses() {
    QCoreApplication::instance()->installEventFilter(new Sequence(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPresses)

void oneClickPerSequence(QWidget* button) {
    button->setProperty(kOneClick, true);
}

} // namespace zarfin::system
