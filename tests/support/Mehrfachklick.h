// Clicks as the window system delivers a double or triple click: each click at
// the same point of the screen, its work done before the next one arrives, the
// next one going to whatever lies at that point then, the second press followed
// by its double-click event as Qt sends it. Real mouse events
// with their timestamps, so that the program sees the interval between them.
// Header only: include it in test executables that link Qt Widgets.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace zarfin::test {

namespace mehrfachklick {

inline void senden(QWidget* ziel, QEvent::Type typ, QPoint global, ulong zeit) {
    const Qt::MouseButtons gedrückt = typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(typ, ziel->mapFromGlobal(QPointF(global)), ziel->window()->mapFromGlobal(QPointF(global)),
                  QPointF(global), Qt::LeftButton, gedrückt, Qt::NoModifier);
    e.setTimestamp(zeit);
    QApplication::sendEvent(ziel, &e);
}

// Event times of this test program's clicks, far from those of Qt Test.
inline ulong& uhr() {
    static ulong zeit = 100'000'000;
    return zeit;
}

} // namespace mehrfachklick

// `klicks` clicks, `abstand` ms apart, at the middle of `ziel` as it is now.
inline void Mehrfachklick(QWidget* ziel, int klicks = 2, int abstand = 80) {
    using namespace mehrfachklick;
    ulong& zeit = uhr();
    zeit += 100'000;
    const QPoint global = ziel->mapToGlobal(ziel->rect().center());
    const QPointer<QWidget> fenster = ziel->window();
    for (int i = 0; i < klicks && fenster; ++i, zeit += ulong(abstand)) {
        QPointer<QWidget> unter = i == 0 ? ziel : fenster->childAt(fenster->mapFromGlobal(global));
        if (!unter) unter = fenster.data();
        senden(unter, QEvent::MouseButtonPress, global, zeit);
        if (i == 1 && unter) senden(unter, QEvent::MouseButtonDblClick, global, zeit);
        if (unter) senden(unter, QEvent::MouseButtonRelease, global, zeit + 10);
        QApplication::processEvents();
    }
}

// The shown button of the tool of that name on the window's toolbars, or nullptr.
inline QWidget* Werkzeugknopf(QWidget* fenster, const QString& werkzeug) {
    for (QToolBar* leiste : fenster->findChildren<QToolBar*>())
        for (QAction* a : leiste->actions())
            if (QWidget* knopf = leiste->widgetForAction(a); knopf && a->objectName() == werkzeug && knopf->isVisible())
                return knopf;
    return nullptr;
}

} // namespace zarfin::test
