// The designer's stored colours (Windows byte order, 0x00BBGGRR) against Qt's.
#pragma once

#include <QColor>

namespace zarfin {

QColor GespeicherteFarbe(qint32 wert);
qint32 FarbeZumSpeichern(const QColor& farbe);

} // namespace zarfin
