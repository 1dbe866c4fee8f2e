#include "ui/windows/GridGrundeinstellung.h"

#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Recordset.h"
#include "ui/GridGrundeinstellung.h"

#include <QLayout>

namespace zarfin {

namespace {
constexpr int kTwipsProPixel = 15;
}

int Betragsbreite(const grid::TDBGrid* GridObjekt) {
    // The cell's margins on both sides and a little air.
    constexpr int kRandPixel = 12;
    return (GridObjekt->fontMetrics().horizontalAdvance(QStringLiteral("-1.234.567,89")) + kRandPixel) * kTwipsProPixel;
}

void GridGrundeinstellung(qint16 StammTabelle, const jet::Recordset& RecSet, grid::TDBGrid* GridObjekt,
                          const QString& SortFeld, const QString& SortRichtung, bool AlleSpaltenZeigen,
                          bool WährendAufbauAusblenden) {
    if (!GridObjekt) return;
    QList<FeldTyp> felder;
    if (RecSet.isOpen())
        for (const jet::Field& f : RecSet.Fields()) felder.append({f.Name(), f.Type()});
    // A grid on a page not shown yet has not been laid out: lay out its window
    // first, so the preset widths follow the grid's real width.
    QList<QWidget*> fenster;
    for (QWidget* w = GridObjekt->parentWidget(); w; w = w->parentWidget()) fenster.prepend(w);
    for (QWidget* w : fenster)
        if (w->layout()) w->layout()->activate();
    if (WährendAufbauAusblenden) GridObjekt->setVisible(false);
    GrundeinstellungsWerte werte = AktuelleGrundeinstellungsWerte();
    werte.Betragsbreite = Betragsbreite(GridObjekt);
    GridObjekt->setColumnSet(GridGrundeinstellung(StammTabelle, GridObjekt->columnSet(), felder, SortFeld, SortRichtung,
                                                  AlleSpaltenZeigen, double(GridObjekt->width()) * kTwipsProPixel, werte));
    if (WährendAufbauAusblenden) GridObjekt->setVisible(true);
}

} // namespace zarfin
