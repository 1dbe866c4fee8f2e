/*
 * Turns one stored invoice into a run of new ones. SerienrechnungenErzeugen loads the template,
 * prepares a single copy with everything the customers share, then stores a duplicate of it per
 * customer inside one transaction. Its message tells the outcome: empty means that the list holds
 * the numbers of the stored invoices, filled means that no copy was kept. The other functions only
 * build texts.
 */
#include "transactions/Serienrechnung.h"

#include "core/Einstellungen.h"
#include "database/Transaktion.h"
#include "platform/jet/ErrorMessage.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/Zeilenmitnahme.h"

namespace zarfin {

// The fixed condition is an OR of two tests, so it is bracketed before anything is added with AND;
// otherwise the filter would bind to the second test only. The filter is added as it comes and
// must already hold together as one AND term.
QString SerienKundenSQL(const QString& filter, const QString& suchsql) {
    QString sql = SerienKundenBasis + " WHERE (" + SerienKundenBedingung + ")";
    if (!filter.isEmpty()) sql += " AND " + filter;
    if (!suchsql.isEmpty()) sql += " AND (" + suchsql + ")";
    return sql;
}

QString SerienrechnungFrage(int anzahl) {
    return "Sie haben insgesamt " + QString::number(anzahl) +
           " Kunden momentan selektiert.\rMöchten Sie damit jetzt Serien-Rechnungen erstellen?\r\r"
           "Jede Einzel-Rechnung wird dabei als exakte Kopie des\r"
           "gewählten Kopiervorgangs erstellt, nur die Kunden-Nr\r"
           "wird jeweils pro Kunde gewechselt. Das Datum und der\r"
           "Betreff-Text werden als Festwerte eingesetzt. Die Rechnungs-Nr\r"
           "wird gemäß Einstellung unter Datei / Allgemeine Einstellungen\r"
           "hochgezählt.";
}

Rechnungslauf SerienrechnungenErzeugen(const QList<QString>& kunden, const Serienangaben& angaben) {
    Rechnungslauf lauf;
    std::optional<Beleg> vorlage;
    try {
        vorlage = BelegLaden(angaben.vorlage);
    } catch (const std::exception& fehler) {
        lauf.meldung = jet::errorMessage(QStringLiteral("Fehler beim Lesen des Kopier-Vorgangs!"), fehler);
        return lauf;
    }
    if (!vorlage) {
        lauf.meldung = jet::errorMessage(QStringLiteral("Fehler beim Lesen des Kopier-Vorgangs!"), 0,
                                         VorgangFehltText());
        return lauf;
    }
    const QString schlüssel = "LetzteIdentNr" + vorlage->Vorgangsart() + ":";
    // Read before the first copy is stored, because this value is put back if the run fails.
    const QString letzteIdentNr = EinstellungLesen(schlüssel);

    // The copy as every customer gets it; only the customer changes.
    Beleg kopie;
    kopie.kopf = vorlage->kopf;
    QVariantMap& k = kopie.kopf;
    k.insert("Nummer", 0);
    k.insert("VorgangsDatum", angaben.datum.isValid() ? angaben.datum : QDate::currentDate());
    k.insert("Betreff", angaben.betreff);
    k.insert("IdentNr", IdentNrAutomatisch);
    // A copy is a new invoice: not posted, no delivery note taken over, and not
    // debited, so the direct-debit export neither skips it nor warns twice.
    for (const char* feld : {"Verbucht", "LSEinfügung", "TolvuExport"}) k.insert(feld, false);
    // What the template's customer paid ahead is no other customer's.
    k.insert("Anzahlung", 0);
    k.insert("AnzahlungAus", QVariant());
    // With the prepayment gone the whole gross amount is open: a template over 119.00 with 50.00
    // paid ahead gives copies with a Rest of 119.00.
    k.insert("Rest", k.value("GesamtBrutto"));
    const Vorgangswährung währung = KopfWährung(k);
    const Mitnahme mitnahme{Mitnahmeweg::Serienrechnung, vorlage->Vorgangsart(), vorlage->Vorgangsart(), währung, währung};
    for (const Vorgangszeile& z : vorlage->zeilen) kopie.zeilen.push_back(ZeileMitnehmen(z, mitnahme));

    Speicherangaben speicherangaben;
    speicherangaben.eingabenGeändert = false;
    try {
        database::Transaktion transaktion;
        for (const QString& kunde : kunden) {
            Beleg rechnung = kopie;
            rechnung.kopf.insert("KundenNr", kunde);
            const Belegspeicherung e = BelegSpeichern(rechnung, speicherangaben);
            if (!e.gespeichert()) {
                const QString kopf = e.stufe == Speicherstufe::Zeilen
                                         ? QStringLiteral("Fehler beim Speichern der Einzelzeilen einer neuen "
                                                          "Serien-Rechnung!")
                                         : QStringLiteral("Fehler beim Speichern einer neuen Serien-Rechnung!");
                // Thrown instead of returned, so that the transaction ends without its commit and
                // the clean-up after the handlers still runs.
                throw Rechnungslaufabbruch{SpeicherfehlerMeldung(kopf, e)};
            }
            // Read after the store, as the copy goes in with Nummer 0.
            lauf.rechnungen.append(rechnung.Nummer());
        }
        transaktion.commit();
    } catch (const Rechnungslaufabbruch& abbruch) {
        lauf.meldung = abbruch.meldung;
    } catch (const std::exception& fehler) {
        lauf.meldung = jet::errorMessage(QStringLiteral("Fehler beim Speichern einer neuen Serien-Rechnung!"), fehler);
    }
    if (!lauf.meldung.isEmpty()) {
        // These numbers belong to copies that were rolled back. The setting is written once the
        // transaction object is gone, so the rollback cannot undo it.
        lauf.rechnungen.clear();
        EinstellungSchreiben(schlüssel, letzteIdentNr);
    }
    return lauf;
}

} // namespace zarfin
