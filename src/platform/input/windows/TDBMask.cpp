#include "platform/input/windows/TDBMask.h"

#include "platform/input/InputMask.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zarfin::input {

void TDBMask::setMask(const QString& programMask) {
    mask_ = programMask;
    setInputMask(qtInputMask(programMask, lookup_, autoConvert_));
}

bool TDBMask::handleKey(QKeyEvent* event) {
    return !allowSpace_ && event->key() == Qt::Key_Space;
}

void TDBMask::mousePressEvent(QMouseEvent* event) {
    InputLine::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || hasSelectedText()) return;
    // Typing on from a click behind the typed characters would leave blank
    // positions in the value and run out of room before the end.
    const QString shown = displayText();
    qsizetype ende = shown.size();
    while (ende > 0 && shown[ende - 1] == QLatin1Char(' ')) --ende;
    if (cursorPosition() > ende) setCursorPosition(int(ende));
}

void TDBMask::setLookup(const QString& table, bool autoConvert) {
    lookup_ = table;
    autoConvert_ = autoConvert;
    setMask(mask_);
}

} // namespace zarfin::input
