/*
 * Counts the rows that name a master record and words the question asked before it is deleted.
 * StammVerweiseZählen fills the counts by kind, and StammLöschFrage works from those counts alone,
 * without the database. An empty question means that there is nothing to ask.
 */
#include "masterdata/StammVerweise.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <QStringList>

namespace zarfin {

namespace {

// Expects a query whose first column is the count; a result without rows reads as 0.
qint64 anzahl(jet::Database& db, const QString& sql) {
    jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.value(0).toLongLong();
}

// Only exactly 1 takes the singular. The words are decoded as UTF-8 because of their umlauts.
QString gezählt(qint64 n, const char* eins, const char* mehrere) {
    return QString::number(n) + ' ' + QString::fromUtf8(n == 1 ? eins : mehrere);
}

} // namespace

StammVerweise StammVerweiseZählen(jet::Database& db, int art, const QString& schlüssel) {
    StammVerweise v;
    const QString wert = jet::sql::quoted(schlüssel);
    if (art == 1) {
        // The subquery makes a document count once, even if several of its lines name the article.
        v.Vorgänge = anzahl(db, "SELECT Count(*) FROM Vorgang WHERE Nummer IN (SELECT VorgangNr FROM Vorgangszeilen "
                                "WHERE ArtikelNr = " + wert + ")");
    } else if (art == 2) {
        v.Vorgänge = anzahl(db, "SELECT Count(*) FROM Vorgang WHERE KundenNr = " + wert);
        v.Rechnungsbuch = anzahl(db, "SELECT Count(*) FROM Rechnungsbuch WHERE KundenNr = " + wert);
        // A subset of the journal rows counted above, so the two must not be added up. A negative
        // rest counts as open too, an empty one does not.
        v.OffenePosten = anzahl(db, "SELECT Count(*) FROM Rechnungsbuch WHERE KundenNr = " + wert + " AND Rest <> 0");
    }
    return v;
}

QString StammLöschFrage(int art, bool lieferant, const StammVerweise& verweise) {
    // OffenePosten needs no test, since open items are journal rows already. Text blocks have no
    // counts and so end here.
    if (verweise.Vorgänge == 0 && verweise.Rechnungsbuch == 0) return {};
    QStringList teile;
    if (verweise.Vorgänge > 0) teile << gezählt(verweise.Vorgänge, "Vorgang", "Vorgänge");
    if (verweise.Rechnungsbuch > 0) {
        QString buch = gezählt(verweise.Rechnungsbuch, "Eintrag", "Einträge") + " im Rechnungsbuch";
        // One open item among three rows reads "3 Einträge im Rechnungsbuch (davon 1 offener
        // Posten)".
        if (verweise.OffenePosten > 0)
            buch += " (davon " + gezählt(verweise.OffenePosten, "offener Posten", "offene Posten") + ")";
        teile << buch;
    }
    // For articles lieferant has no effect.
    const QString wen = art == 1 ? QStringLiteral("diesen Artikel")
                                 : lieferant ? QStringLiteral("diesen Lieferanten") : QStringLiteral("diesen Kunden");
    const QString stamm = art == 1 ? QStringLiteral("Artikelstamm") : QStringLiteral("Kontenstamm");
    return "Auf " + wen + " beziehen sich " + teile.join(QStringLiteral(" und ")) +
           ".\r\rDie Vorgänge behalten ihre eigenen Angaben, doch der " + stamm +
           " mit seiner Historie wäre nach dem Löschen verloren.\r\rMöchten Sie den Datensatz trotzdem löschen?";
}

} // namespace zarfin
