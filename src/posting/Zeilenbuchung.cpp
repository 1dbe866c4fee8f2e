// The lines of one transaction into the articles (stock, purchase values,
// revenue), serial numbers and bill-of-material components, and the sums the
// customer step needs. Article amounts are converted into the main currency.
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/sql/Quoting.h"
#include "posting/Verbuchungsschritte.h"
#include "transactions/Betragsrundung.h"

#include <QDateTime>
#include <cmath>

namespace zarfin::verbuchung {
namespace {

using jet::Currency;

// Null counts as 0, so an unfilled quantity field can be added to.
double zahl(const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); }
Currency geld(const QVariant& wert) { return Currency::fromVariant(wert); }

// The record must already be in Edit or AddNew, and the caller does the Update. This holds for the
// Currency overload as well.
void addieren(jet::Recordset& satz, const QString& feld, double menge)
{
    satz.setValue(feld, zahl(satz.value(feld)) + menge);
}

// The sum is formed in Currency and converted to double just for storing, so the addition itself
// is not done in floating point.
void addieren(jet::Recordset& satz, const QString& feld, Currency betrag)
{
    satz.setValue(feld, (geld(satz.value(feld)) + betrag).toDouble());
}

// Moves a date field forward to the transaction's date, never back.
void späterenTagSetzen(jet::Recordset& satz, const QString& feld, const QVariant& vorgangsDatum)
{
    // An invalid transaction date changes nothing, and an empty field takes any valid one. The
    // comparison looks at the day alone, so a later time on the same day does not overwrite the
    // field.
    const QDateTime neu = vorgangsDatum.toDateTime();
    if (!neu.isValid()) return;
    const QDateTime bisher = satz.value(feld).toDateTime();
    if (!bisher.isValid() || neu.date() > bisher.date()) satz.setValue(feld, vorgangsDatum);
}

// Stores the document's rate in v, and must therefore run before the first amount of the
// transaction is converted.
void währungLesen(Verbuchung& v)
{
    const QVariant währung = v.vorgang->value("Währung");
    if (währung.isNull()) throw jet::JetError(94, "Unzulässige Verwendung von Null");
    const Belegkurs kurs = BelegkursAus(währung, v.vorgang->value("Währungseinheit"), v.vorgang->value("Währungkurs"),
                                        AktuelleHauptwährung);
    v.Fremdwährung = kurs.fremd;
    v.Einheit = kurs.einheit;
    v.Kurs = kurs.kurs;
}

Currency zeilenBetrag(const jet::Recordset& zeile)
{
    return geld(zeile.value(BruttoModus ? "GesamtPreisBrutto" : "GesamtPreisNetto"));
}

// Posts a purchase line into the current article, which artikelzeileBuchen has already opened for
// editing. Stock moves in the opposite direction to a sale: the quantity is added with the sign,
// where the sales branch subtracts it.
void bestellungBuchen(const Verbuchung& v, const jet::Recordset& zeile)
{
    const double q = zahl(zeile.value(BestellungMitLiefermengeAktiv ? "Liefermenge" : "Bestellmenge"));
    if (q == 0) return;
    const int s = v.vorzeichen();
    if (BestandsVerbuchungAktiv) {
        addieren(ArtikelSatz, "Bestand", s * q);
        addieren(ArtikelSatz, "GesamtEKStück", s * q);
    }
    if (!UmsatzVerbuchungAktiv) return;
    addieren(ArtikelSatz, "GesamtEKWert", v.umrechnen(zeilenBetrag(zeile) * s));
    // A cancellation leaves EK as it is, since the previous purchase price is not kept anywhere
    // here. The gross unit price is taken in gross mode unless ArtikelEKNettoAktiv asks for net.
    if (!v.Storno && BestellungMitEKAktiv) {
        const bool brutto = BruttoModus && !ArtikelEKNettoAktiv;
        ArtikelSatz.setValue("EK", v.umrechnen(geld(zeile.value(brutto ? "EinzelPreisBrutto" : "EinzelPreisNetto")))
                                       .toDouble());
    }
    // Runs after both sums have been changed, as the average is total value over total pieces: 10
    // pieces worth 50 plus 5 for 40 give 90 / 15 = 6. At 0 pieces EKMittel keeps its last value.
    const double stück = zahl(ArtikelSatz.value("GesamtEKStück"));
    if (stück != 0)
        ArtikelSatz.setValue("EKMittel",
                             Currency::fromDouble(geld(ArtikelSatz.value("GesamtEKWert")).toDouble() / stück).toDouble());
}

void seriennummerBuchen(Verbuchung& v, const jet::Recordset& zeile, double menge)
{
    const QString serienNr = zeile.value("SerienNr").toString();
    // A serial number identifies a single piece, so lines with a quantity other than 1 or -1 are
    // passed over.
    if (serienNr.trimmed().isEmpty() || std::abs(menge) != 1) return;
    jet::Recordset& sn = v.serienNummern;
    // The key order is serial number, then article number, so the same serial number may exist for
    // different articles.
    sn.Seek("=", {serienNr, zeile.value("ArtikelNr")});
    if (sn.NoMatch()) {
        sn.AddNew();
        sn.setValue("ArtikelNr", zeile.value("ArtikelNr"));
        sn.setValue("SerienNr", serienNr);
    } else {
        sn.Edit();
    }
    // A quantity of -1 or a cancellation empties customer and outgoing date. The row itself stays,
    // so a later sale of the piece finds it and fills it again.
    const bool zurück = menge == -1 || v.Storno;
    sn.setValue("KundenNr", zurück ? QVariant() : v.vorgang->value("KundenNr"));
    sn.setValue("Abgang", zurück ? QVariant() : v.vorgang->value("VorgangsDatum"));
    sn.Update();
}

// Moves the line's net out of its VAT key's revenue entry into the entry of
// the article's own account; both sides change by the same amount.
void erlöskontoBuchen(Verbuchung& v, const jet::Recordset& zeile)
{
    const Currency a = geld(zeile.value("GesamtPreisNetto"));
    const QString alternativ = ArtikelSatz.value("AlternativErlösKonten").toString();
    const QString fibuKonto = ArtikelSatz.value("FiBuKonto").toString();
    if (!v.listeAufgebaut || !BuchungMitArtikelAktiv || (alternativ.isEmpty() && fibuKonto.isEmpty()) ||
        a == Currency())
        return;
    const int k = zeile.value("UStSchlüssel").toInt();
    const bool schlüsselGültig = UStSchlüsselGültig(k);
    QString konto;
    // The VAT key is the zero-based position in the comma-separated list: with "8400,8300" key 1
    // gives 8300. A position past the end yields an empty string, and the article's FiBuKonto
    // takes over.
    if (!alternativ.isEmpty() && schlüsselGültig) konto = alternativ.split(u',').value(k);
    if (konto.isEmpty()) konto = fibuKonto;
    // An empty account would book to nowhere; the amount stays on the key's revenue entry.
    if (konto.isEmpty()) return;

    // The search starts behind the VAT entries, so an article account with the same number as one
    // of those is never merged into them. Lines sharing an account add up in one entry.
    std::size_t nr = v.LetzterUStEintrag + 1;
    while (nr < v.Buchungsliste.size() && v.Buchungsliste[nr].Konto != konto) ++nr;
    if (nr == v.Buchungsliste.size()) v.Buchungsliste.push_back({});
    // Taken after push_back, which may move the list's elements and would leave an earlier
    // reference dangling.
    Buchungseintrag& eigenes = v.Buchungsliste[nr];
    (v.gutschrift ? eigenes.Soll : eigenes.Haben) += a;
    eigenes.Konto = konto;
    if (!schlüsselGültig) return;

    Buchungseintrag& e = v.Buchungsliste[erlösEintrag(v, k)];
    if (!v.gutschrift) {
        // An entry overdrawn on credit turns into a debit. With Haben 100 and a line of 150, Haben
        // falls to -50 and becomes Soll 50, Haben 0. A further line of 30 then finds Soll above 0
        // and raises it to 80.
        if (e.Soll > Currency()) {
            e.Soll += a;
        } else {
            e.Haben -= a;
            if (e.Haben < Currency()) {
                e.Soll = e.Haben.abs();
                e.Haben = {};
            }
        }
    } else if (e.Haben > Currency()) {
        e.Haben += a;
    } else {
        // Credit notes carry negative amounts; Soll keeps its sign so debit stays equal to credit.
        e.Soll -= a;
    }
}

// Takes the components of the sold article off stock, one level deep. Each Seek moves the shared
// ArtikelSatz, so the article's own Update must be done beforehand, and afterwards the record no
// longer stands on that article. Selling 3 with a component quantity of 2 takes off 6 at sign 1.
void stücklisteBuchen(const Verbuchung& v, double menge)
{
    jet::Recordset teile = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Stückliste WHERE HauptArtikelNr = " + jet::sql::quoted(ArtikelSatz.value("Nummer").toString()) +
            " ORDER BY LfdNr",
        jet::dbOpenSnapshot);
    for (; !teile.Eof(); teile.MoveNext()) {
        ArtikelSatz.Seek("=", {teile.value("ArtikelNr")});
        // Components without an article record are skipped, and the remaining ones are still
        // posted.
        if (ArtikelSatz.NoMatch()) continue;
        ArtikelSatz.Edit();
        // A component row without a quantity takes nothing off.
        addieren(ArtikelSatz, "Bestand", -v.vorzeichen() * menge * zahl(teile.value("Menge")));
        ArtikelSatz.Update();
    }
}

