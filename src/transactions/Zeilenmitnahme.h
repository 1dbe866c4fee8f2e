// What a line carries when it goes into another document, by one rule for
// every way it goes (conversion, copy, collective and serial invoice,
// "Einfügen LS", "Zeilen kopieren", back-order take-over): its amounts in the
// target's currency, its posted mark, and its back order, which exists once
// whatever copies of its line exist. The back order of a line is what it
// ordered less what it delivered less what take-overs still hold of it; a
// take-over is a link on the receiving line, so whatever removes that line
// (deleted, its document deleted, its edit dropped) opens the back order again.
#pragma once

#include "transactions/Preisermittlung.h"
#include "transactions/Vorgangszeile.h"

#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace zarfin {

namespace jet {
class Recordset;
}

enum class Mitnahmeweg {
    Umwandlung,
    Kopie, // a new deal of the same kind
    Sammelrechnung,
    Lieferscheineinfügung,
    Zeilenkopie,
    Rückstandsübernahme,
    Serienrechnung, // a new deal for another customer
};

struct Mitnahme {
    Mitnahmeweg weg = Mitnahmeweg::Kopie;
    QString quellart; // kind letters of "RNALGB"
    QString zielart;
    Vorgangswährung quellwährung;
    Vorgangswährung zielwährung;
    // The take-over: the source's line, and the pieces it still owes.
    qint32 quellVorgangNr = 0;
    double rückstand = 0;
};

// The currency a document's header states (Währung, Währungseinheit, Währungkurs).
Vorgangswährung KopfWährung(const QVariantMap& kopf);
Vorgangswährung KopfWährung(const jet::Recordset& kopf);

// Whether amounts of the two currencies are different numbers (no currency or
// the main currency count as the main currency).
bool WährungWechselt(const Vorgangswährung& von, const Vorgangswährung& nach);
// An amount of `von` at the rate its document holds, in `nach` at the rate of the target.
jet::Currency BetragInWährung(jet::Currency betrag, const Vorgangswährung& von, const Vorgangswährung& nach);
// What the user reads when lines were converted.
QString UmrechnungsHinweis(const Vorgangswährung& von, const Vorgangswährung& nach);

// The line `quelle` as it comes into the target: converted into the target's
// currency, its posted mark kept only where the target bills the same
// delivery (a delivery note into an invoice), and its back order: a take-over
// links the new line to the source's and orders the pieces it owed; a line
// carried into an invoice or credit note leaves its back order with the
// source; a new deal starts without one. Links are never carried on.
Vorgangszeile ZeileMitnehmen(const Vorgangszeile& quelle, const Mitnahme& mitnahme);

// What a line of `zeilen` (a table name or alias over Vorgangszeilen) still
// owes, as Jet SQL: ordered less delivered less what take-overs hold of it.
QString OffenerRückstandSQL(const QString& zeilen);
// The condition of a line of `zeilen` that has a back order of its own.
QString RückstandsbedingungSQL(const QString& zeilen);
// What the stored line still owes; 0 for a line that is gone or owes nothing.
double OffenerRückstand(qint32 vorgangNr, std::int16_t zeilenNr);
// The same for `zeile` as read, with `übernahmen` a table recordset over
// Vorgangszeilen on the index "Rückstandsübernahme" (no statement per line).
double OffenerRückstand(const Vorgangszeile& zeile, jet::Recordset& übernahmen);

// Lines of transaction `vorgangNr` that changed their number (renumbered,
// moved): the take-overs linked to them follow, so that a back order stays
// with its line. Each pair is old and new ZeilenNr, all applied at once.
void RückstandsverweiseUmnummerieren(qint32 vorgangNr, const std::vector<std::pair<std::int16_t, std::int16_t>>& alteZuNeu);

// The header amounts a billing way carries from a note into an invoice: the
// typed shipping and the down payment, in the target's currency, added to
// what the target already holds.
void KopfbeträgeMitnehmen(QVariantMap& ziel, const QVariantMap& quelle);

// What is left of the down payment of transaction `quelle` (`anzahlung`)
// after the documents that carried it before (AnzahlungAus): a second
// partial delivery of an order takes only what the first left.
jet::Currency AnzahlungsRest(qint32 quelle, const QVariant& anzahlung);

// A posted delivery note raised its customer's open amount as an invoice
// does; once it is billed, its invoice raises it. So the note's share is taken
// back when it is marked as billed (`berechnet`) and given again when that
// mark is taken back; a note not posted changes nothing. In the caller's
// database transaction; throws when it fails.
void LieferscheinmarkeBuchen(qint32 schein, bool berechnet);

} // namespace zarfin
