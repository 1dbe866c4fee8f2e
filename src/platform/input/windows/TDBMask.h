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
    // Letter positions ("?") take the characters of a lookup table such as
    // "A-Z,0-9" instead; with autoConvert letters are upper-cased as typed.
    void setLookup(const QString& table, bool autoConvert);
    // Off: a typed blank is refused instead of leaving a position empty.
    void setAllowSpace(bool on) { allowSpace_ = on; }
    bool allowSpace() const { return allowSpace_; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString mask_;
    QString lookup_;
    bool autoConvert_ = false;
    bool allowSpace_ = true;
};

} // namespace zarfin::input
