/*
 * Packs and unpacks colours with red in the lowest byte; 16711680 (0xFF0000) is pure blue.
 */
#include "masks/windows/Dialoghilfen.h"

namespace zarfin {

QColor GespeicherteFarbe(qint32 wert) {
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

qint32 FarbeZumSpeichern(const QColor& farbe) {
    return qint32(farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16));
}

} // namespace zarfin
