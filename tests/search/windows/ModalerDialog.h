// Drives a modal dialog from inside its exec(): the steps run once the dialog
// of type T is the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace zarfin::test {

template <class T>
void imDialog(std::function<void(T&)> schritte) {
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(5);
    QObject::connect(zeitgeber, &QTimer::timeout, [zeitgeber, schritte] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) return;
        zeitgeber->stop();
        zeitgeber->deleteLater();
        schritte(*dialog);
    });
    zeitgeber->start();
}

} // namespace zarfin::test
