// A key held down as the window system reports it with auto-repeat on: its
// press, then pairs of repeated release and press, then its release, each given
// to the window with the focus at that moment, as the platform gives it (its
// shortcuts first, then the window, then its focused control). A work window
// that the key closed passes the focus to the next one, whose control that had
// it takes it again. Header only: include it in test executables that link Qt Test.
#pragma once

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zarfin::test {

inline void TasteHalten(Qt::Key taste, int wiederholungen, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    const auto fenster = []() -> QWindow* {
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(QApplication::focusWidget()); rahmen && rahmen->widget()) {
            QWidget* innen = rahmen->widget()->focusWidget();
            (innen ? innen : rahmen->widget())->setFocus();
        }
        QWidget* aktiv = QApplication::activeWindow();
        return aktiv ? aktiv->windowHandle() : nullptr;
    };
    const QString text = taste == Qt::Key_Escape ? QString(QChar(27)) : QString();
    const auto senden = [&](bool drücken, bool wiederholt) {
        if (QWindow* w = fenster()) QTest::simulateEvent(w, drücken, taste, mod, text, wiederholt, 1);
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