void artikelzeileBuchen(Verbuchung& v, const jet::Recordset& zeile)
{
    ArtikelSatz.Seek("=", {zeile.value("ArtikelNr")});
    // A line whose article is not in the table posts nothing here, but zeilenVerbuchen still
    // counts its amounts in the sums.
    if (ArtikelSatz.NoMatch()) return;
    ArtikelSatz.Edit();
    const double menge = zahl(zeile.value("Liefermenge"));
    const int s = v.vorzeichen();
    if (v.bestellung) {
        bestellungBuchen(v, zeile);
    } else {
        if (BestandsVerbuchungAktiv) {
            addieren(ArtikelSatz, "Bestand", -s * menge);
            addieren(ArtikelSatz, "UmsatzinStück", s * menge);
        }
        seriennummerBuchen(v, zeile, menge);
        if (UmsatzVerbuchungAktiv) {
            // Cancelling does not take the date back, because the earlier one is not stored.
            if (!v.Storno) späterenTagSetzen(ArtikelSatz, "letzterUmsatz", v.vorgang->value("VorgangsDatum"));
            addieren(ArtikelSatz, "Umsatz", v.umrechnen(zeilenBetrag(zeile) * s));
        }
        erlöskontoBuchen(v, zeile);
    }
    ArtikelSatz.Update();
    // Read before stücklisteBuchen moves the record away from this article.
    const QVariant stückliste = ArtikelSatz.value("StücklisteBenutzen");
    if (!v.bestellung && BestandsVerbuchungAktiv && !stückliste.isNull() && stückliste.toBool())
        stücklisteBuchen(v, menge);
}

} // namespace

