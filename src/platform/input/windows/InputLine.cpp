#include "platform/input/windows/InputLine.h"

#include <QKeyEvent>

namespace zarfin::input {

InputLine::InputLine(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { dataChanged_ = true; });
}

void InputLine::clearValue() {
    clear();
    dataChanged_ = true;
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
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

} // namespace zarfin::input
