// A chart legend that names every entry in full: the entries in centred lines
// as wide as the room, as many lines as they need. Qt's own legend keeps one
// line and cuts the names, down to bare squares for fifty series.
#pragma once

#include <QBrush>
#include <QFont>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QChart;
class QColor;
class QPainter;
class QRectF;
QT_END_NAMESPACE

namespace zarfin {

struct LegendenEintrag {
    QString Text;
    QBrush Pinsel;
};

// The height of the lines the entries take in `breite` pixels.
double LegendenHöhe(const QList<LegendenEintrag>& einträge, const QFont& schrift, double breite);
// Draws the entries from the top of `fläche`; gives the bottom of the last line.
double LegendeZeichnen(QPainter* maler, const QRectF& fläche, const QList<LegendenEintrag>& einträge, const QFont& schrift,
                       const QColor& textfarbe);

// Replaces the chart's own legend by one below the plot, taken from its markers
// once the series are added; the chart's bottom margin follows its height.
void LegendeAnhängen(QChart& chart);
// The texts of that legend; empty for a chart without one.
QStringList GrafikLegendentexte(const QChart& chart);

} // namespace zarfin
