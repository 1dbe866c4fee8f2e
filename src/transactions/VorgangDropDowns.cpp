#include "transactions/VorgangDropDowns.h"

namespace zarfin {

QString DropDownBasisSQL(int index) {
    return index == 0 ? QStringLiteral("SELECT * FROM Artikel") : QStringLiteral("SELECT * FROM Textbausteine");
}

QString DropDownLayoutName(int index) {
    return QStringLiteral("StammListeVorgang") + (index == 0 ? QStringLiteral("ArtikelV15") : QStringLiteral("Texte"));
}

qint16 DropDownLayoutCode(int index) { return index == 0 ? 1 : 4; }

} // namespace zarfin
