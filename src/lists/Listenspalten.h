// The list grid's own settings on top of a saved layout or a default column
// set: the switches every list grid shares, and per kind column widths (parts of
// the grid width W), positions, hidden columns, sort names and number formats,
// the marking of several rows and the column footers.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QString>
#include <array>

namespace zarfin {

// The layout code of the default column set: the kind, or 300 + n and 700 + n
// for the special lists' sub-list n.
int ListenLayoutCode(int art, int unterliste);

// Kinds whose rows the window edits (journal, price correction, receipts, dunning).
bool BearbeitbareListenart(int art);
// Kinds whose grid shows column sums in footers.
bool ListenartMitSummen(int art);

// Applies the settings of the kind to `spalten`; W is the grid width in twips,
// `betragsbreite` the least width of its amount columns in twips, `formate` the
// shared number formats, `zebra` alternating row colours.
void ListenSpaltenEinstellen(grid::ColumnSet& spalten, int art, double W, int betragsbreite,
                             const std::array<QString, 7>& formate, bool zebra);

// Colours of the 16-colour palette the list grid uses.
inline constexpr qint64 kMarkiertFarbe = 0x008080; // cyan: marked rows
inline constexpr qint64 kFußzeileFarbe = 0xFFFF00; // light yellow: footers

} // namespace zarfin
