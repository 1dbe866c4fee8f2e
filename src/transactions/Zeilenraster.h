// How the line grid of the transaction window shows its lines: the column
// handles by entry mode, the settings every layout gets over the preset or the
// stored layout, the row style and the display text by line kind, the popup
// "Tabellen-Funktionen" and the status help of a column.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace zarfin {

// The fields of the five column handles.
struct Zeilenspalten {
    QString GesamtPreis;           // the line total in the entry mode
    QString EinzelPreis;           // the unit price in the entry mode
    QString GesamtPreisAbgeleitet; // the other line total
    QString EinzelPreisAbgeleitet; // the other unit price
    QString Zeilenart;
};
Zeilenspalten ZeilenspaltenFür(bool BruttoModus);

// Over a preset or a stored layout (`gespeichert`: the formats are set again):
// the display-text columns, and RTFText, both weights, Warengruppe and the
// typed-discount mark appended hidden when missing. `formate` are the entries of ZahlenFormate.
void ZeilenSpaltenVervollständigen(grid::ColumnSet& spalten, bool gespeichert, const std::array<QString, 7>& formate);

// The named style of a line kind (compared exactly); "" for the normal style.
QString ZeilenStil(const QVariant& zeilenart);

// The display text of a display-text column: the quantity of "+" and "-" lines
// and every discount as per cent without scaling; none for other columns.
std::optional<QString> ZeilenFormatText(const QString& feld, const QVariant& wert, const QVariant& zeilenart,
                                        const QString& mengenformat);

// The sixteen entries of the line grid's popup "Tabellen-Funktionen".
QStringList ZeilenTabellenFunktionen(qint16 vorgabe, bool designModus, bool gesperrt, bool sonder);

// The status help of the line grid's current column.
QString ZeilenStatushilfe(const QString& feld, const QString& überschrift, const QString& zeilenart);

} // namespace zarfin
