// The text input: a line with a maximum length (QLineEdit's maxLength).
#pragma once

#include "platform/input/windows/InputLine.h"

namespace zarfin::input {

class TDBText : public InputLine {
    Q_OBJECT
public:
    using InputLine::InputLine;
};

} // namespace zarfin::input
