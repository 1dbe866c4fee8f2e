// The widget side of the core helpers: filling a choice list.
#pragma once

#include <QString>

class QComboBox;

namespace zarfin {

// Empties the choice list and fills it with the values used so far in a field
// of Kontakte when the user first turns to it (focus or a click), read once:
// a window opening over many contacts does not wait for lists nobody opens.
// The text the choice shows stays as it is.
void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld);

} // namespace zarfin
