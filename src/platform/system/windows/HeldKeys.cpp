#include "platform/system/windows/HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace zarfin::system {

namespace {

class HeldKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool command = key->key() == Qt::Key_Escape || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
        if (!key->isAutoRepeat() || !command) return false;
        // Taken: no shortcut runs for it and no control sees it.
        key->accept();
        return true;
    }
};

} // namespace

void actOnceOnHeldKeys() {
    static QPointer<HeldKeys> filter;
    if (filter) return;
    filter = new HeldKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace zarfin::system
