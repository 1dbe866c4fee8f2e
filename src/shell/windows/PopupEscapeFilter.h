// The work windows close on Esc when it is let go. A menu or drop-down list
// closes on the press, after which the release reaches the window below: this
// filter keeps that release from the window, so Esc closes only the list.
#pragma once

#include <QObject>

namespace zarfin {

class PopupEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool popupTookPress_ = false;
};

} // namespace zarfin
