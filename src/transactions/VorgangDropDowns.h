// The two drop-down lists of the line grid's article column: articles (0) and
// text blocks (1). Their query with the current sort, the sort that a heading
// click changes, the layout names and the width of the open list. The line
// grid calls these; the lists themselves are grid drop-downs of its window.
#pragma once

#include <QString>

namespace zarfin {

struct DropDownSortierung {
    QString feld = QStringLiteral("Nummer");
    QString richtung = QStringLiteral("ASC");
};

// "SELECT * FROM Artikel" and "SELECT * FROM Textbausteine".
QString DropDownBasisSQL(int index);
// The rows of the list: the base SQL ordered by the sort.
QString DropDownAbfrage(int index, const DropDownSortierung& sortierung);
// "StammListeVorgangArtikelV15" and "StammListeVorgangTexte".
QString DropDownLayoutName(int index);

// A heading click on the column of field `feld`: the same field turns the
// direction, another keeps it. False, and nothing changes, in design mode, for
// a column without field and for a memo field.
bool DropDownSortieren(DropDownSortierung& sortierung, const QString& feld, bool memofeld, bool designModus);

// Width of the open list in twips: the visible columns plus 350, at most 95 %
// of the tab control's width.
double DropDownBreite(double spaltenbreiten, double registerBreite);

// The search that finds the row whose list column holds `wert` again after sorting.
QString DropDownSuchkriterium(const QString& listenfeld, const QString& wert);

} // namespace zarfin
