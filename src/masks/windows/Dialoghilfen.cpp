#include "masks/windows/Dialoghilfen.h"

#include "core/windows/Eingabefelder.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zarfin {

bool EnterAlsTab(QObject* ziel, QEvent* event, const QObject* behältEnter) {
    if (event->type() != QEvent::KeyPress) return false;
    const int taste = static_cast<QKeyEvent*>(event)->key();
    if ((taste != Qt::Key_Return && taste != Qt::Key_Enter) || qobject_cast<QPushButton*>(ziel) ||
        (behältEnter && ziel == behältEnter))
        return false;
    TabulatorWeiter();
    return true;
}

QColor GespeicherteFarbe(qint32 wert) {
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

qint32 FarbeZumSpeichern(const QColor& farbe) {
    return qint32(farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16));
}

} // namespace zarfin
