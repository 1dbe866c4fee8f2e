/*
 * Turns Enter into a step to the next control, either called from a window's own filter or through
 * EnterFilter on a single control. Both ways meet in EnterAlsTab, which decides about buttons and
 * leaves the move to TabulatorWeiter.
 */
#include "core/windows/EnterAlsTab.h"

#include "core/windows/Eingabefelder.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace zarfin {

namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QWidget* feld, std::function<bool()> behält) : QObject(feld), behält_(std::move(behält)) {}

    bool eventFilter(QObject* ziel, QEvent* event) override {
        // behält_ is asked only for an Enter, and an empty one keeps nothing.
        return IstEnter(event) && !(behält_ && behält_()) && EnterAlsTab(ziel, event);
    }

private:
    std::function<bool()> behält_;
};

} // namespace

bool IstEnter(const QEvent* event) {
    if (!event || event->type() != QEvent::KeyPress) return false;
    const auto* taste = static_cast<const QKeyEvent*>(event);
    // Only Ctrl and Alt are tested, because the keypad's Enter carries a modifier flag of its own.
    return (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) &&
           !(taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool EnterAlsTab(QObject* ziel, QEvent* event, EnterAufKnopf knopf) {
    if (!IstEnter(event)) return false;
    if (auto* taste = qobject_cast<QPushButton*>(ziel); taste && knopf != EnterAufKnopf::Weiter) {
        if (knopf == EnterAufKnopf::Lassen) return false;
        // A disabled button is not pressed, yet the Enter is used up.
        if (taste->isEnabled()) taste->click();
        return true;
    }
    TabulatorWeiter();
    return true;
}

void EnterAlsTabFür(QWidget* feld, std::function<bool()> behält) {
    // The filter is a child of feld and is deleted with it. Each call adds another one, so call
    // this once per control.
    feld->installEventFilter(new EnterFilter(feld, std::move(behält)));
}

} // namespace zarfin
