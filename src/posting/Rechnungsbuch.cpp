// The posting entries of an invoice or credit note and its journal row with
// posting lines. Amounts stay in the transaction's own currency and sign.
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/sql/Quoting.h"
#include "posting/Verbuchungsschritte.h"
#include "transactions/Zahlungsziel.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace zarfin::verbuchung {
namespace {

jet::Currency betrag(const jet::Recordset& satz, const QString& feld)
{
    return jet::Currency::fromVariant(satz.value(feld));
}

// The account of a VAT or revenue entry: the customer's own row first, then the setting.
QString schlüsselKonto(Verbuchung& v, const QString& feld, const QString& einstellung, int k)
{
    QString konto;
    // Sought afresh at each call, so the result does not depend on where the recordset stood.
    v.erlöskonten.Seek("=", {v.vorgang->value("KundenNr")});
    if (!v.erlöskonten.NoMatch()) konto = v.erlöskonten.value(feld + QString::number(k)).toString();
    // An empty field in the customer's row also falls back to the setting; where that has no value
    // either, the text <fehlt> becomes the account, so the gap shows in the posting line.
    if (konto.isEmpty()) konto = EinstellungLesen(einstellung + QString::number(k) + ":", "<fehlt>");
    return konto;
}

// VAT and revenue go to Haben for an invoice and to Soll for a credit note, opposite the
// receivable entry that buchungslisteAufbauen() makes.
void eintragAnhängen(Verbuchung& v, const QString& konto, jet::Currency wert)
{
    Buchungseintrag e{.Konto = konto, .Soll = {}, .Haben = {}};
    (v.gutschrift ? e.Soll : e.Haben) = wert;
    v.Buchungsliste.push_back(e);
}

// KundenSatz must already stand on the transaction's customer when kundeGefunden is true. When it
// is false the record is not read, since it may stand on someone else, and the text gets <Fehlt>
// instead.
void platzhalterErsetzen(Verbuchung& v, bool kundeGefunden)
{
    const jet::Recordset& vg = *v.vorgang;
    TextErsetzen(v.buchungstext, "{Vorgang.IdentNr}", vg.value("IdentNr").toString());
    TextErsetzen(v.buchungstext, "{Vorgang.KundenNr}", vg.value("KundenNr").toString());
    const QDateTime datum = vg.value("VorgangsDatum").toDateTime();
    // An invalid or missing date leaves nothing in place of the placeholder.
    TextErsetzen(v.buchungstext, "{Vorgang.VorgangsDatum}",
                 datum.isValid() ? QLocale().toString(datum.date(), QLocale::ShortFormat) : QString());
    const auto kundenfeld = [&](const QString& platzhalter, const QString& feld) {
        if (!v.buchungstext.contains(platzhalter)) return;
        v.buchungstext.replace(platzhalter, kundeGefunden ? KundenSatz.value(feld).toString() : "<Fehlt>");
    };
    kundenfeld("{Vorgang.KundenSuchname}", "Suchname");
    kundenfeld("{Vorgang.KundenAdresse5}", "Adresse5");
}

const QString kExportFrage = QStringLiteral(
    "Achtung! Der Vorgang war bereits als exportiert gekennzeichnet!\r\r"
    "Falls Sie den Vorgang erneut exportieren wollen, können Sie den\r"
    "Exportstatus durch Auswahl von JA zurücksetzen lassen.\r\r"
    "Hierbei ist jedoch zu beachten, dass der ursprüngliche Exportvorgang\r"
    "nicht geändert werden kann, eine manuelle Rückbuchung in der FiBu\r"
    "ist dafür zwingend notwendig, da sonst eine Doppelverbuchung entsteht.\r"
    "Außerdem ist zu beachten, da die Rücksetzung auch durch einen\r"
    "Abbruch der Änderung nicht umkehrbar ist.\r\r"
    "Bei Auswahl von NEIN wird der Exportstatus nicht geändert. Bei einer\r"
    "Änderung von buchungsrelevanten Angaben müssen diese in der FiBu\r"
    "ebenfalls manuell geändert werden.\r\r"
    "Soll der Exportstatus zurückgesetzt werden?");

// One row is enough for the answer, so only Eof is tested.
bool hatZahlungen(const QVariant& lfdNr)
{
    jet::Recordset zahlungen = HauptDatenbank.OpenRecordset(
        "SELECT LfdNr FROM Zahlungen WHERE RgBuchNr = " + QString::number(lfdNr.toLongLong()), jet::dbOpenSnapshot);
    return !zahlungen.Eof();
}

// dbFailOnError turns a failed delete into an error; no matching lines is no failure.
void buchungszeilenLöschen(const QVariant& lfdNr)
{
    HauptDatenbank.Execute("DELETE FROM Buchungszeilen WHERE RgBuchNr = " + QString::number(lfdNr.toLongLong()),
                           jet::dbFailOnError);
}

// A row with payments stays, without its posting lines, so that the payments
// (dates, remarks, dunning) survive the change; the next posting updates it.
void journalStornieren(Verbuchung& v)
{
    const jet::Recordset& vg = *v.vorgang;
    jet::Recordset zeile = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Rechnungsbuch WHERE VorgangNr = " + QString::number(vg.value("Nummer").toLongLong()) +
            " AND KundenNr = " + jet::sql::quoted(vg.value("KundenNr").toString()) +
            " AND IdentNr = " + jet::sql::quoted(vg.value("IdentNr").toString()),
        jet::dbOpenDynaset);
    // Without a journal row the payment sum and export flag stay as the caller passed them.
    if (zeile.Eof()) return;
    *v.RgBuchZahlung = jet::Currency::fromVariant(zeile.value("Zahlung"));
    *v.RgBuchExport = !zeile.value("Export").isNull() && zeile.value("Export").toBool();
    // A Yes only clears the flag handed on to the next posting. A row that is kept still holds its
    // old flag until journalBuchen() writes it.
    if (*v.RgBuchExport && dialogs::askYesNo(kExportFrage, false, "Exportstatus ändern")) *v.RgBuchExport = false;
    // Read before the row can be deleted, as the posting lines and payments are found by it.
    const QVariant lfdNr = zeile.value("LfdNr");
    buchungszeilenLöschen(lfdNr);
    if (!hatZahlungen(lfdNr)) zeile.Delete();
}

