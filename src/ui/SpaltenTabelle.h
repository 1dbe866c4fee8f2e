// The grid designer's column table: one row per column of the styled control,
// 14 cells (key, position, caption, number format, sizing, data and caption
// alignment, data back and text colour, caption back and text colour, bold,
// italic, visible), rows sorted by position.
#pragma once

#include "platform/grid/ColumnSet.h"
#include "platform/grid/DatenArray.h"

namespace zarfin {

enum SpaltenZelle {
    ZelleSchlüssel = 0, ZellePosition, ZelleTitel, ZelleFormat, ZelleBreiteÄnderbar, ZelleAusrichtung,
    ZelleTitelAusrichtung, ZelleHintergrund, ZelleText, ZelleTitelHintergrund, ZelleTitelText, ZelleFett,
    ZelleKursiv, ZelleSichtbar
};

// Reads the columns (a drop-down list leaves the data colours empty and takes
// the caption colours from its heading style). For a grid, every field of
// `Felder` that no column shows is added at the end, as a hidden column of the
// control too, with the colours, bold and italic of the row before it.
grid::DatenArray SpaltenTabelleLesen(grid::ColumnSet& spalten, const QStringList& Felder, bool Combo);

// Writes every row back onto the column its key names (the data colours not for
// a drop-down list).
void SpaltenTabelleSchreiben(const grid::DatenArray& tabelle, grid::ColumnSet& spalten, bool Combo);

// Swaps the position of row `zeile` with its neighbour and sorts by position;
// returns the row the moved column is in now (unchanged at either end).
qint64 SpalteVerschieben(grid::DatenArray& tabelle, qint64 zeile, bool NachOben);

} // namespace zarfin
