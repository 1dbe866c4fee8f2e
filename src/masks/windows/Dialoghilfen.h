// What the designer's dialogs share: Enter moving on like Tab, and the stored
// colours (Windows byte order, 0x00BBGGRR) against Qt's.
#pragma once

#include <QColor>
#include <QEvent>
#include <QObject>

namespace zarfin {

// True when the event was an Enter that moved the focus on; buttons and the
// one control that keeps its Enter (a multi-line editor) get it as usual.
bool EnterAlsTab(QObject* ziel, QEvent* event, const QObject* behältEnter = nullptr);

QColor GespeicherteFarbe(qint32 wert);
qint32 FarbeZumSpeichern(const QColor& farbe);

} // namespace zarfin
