// Typing into an input as a user does, and pressing the button of an action
// after it: with the mouse, whose press takes the focus from the input, or
// without the focus moving, as a key or an assistive tool presses it.
// Header only: include it in test executables that link Qt Widgets and Qt Test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zarfin::test {

// The input's text is replaced by `text`, key by key.
inline void eintippen(QLineEdit* feld, const QString& text) {
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, text);
}

inline void drücken(QAbstractButton* knopf, bool maus) {
    if (maus) QTest::mouseClick(knopf, Qt::LeftButton);
    else knopf->click();
    QApplication::processEvents();
}

} // namespace zarfin::test
