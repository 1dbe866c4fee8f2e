/*
 * Builds the SQL of the payment window's lists and turns the result rows into structs. The three
 * query functions share the customer text, the join and the currency columns, and the two loaders
 * read the columns by position, so a change to a SELECT list must be matched in its loader. Open
 * entries are read unsorted and ordered in memory. Booked entries take two reads, the journal rows
 * and then their payments, which are merged so that each journal row is followed by its own
 * payments.
 */
#include "posting/Zahlungsliste.h"

#include "core/Suchkriterien.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/JetText.h"
#include "platform/jet/sql/Quoting.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace zarfin {
namespace {

using jet::Currency;

// Becomes column 0 of both lists. An absent or blank Suchname contributes an empty string, so the
// number still shows, followed by a blank.
const QString kKundeText = QStringLiteral(
    "SELECT Rechnungsbuch.KundenNr + ' ' + IIF(ISNull(Suchname) OR TRIM(Suchname) = '', '', Suchname), ");
// The LEFT JOIN keeps journal entries whose number has no row in Kunden.
const QString kVerbindung =
    QStringLiteral(" FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr");

// währungLesen reads these as three consecutive columns, so their order is fixed, and both queries
// place them last in the SELECT list.
const QString kWährungsfelder =
    QStringLiteral("Rechnungsbuch.Währung, Rechnungsbuch.Währungseinheit, Rechnungsbuch.Währungkurs");

// The entry's currency from the three fields from `erstes` on: its code when
// it is not the main currency, and its rate.
std::pair<QString, Belegkurs> währungLesen(const jet::Recordset& rs, int erstes)
{
    const Belegkurs kurs = BelegkursAus(rs.value(erstes), rs.value(erstes + 1), rs.value(erstes + 2), AktuelleHauptwährung);
    return {kurs.fremd ? rs.value(erstes).toString().trimmed() : QString(), kurs};
}

QString datumsBedingung(const ZahlungslistenAuswahl& a)
{
    // An invalid date leaves its side open. With neither date set the result is empty, and callers
    // must test for that before adding WHERE or AND.
    QStringList teile;
    if (a.Von.isValid()) teile << "Zahlungsdatum >= " + jet::sql::dateLiteral(a.Von);
    if (a.Bis.isValid()) teile << "Zahlungsdatum <= " + jet::sql::dateLiteral(a.Bis);
    return teile.join(" AND ");
}

// Every word in the text and memo fields of the journal entry or its customer.
QString volltextBedingung(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    // WHERE False fetches no rows; the recordset is opened for its field list, from which the
    // search condition is built.
    jet::Recordset felder = HauptDatenbank.OpenRecordset(
        "SELECT Rechnungsbuch.*, Kunden.*" + kVerbindung + " WHERE False", jet::dbOpenForwardOnly);
    return SuchkriteriumAusEingabe(text, felder);
}

QString mitVolltext(QString bedingung, const ZahlungslistenAuswahl& a)
{
    // The condition passed in must already start with WHERE, because the search is appended with
    // AND.
    if (const QString volltext = volltextBedingung(a.Volltext); !volltext.isEmpty())
        bedingung += " AND " + volltext;
    return bedingung;
}

QVariant datum(const QVariant& wert) { return wert.isNull() ? QVariant() : QVariant(wert.toDate()); }

} // namespace

QString OffenePostenAbfrage(const ZahlungslistenAuswahl& a)
{
    // The sign of AnzeigeBis picks the side: 50 lists rests above 0 up to 50, -50 lists rests from
    // -50 to below 0. With 0 or no value the plain test for a non-zero rest stands alone.
    QString bedingung = " WHERE Rest <> 0";
    if (a.AnzeigeBis && *a.AnzeigeBis > Currency())
        bedingung += " AND (Rest > 0 and Rest <= " + a.AnzeigeBis->toString() + ")";
    else if (a.AnzeigeBis && *a.AnzeigeBis < Currency())
        bedingung += " AND (Rest < 0 and Rest >= " + a.AnzeigeBis->toString() + ")";
    // No ORDER BY: to sort, SQLite would walk the customer index and read every journal row to test
    // its open amount; OffenePostenLaden orders the few open ones instead.
    return kKundeText +
           "Rechnungsbuch.IdentNr, Rechnungsbuch.FälligDatum, Rechnungsbuch.Rest, False as MKomplett, 0 as MZahlung, "
           "0 as MRest, False as MRestAusbuchen, Rechnungsbuch.KundenNr, Rechnungsbuch.LfdNr, Rechnungsbuch.Gutschrift, " +
           kWährungsfelder +
           kVerbindung + mitVolltext(bedingung, a);
}

