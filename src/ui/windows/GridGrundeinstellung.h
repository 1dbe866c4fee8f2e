// Gives a grid or grid drop-down that found no saved layout its default column
// set; called after GridLayoutLaden with the same sort field and direction.
#pragma once

#include <QString>

namespace zarfin {
namespace grid {
class TDBGrid;
}
namespace jet {
class Recordset;
}

// WährendAufbauAusblenden hides the control while its columns are set.
void GridGrundeinstellung(qint16 StammTabelle, const jet::Recordset& RecSet, grid::TDBGrid* GridObjekt,
                          const QString& SortFeld, const QString& SortRichtung, bool AlleSpaltenZeigen,
                          bool WährendAufbauAusblenden);

// Twips a money column of the grid needs to show a German amount ("-1.234.567,89")
// and a footer sum of that size in the grid's font.
int Betragsbreite(const grid::TDBGrid* GridObjekt);

} // namespace zarfin
