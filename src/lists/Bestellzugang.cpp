/*
 * Turns the article lines of a purchase order into rows of Artikelzugang and carries quantity and
 * value forward in the article record. ZugangAusBestellung controls the run inside one
 * transaction: it marks the order, reads its lines, looks up each article in the shared
 * ArtikelSatz, adds the receipt and updates the article. ArtikelSatz must already be open with its
 * index on the article number, because Seek searches the current index, and it stands on another
 * record afterwards. The remaining functions supply the statements for choosing an order and
 * reading its lines.
 */
#include "lists/Bestellzugang.h"

#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

namespace zarfin {

namespace {

using jet::Currency;

// Null counts as 0. It also reads yes/no fields, where any value other than 0 means true.
double bestellzahl(const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); }

// The order's mark, set inside the transaction so that a failed run offers it again.
void bestellungMarkieren(qint64 vorgangNummer) {
    // Reads the order afresh instead of relying on the list the user chose from, whose rows may be
    // out of date.
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Vorgang WHERE Nummer = %1").arg(vorgangNummer), jet::dbOpenDynaset);
    // The order was deleted in the meantime; throwing here ends the run before a receipt is
    // written.
    if (vorgang.Eof()) throw jet::JetError(3021, QStringLiteral("Kein aktueller Datensatz."));
    // Another workstation took it since the list was shown: its lines are receipts already.
    if (bestellzahl(vorgang.value(QStringLiteral("Verbucht"))) != 0)
        throw jet::JetError(3197, QStringLiteral("Die Bestellung wurde inzwischen von einem anderen Benutzer verbucht."));
    vorgang.Edit();
    vorgang.setValue(QStringLiteral("Verbucht"), true);
    vorgang.Update();
}

// Edits the current record of ArtikelSatz, so a successful Seek must come first. Example: 10
// pieces worth 100.00 plus a line of 5 pieces for 65.00 give 15 pieces, 165.00 and an average of
// 11.00.
void artikelFortschreiben(const jet::Recordset& zeile, double menge) {
    // The word completes the column names, for example GesamtPreisBrutto and EinzelPreisBrutto, so
    // value and unit price come from the same price basis.
    const QString brutto = BruttoModus ? QStringLiteral("Brutto") : QStringLiteral("Netto");
    ArtikelSatz.Edit();
    const Currency wert = Currency::fromVariant(ArtikelSatz.value(QStringLiteral("GesamtEKWert"))) +
                          Currency::fromVariant(zeile.value("GesamtPreis" + brutto));
    ArtikelSatz.setValue(QStringLiteral("GesamtEKWert"), wert.toDouble());
    // The unit price replaces EK outright. If an article occurs on several lines, the one with the
    // highest ZeilenNr decides, since the lines are read in that order.
    if (BestellungMitEKAktiv)
        ArtikelSatz.setValue(QStringLiteral("EK"), Currency::fromVariant(zeile.value("EinzelPreis" + brutto)).toDouble());
    const double stück = bestellzahl(ArtikelSatz.value(QStringLiteral("GesamtEKStück"))) + menge;
    ArtikelSatz.setValue(QStringLiteral("GesamtEKStück"), stück);
    // Stored with the Currency field's rounding; a total of 0 pieces keeps the last average.
    if (stück != 0) ArtikelSatz.setValue(QStringLiteral("EKMittel"), Currency::fromDouble(wert.toDouble() / stück).toDouble());
    ArtikelSatz.Update();
}

} // namespace

QString BestellzugangSQL() {
    return QStringLiteral("SELECT Vorgang.*, Suchname FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = "
                          "Vorgang.KundenNr");
}

// An order leaves this selection as soon as bestellungMarkieren has set Verbucht and the
// transaction is committed.
QString BestellzugangBedingung() { return QStringLiteral("Vorgangsart = 'B' AND NOT Verbucht"); }

jet::Recordset OffeneBestellungenÖffnen() {
    return HauptDatenbank.OpenRecordset(BestellzugangSQL() + " WHERE " + BestellzugangBedingung(), jet::dbOpenDynaset);
}

// A line with Bestellmenge 10 and Liefermenge 0 is returned without mitLiefermenge and left out
// with it. A Null quantity is left out too, as comparing Null with 0 is not true.
QString BestellzeilenSQL(qint64 vorgangNummer, bool mitLiefermenge) {
    return QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 AND Zeilenart = 'A' AND %2 <> 0 ORDER BY ZeilenNr")
        .arg(vorgangNummer)
        .arg(mitLiefermenge ? QStringLiteral("Liefermenge") : QStringLiteral("Bestellmenge"));
}

Bestellzugang ZugangAusBestellung(qint64 vorgangNummer) {
    Bestellzugang b;
    // Must follow the same switch as the statement below; otherwise lines would be picked by one
    // quantity and booked with the other.
    const QString mengenfeld = BestellungMitLiefermengeAktiv ? QStringLiteral("Liefermenge") : QStringLiteral("Bestellmenge");
    try {
        database::Transaktion transaktion;
        // Comes first so that an order already posted elsewhere stops the run before any line is
        // handled.
        bestellungMarkieren(vorgangNummer);
        jet::Recordset zeilen =
            HauptDatenbank.OpenRecordset(BestellzeilenSQL(vorgangNummer, BestellungMitLiefermengeAktiv), jet::dbOpenDynaset);
        jet::Recordset zugang = HauptDatenbank.OpenRecordset(QStringLiteral("Artikelzugang"), jet::dbOpenTable);
        for (; !zeilen.Eof(); zeilen.MoveNext()) {
            const QVariant nummer = zeilen.value(QStringLiteral("ArtikelNr"));
            ArtikelSatz.Seek(QStringLiteral("="), {nummer});
            // A line without a matching article is counted and passed over; it does not fail the
            // run, and the order stays marked.
            if (ArtikelSatz.NoMatch()) {
                ++b.falscheArtikelNr;
                continue;
            }
            const double menge = bestellzahl(zeilen.value(mengenfeld));
            zugang.AddNew();
            zugang.setValue(QStringLiteral("Nummer"), nummer);
            zugang.setValue(QStringLiteral("Veränderung"), menge);
            zugang.setValue(QStringLiteral("SerienNr"), zeilen.value(QStringLiteral("SerienNr")).toString());
            zugang.setValue(QStringLiteral("Verbucht"), false);
            zugang.Update();
            artikelFortschreiben(zeilen, menge);
            ++b.eingefügt;
        }
        // Until this call nothing is final. An exception leaves the block without it, and the
        // transaction object is destroyed before the handler runs.
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZugangAusBestellung"), fehler);
        // The shared article recordset may still hold the failed line's edit.
        try {
            if (ArtikelSatz.EditMode() != jet::dbEditNone) ArtikelSatz.CancelUpdate();
        } catch (const jet::JetError& abbruch) {
            jet::logError(QStringLiteral("ZugangAusBestellung.Abbrechen"), abbruch);
        }
        b.fehlgeschlagen = true;
        // Receipts counted before the failure were rolled back: a failure on the fourth line must
        // report 0, not 3.
        b.eingefügt = 0;
        b.meldung = jet::errorMessage(QStringLiteral("Fehler bei der Bestell-Einfügung!"), fehler);
        return b;
    }
    b.meldung = QStringLiteral("Es wurden %1 Datensätze eingefügt.").arg(b.eingefügt);
    if (b.falscheArtikelNr > 0)
        b.meldung += QStringLiteral("\rBei %1 Einzelzeilen war eine falsche Artikel-Nr angegeben.").arg(b.falscheArtikelNr);
    return b;
}

} // namespace zarfin
