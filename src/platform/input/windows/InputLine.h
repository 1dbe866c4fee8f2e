// What the program's number, date, text and mask inputs share: the clear key
// (F8 unless told otherwise), the arrow-key exit setting (0 inside, 3 the left
// and right arrows leave at the edges), an Enter handler the window installs,
// the change flag and a signal when the input is entered.
#pragma once

#include <QLineEdit>
#include <functional>

namespace zarfin::input {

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

signals:
    void focusEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Lets a subclass take keys first (the date input's further key).
    virtual bool handleKey(QKeyEvent*) { return false; }

private:
    int clearKey_ = Qt::Key_F8;
    int arrowExit_ = ArrowsInside;
    bool dataChanged_ = false;
    std::function<int()> enterHandler_;
};

} // namespace zarfin::input
