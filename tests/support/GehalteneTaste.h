// A key held down as the window system reports it with auto-repeat on: its
// press, then pairs of repeated release and press, then its release, each sent
// where the focus is at that moment: a work window that the key closed passes
// it to the next one, whose control that had the focus takes it again.
// Header only: include it in test executables that link Qt Test.
#pragma once

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

namespace zarfin::test {

inline void TasteHalten(Qt::Key taste, int wiederholungen, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    const auto ziel = []() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(w); rahmen && rahmen->widget()) {
            QWidget* innen = rahmen->widget()->focusWidget();
            w = innen ? innen : rahmen->widget();
            w->setFocus();
        }
        return w ? w : QApplication::activeWindow();
    };
    const QString text = taste == Qt::Key_Escape ? QString(QChar(27)) : QString();
    const auto senden = [&](bool drücken, bool wiederholt) {
        if (QWidget* w = ziel()) QTest::simulateEvent(w, drücken, taste, mod, text, wiederholt);
        QTest::qWait(10);
    };
    senden(true, false);
    for (int i = 0; i < wiederholungen; ++i) {
        senden(false, true);
        senden(true, true);
    }
    senden(false, false);
}

} // namespace zarfin::test
