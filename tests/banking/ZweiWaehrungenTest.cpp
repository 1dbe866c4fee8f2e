// Where money of the dollar invoice leaves or enters in euros: the bank order,
// a lump sum over both invoices, the shipping charge, the credit limit before
// printing and a conversion ending on half a cent. Each takes the dollar
// amount at the invoice's rate (0,5), never as euros.
#include "banking/DtaLastschrift.h"
#include "banking/Lastschrift.h"
#include "banking/SepaLastschrift.h"
#include "platform/jet/Recordset.h"
#include "posting/Zahlungsbuchung.h"
#include "posting/Zahlungsliste.h"
#include "statistics/UmsatzAbfrage.h"
#include "support/OffeneFirma.h"
#include "support/ZweiWaehrungen.h"
#include "transactions/Druckkundenpruefung.h"
#include "transactions/VorgangBerechnen.h"

#include <functional>

namespace zarfin::test {
namespace {

using jet::Currency;

const Belegkurs kDollar{true, 1, 0.5};

QString geld(Currency betrag) { return betrag.toString(); }
QString geld(const std::optional<Currency>& betrag) { return betrag ? betrag->toString() : QStringLiteral("keiner"); }

QString feld(const QString& abfrage) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
    return rs.Eof() ? QString() : rs.value(0).toString();
}

QString sepa(qint32 nummer) {
    jet::Database keine;
    return geld(SepaVorbelegen(SepaEinstellungenLesen(), RechnungLesen(nummer), keine, QDate(2026, 12, 14)).betrag);
}

// One article line of 1 kg and 60,00 net on a dollar document, with the company's weight
// table and the customer's terms (both in euros) as given; the shipping charge net.
QString versand(const QList<VersandkostenZeile>& tabelle, Currency bisNetto, Currency kosten) {
    Vorgangszeile z;
    z.ZeilenNr = 1;
    z.Zeilenart = QStringLiteral("A");
    z.Liefermenge = 1;
    z.UStSchlüssel = 1;
    z.ArtikelGesamtGewicht = 1;
    z.GesamtPreisNetto = Currency::fromInteger(60);
    z.GesamtPreisBrutto = Currency::fromDouble(71.4);
    std::vector<Vorgangszeile> zeilen{z};
    Versandangaben v;
    v.VersandBisNetto = bisNetto;
    v.VersandKosten = kosten;
    v.Kurs = kDollar;
    Berechnungseinstellungen e;
    e.Versandkostentabelle = tabelle;
    return geld(VorgangBerechnen(zeilen, v, e).summen.VersandNetto);
}

// The lump sum of 200 € as the payments window spreads it over the open rows, booked.
QString pauschal() {
    std::vector<OffenerPosten> posten = OffenePostenLaden({});
    Zahlungseinträge einträge;
    for (const OffenerPosten& p : posten) einträge.push_back(p.Eintrag);
    const Currency verteilt = PauschalbetragVerteilen(einträge, Currency::fromInteger(200));
    QStringList text{"verteilt " + geld(verteilt)};
    for (const Zahlungseintrag& e : einträge) text << geld(e.Zahlung) + " " + (e.Währung.isEmpty() ? "EUR" : e.Währung);
    ZahlungenBuchen(einträge, QDate(2026, 12, 14), QString());
    text << "OP " + feld("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'")
         << "Rest USD " + feld("SELECT Rest FROM Rechnungsbuch WHERE LfdNr = 2");
    return text.join(", ");
}

QString kreditlimit(ScriptedDialogs& dialoge) {
    HauptDatenbank.Execute("UPDATE Kunden SET KreditLimit = 800 WHERE OPKontoNr = 'K1'", jet::dbFailOnError);
    const DruckKunde k = DruckKundenprüfung("K1", Currency::fromInteger(1000), "1.000,00", false, "#,##0.00", kDollar);
    return QString(k.Abbrechen ? "abgebrochen" : "gedruckt") + ", " + QString::number(dialoge.shown().size()) + " Meldungen";
}

// 238,25 USD net: posting converts to 119,13 €; the statistics over the journal must add the same.
QString rundung() {
    HauptDatenbank.Execute("UPDATE Rechnungsbuch SET GesamtNetto = 238.25 WHERE LfdNr = 2", jet::dbFailOnError);
    UmsatzAuswahl a;
    a.basis = Datenbasis::KundenRechnung;
    a.form = Anzeigeform::TopX;
    jet::Recordset rs = HauptDatenbank.OpenRecordset(UmsatzSQL(a).sql, jet::dbOpenSnapshot);
    return "Buchung " + geld(kDollar.inHauptwährung(Currency::fromDouble(238.25))) + ", Statistik " +
           geld(Currency::fromVariant(rs.value("Umsatz")) - Currency::fromInteger(100));
}

using Zweiwährung = OffeneFirma;

TEST_F(Zweiwährung, DollarBeträgeWerdenZumKursDerRechnungGenommen) {
    ZweiWährungenAnlegen();
    const struct {
        const char* fall;
        std::function<QString()> ist;
        QString soll;
    } fälle[] = {
        {"SEPA-Lastschrift der Dollarrechnung", [] { return sepa(2); }, "119"},
        {"DTA-Lastschrift der Dollarrechnung", [] { return geld(DtaVorbelegen(DtaEinstellungenLesen(), RechnungLesen(2)).betrag); }, "119"},
        {"Lastschrift der Eurorechnung", [] { return sepa(1); }, "119"},
        {"Versand nach Gewichtstabelle", [] { return versand({{1.0f, Currency::fromInteger(8)}}, {}, {}); }, "16"},
        {"Versand unter der Schwelle des Kunden", [] { return versand({}, Currency::fromInteger(50), Currency::fromInteger(5)); }, "10"},
        {"Kreditlimit vor dem Druck", [this] { return kreditlimit(*d); }, "gedruckt, 0 Meldungen"},
        {"Umrechnung auf den halben Cent", [] { return rundung(); }, "Buchung 119.13, Statistik 119.13"},
        {"Pauschalbetrag über beide Rechnungen",  [] { return pauschal(); },
         "verteilt 200, 119 EUR, 162 USD, OP 38, Rest USD 76"},
        {"Lastschrift des Dollarrests nach der Zahlung", [] { return sepa(2); }, "38"},
    };
    for (const auto& f : fälle) EXPECT_EQ(f.ist().toStdString(), f.soll.toStdString()) << f.fall;
}

} // namespace
} // namespace zarfin::test