QString GebuchteZahlungenAbfrage(const ZahlungslistenAuswahl& a)
{
    const QString datum = datumsBedingung(a);
    // IN lists a journal entry once even when several of its payments fall within the dates; a
    // join would repeat it for each payment.
    const QString bedingung = " WHERE Rechnungsbuch.Zahlung <> 0 AND Rechnungsbuch.LfdNr IN(SELECT RgBuchNr FROM Zahlungen" +
                              (datum.isEmpty() ? QString() : " WHERE " + datum) + ")";
    return kKundeText +
           "Rechnungsbuch.IdentNr, Rechnungsbuch.VorgangsDatum, Rechnungsbuch.FälligDatum, Rechnungsbuch.GesamtBrutto, "
           "Rechnungsbuch.Zahlung, Rechnungsbuch.Rest, 0 as RgBuchLfdnr, Rechnungsbuch.LfdNr, " + kWährungsfelder +
           kVerbindung + mitVolltext(bedingung, a) +
           " ORDER BY Rechnungsbuch.KundenNr ASC, Rechnungsbuch.IdentNr ASC, Rechnungsbuch.VorgangsDatum ASC";
}

QString ZahlungenDerListeAbfrage(const ZahlungslistenAuswahl& a)
{
    // The dates filter the single payments here, so an entry can show fewer payments than its
    // Zahlung total covers. The order by entry, date and number is the order in which they later
    // appear below the entry.
    const QString datum = datumsBedingung(a);
    return "SELECT Zahlungen.RgBuchNr, Zahlungen.LfdNr, Zahlungen.Zahlungsdatum, Zahlungen.Betrag, Zahlungen.Bemerkung "
           "FROM (Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr) "
           "INNER JOIN Zahlungen ON Zahlungen.RgBuchNr = Rechnungsbuch.LfdNr" +
           mitVolltext(" WHERE Rechnungsbuch.Zahlung <> 0" + (datum.isEmpty() ? QString() : " AND " + datum), a) +
           " ORDER BY Zahlungen.RgBuchNr ASC, Zahlungen.Zahlungsdatum ASC, Zahlungen.LfdNr ASC";
}

std::vector<OffenerPosten> OffenePostenLaden(const ZahlungslistenAuswahl& auswahl)
{
    // Each entry with its sort key: the customer number as Jet compares text, then the due date; Null first.
    struct Gelesen {
        // Kept optional because Null and an empty customer number sort differently, while
        // Eintrag.KundenNr turns both into an empty string.
        std::optional<std::string> kunde;
        QVariant fällig;
        OffenerPosten posten;
    };
    std::vector<Gelesen> gelesen;
    jet::Recordset rs = HauptDatenbank.OpenRecordset(OffenePostenAbfrage(auswahl), jet::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        OffenerPosten p;
        p.Kunde = rs.value(0).toString();
        p.IdentNr = rs.value(1).toString();
        p.Fällig = datum(rs.value(2));
        // Columns 4 to 7 are the constant placeholders of the SELECT and are skipped; the entry
        // keeps its default payment, rest and marks.
        p.Eintrag.Offen = Currency::fromVariant(rs.value(3));
        const QVariant kunde = rs.value(8);
        p.Eintrag.KundenNr = kunde.toString();
        p.Eintrag.RgBuchNr = rs.value(9).toLongLong();
        p.Eintrag.Gutschrift = rs.value(10).toBool();
        std::tie(p.Eintrag.Währung, p.Eintrag.Kurs) = währungLesen(rs, 11);
        // Braces evaluate from left to right, so the sort key is copied out of p before p is
        // moved.
        gelesen.push_back({kunde.isNull() ? std::nullopt : std::optional(p.Eintrag.KundenNr.toStdString()), rs.value(2),
                           std::move(p)});
    }
    // Entries equal in customer and due date keep the order in which they were read. The due date
    // compares with its time of day, though the list shows the date alone.
    std::stable_sort(gelesen.begin(), gelesen.end(), [](const Gelesen& x, const Gelesen& y) {
        if (x.kunde.has_value() != y.kunde.has_value()) return !x.kunde;
        if (x.kunde)
            if (const int text = jet::sql::jetCompare(*x.kunde, *y.kunde); text != 0) return text < 0;
        // Two Null dates must compare as equal: returning true for both directions would break the
        // strict ordering that the sort requires.
        if (x.fällig.isNull() || y.fällig.isNull()) return x.fällig.isNull() && !y.fällig.isNull();
        return x.fällig.toDateTime() < y.fällig.toDateTime();
    });
    std::vector<OffenerPosten> posten;
    posten.reserve(gelesen.size());
    for (Gelesen& g : gelesen) posten.push_back(std::move(g.posten));
    return posten;
}

