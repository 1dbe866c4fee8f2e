/*
 * Builds the label query as inner joins, so a line whose article is not stored, or with mitKunden
 * a transaction whose customer is not, yields no row.
 */
#include "transactions/Etikettenabfrage.h"

namespace zarfin {

QString ArtikelEtikettenSQL(const QString& Nummer, bool mitKunden) {
    return QString("SELECT * FROM Vorgang, Vorgangszeilen") + (mitKunden ? ", Kunden" : "") +
           ", Artikel WHERE Vorgang.Nummer =  " + Nummer + " AND Vorgang.Nummer = Vorgangszeilen.VorgangNr" +
           (mitKunden ? " AND Vorgang.KundenNr = Kunden.OPKontoNr" : "") +
           " AND Vorgangszeilen.Zeilenart = 'A' AND Vorgangszeilen.ArtikelNr = Artikel.Nummer"
           " ORDER BY Vorgangszeilen.ZeilenNr";
}

} // namespace zarfin
