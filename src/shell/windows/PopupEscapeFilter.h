// The work windows close on Esc when it is let go. A menu or drop-down list
// closes on the press, after which the release reaches the window below: this
// filter keeps that release from the window, so Esc closes only the list.
#pragma once

#include <QObject>

namespace zarfin {

// Whether an event's receiver lies in an open menu or drop-down list, whose keys are its own.
bool InOffenerListe(const QObject* empfänger);

class PopupEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool popupTookPress_ = false;
};

} // namespace zarfin
