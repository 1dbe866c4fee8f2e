// The sort a grid shows in its headings: the column with the heading style
// "Aufsteigend" or "Absteigend" is the sort column, so the sort travels with the
// saved layout. A heading click chooses the sort field and turns the direction.
#pragma once

#include "platform/grid/ColumnSet.h"

namespace zarfin {

// DefaultValue when set; else DataField when it holds "."; else table tag "."
// DataField, or DataField alone without a tag.
QString SpaltenSortFeld(const grid::Column& spalte);

// The query `sql` with " ORDER BY ", the sort field and, when it is "ASC" or
// "DESC" in any case, a blank and the direction. A sort field that is a column's data field, with or without
// its table tag, is a name from the layout and goes in through SqlNameKlammern;
// a column's sort expression (DefaultValue) and a sort field the program passes
// are Jet SQL and stay as written. No sort field: `sql` unchanged.
QString SortierteAbfrage(const QString& sql, const grid::ColumnSet& spalten, const QString& SortFeld, const QString& SortRichtung);

// A heading click on column `spalte` of a grid whose field has the engine type
// `feldTyp`. False, with nothing changed, in design mode, on a locked column,
// one without a data field or a Memo field. Else the direction turns when the
// column is the sorted one, the sort field becomes the column's and the heading
// styles show it.
bool GridKopfKlick(grid::ColumnSet& spalten, int spalte, int feldTyp, QString& SortFeld, QString& SortRichtung);
// The same for a drop-down list: the sort field is always the data field;
// design mode is AllowColMove.
bool ComboKopfKlick(grid::ColumnSet& spalten, int spalte, int feldTyp, QString& SortFeld, QString& SortRichtung);

// Adds the styles "Aufsteigend" and "Absteigend" (derived from "Heading", with
// the pictures "SortAufsteigend.bmp"/"SortAbsteigend.bmp" of GrafikOrdner) where
// missing, and reads sort field and direction from the first column with a sort
// style; without one both stay as passed.
void GridSortierungAnzeigen(grid::ColumnSet& spalten, QString& SortFeld, QString& SortRichtung);
// The drop-down list's variant: the sort field is the column's data field.
void ComboSortierungAnzeigen(grid::ColumnSet& spalten, QString& SortFeld, QString& SortRichtung);

} // namespace zarfin
