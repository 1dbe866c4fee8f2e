#include "platform/input/windows/InputLine.h"

#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace zarfin::input {

// Ends a refusal's gesture at the user's next key or mouse press, wherever it goes.
// Installed once the event that refused has been delivered: the press of the click
// that took the focus reaches the application's filters only after the refusal.
class GestureEnd final : public QObject {
public:
    GestureEnd(QObject* parent, std::function<void()> ended) : QObject(parent), ended_(std::move(ended)) {}
    void start() {
        QMetaObject::invokeMethod(this, [this] { qApp->installEventFilter(this); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            qApp->removeEventFilter(this);
            ended_();
            break;
        default: break;
        }
        return false;
    }

private:
    std::function<void()> ended_;
};

InputLine::InputLine(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        dataChanged_ = true;
        // Typing again ends what a refusal stopped, and is told anew.
        refusedJustNow_ = false;
        toldRefused_.clear();
    });
}

void InputLine::clearValue() {
    clear();
    dataChanged_ = true;
}

void InputLine::setButtons(bool spin, bool dropDown) {
    auto knopf = [this](Qt::ArrowType pfeil, const QString& name, const QString& tipp) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(pfeil);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::ArrowCursor);
        b->setAutoRaise(true);
        b->setToolTip(tipp);
        b->setAccessibleName(tipp);
        b->show();
        return b;
    };
    delete up_;
    delete down_;
    delete dropDown_;
    up_ = down_ = dropDown_ = nullptr;
    if (spin) {
        up_ = knopf(Qt::UpArrow, QStringLiteral("Spin+"), QStringLiteral("Wert erhöhen"));
        down_ = knopf(Qt::DownArrow, QStringLiteral("Spin-"), QStringLiteral("Wert verringern"));
        up_->setAutoRepeat(true);
        down_->setAutoRepeat(true);
        connect(up_, &QToolButton::clicked, this, [this] {
            if (!isReadOnly()) spinBy(1);
        });
        connect(down_, &QToolButton::clicked, this, [this] {
            if (!isReadOnly()) spinBy(-1);
        });
    }
    if (dropDown) {
        dropDown_ = knopf(Qt::NoArrow, QStringLiteral("DropDown"), QStringLiteral("Auswahl öffnen"));
        dropDown_->setText(QStringLiteral("\u2026"));
        connect(dropDown_, &QToolButton::clicked, this, [this] {
            if (!isReadOnly()) emit dropDownRequested();
        });
    }
    placeButtons();
}

void InputLine::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void InputLine::placeButtons() {
    // The buttons share the right edge; the text stops before them.
    const int h = std::max(height() - 4, 8);
    const int w = std::min(h, 18);
    int right = width() - 2;
    if (dropDown_) {
        right -= w;
        dropDown_->setGeometry(right, 2, w, h);
    }
    if (up_) {
        right -= w;
        up_->setGeometry(right, 2, w, h / 2);
        down_->setGeometry(right, 2 + h / 2, w, h - h / 2);
    }
    setTextMargins(0, 0, width() - 2 - right, 0);
}

QString InputLine::caption() const {
    // The label the user reads names the input; the accessible name often holds its technical name.
    QString name;
    if (parentWidget())
        for (const QLabel* label : parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == this) {
                name = label->text();
                break;
            }
    if (name.trimmed().isEmpty()) name = accessibleName();
    name.remove(u'&');
    name = name.simplified();
    while (name.endsWith(u':')) name.chop(1);
    return name;
}

QString InputLine::fieldName() const {
    const QString name = caption();
    return name.isEmpty() ? QStringLiteral("Das Feld") : QStringLiteral("Das Feld \u201E%1\u201C").arg(name);
}

bool InputLine::refuse(const QString& message, bool leaving) {
    // Its window dropping what was typed takes the focus from it: closing (Esc, "Abbruch", hidden but
    // not yet gone from the screen), or ending the edit, which disables its inputs. A box would name
    // an input no longer open to the user; the text goes with the edit.
    if (!isEnabled() || (window()->isHidden() && window()->isVisible())) {
        showValue();
        return false;
    }
    // Told in this same gesture (the window's handler took the input first, or the focus came back
    // and goes again as the box closes): the text stays, told once.
    if (refusedJustNow_ && text() == toldRefused_) return false;
    if (leaving && text() == toldRefused_) {
        toldRefused_.clear();
        showValue();
        return false;
    }
    toldRefused_ = text();
    {
        const QScopedValueRollback<bool> box(telling_, true);
        dialogs::message(message, dialogs::Icon::Warning);
    }
    setFocus(Qt::OtherFocusReason);
    // After the focus change that brought us here has ended.
    QTimer::singleShot(0, this, [this] { selectAll(); });
    markRefused();
    return false;
}

bool InputLine::frameTookFocus(const QFocusEvent* event) const {
    const QWidget* jetzt = QApplication::focusWidget();
    return event->reason() == Qt::MouseFocusReason && jetzt && jetzt != this && jetzt->isAncestorOf(this);
}

void InputLine::markRefused() {
    refusedJustNow_ = true;
    if (!gestureEnd_) gestureEnd_ = new GestureEnd(this, [this] { refusedJustNow_ = false; });
    gestureEnd_->start();
}

void InputLine::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (clearKey_ != 0 && key == clearKey_ && event->modifiers() == Qt::NoModifier) {
        clearValue();
        return;
    }
    if (handleKey(event)) return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterHandler_) {
        if (enterHandler_() == 0) return;
    }
    if (arrowExit_ == ArrowsLeave && event->modifiers() == Qt::NoModifier && !hasSelectedText()) {
        if (key == Qt::Key_Left && cursorPosition() == 0) {
            focusNextPrevChild(false);
            return;
        }
        if (key == Qt::Key_Right && cursorPosition() == text().size()) {
            focusNextPrevChild(true);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void InputLine::focusInEvent(QFocusEvent* event) {
    // A refused text the focus comes back to, and keys typed before the focus came back
    // (the calculator's result, typed while the window was not active again), are the
    // user's input, not yet taken over.
    if (!isModified()) showValue();
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

} // namespace zarfin::input
