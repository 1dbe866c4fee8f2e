// The default column set of a grid, drop-down or drop-down list without a saved
// layout, chosen by a layout code. Pure: from the control's columns (one per
// recordset field after the layout loader reset them), the fields' engine types,
// the shared values it reads and the grid width in twips; a window applies the
// result with the overload in ui/windows/GridGrundeinstellung.h.
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/system/SharedState.h"

#include <QList>
#include <QString>
#include <array>

namespace zarfin {

struct GridVorgabenZustand {
    // Column preset of the transaction form's line grid (-1 the saved layout, 0..7
    // the presets); the form reads and writes it, the line grid's column set reads it.
    qint16 ZeilenSpaltenVorgabe = 1;
    // Installation option set once at start-up: preset 7 shows groups and commissions.
    bool ZeilenSpaltenVorgabeSonder = false;
};
inline GridVorgabenZustand gridVorgabenZustand;

inline qint16& ZeilenSpaltenVorgabe = gridVorgabenZustand.ZeilenSpaltenVorgabe;
inline bool& ZeilenSpaltenVorgabeSonder = gridVorgabenZustand.ZeilenSpaltenVorgabeSonder;

inline void GridVorgabenZustandZurücksetzen() { gridVorgabenZustand = {}; }
inline const bool gridVorgabenZustandAngemeldet = system::registerStateReset(GridVorgabenZustandZurücksetzen);

// The shared values a default column set depends on, read at the time of the call.
struct GrundeinstellungsWerte {
    bool BruttoModus = false;
    std::array<QString, 7> ZahlenFormate;
    bool ProvisionKontrollListe = false;
    qint16 ZeilenSpaltenVorgabe = 1;
    bool ZeilenSpaltenVorgabeSonder = false;
    // Twips a money column needs for a German amount in the grid's font; 0: no least width.
    int Betragsbreite = 0;
};
GrundeinstellungsWerte AktuelleGrundeinstellungsWerte();

// A recordset field: its name and the engine's type code.
struct FeldTyp {
    QString Name;
    int Typ = 0;
};

// The visible-field list of a layout code ("" keeps every column visible).
QString SichtbareFelder(qint16 StammTabelle, bool AlleSpaltenZeigen, const GrundeinstellungsWerte& Werte);

// The columns of `Spalten` with the default settings of `StammTabelle`: visibility
// by the visible-field list, formats and alignment by field type, the sort
// indicator of `SortFeld` (when its heading style exists) and the code's own
// settings; a money column is at least `Werte.Betragsbreite` wide. A setting
// whose column is missing is skipped; no column is added.
grid::ColumnSet GridGrundeinstellung(qint16 StammTabelle, const grid::ColumnSet& Spalten, const QList<FeldTyp>& Felder,
                                     const QString& SortFeld, const QString& SortRichtung, bool AlleSpaltenZeigen,
                                     double Breite, const GrundeinstellungsWerte& Werte);

} // namespace zarfin
