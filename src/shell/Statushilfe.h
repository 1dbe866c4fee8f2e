// The status text of the main window and the entries of its shared popup menu.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin::bars {
class Bar;
class Band;
} // namespace zarfin::bars

namespace zarfin {

// Shows the text without "&" in the status band's panel "Hilfstext"; empty shows "Bereit".
void HilfeSetzen(bars::Bar& bar, const QString& text);
// The text shown now; empty when the status band or its panel is missing.
QString HilfeLesen(bars::Bar& bar);

// Fills the popup band: an optional title line, then one tool per entry
// "text;icon;disabled;checked" numbered from 0; an empty text is a separator.
void PopupBandFüllen(bars::Band& band, const QStringList& MenuTexte, bool mitIconCheck,
                     const QString& PopupTitel, int VorgabeAuswahl);

} // namespace zarfin
