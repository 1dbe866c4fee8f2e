#include "platform/pages/Beschriftungslage.h"

#include <algorithm>
#include <cmath>

namespace zarfin::pages {

namespace {

// The offset of a length inside a longer one by the alignment's column or row.
double offset(double space, double length, int step) {
    return step == 0 ? 0 : step == 1 ? (space - length) / 2 : space - length;
}

constexpr double kLeastRoom = 0.03;

bool overlap(double a0, double a1, double b0, double b1) { return a0 < b1 && b0 < a1; }

// The fraction of free room on one side of child `i` up to its nearest neighbour.
double freeRoom(const QList<PlacedChild>& children, qsizetype i, int position) {
    const QRectF c = children[i].fractions;
    double room = position == CaptionLeft ? c.left() : position == CaptionAbove ? c.top()
                : position == CaptionRight ? 1 - c.right() : 1 - c.bottom();
    for (qsizetype k = 0; k < children.size(); ++k) {
        const QRectF o = children[k].fractions;
        if (k == i || o.isEmpty()) continue;
        const bool sameRow = overlap(c.top(), c.bottom(), o.top(), o.bottom());
        const bool sameColumn = overlap(c.left(), c.right(), o.left(), o.right());
        if (position == CaptionLeft && sameRow && o.right() <= c.left()) room = std::min(room, c.left() - o.right());
        if (position == CaptionRight && sameRow && o.left() >= c.right()) room = std::min(room, o.left() - c.right());
        if (position == CaptionAbove && sameColumn && o.bottom() <= c.top()) room = std::min(room, c.top() - o.bottom());
        if (position == CaptionBelow && sameColumn && o.top() >= c.bottom()) room = std::min(room, o.top() - c.bottom());
    }
    return room;
}

} // namespace

QSizeF neededPanelSize(const QList<PlacedChild>& children, int captionPosition, double gap) {
    double w = 0, h = 0;
    for (qsizetype i = 0; i < children.size(); ++i) {
        const PlacedChild& c = children[i];
        if (c.fractions.width() > 0) w = std::max(w, c.least.width() / c.fractions.width());
        if (c.fractions.height() > 0) h = std::max(h, c.least.height() / c.fractions.height());
        if (c.caption.isEmpty()) continue;
        // A caption the mask puts under another element would need a giant panel; it is left to the mask.
        const double room = freeRoom(children, i, captionPosition);
        if (room < kLeastRoom) continue;
        if (captionPosition == CaptionLeft || captionPosition == CaptionRight) {
            w = std::max(w, (c.caption.width() + gap) / room);
            continue;
        }
        h = std::max(h, (c.caption.height() + gap) / room);
        // A caption above or below runs from the control's left edge to the next control of the row.
        double breite = 1 - c.fractions.left();
        for (qsizetype k = 0; k < children.size(); ++k) {
            const QRectF o = children[k].fractions;
            if (k != i && overlap(c.fractions.top(), c.fractions.bottom(), o.top(), o.bottom()) &&
                o.left() > c.fractions.left())
                breite = std::min(breite, o.left() - c.fractions.left());
        }
        if (breite >= kLeastRoom) w = std::max(w, (c.caption.width() + gap) / breite);
    }
    // Whole pixels; a quotient a rounding error above a whole number is that number.
    return {std::ceil(w - 1e-6), std::ceil(h - 1e-6)};
}

QRectF captionRect(const QRectF& control, const QSizeF& text, int position, int alignment, double gap) {
    const int column = alignmentColumn(alignment);
    const int row = alignmentRow(alignment);
    const double w = text.width();
    const double h = text.height();
    switch (position) {
    case CaptionAbove:
        return {control.left() + offset(control.width(), w, column), control.top() - gap - h, w, h};
    case CaptionRight:
        return {control.right() + gap, control.top() + offset(control.height(), h, row), w, h};
    case CaptionBelow:
        return {control.left() + offset(control.width(), w, column), control.bottom() + gap, w, h};
    default:
        return {control.left() - gap - w, control.top() + offset(control.height(), h, row), w, h};
    }
}

QRectF toFractions(const QRectF& rect, const QSizeF& panel) {
    if (panel.width() <= 0 || panel.height() <= 0) return {};
    return {rect.left() / panel.width(), rect.top() / panel.height(), rect.width() / panel.width(),
            rect.height() / panel.height()};
}

QRectF fromFractions(const QRectF& fractions, const QSizeF& panel) {
    return {fractions.left() * panel.width(), fractions.top() * panel.height(), fractions.width() * panel.width(),
            fractions.height() * panel.height()};
}

} // namespace zarfin::pages
