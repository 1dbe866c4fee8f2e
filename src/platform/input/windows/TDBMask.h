// The mask input: a line that takes a mask in the program's notation.
#pragma once

#include "platform/input/windows/InputLine.h"

namespace zarfin::input {

class TDBMask : public InputLine {
    Q_OBJECT
public:
    using InputLine::InputLine;

    void setMask(const QString& programMask);
    QString mask() const { return mask_; }

private:
    QString mask_;
};

} // namespace zarfin::input
