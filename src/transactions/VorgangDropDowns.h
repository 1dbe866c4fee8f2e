// The two drop-down lists of the line grid's article column: articles (0) and
// text blocks (1): their base query, layout name and default layout code. The
// window builds them as grid drop-downs (GridDropDownListe).
#pragma once

#include <QString>

namespace zarfin {

// "SELECT * FROM Artikel" and "SELECT * FROM Textbausteine".
QString DropDownBasisSQL(int index);
// "StammListeVorgangArtikelV15" and "StammListeVorgangTexte".
QString DropDownLayoutName(int index);
// The default column set: 1 articles, 4 text blocks.
qint16 DropDownLayoutCode(int index);

} // namespace zarfin