std::vector<Zahlungslistenzeile> GebuchteZahlungenLaden(const ZahlungslistenAuswahl& auswahl)
{
    std::vector<Zahlungslistenzeile> journal;
    // Stands outside the try block below, so a failure to read the journal entries reaches the
    // caller.
    jet::Recordset rs = HauptDatenbank.OpenRecordset(GebuchteZahlungenAbfrage(auswahl), jet::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        Zahlungslistenzeile z;
        z.Kunde = rs.value(0).toString();
        z.Text = rs.value(1).toString();
        z.Datum = datum(rs.value(2));
        z.Fällig = datum(rs.value(3));
        z.Gesamt = Currency::fromVariant(rs.value(4));
        z.Zahlung = Currency::fromVariant(rs.value(5));
        z.Rest = Currency::fromVariant(rs.value(6));
        // Column 7 is the constant RgBuchLfdnr, hence the jump from 6 to 8.
        z.RgBuchNr = rs.value(8).toLongLong();
        std::tie(z.Währung, z.Kurs) = währungLesen(rs, 9);
        journal.push_back(std::move(z));
    }
    rs.Close();
    // The payments of all listed entries in one read (a read per entry took seconds on a large journal).
    QHash<qint64, std::vector<Zahlungslistenzeile>> zahlungen;
    try {
        jet::Recordset p = HauptDatenbank.OpenRecordset(ZahlungenDerListeAbfrage(auswahl), jet::dbOpenForwardOnly);
        for (; !p.Eof(); p.MoveNext()) {
            Zahlungslistenzeile z;
            z.RgBuchNr = p.value(0).toLongLong();
            z.ZahlungNr = p.value(1).toLongLong();
            z.Datum = datum(p.value(2));
            z.Zahlung = Currency::fromVariant(p.value(3));
            z.Text = p.value(4).toString();
            // Appending keeps the query's order by date and number within each entry.
            zahlungen[z.RgBuchNr].push_back(std::move(z));
        }
    } catch (const std::exception& fehler) {
        // The entries show without their payments.
        jet::logError(QStringLiteral("Zahlungen der Rechnungen"), fehler);
    }
    std::vector<Zahlungslistenzeile> zeilen;
    zeilen.reserve(journal.size());
    for (Zahlungslistenzeile& r : journal) {
        // The name is copied and the payments are looked up before r is moved into the result.
        const QString kunde = r.Kunde;
        auto eigene = zahlungen.find(r.RgBuchNr);
        zeilen.push_back(std::move(r));
        if (eigene == zahlungen.end()) continue;
        for (Zahlungslistenzeile& z : *eigene) {
            z.Kunde = kunde;
            // back() is the journal row for the first payment and the previous payment after that.
            // Each one has received the same currency and rate, so the values carry down the
            // group.
            z.Währung = zeilen.back().Währung;
            z.Kurs = zeilen.back().Kurs;
            zeilen.push_back(std::move(z));
        }
    }
    return zeilen;
}

} // namespace zarfin
