// Clicks as the window system delivers a double or triple click: each click at
// the same point of the screen, its work done before the next one arrives, the
// next one going to whatever lies at that point then, the second press a
// double-click event as Qt gives it to widgets. Real mouse events with their
// timestamps, so that the program sees the interval between them.
// Header only: include it in test executables that link Qt Widgets.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace zarfin::test {

// The clicks of one sequence at one point of the screen.
class Klickfolge {
public:
    explicit Klickfolge(QPoint global) : global_(global) {
        // Event times of this program's clicks, far from those of Qt Test and from the sequence before.
        static ulong uhr = 100'000'000;
        uhr += 100'000;
        zeit_ = uhr;
    }

    // The next click, `abstand` ms after the one before, to `unter`: what lies at the point now.
    // A click may open a window whose loop runs the next one before this returns.
    void klick(QWidget* unter, int abstand = 80) {
        if (klicks_ > 0) zeit_ += ulong(abstand);
        const ulong zeit = zeit_;
        const bool zweiter = ++klicks_ == 2;
        QPointer<QWidget> ziel = unter;
        senden(ziel, zweiter ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, zeit);
        senden(ziel, QEvent::MouseButtonRelease, zeit + 10);
    }

private:
    void senden(QWidget* ziel, QEvent::Type typ, ulong zeit) const {
        if (!ziel) return;
        const Qt::MouseButtons gedrückt = typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(typ, ziel->mapFromGlobal(QPointF(global_)), ziel->window()->mapFromGlobal(QPointF(global_)),
                      QPointF(global_), Qt::LeftButton, gedrückt, Qt::NoModifier);
        e.setTimestamp(zeit);
        QApplication::sendEvent(ziel, &e);
    }

    QPoint global_;
    ulong zeit_ = 0;
    int klicks_ = 0;
};

// `klicks` clicks, `abstand` ms apart, at the middle of `ziel` as it is now; each
// later one goes to what lies there in `ziel`'s window once the one before is done.
inline void Mehrfachklick(QWidget* ziel, int klicks = 2, int abstand = 80) {
    const QPoint global = ziel->mapToGlobal(ziel->rect().center());
    const QPointer<QWidget> fenster = ziel->window();
    Klickfolge folge(global);
    for (int i = 0; i < klicks && fenster; ++i) {
        QWidget* unter = i == 0 ? ziel : fenster->childAt(fenster->mapFromGlobal(global));
        folge.klick(unter ? unter : fenster.data(), abstand);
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
