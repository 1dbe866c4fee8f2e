// For widget tests that answer a modal window: the answer runs once a window
// of the type is the active modal one, however much event processing comes
// before it opens, so it never fires too early and leaves the window waiting.
// Header only: the support library itself does not link Qt Widgets.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zarfin::test {

template <class Fenster>
void WennModal(std::function<void(Fenster*)> antwort, int höchstensMs = 20000) {
    auto* uhr = new QTimer;
    uhr->setInterval(5);
    const QDeadlineTimer frist(höchstensMs);
    QObject::connect(uhr, &QTimer::timeout, [uhr, frist, antwort = std::move(antwort)] {
        auto* fenster = qobject_cast<Fenster*>(QApplication::activeModalWidget());
        if (!fenster && !frist.hasExpired()) return;
        uhr->stop();
        uhr->deleteLater();
        if (fenster) antwort(fenster);
        else ADD_FAILURE() << "No modal " << Fenster::staticMetaObject.className() << " opened.";
    });
    uhr->start();
}

// While it lives, answers each modal window of the type that becomes the active
// modal one, and counts them: a window opened inside another is counted too.
template <class Fenster>
class JedesModal {
public:
    explicit JedesModal(std::function<void(Fenster*)> antwort) : antwort_(std::move(antwort)) {
        uhr_.setInterval(5);
        QObject::connect(&uhr_, &QTimer::timeout, [this] {
            auto* fenster = qobject_cast<Fenster*>(QApplication::activeModalWidget());
            if (!fenster || fenster == letztes_) return;
            letztes_ = fenster;
            ++anzahl_;
            antwort_(fenster);
        });
        uhr_.start();
    }
    int anzahl() const { return anzahl_; }

private:
    std::function<void(Fenster*)> antwort_;
    QTimer uhr_;
    QPointer<Fenster> letztes_;
    int anzahl_ = 0;
};

} // namespace zarfin::test
