// The text input: a line with a maximum length (QLineEdit's maxLength) and a
// format that limits the characters it takes (see TextFormat.h). Its drop-down
// editing area is a multi-line editor under the line for texts longer than the
// line shows: closing it takes its text (Esc drops it) and reports closeUp.
#pragma once

#include "platform/input/windows/InputLine.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace zarfin::input {

class TDBText : public InputLine {
    Q_OBJECT
public:
    using InputLine::InputLine;
    ~TDBText() override;

    // "" takes every character.
    void setFormat(const QString& format);
    QString format() const { return format_; }

    // The key that opens and closes the drop-down; 0 for none.
    void setDropDownKey(int key) { dropDownKey_ = key; }
    int dropDownKey() const { return dropDownKey_; }
    // The width of the editing area in pixels; 0 makes it as wide as the line.
    void setDropDownWidth(int pixels) { dropDownWidth_ = pixels; }
    int dropDownWidth() const { return dropDownWidth_; }
    void openDropDown();
    // The open editing area; nullptr when closed.
    QPlainTextEdit* dropDown() const { return dropDown_; }

signals:
    void closeUp();

protected:
    bool handleKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString format_;
    int dropDownKey_ = 0;
    int dropDownWidth_ = 0;
    QPointer<QPlainTextEdit> dropDown_;
    bool dropDownTaken_ = true;
};

} // namespace zarfin::input
