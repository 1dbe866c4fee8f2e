#include "ui/windows/GridGrundeinstellung.h"

#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Recordset.h"
#include "ui/GridGrundeinstellung.h"

namespace zarfin {

namespace {
constexpr int kTwipsProPixel = 15;
}

void GridGrundeinstellung(qint16 StammTabelle, const jet::Recordset& RecSet, grid::TDBGrid* GridObjekt,
                          const QString& SortFeld, const QString& SortRichtung, bool AlleSpaltenZeigen,
                          bool WährendAufbauAusblenden) {
    if (!GridObjekt) return;
    QList<FeldTyp> felder;
    if (RecSet.isOpen())
        for (const jet::Field& f : RecSet.Fields()) felder.append({f.Name(), f.Type()});
    if (WährendAufbauAusblenden) GridObjekt->setVisible(false);
    GridObjekt->setColumnSet(GridGrundeinstellung(StammTabelle, GridObjekt->columnSet(), felder, SortFeld, SortRichtung,
                                                  AlleSpaltenZeigen, double(GridObjekt->width()) * kTwipsProPixel,
                                                  AktuelleGrundeinstellungsWerte()));
    if (WährendAufbauAusblenden) GridObjekt->setVisible(true);
}

} // namespace zarfin