// The row a reversal kept for its payments, with its payment sum as it stands
// now, else a new one (none). The row's own sum also holds when the posting
// comes without the reversal's (the changing program ended before it posted
// again, another workstation posts) and counts payments booked on it meanwhile.
std::optional<jet::Currency> journalzeileÖffnen(Verbuchung& v)
{
    // Searches by the transaction's number alone, unlike the reversal, so a kept row is still
    // found after its customer or IdentNr was changed; journalBuchen() then writes the new ones.
    jet::Recordset behalten = HauptDatenbank.OpenRecordset(
        "SELECT LfdNr FROM Rechnungsbuch WHERE VorgangNr = " +
            QString::number(v.vorgang->value("Nummer").toLongLong()),
        jet::dbOpenSnapshot);
    if (behalten.Eof()) {
        v.rechnungsbuch.AddNew();
        return std::nullopt;
    }
    // The snapshot only yields the key; the edit takes place on the shared recordset, which
    // journalBuchen() goes on to fill.
    v.rechnungsbuch.Seek("=", {behalten.value("LfdNr")});
    v.rechnungsbuch.Edit();
    return jet::Currency::fromVariant(v.rechnungsbuch.value("Zahlung"));
}

void journalBuchen(Verbuchung& v)
{
    const jet::Recordset& vg = *v.vorgang;
    jet::Recordset& rb = v.rechnungsbuch;
    // Leaves rb in AddNew or Edit, so it has to come before the first setValue.
    const std::optional<jet::Currency> gezahlt = journalzeileÖffnen(v);
    rb.setValue("VorgangNr", vg.value("Nummer"));
    rb.setValue("KundenNr", vg.value("KundenNr"));
    rb.setValue("IdentNr", vg.value("IdentNr"));
    rb.setValue("Gutschrift", v.gutschrift);
    const QVariant datum = vg.value("VorgangsDatum");
    rb.setValue("VorgangsDatum", datum);
    const QDate fällig = Fälligkeitsdatum(
        datum, Zahlungsziel(vg.value("VorgabeFaelligTage"), KundenZahlungsziel(vg.value("KundenNr").toString())));
    // Without a valid due date the field is set to Null, which also clears an old date on a kept
    // row.
    rb.setValue("FälligDatum", fällig.isValid() ? QVariant(fällig) : QVariant());
    const jet::Currency brutto = betrag(vg, "GesamtBrutto");
    // A kept row's sum wins even when it is 0; next comes a reversal's sum if not 0, and last the
    // down payment. With GesamtBrutto 119, Anzahlung 19 and 50 from a reversal, a new row gets
    // Zahlung 50 and Rest 69.
    const jet::Currency zahlung = gezahlt                                  ? *gezahlt
                                  : *v.RgBuchZahlung != jet::Currency() ? *v.RgBuchZahlung
                                                                        : betrag(vg, "Anzahlung");
    rb.setValue("GesamtBrutto", vg.value("GesamtBrutto"));
    rb.setValue("GesamtNetto", betrag(vg, "GesamtNetto").toDouble());
    rb.setValue("Zahlung", zahlung.toDouble());
    rb.setValue("Export", *v.RgBuchExport);
    rb.setValue("Rest", (brutto - zahlung).toDouble());
    rb.setValue("UStIdNr", v.KundenUStIdNr);
    for (const char* feld : {"Hauptwährung", "Währung", "Währungseinheit", "Währungkurs", "Kostenstelle"})
        rb.setValue(feld, vg.value(feld));
    rb.Update();
    // The counter is known once the row is saved.
    rb.setBookmark(rb.LastModified());
    const QVariant lfdNr = rb.value("LfdNr");

    // The journal row is already saved here; a list with fewer than three elements gets no posting
    // lines.
    if (v.Buchungsliste.size() < 3) return;
    jet::Recordset& bz = v.buchungszeilen;
    const long textGröße = bz.Fields()["Buchungstext"].Size();
    // Starts at 1: the element at index 0 is never written as a posting line.
    for (std::size_t i = 1; i < v.Buchungsliste.size(); ++i) {
        const Buchungseintrag& e = v.Buchungsliste[i];
        // Entries still at zero on both sides are passed over, such as one that erlösEintrag()
        // made and nothing filled.
        if (e.Soll == jet::Currency() && e.Haben == jet::Currency()) continue;
        bz.AddNew();
        bz.setValue("VorgangNr", vg.value("Nummer"));
        // Text and account are cut to length, since a value too long for its field would fail the
        // posting.
        bz.setValue("Buchungstext", v.buchungstext.left(textGröße));
        bz.setValue("Konto", e.Konto.left(10));
        bz.setValue("Soll", e.Soll.toDouble());
        bz.setValue("Haben", e.Haben.toDouble());
        bz.setValue("RgBuchNr", lfdNr);
        bz.Update();
    }
}

} // namespace

