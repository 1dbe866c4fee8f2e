// The main window's menu and toolbar layout: the saved layout files, the upgrade of
// an older saved layout, the workstation's appearance options, the adaptation of the
// bar's own popups, customising and the reset of the saved layout.
#pragma once

#include <QString>

namespace zarfin::bars {
class Bar;
}

namespace zarfin {

// "ZarfinMenu.cb2" and "ZarfinMenu.chg" in LokalerOrdner, unless OhneMenüLayout.
void MenüLayoutLaden(bars::Bar& bar);
// Each file is replaced only by a complete one. The path of a file that could
// not be written ("" when all were, or none was due); the old one stays.
QString MenüLayoutSpeichern(bars::Bar& bar);

// Adds the tools an older saved layout lacks.
void MenüLayoutAktualisieren(bars::Bar& bar);

// Icons, caption positions, font and check marks from the workstation options; with
// NurIconAnzeige false also the customise dialog's texts and the help shortcut.
void ToolbarGrundeinstellung(bars::Bar& bar, bool NurIconAnzeige);

// Adapts the bar's own popups before they open; fensterAnzahl counts the loaded
// windows, the main window included.
void MenüBandÖffnen(bars::Bar& bar, const QString& band, int fensterAnzahl);

// Customising needs right 73; its end refreshes icons when something changed.
bool MenüAnpassenBeginnen();
void MenüAnpassenBeenden(bars::Bar& bar, bool bModified);

// Asks, deletes the saved layout files and keeps this run from saving them again.
void MenüsystemZurücksetzen();

} // namespace zarfin