// Must run before kundeVerbuchen, which uses the sums and the rate left in v.
void zeilenVerbuchen(Verbuchung& v)
{
    const qint64 nummer = v.vorgang->value("Nummer").toLongLong();
    // The flag selects one group or the other, not both: when set, just the lines already posted
    // are read, otherwise just those not yet posted. The closing UPDATE reuses the same condition.
    const QString bedingung = QString(" AND ") + (v.MitVerbuchtenZeilen ? "" : "NOT ") + " ZeileVerbucht";
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(nummer) + bedingung + " ORDER BY ZeilenNr",
        jet::dbOpenForwardOnly);
    // Placed ahead of the loop so that a missing currency throws before any article has been
    // changed.
    währungLesen(v);
    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        const QString zeilenart = zeilen.value("Zeilenart").toString();
        if (zeilenart == "A" && zahl(zeilen.value("Liefermenge")) != 0) artikelzeileBuchen(v, zeilen);
        // The sums take in more than the article postings do: an "A" line with delivery quantity 0
        // posts no article but still counts. They stay in the document's currency until
        // kundeVerbuchen converts them.
        if (!zeilenart.isEmpty() && zeilenart != "Z" && zeilenart != "S") {
            v.ZeilenNettoSumme += geld(zeilen.value("GesamtPreisNetto"));
            v.ZeilenBruttoSumme += geld(zeilen.value("GesamtPreisBrutto"));
        }
    }
    // One statement marks exactly the lines read above: a row-by-row edit costs most of a long document's time.
    HauptDatenbank.Execute(QString("UPDATE Vorgangszeilen SET ZeileVerbucht = ") + (v.Storno ? "False" : "True") +
                               " WHERE VorgangNr = ?" + bedingung,
                           jet::dbFailOnError, {nummer});
}

void kundeVerbuchen(Verbuchung& v)
{
    if (v.bestellung || !UmsatzVerbuchungAktiv) return;
    const jet::Recordset& vg = *v.vorgang;
    // Finding the customer also positions KundenSatz, which is edited next. Without a match the
    // customer step ends and KundenUStIdNr is not set.
    if (!kundeFinden(vg.value("KundenNr").toString())) return;
    KundenSatz.Edit();
    const int s = v.vorzeichen();
    // Revenue comes from the line sums, the open amount below from the document: a total of 119
    // with a down payment of 19 opens 100, before sign and conversion.
    addieren(KundenSatz, "Umsatz", v.umrechnen((BruttoModus ? v.ZeilenBruttoSumme : v.ZeilenNettoSumme) * s));
    // The document's total, so that shipping and the 0.05 rounding count in the open amount.
    addieren(KundenSatz, "OPBetrag", v.umrechnen((geld(vg.value("GesamtBrutto")) - geld(vg.value("Anzahlung"))) * s));
    if (!v.Storno) späterenTagSetzen(KundenSatz, "LetzterUmsatz", vg.value("VorgangsDatum"));
    v.KundenUStIdNr = KundenSatz.value("UStIdNr").toString();
    KundenSatz.Update();
}

} // namespace zarfin::verbuchung
