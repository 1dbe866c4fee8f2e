// What the program's number, date, text and mask inputs share: the clear key
// (F8 unless told otherwise), the arrow-key exit setting (0 inside, 3 the left
// and right arrows leave at the edges), an Enter handler the window installs,
// the change flag, a signal when the input is entered, and how a typed text the
// input cannot take is told and kept to correct.
#pragma once

#include <QLineEdit>
#include <functional>

class QToolButton;

namespace zarfin::input {

class GestureEnd;

class InputLine : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool DataChanged READ dataChanged WRITE setDataChanged)
public:
    enum ArrowExit { ArrowsInside = 0, ArrowsLeave = 3 };

    explicit InputLine(QWidget* parent = nullptr);

    // The key that clears the input; 0 for none.
    void setClearKey(int key) { clearKey_ = key; }
    int clearKey() const { return clearKey_; }
    void setArrowExit(int setting) { arrowExit_ = setting; }
    int arrowExit() const { return arrowExit_; }
    // Called for Enter; a result of 0 swallows the key, as key-press handlers did.
    void setEnterHandler(std::function<int()> handler) { enterHandler_ = std::move(handler); }
    bool dataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    // Empties the input (Null for numbers and dates).
    virtual void clearValue();
    // Takes over what the user typed; false when it was refused. A text input takes
    // its text as it stands.
    virtual bool commit() { return true; }
    // The input refused a typed text in the user's gesture still going on (the click
    // whose press took the focus from it): what that gesture goes on to do stops here,
    // without telling the user a second time.
    bool refusedJustNow() const { return refusedJustNow_; }

    // Spin buttons (one step up or down) and a drop-down button at the right
    // edge inside the input; they do nothing while it is read-only.
    void setButtons(bool spin, bool dropDown);
    bool hasSpin() const { return up_ != nullptr; }
    bool hasDropDown() const { return dropDown_ != nullptr; }
    QToolButton* spinButton(bool up) const { return up ? up_ : down_; }
    QToolButton* dropDownButton() const { return dropDown_; }

    // The name messages give the input: its accessible name, else the text of
    // the label it is the buddy of, without access keys and colon.
    QString caption() const;

signals:
    void focusEntered();
    // A click on the drop-down button.
    void dropDownRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // One step up (+1) or down (-1) by a spin button; the kind of input knows its step.
    virtual void spinBy(int) {}
    // Lets a subclass take keys first (the date input's further key).
    virtual bool handleKey(QKeyEvent*) { return false; }
    // The input as a refusal names it: "Das Feld „Preis“", or "Das Feld" without a caption.
    QString fieldName() const;
    // Refuses the typed text: tells the user why, puts the focus back and keeps the text,
    // selected, for him to correct. Left again as it was told (`leaving`), the focus goes on
    // ("Abbruch" still closes) and the input shows the value the window goes on with; told
    // once in one gesture; left as its window closes or ends the edit (Esc, "Abbruch"),
    // nothing is told. False, for commit to return.
    bool refuse(const QString& message, bool leaving);
    // Shows the value the input holds in place of what was typed.
    virtual void showValue() {}
    // refuse's box is showing.
    bool telling() const { return telling_; }
    // A click on a part of its window that takes no focus (a tool, the background) gave the focus
    // to the window's frame, which hands it straight back: the input was not left, and the click's
    // command ("Abbruch", "Speichern") comes first.
    bool frameTookFocus(const QFocusEvent* event) const;

private:
    void placeButtons();
    // A typed text was refused and told: refusedJustNow holds until the user's next key
    // or mouse press or a new text typed.
    void markRefused();

    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QToolButton* dropDown_ = nullptr;
    int clearKey_ = Qt::Key_F8;
    int arrowExit_ = ArrowsInside;
    bool dataChanged_ = false;
    bool refusedJustNow_ = false;
    bool telling_ = false;
    QString toldRefused_;  // the refused text the user was told of, until he types
    GestureEnd* gestureEnd_ = nullptr;
    std::function<int()> enterHandler_;
};

} // namespace zarfin::input
