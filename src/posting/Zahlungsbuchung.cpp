/*
 * Turns entered payments into Zahlungen rows and carries their amounts through to the journal row
 * and the customer. Booking and deletion share one path: journalzeileBezahlen moves Zahlung and
 * Rest and returns the customer with the reduction, which offenenPostenSenken then subtracts from
 * OPBetrag. A deletion sends the negated amount down that path. The customer record is the shared
 * KundenSatz, so a failure has to cancel an edit left pending on it.
 */
#include "posting/Zahlungsbuchung.h"

#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {
namespace {

using jet::Currency;

void zahlungszeileAnhängen(jet::Recordset& zahlungen, qint64 rgBuchNr, const QDate& datum, Currency betrag,
                           const QString& bemerkung)
{
    zahlungen.AddNew();
    zahlungen.setValue("RgBuchNr", rgBuchNr);
    zahlungen.setValue("Zahlungsdatum", datum.isValid() ? QVariant(datum) : QVariant());
    zahlungen.setValue("Betrag", betrag.toDouble());
    zahlungen.setValue("Bemerkung", bemerkung);
    zahlungen.Update();
}

struct Journalbezahlung {
    QString kundenNr;  // empty when the row is gone or has none
    Currency minderung; // of the customer's OPBetrag, in the main currency
};

// Adds the amount to the journal row's payments and keeps Rest = GesamtBrutto - Zahlung.
Journalbezahlung journalzeileBezahlen(jet::Recordset& rechnungsbuch, qint64 rgBuchNr, Currency betrag)
{
    rechnungsbuch.Seek("=", {rgBuchNr});
    if (rechnungsbuch.NoMatch()) return {};
    rechnungsbuch.Edit();
    // Read before Rest is overwritten, since the reduction needs both states. With GesamtBrutto
    // 100, Zahlung 30 and Rest 70, an amount of 20 gives Zahlung 50 and Rest 50; -20 afterwards
    // restores 30 and 70.
    const Currency vorher = Currency::fromVariant(rechnungsbuch.value("Rest"));
    const Currency zahlung = Currency::fromVariant(rechnungsbuch.value("Zahlung")) + betrag;
    const Currency rest = Currency::fromVariant(rechnungsbuch.value("GesamtBrutto")) - zahlung;
    rechnungsbuch.setValue("Zahlung", zahlung.toDouble());
    rechnungsbuch.setValue("Rest", rest.toDouble());
    rechnungsbuch.Update();
    return {rechnungsbuch.value("KundenNr").toString(), OffenerPostenMinderung(rechnungsbuch, vorher, rest)};
}

// An entry without customer number changes the journal row only.
void offenenPostenSenken(const Journalbezahlung& b)
{
    if (b.kundenNr.isEmpty() || !KundeFinden(b.kundenNr)) return;
    KundenSatz.Edit();
    KundenSatz.setValue("OPBetrag", (Currency::fromVariant(KundenSatz.value("OPBetrag")) - b.minderung).toDouble());
    KundenSatz.Update();
}

// Seek in journalzeileBezahlen works on the current index, so the table is opened in table mode
// with PrimaryKey set.
jet::Recordset rechnungsbuchÖffnen()
{
    jet::Recordset rechnungsbuch = HauptDatenbank.OpenRecordset("Rechnungsbuch", jet::dbOpenTable);
    rechnungsbuch.setIndex("PrimaryKey");
    return rechnungsbuch;
}

void zeileBuchen(const Zahlungseintrag& z, jet::Recordset& zahlungen, jet::Recordset& rechnungsbuch,
                 const QDate& datum, const QString& bemerkung)
{
    database::Transaktion transaktion;
    Currency betrag = z.Zahlung;
    zahlungszeileAnhängen(zahlungen, z.RgBuchNr, datum, betrag,
                          bemerkung.isEmpty() && z.komplett ? "Automatische Komplett-Ausbuchung" : bemerkung);
    // A write-off becomes a payment row of its own, while the journal row is moved once by the
    // sum. With 100 open, 98 paid and the remaining 2 written off, rows of 98 and 2 are added and
    // Rest falls by 100. Each row can later be deleted separately.
    if (const Currency abschreibung = Restausbuchung(z); abschreibung != Currency()) {
        zahlungszeileAnhängen(zahlungen, z.RgBuchNr, datum, abschreibung,
                              bemerkung.isEmpty() ? "Automatische Rest-Ausbuchung" : bemerkung);
        betrag += abschreibung;
    }
    Journalbezahlung bezahlt = journalzeileBezahlen(rechnungsbuch, z.RgBuchNr, betrag);
    bezahlt.kundenNr = z.KundenNr;
    offenenPostenSenken(bezahlt);
    transaktion.commit();
}

} // namespace

