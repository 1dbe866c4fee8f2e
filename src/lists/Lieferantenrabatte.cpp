/*
 * Brings one supplier's discounts into the article table in two steps: a single UPDATE clears the
 * old values, then a joined recordset is walked and each row copies its discount across.
 * Stapelschreiber runs the row writes and counts those that fail, so one bad row does not end the
 * run. The result carries the counts and a message, which stays empty when there is nothing to
 * report.
 */
#include "lists/Lieferantenrabatte.h"

#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "lists/Stapelschreiber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

LieferantenRabatteErgebnis LieferantenRabatteEinsetzen(const QString& lieferantennummer, bool nurZurücksetzen,
                                                       int sperrModus, Fortschritt& fortschritt) {
    LieferantenRabatteErgebnis e;
    fortschritt.melden(QStringLiteral("Artikel-Rabatt wird für alle Artikel auf 0 gesetzt..."));
    try {
        // Rows holding Null do not meet the condition and are not touched.
        HauptDatenbank.Execute(QStringLiteral("UPDATE Artikel SET RabattIntern = Null WHERE RabattIntern <> 0"),
                               jet::dbFailOnError);
    } catch (const std::exception& fehler) {
        // The fill goes on: it overwrites what it matches.
        jet::logError(QStringLiteral("LieferantenRabatteEinsetzen"), fehler);
    }
    if (nurZurücksetzen) return e;

    jet::Recordset satz;
    try {
        // The supplier number selects the discount rows; articles are matched by supplier article
        // number alone. An article that matches two discount rows appears twice and is written
        // twice.
        satz = HauptDatenbank.OpenRecordset(
            "SELECT Nummer, RabattIntern, LieferantenRabatt FROM Artikel, LieferantenRabatte WHERE "
            "Artikel.LieferantenNrArtikel = LieferantenRabatte.LieferantenNrArtikel AND LieferantenRabatte.OPKontoNr = " +
                jet::sql::quoted(lieferantennummer) + " ORDER BY Artikel.Nummer ASC",
            jet::dbOpenDynaset, jet::dbInconsistent, sperrModus);
        // A dynaset's RecordCount covers only the records visited so far, hence the trip to the
        // end and back. On an empty set MoveLast would raise an error.
        if (!satz.Eof()) {
            satz.MoveLast();
            satz.MoveFirst();
        }
        e.artikel = int(satz.RecordCount());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("LieferantenRabatteEinsetzen"), fehler);
        // No discount has been written at this point, but the earlier ones have already been
        // cleared.
        e.meldung = jet::errorMessage(QStringLiteral("Fehler bei der Rabattermittlung!"), fehler, QStringLiteral("\r\r"),
                                      QStringLiteral("Fehler: "));
        return e;
    }
    fortschritt.melden("Der kundenspezifische Artikel-Rabatt wird für " + QString::number(e.artikel) +
                       " Artikel eingesetzt...");
    {
        Stapelschreiber stapel(QStringLiteral("LieferantenRabatteEinsetzen"));
        for (; !satz.Eof(); satz.MoveNext()) {
            stapel.zeile(
                [&satz] {
                    satz.Edit();
                    satz.setValue(QStringLiteral("RabattIntern"), satz.value(QStringLiteral("LieferantenRabatt")));
                    satz.Update();
                },
                [&satz] {
                    // The check is needed because CancelUpdate raises an error of its own when no
                    // edit is pending.
                    if (satz.EditMode() != jet::dbEditNone) satz.CancelUpdate();
                });
        }
        // The error count is taken after this call so that it covers the complete run.
        stapel.abschließen();
        e.fehler = stapel.fehler();
    }
    if (e.fehler > 0)
        e.meldung = "Beim Einsetzen der kundenspezifischen Rabatte traten " + QString::number(e.fehler) + " Fehler auf.";
    satz.Close();
    return e;
}

} // namespace zarfin
