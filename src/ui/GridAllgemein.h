// What the grid services decide without a window: the entries of the popup
// "Tabellen-Funktionen", the widths of drop-downs and drop-down lists, the status
// help of a grid, the select-all question and the stored page set-up of grid
// printing ("TabellenDruckSeitenaufbau": six fields joined by ";").
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QStringList>
#include <cstdint>
#include <optional>

namespace zarfin {

// Entries "text;icon;disabled;checked" in popup order.
QStringList TabellenFunktionenEinträge(bool IstGrid, bool DesignCheckZeigen, bool DesignModus, bool DesignerGesperrt);

// Drop-down list: the visible column widths in column order, stopping once the
// sum exceeds the limit, plus 350 twips, at most the limit. A limit of 0 (never
// set) means no limit.
double ComboBreite(const grid::ColumnSet& spalten, double MaxBreite);

// Grid drop-down: width (all visible columns + 350 twips, at most 0.95 of the
// form) and height in rows ((2.4 + shown rows) row heights).
struct DropDownGröße {
    double Breite = 0;
    double Zeilen = 0;
};
DropDownGröße DropDownGrößeBerechnen(const grid::ColumnSet& spalten, double FormBreite, qint64 Zeilenzahl, int SuchlistenZeilen);

// Status help of a grid cell: "Sucheingabe für: " in the filter row, else
// "Dateneingabe: ", with the caption's line breaks removed; the browse text
// instead while browsing a read-only grid.
QString GridStatushilfe(bool ImFilter, bool AllowUpdate, const QString& Spaltentitel, const QString& Blättertext);

// The question of the select-all loop after `bereitsMarkiert` rows.
QString MarkierenFrage(qint64 bereitsMarkiert);

struct Seitenaufbau {
    std::int32_t Rand[4] = {0, 0, 0, 0};  // left, top, right, bottom margin in twips
    std::int16_t Ausrichtung = 0;         // 1 portrait, 2 landscape, 0 the printer's
    QString Papier;                       // page size name ("A4"), "" the printer's
};
// No value for an empty text (nothing stored yet); missing or unreadable fields give 0 and "".
std::optional<Seitenaufbau> SeitenaufbauLesen(const QString& text);
QString SeitenaufbauText(const Seitenaufbau& seite);

} // namespace zarfin
