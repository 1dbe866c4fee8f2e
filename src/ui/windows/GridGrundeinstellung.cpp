#include "ui/windows/GridGrundeinstellung.h"

#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Recordset.h"
#include "ui/GridGrundeinstellung.h"

#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <algorithm>

namespace zarfin {

namespace {

constexpr int kTwipsProPixel = 15;

// A column the default set leaves at the standard width is at least as wide
// as the longest line of its heading, sort mark included, so that no heading
// such as "Artikel.Suchname" is cut; the widths the sets give stay.
void überschriftenGanzZeigen(grid::ColumnSet& spalten, const grid::TDBGrid* GridObjekt) {
    constexpr int kRandPixel = 28;
    const QFontMetrics maß = GridObjekt->view()->horizontalHeader()->fontMetrics();
    const int standard = grid::Column{}.width;
    for (grid::Column& c : spalten.columns) {
        if (!c.visible || c.width != standard) continue;
        int breite = 0;
        for (const QString& zeile : (c.caption.isEmpty() ? c.dataField : c.caption).split(QStringLiteral("\r\n")))
            breite = std::max(breite, maß.horizontalAdvance(zeile));
        c.width = std::max(c.width, (breite + kRandPixel) * kTwipsProPixel);
    }
}

} // namespace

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
    grid::ColumnSet spalten = GridGrundeinstellung(StammTabelle, GridObjekt->columnSet(), felder, SortFeld, SortRichtung,
                                                   AlleSpaltenZeigen, double(GridObjekt->width()) * kTwipsProPixel, werte);
    überschriftenGanzZeigen(spalten, GridObjekt);
    GridObjekt->setColumnSet(spalten);
    if (WährendAufbauAusblenden) GridObjekt->setVisible(true);
}

} // namespace zarfin
