// The behaviour every data grid shares: the filter row becomes one condition,
// a heading click chooses sort field and direction, moves and resizes save the
// layout, status help, tips, select all by the corner and the popup of table
// functions. The wrapper never queries: it raises GridNeuSortieren, the window
// re-queries with FilterSuchText and SortierteAbfrage of GridSortFeld and
// GridSortRichtung, re-binds the grid and hands the new recordset back with theGridRs.
#pragma once

#include "platform/jet/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;

namespace zarfin {
namespace bars {
class Bar;
}
namespace grid {
class TDBGrid;
}

class clsGrid : public QObject {
    Q_OBJECT
public:
    explicit clsGrid(QObject* parent = nullptr);

    // Hooks the grid's events. HilfsText "" gives the default browse help.
    void theGrid(grid::TDBGrid* Grid, const jet::Recordset& mRS, const QString& mSortFeld, const QString& mSortRichtung,
                 const QString& DruckTitel, const QString& HilfsText);
    void theGridRs(const jet::Recordset& mRS, const QString& DruckTitel);
    // Status help into the first tool of a window's own status band.
    void theGridHilfe(bars::Bar* Leiste, const QString& Band, const QString& mHilfsText);
    // Status help into the caption of a status panel.
    void theGridHilfeC1Elastic(QLabel* mHilfe, const QString& mHilfsText);

    QString FilterSuchText() const { return filter_; }
    QString GridSortFeld() const { return sortFeld_; }
    QString GridSortRichtung() const { return sortRichtung_; }
    QString GridSuchFeld() const { return suchFeld_; }

signals:
    void GridNeuSortieren();

private:
    void FilterAnwenden();
    void AlleMarkieren();
    void KopfKlick(int spalte);
    void TasteGedrückt(int taste, bool* verbraucht);
    void Statushilfe();
    void MausLos(Qt::MouseButton taste, const QPoint& punkt);
    void Zelltipp(int spalte, int zeile, QString* text);
    void Rolltipp(int spalte, qint64 zeile, QString* text);
    void Buchstabe(int zeichen);

    QPointer<grid::TDBGrid> grid_;
    QString filter_, sortFeld_, sortRichtung_, suchFeld_;
    QString eigeneHilfe_, hauptHilfe_, druckTitel_;
    QString buchstaben_;  // letters typed so far for the letter search
    bars::Bar* leiste_ = nullptr;
    QString band_;
    QPointer<QLabel> panel_;
    jet::Recordset satz_;
};

} // namespace zarfin
