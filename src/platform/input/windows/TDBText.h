// The text input: a line with a maximum length (QLineEdit's maxLength) and a
// format that limits the characters it takes (see TextFormat.h).
#pragma once

#include "platform/input/windows/InputLine.h"

namespace zarfin::input {

class TDBText : public InputLine {
    Q_OBJECT
public:
    using InputLine::InputLine;

    // "" takes every character.
    void setFormat(const QString& format);
    QString format() const { return format_; }

private:
    QString format_;
};

} // namespace zarfin::input
