#include "core/windows/EnterAlsTab.h"

#include "core/windows/Eingabefelder.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zarfin {

bool IstEnter(const QEvent* event) {
    if (!event || event->type() != QEvent::KeyPress) return false;
    const auto* taste = static_cast<const QKeyEvent*>(event);
    return (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) &&
           !(taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool EnterAlsTab(QObject* ziel, QEvent* event, EnterAufKnopf knopf) {
    if (!IstEnter(event)) return false;
    if (auto* taste = qobject_cast<QPushButton*>(ziel); taste && knopf != EnterAufKnopf::Weiter) {
        if (knopf == EnterAufKnopf::Lassen) return false;
        if (taste->isEnabled()) taste->click();
        return true;
    }
    TabulatorWeiter();
    return true;
}

} // namespace zarfin