Currency OffenerPostenMinderung(const jet::Recordset& journalzeile, Currency vorher, Currency nachher)
{
    const Belegkurs kurs = BelegkursAus(journalzeile.value("Währung"), journalzeile.value("Währungseinheit"),
                                        journalzeile.value("Währungkurs"), AktuelleHauptwährung);
    // Converting the rests instead of the payment lets rounding cancel out: for rests of 30, 20
    // and 0 the two reductions add up to converted 30 minus converted 0.
    return kurs.inHauptwährung(vorher) - kurs.inHauptwährung(nachher);
}

QString ZahlungsbuchungErgebnis::meldung() const
{
    if (gebucht + fehler == 0) return {};
    QString text = "Es wurden " + QString::number(gebucht) + " Zahlungen neu verbucht.";
    if (fehler > 0) text += "Dabei sind " + QString::number(fehler) + " aufgetreten.";
    return text;
}

ZahlungsbuchungErgebnis ZahlungenBuchen(const Zahlungseinträge& zeilen, const QDate& Zahlungsdatum,
                                        const QString& Bemerkung)
{
    ZahlungsbuchungErgebnis ergebnis;
    // The rows' transactions nest in one for the whole booking: the file is
    // written once instead of once per row.
    database::Transaktion buchung;
    jet::Recordset zahlungen = HauptDatenbank.OpenRecordset("Zahlungen", jet::dbOpenTable);
    jet::Recordset rechnungsbuch = rechnungsbuchÖffnen();
    for (const Zahlungseintrag& z : zeilen) {
        // Rows without a payment are neither booked nor counted, and a write-off on one is not
        // booked either.
        if (z.Zahlung == Currency()) continue;
        try {
            zeileBuchen(z, zahlungen, rechnungsbuch, Zahlungsdatum, Bemerkung);
            ++ergebnis.gebucht;
        } catch (const std::exception& fehler) {
            // The row's transaction is rolled back; the box counts it and the log keeps why.
            jet::logError("Zahlung buchen, Rechnungsbuch " + QString::number(z.RgBuchNr), fehler);
            // The recordsets outlive the row: one that failed between AddNew or Edit and Update
            // leaves a pending copy, which is dropped before the next row uses them.
            if (zahlungen.EditMode() != jet::dbEditNone) zahlungen.CancelUpdate();
            if (rechnungsbuch.EditMode() != jet::dbEditNone) rechnungsbuch.CancelUpdate();
            if (KundenSatz.EditMode() != jet::dbEditNone) KundenSatz.CancelUpdate();
            ++ergebnis.fehler;
        }
    }
    zahlungen.Close();
    rechnungsbuch.Close();
    // Failed rows do not stop this commit. An exception here is not caught and reaches the caller.
    buchung.commit();
    return ergebnis;
}

bool ZahlungLöschen(qint64 ZahlungNr)
{
    try {
        database::Transaktion transaktion;
        // Amount and journal row come from the stored payment, so a second try finds nothing to reverse.
        jet::Recordset zahlung = HauptDatenbank.OpenRecordset(
            "SELECT RgBuchNr, Betrag FROM Zahlungen WHERE LfdNr = " + QString::number(ZahlungNr), jet::dbOpenSnapshot);
        if (zahlung.Eof()) throw jet::JetError(0, "Die Zahlung ist nicht mehr vorhanden.");
        const qint64 rgBuchNr = zahlung.value("RgBuchNr").toLongLong();
        const Currency betrag = Currency::fromVariant(zahlung.value("Betrag"));
        zahlung.Close();
        // dbFailOnError turns a failed delete into an error, so the journal is not reversed for a
        // payment that stays.
        HauptDatenbank.Execute("DELETE FROM Zahlungen WHERE LfdNr = ?", jet::dbFailOnError, {ZahlungNr});
        jet::Recordset rechnungsbuch = rechnungsbuchÖffnen();
        const Journalbezahlung zurück = journalzeileBezahlen(rechnungsbuch, rgBuchNr, -betrag);
        rechnungsbuch.Close();
        // Without a journal row the number is empty, the customer is left alone and the deletion
        // still commits.
        offenenPostenSenken(zurück);
        transaktion.commit();
        return true;
    } catch (const std::exception& fehler) {
        jet::logError("Zahlung löschen " + QString::number(ZahlungNr), fehler);
        // The other recordsets are local to the try block; only KundenSatz can survive it with an
        // edit pending.
        if (KundenSatz.EditMode() != jet::dbEditNone) KundenSatz.CancelUpdate();
        return false;
    }
}

} // namespace zarfin
