// The widget side of the core helpers: filling a choice list.
#pragma once

#include <QString>

class QComboBox;

namespace zarfin {

// Fills the choice list with the values used so far in a field of Kontakte.
void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld);

} // namespace zarfin
