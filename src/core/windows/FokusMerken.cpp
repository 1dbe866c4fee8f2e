#include "core/windows/FokusMerken.h"

#include <QAbstractItemView>
#include <QApplication>

namespace zarfin {

FokusMerken::FokusMerken() : FokusMerken(QApplication::focusWidget()) {}

FokusMerken::FokusMerken(QWidget* fokus) : fokus_(fokus), halter_(fokus ? fokus->parentWidget() : nullptr) {}

QWidget* FokusMerken::ziel() const {
    // A closed cell editor may still exist, hidden, until its deferred deletion.
    if (fokus_ && fokus_->isVisible()) return fokus_;
    // A grid that opened its cell again (a refused value stays in editing) takes the keys there.
    for (QWidget* w = halter_; w; w = w->parentWidget())
        if (auto* sicht = qobject_cast<QAbstractItemView*>(w)) {
            // The view shows it again with its window.
            if (QWidget* zelle = sicht->indexWidget(sicht->currentIndex())) return zelle;
            break;
        }
    for (QWidget* w = halter_; w; w = w->parentWidget())
        if (w->focusPolicy() != Qt::NoFocus || w->focusProxy()) return w;
    return nullptr;
}

void FokusMerken::zurückgeben() const {
    if (QWidget* w = ziel()) w->setFocus();
}

} // namespace zarfin
