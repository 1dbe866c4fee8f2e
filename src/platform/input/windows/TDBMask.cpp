#include "platform/input/windows/TDBMask.h"

#include "platform/input/InputMask.h"

namespace zarfin::input {

void TDBMask::setMask(const QString& programMask) {
    mask_ = programMask;
    setInputMask(qtInputMask(programMask));
}

} // namespace zarfin::input