// Returns the list index of the revenue entry for key k, adding one with amount zero on first use.
// Index 0 in ErlösEintragJeSchlüssel means no entry yet, so later calls with the same k find the
// one already made.
int erlösEintrag(Verbuchung& v, int k)
{
    if (v.ErlösEintragJeSchlüssel[k] == 0) {
        eintragAnhängen(v, schlüsselKonto(v, "Erlöskonto", "FiBuKontoErlös", k), {});
        v.ErlösEintragJeSchlüssel[k] = int(v.Buchungsliste.size()) - 1;
    }
    return v.ErlösEintragJeSchlüssel[k];
}

// Fills the list with the receivable first, then VAT, then revenue. For an invoice of 119 with 19
// VAT that is 119 in Soll, 19 in Haben and 100 in Haben. A reversal builds none, as
// journalStornieren() deletes the stored lines by their journal number.
void buchungslisteAufbauen(Verbuchung& v)
{
    if (v.Storno || !BuchungErzeugenAktiv || !v.journalFall) return;
    const jet::Recordset& vg = *v.vorgang;
    QString forderung = EinstellungLesen(v.gutschrift ? "FiBuKontoFordGS:" : "FiBuKontoFordRG:");
    // An empty setting ends it here, before the customer's own account is looked at;
    // listeAufgebaut then stays as it was.
    if (forderung.isEmpty()) return;
    const QString identNr = vg.value("IdentNr").toString();
    v.buchungstext = v.gutschrift ? EinstellungLesen("FiBuBuchungstextGS:", "Gutschrift Nr: " + identNr)
                                  : EinstellungLesen("FiBuBuchungstextRG:", "Rechnung Nr: " + identNr);
    // Also places KundenSatz for the account below and for the placeholders, so it must come
    // before both.
    const bool kundeGefunden = kundeFinden(vg.value("KundenNr").toString());
    if (kundeGefunden) {
        const QString eigenes =
            KundenSatz.value(v.gutschrift ? "SachktoVerbindlichkeit" : "SachktoForderung").toString();
        // A blank account on the customer does not override the setting.
        if (!eigenes.trimmed().isEmpty()) forderung = eigenes;
    }
    if (v.buchungstext.contains('{')) platzhalterErsetzen(v, kundeGefunden);

    Buchungseintrag forderungsEintrag{.Konto = forderung, .Soll = {}, .Haben = {}};
    (v.gutschrift ? forderungsEintrag.Haben : forderungsEintrag.Soll) = betrag(vg, "GesamtBrutto");
    v.Buchungsliste.push_back(forderungsEintrag);
    for (int k = 0; k <= 4; ++k) {
        const jet::Currency ust = betrag(vg, "USt" + QString::number(k));
        if (ust == jet::Currency()) continue;
        eintragAnhängen(v, schlüsselKonto(v, "UStKonto", "FiBuKontoUSt", k), ust);
        // Overwritten at each pass, so it ends on the highest key with VAT: with amounts under 1
        // and 2 it points to the entry for 2.
        v.LetzterUStEintrag = int(v.Buchungsliste.size()) - 1;
    }
    for (int k = 0; k <= 4; ++k) {
        const jet::Currency netto = betrag(vg, "Netto" + QString::number(k));
        if (netto == jet::Currency()) continue;
        eintragAnhängen(v, schlüsselKonto(v, "Erlöskonto", "FiBuKontoErlös", k), netto);
        // Recorded so that erlösEintrag() returns this entry for the key instead of adding a
        // second one.
        v.ErlösEintragJeSchlüssel[k] = int(v.Buchungsliste.size()) - 1;
    }
    v.listeAufgebaut = true;
}

// A posting relies on buchungslisteAufbauen() having run before, as it writes the lines from that
// list; a reversal does not use the list.
void rechnungsbuchVerbuchen(Verbuchung& v)
{
    if (!v.journalFall) return;
    if (v.Storno) {
        journalStornieren(v);
    } else {
        journalBuchen(v);
    }
}

} // namespace zarfin::verbuchung
