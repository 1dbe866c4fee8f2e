// Pie and doughnut charts drawn by one item over a chart's plot area: a pie per
// series, a slice per category coloured alike in every pie, and a legend that
// names the categories once. Qt's pie series make a legend marker per slice:
// 50 pies of 60 slices spent their time laying out and removing 3,000 markers.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace zarfin {

struct GrafikKreise {
    QStringList Reihen;            // per pie its title; empty texts draw none
    QStringList Kategorien;        // per slice the legend's text
    QList<QList<double>> Werte;    // [pie][slice], drawn by magnitude
    QStringList Beschriftungen;    // [pie * slices + slice] the slice's label; empty: none
    QList<QBrush> Pinsel;          // per slice
    bool Legende = true;
    bool Loch = false;             // doughnuts
    QFont Schrift;                 // titles and labels
    QFont Legendenschrift;
};

// The colour of slice i of n: from white over the chart's first series colour
// to a dark shade of it, as Qt's light theme colours a pie.
QColor KreisFarbe(int i, int n);

// Adds the pies to the chart; they are drawn whenever the chart is.
void KreiseAnhängen(QChart& chart, GrafikKreise kreise);

// The pies added to the chart; none for another chart.
const GrafikKreise* GrafikKreiseVon(const QChart& chart);

} // namespace zarfin
