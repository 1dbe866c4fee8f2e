#include "platform/system/windows/HeldKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace zarfin::system {

namespace {

bool inText(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Delete with a modifier deletes a grid's row, also from its cell.
bool actsOnce(const QKeyEvent& key) {
    const int k = key.key();
    if (k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35)) return true;
    return k == Qt::Key_Delete && ((key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ||
                                   !inText(QApplication::focusWidget()));
}

class HeldKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() || !actsOnce(*key)) return false;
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
