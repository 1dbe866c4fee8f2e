// A key held down as the window system reports it with auto-repeat on: its
// press, then pairs of a release and a press at one moment, then its release.
// Qt marks a pair as a repeat when the press has come by the time it looks at
// the release, else not: here every other pair is left unmarked. Each event goes
// to the active window as the platform gives it (its shortcuts first, then the
// window, which passes it to its focused control); a work window that the key
// closed passes the focus to the next one, whose control that had it takes it
// again. Header only: include it in test executables that link Qt Test.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zarfin::test {

inline void TasteHalten(Qt::Key taste, int wiederholungen, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    // Times of the window system, far from those that Qt Test gives.
    static ulong zeit = 200'000'000;
    zeit += 100'000;
    const QString text = taste == Qt::Key_Escape ? QString(QChar(27)) : QString();
    const auto senden = [&](QEvent::Type typ, bool markiert) {
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(QApplication::focusWidget()); rahmen && rahmen->widget()) {
            QWidget* innen = rahmen->widget()->focusWidget();
            (innen ? innen : rahmen->widget())->setFocus();
        }
        QWidget* aktiv = QApplication::activeWindow();
        if (!aktiv || !aktiv->windowHandle()) return;
        QWidget* fokus = QApplication::focusWidget();
        if (typ == QEvent::KeyPress &&
            qt_sendShortcutOverrideEvent(fokus ? fokus : aktiv, zeit, taste, mod, text, markiert))
            return;
        QKeyEvent ereignis(typ, taste, mod, text, markiert);
        ereignis.setTimestamp(zeit);
        QCoreApplication::sendEvent(aktiv->windowHandle(), &ereignis);
    };
    senden(QEvent::KeyPress, false);
    QTest::qWait(10);
    for (int i = 0; i < wiederholungen; ++i) {
        zeit += 33;
        senden(QEvent::KeyRelease, i % 2 == 0);
        senden(QEvent::KeyPress, i % 2 == 0);
        QTest::qWait(10);
    }
    zeit += 33;
    senden(QEvent::KeyRelease, false);
    // The release waits a moment for a press that would make it a repeat.
    QTest::qWait(100);
}

} // namespace zarfin::test
