// What both commission windows do when they are first shown.
#pragma once

#include <QHash>
#include <QString>

class QDialog;

namespace zarfin {

// Icon, stored position and font of the window; returns the agents (number -> Suchname).
QHash<QString, QString> ProvisionsfensterEinrichten(QDialog& fenster);

} // namespace zarfin
