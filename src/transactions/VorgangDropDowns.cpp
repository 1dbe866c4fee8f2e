#include "transactions/VorgangDropDowns.h"

#include "platform/jet/sql/Quoting.h"

#include <algorithm>

namespace zarfin {

QString DropDownBasisSQL(int index) {
    return index == 0 ? QStringLiteral("SELECT * FROM Artikel") : QStringLiteral("SELECT * FROM Textbausteine");
}

QString DropDownAbfrage(int index, const DropDownSortierung& s) {
    return DropDownBasisSQL(index) + " ORDER BY " + s.feld + ' ' + s.richtung;
}

QString DropDownLayoutName(int index) {
    return QStringLiteral("StammListeVorgang") + (index == 0 ? QStringLiteral("ArtikelV15") : QStringLiteral("Texte"));
}

bool DropDownSortieren(DropDownSortierung& s, const QString& feld, bool memofeld, bool designModus) {
    if (designModus || feld.isEmpty() || memofeld) return false;
    if (feld.compare(s.feld, Qt::CaseInsensitive) == 0) s.richtung = s.richtung == u"ASC" ? "DESC" : "ASC";
    s.feld = feld;
    return true;
}

double DropDownBreite(double spaltenbreiten, double registerBreite) {
    return std::min(spaltenbreiten + 350, 0.95 * registerBreite);
}

QString DropDownSuchkriterium(const QString& listenfeld, const QString& wert) {
    return listenfeld + " = " + jet::sql::quoted(wert);
}

} // namespace zarfin
