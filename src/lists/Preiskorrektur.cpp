/*
 * Recalculates the listed prices by a percentage and writes the result back to the list's rows,
 * with the texts shown before and after the run. The rows are walked on a clone of the list and
 * written through a batch writer, which commits them in groups and keeps the counts that the
 * closing message reports.
 */
#include "lists/Preiskorrektur.h"

#include "database/Fortschritt.h"
#include "lists/Stapelschreiber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {

QString PreiskorrekturFrage(qint64 anzahl, const QString& basis, const QString& prozentText) {
    return "Möchten Sie die Preis-Korrektur jetzt durchführen?\r\rAnzahl der zu ändernden Artikelpreise: " +
           QString::number(anzahl) + "\rÄnderung auf " + basis + " um: " + prozentText + "%";
}

QString PreiskorrekturMeldung(const PreiskorrekturErgebnis& e) {
    QString text = "Es wurden " + QString::number(e.geändert) + " Datensätze geändert.";
    if (e.fehler > 0) text += "\rBei " + QString::number(e.fehler) + " Datensätzen traten Fehler auf.";
    return text;
}

// With `prozent` 10 the factor is 1.1, so a base of 19.99 gives 21.989 and, at two decimals,
// 21.99. A negative percentage lowers the price.
PreiskorrekturErgebnis PreiseKorrigieren(const jet::Recordset& liste, double prozent, bool vkBasis, int dezimalstellen,
                                         Fortschritt& fortschritt) {
    PreiskorrekturErgebnis e;
    // The percentage as a currency amount: four decimals.
    const double faktor = (100.0 + jet::Currency::fromDouble(prozent).toDouble()) / 100.0;
    const QString basisFeld = vkBasis ? QStringLiteral("Preis") : QStringLiteral("EK");
    fortschritt.melden(QStringLiteral("Preise werden korrigiert..."));
    jet::Recordset zeilen = liste.Clone();
    Stapelschreiber stapel(QStringLiteral("PreisKorrektur"));
    // MoveFirst needs a row to go to, so an empty list goes straight to the end test.
    if (zeilen.RecordCount() > 0) zeilen.MoveFirst();
    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        const QVariant basis = zeilen.value(basisFeld);
        if (basis.isNull()) continue;
        const jet::Currency neu = GeldAusDouble(basis.toDouble() * faktor, dezimalstellen);
        stapel.zeile(
            [&] {
                zeilen.Edit();
                zeilen.setValue(QStringLiteral("Preis"), neu.toDouble());
                zeilen.Update();
            },
            [&] {
                if (zeilen.EditMode() != jet::dbEditNone) zeilen.CancelUpdate();
            });
        fortschritt.melden();
    }
    // The counts are complete once the last batch is committed: without this call a run of 7 rows
    // would report 0 changed.
    stapel.abschließen();
    e.geändert = stapel.geschrieben();
    e.fehler = stapel.fehler();
    zeilen.Close();
    return e;
}

} // namespace zarfin
