// The grid services every window with a grid calls besides the wrapper: loading
// a control's named layout from the shared layout file, red negative numbers,
// the popup "Tabellen-Funktionen" and sizing a grid drop-down.
#pragma once

#include "platform/system/SharedState.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zarfin {
namespace grid {
class TDBDropDown;
class TDBGrid;
}

// GlobalerOrdner + "ZarfinTabellenLayout.GRD".
QString GridLayoutDatei();

// Points the control at the layout file under `Layoutname` and loads that layout;
// without one it shows one plain column per field and NichtGefunden is true.
// Then the sort styles are prepared and SortFeld/SortRichtung read from the
// headings (Combo: a drop-down list's rule, the data field alone).
void GridLayoutLaden(grid::TDBGrid* GridObjekt, const QString& Layoutname, QString& SortFeld, QString& SortRichtung,
                     bool& NichtGefunden, bool Combo = false);

// Every Integer, Long, Currency, Single or Double column draws cells whose text
// contains "-" in red.
void GridNegativRot(grid::TDBGrid* GridObjekt);
// The same for a grid drop-down.
void DropDownNegativRot(grid::TDBDropDown* DropDown);

// Shows the entries ("text;icon;disabled;checked") at the mouse and returns the
// chosen index + 1, 0 when closed without a choice. The shell or a test may
// replace it; by default a popup menu.
using GridPopupAuswahl = std::function<int(const QStringList& Einträge, const QString& Titel)>;
struct GridLayoutZustand {
    GridPopupAuswahl GridPopupAuswahlZiel;
};
inline GridLayoutZustand gridLayoutZustand;

inline GridPopupAuswahl& GridPopupAuswahlZiel = gridLayoutZustand.GridPopupAuswahlZiel;

inline void GridLayoutZustandZurücksetzen() { gridLayoutZustand = {}; }
inline const bool gridLayoutZustandAngemeldet = system::registerStateReset(GridLayoutZustandZurücksetzen);

// Shows the entries through GridPopupAuswahlZiel, or a popup menu when none is set.
int GridPopupZeigen(const QStringList& Einträge, const QString& Titel);

// The popup "Tabellen-Funktionen"; the result as GridPopupAuswahlZiel returns it.
int TabellenFunktionenPopup(QWidget* Fenster, bool IstGrid, bool DesignCheckZeigen, bool DesignModus, bool DesignerGesperrt);

// Fonts, width (twips) and height of a grid drop-down from its visible columns.
void DropDownGrößeAnpassen(grid::TDBDropDown* DropDown, double FormBreite, const QFont& Schrift, qint64 Zeilenzahl);

} // namespace zarfin
