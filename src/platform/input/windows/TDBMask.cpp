#include "platform/input/windows/TDBMask.h"

#include "platform/input/InputMask.h"

#include <QKeyEvent>

namespace zarfin::input {

void TDBMask::setMask(const QString& programMask) {
    mask_ = programMask;
    setInputMask(qtInputMask(programMask, lookup_, autoConvert_));
}

bool TDBMask::handleKey(QKeyEvent* event) {
    return !allowSpace_ && event->key() == Qt::Key_Space;
}

void TDBMask::setLookup(const QString& table, bool autoConvert) {
    lookup_ = table;
    autoConvert_ = autoConvert;
    setMask(mask_);
}

} // namespace zarfin::input
