/*
 * Builds the query for the lines of one transaction, narrowed by the two shared filter values as
 * they stand at the call.
 */
#include "search/Zeilenkopie.h"

#include "platform/jet/sql/Quoting.h"

namespace zarfin {

QString ZeilenkopieAbfrage(qint64 vorgangNr) {
    QString sql = QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = ") + QString::number(vorgangNr);
    // The star follows the escaped value: AB becomes 'AB*' and matches AB12.
    const auto beginntMit = [](const QString& wert) { return jet::sql::quoted(jet::sql::likeLiteral(wert) + u'*'); };
    if (!ZeilenkopieArtikelNr.isEmpty()) sql += QStringLiteral(" AND ArtikelNr Like ") + beginntMit(ZeilenkopieArtikelNr);
    if (!ZeilenkopieOrderNr.isEmpty()) sql += QStringLiteral(" AND OrderNr Like ") + beginntMit(ZeilenkopieOrderNr);
    return sql + QStringLiteral(" ORDER BY ZeilenNr");
}

} // namespace zarfin
