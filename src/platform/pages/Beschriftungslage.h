// Where a page panel draws the caption of a child control and how a panel
// places its children: rectangles as fractions of the panel, so that children
// keep their proportions when the panel changes size.
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace zarfin::pages {

// Caption positions: beside the control's left edge, above it, beside its right
// edge, below it.
enum CaptionPosition { CaptionLeft = 0, CaptionAbove = 1, CaptionRight = 2, CaptionBelow = 3 };

// Alignment 3 x column + row: columns left 0, centre 1, right 2; rows top 0,
// middle 1, bottom 2.
inline int alignmentColumn(int alignment) { return alignment / 3; }
inline int alignmentRow(int alignment) { return alignment % 3; }

// The box the caption of `text` size takes next to `control`, and the point in
// that box where the text goes, by position and alignment; `gap` apart.
QRectF captionRect(const QRectF& control, const QSizeF& text, int position, int alignment, double gap);

// A rectangle as fractions of the panel size, and back.
QRectF toFractions(const QRectF& rect, const QSizeF& panel);
QRectF fromFractions(const QRectF& fractions, const QSizeF& panel);

// A child of a panel as its size needs see it: its place as fractions of the
// panel, the least size it must have (0 where it may shrink) and its caption's
// size (empty for none).
struct PlacedChild {
    QRectF fractions;
    QSizeF least;
    QSizeF caption;
};

// The smallest panel size at which every child has its least size and every
// caption finds room between its control and the neighbours on that side
// (or the panel's edge), `gap` apart from the control. A caption with less than
// 3 % of the panel between it and its neighbour is not counted: the mask put
// something in its way.
QSizeF neededPanelSize(const QList<PlacedChild>& children, int captionPosition, double gap);

} // namespace zarfin::pages
