// The widget side of the core helpers: filling a choice list, the clipboard.
#pragma once

#include <QString>

class QComboBox;

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// Fills the choice list with the values used so far in a field of Kontakte.
void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld);

// Puts the current record, as DatensatzText makes it, on the clipboard as plain text.
void DatensatzInZwischenablage(const QString& vorlage, const jet::Recordset& satz);

} // namespace zarfin
