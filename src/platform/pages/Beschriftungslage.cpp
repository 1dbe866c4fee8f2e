#include "platform/pages/Beschriftungslage.h"

namespace zarfin::pages {

namespace {

// The offset of a length inside a longer one by the alignment's column or row.
double offset(double space, double length, int step) {
    return step == 0 ? 0 : step == 1 ? (space - length) / 2 : space - length;
}

} // namespace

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
