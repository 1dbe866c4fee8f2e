#include "platform/system/windows/HeldKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace zarfin::system {

namespace {

// The last release that Qt did not mark as a repeat: a press at its moment repeats it.
struct Release {
    int key = 0;
    ulong time = 0;
} lastRelease;

// How long a release waits for the press of a repeat, which comes with it or just after it.
constexpr int kReleaseWaitMs = 50;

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
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == delivering_) return false;
        if (keyRepeats(*key)) {
            // The release held back for this press was the repeat's half.
            if (held_ && held_->key() == key->key() && held_->timestamp() == key->timestamp()) held_.reset();
            if (!actsOnce(*key)) return false;
            // Taken: no shortcut runs for it and no control sees it.
            key->accept();
            return true;
        }
        // The events of a key come in their order: a release held back goes before the next press.
        deliver();
        if (type != QEvent::KeyRelease || key->timestamp() == 0) return false;
        lastRelease = {key->key(), key->timestamp()};
        if (!actsOnce(*key)) return false;
        held_.reset(key->clone());
        heldFor_ = watched;
        QTimer::singleShot(kReleaseWaitMs, this, &HeldKeys::deliver);
        return true;
    }

private:
    void deliver() {
        const std::unique_ptr<QKeyEvent> release = std::move(held_);
        if (!release || !heldFor_) return;
        delivering_ = release.get();
        QCoreApplication::sendEvent(heldFor_, release.get());
        delivering_ = nullptr;
    }

    std::unique_ptr<QKeyEvent> held_;
    QPointer<QObject> heldFor_;
    QKeyEvent* delivering_ = nullptr;
};

} // namespace

void actOnceOnHeldKeys() {
    static QPointer<HeldKeys> filter;
    if (filter) return;
    filter = new HeldKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool keyRepeats(const QKeyEvent& key) {
    return key.isAutoRepeat() || (key.type() != QEvent::KeyRelease && key.timestamp() != 0 &&
                                  key.key() == lastRelease.key && key.timestamp() == lastRelease.time);
}

} // namespace zarfin::system
