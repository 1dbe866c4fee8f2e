#include "core/windows/FokusMerken.h"

#include <QApplication>

namespace zarfin {

FokusMerken::FokusMerken() : FokusMerken(QApplication::focusWidget()) {}

FokusMerken::FokusMerken(QWidget* fokus) : fokus_(fokus), halter_(fokus ? fokus->parentWidget() : nullptr) {}

QWidget* FokusMerken::ziel() const {
    // A closed cell editor may still exist, hidden, until its deferred deletion.
    if (fokus_ && fokus_->isVisible()) return fokus_;
    for (QWidget* w = halter_; w; w = w->parentWidget())
        if (w->focusPolicy() != Qt::NoFocus || w->focusProxy()) return w;
    return nullptr;
}

void FokusMerken::zurückgeben() const {
    if (QWidget* w = ziel()) w->setFocus();
}

} // namespace zarfin
