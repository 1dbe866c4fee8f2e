// Draws a value table (categories by series) as a Qt chart in one of the 27
// styles. Styles Qt has no type for take the nearest drawing: steps are lines
// with doubled points, a combination bars with the last series as a line, radar
// closed polar lines, bubbles scatter points sized by value, hi-lo a candlestick
// per category over the series, Gantt stacked horizontal bars, surface and
// contour a colour grid, XYZ and 3D scatter plain scatter. The 3D styles draw
// their 2D form with a depth shade set by elevation and rotation.
#pragma once

#include "statistics/GrafikDaten.h"
#include "statistics/GrafikEinstellungen.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
QT_END_NAMESPACE

namespace zarfin {

struct GrafikZeichnung {
    int Stil = 0;
    bool Werte = true;    // value labels at the points
    bool Label = true;    // category and series labels
    bool Legende = true;
    int Kategorie = 0;    // k >= 1: category k alone
    double Schriftgröße = 9;
    GrafikVorgaben Vorgaben;  // backdrop and 3D view
};

std::unique_ptr<QChart> GrafikErstellen(const GrafikDaten& daten, const GrafikZeichnung& z);
// Labels the categories of an axis as far as they fit along `länge` pixels of
// the plot: all side by side; else every k-th (k odd) upright on a horizontal
// axis, one line high on a vertical one. The charts call it again whenever the
// plot changes its size.
void KategorienVerteilen(QCategoryAxis& achse, const QStringList& texte, bool waagerecht, double länge);
// The value labels drawn over a chart from GrafikErstellen, in drawing order.
QStringList GrafikWertbeschriftungen(const QChart& chart);

} // namespace zarfin
