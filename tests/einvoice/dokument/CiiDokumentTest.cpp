#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "einvoice/CiiAufbau.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Lesefehler.h"
#include "support/Schreibgrenze.h"
#include "support/TempDir.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/VorgangKopieren.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace zarfin::test {
namespace {

using Cii = EinvoiceFirma;
using jet::Currency;

QByteArray goldenDatei(const QString& name) {
    QFile f(testData("einvoice/" + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One sample byte for byte per profile: frame, namespaces and blanks, element
// order, what each profile adds.
TEST_F(Cii, GoldeneDateien) {
    musterAnlegen();
    for (const Musterprofil& p : Musterprofile()) {
        const QString name = "zwei_saetze." + p.Kürzel + ".xml";
        const QByteArray xml = this->xml("zwei_saetze", p.Version);
        const QByteArray golden = goldenDatei(name);
        qsizetype ab = 0;
        while (ab < xml.size() && ab < golden.size() && xml[ab] == golden[ab]) ++ab;
        EXPECT_TRUE(xml == golden) << name.toStdString() << " weicht ab Byte " << ab << " ab: "
                                   << xml.mid(qMax<qsizetype>(0, ab - 60), 160).toStdString();
    }
}

// Newer XRechnung rules check every line: quantity × price ÷ price unit gives
// the line total within a cent (with the rounding check on, as by default).
TEST_F(Cii, JedePositionGehtAuf) {
    musterAnlegen();
    int positionen = 0;
    for (const Musterrechnung& m : muster) {
        for (const Musterprofil& p : Musterprofile()) {
            const QByteArray x = xml(m.Name, p.Version);
            const QString item = "ram:IncludedSupplyChainTradeLineItem/";
            const QStringList mengen = XmlWerte(x, item + "ram:SpecifiedLineTradeDelivery/ram:BilledQuantity");
            const QStringList preise = XmlWerte(x, item + "ram:SpecifiedLineTradeAgreement/ram:NetPriceProductTradePrice/ram:ChargeAmount");
            const QStringList summen = XmlWerte(x, item + "ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount");
            const QStringList items = XmlWerte(x, "ram:IncludedSupplyChainTradeLineItem");
            ASSERT_EQ(mengen.size(), preise.size());
            ASSERT_EQ(mengen.size(), summen.size());
            ASSERT_EQ(mengen.size(), items.size()) << m.Name.toStdString();
            // The items one by one, for the optional price unit.
            qsizetype ab = 0;
            for (qsizetype i = 0; i < items.size(); ++i) {
                const qsizetype anfang = x.indexOf("<ram:IncludedSupplyChainTradeLineItem>", ab);
                ab = x.indexOf("</ram:IncludedSupplyChainTradeLineItem>", anfang);
                const QByteArray einzeln = x.mid(anfang, ab - anfang) + "</ram:IncludedSupplyChainTradeLineItem>";
                const QString basis = XmlWert(einzeln, "ram:BasisQuantity");
                const double b = basis.isEmpty() ? 1.0 : basis.toDouble();
                const double ergibt = mengen[i].toDouble() * preise[i].toDouble() / b;
                EXPECT_NEAR(ergibt, summen[i].toDouble(), 0.0100001)
                    << m.Name.toStdString() << " " << p.Kürzel.toStdString() << " Position " << i + 1;
                EXPECT_GE(preise[i].toDouble(), 0) << m.Name.toStdString();
                ++positionen;
            }
        }
    }
    EXPECT_GT(positionen, 100);
}

// The sample company is complete: the check finds nothing for any case, and
// nothing any profile requires is missing.
TEST_F(Cii, VollstaendigeMusterOhnePruefzeilen) {
    musterAnlegen();
    for (const Musterrechnung& m : muster) {
        const Mustereinstellungen einstellungen(m);
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(m.Nummer), jet::dbOpenSnapshot);
        for (const Musterprofil& profil : Musterprofile()) {
            const QList<Prüfzeile> zeilen = ERechnungDatenPrüfen(vorgang, profil.Version);
            QStringList text;
            for (const Prüfzeile& z : zeilen) text << z.Bereich + "/" + z.Variable;
            EXPECT_TRUE(zeilen.isEmpty()) << m.Name.toStdString() << " " << profil.Version.toStdString() << ": "
                                          << text.join(", ").toStdString();
        }
    }
}

struct Zahlungsfall {
    const char* zahlung;
    bool tolvu;
    const char* profil;
    const char* code;
    bool gläubiger;     // CreditorReferenceID
    bool schuldner;     // the customer's IBAN as debtor account
    bool mandat;        // DirectDebitMandateID
    const char* karte;  // last six digits of the card, "" for none
};

// The payment code from the search words in their fixed order, the direct
// debit of an exported invoice, and what each code brings along.
TEST_F(Cii, ZahlungscodeUndZahlungsmittel) {
    musterAnlegen();
    EinstellungSchreiben("ZUGFeRDVariableSuchwortZahlungsbedingungEinzugNichtSEPA_31", "Bankeinzug");
    EinstellungSchreiben("ZUGFeRDVariableSuchwortZahlungsbedingungBar", "");
    const Zahlungsfall fälle[] = {
        {"Per SEPA-Lastschrift", false, "2.1", "59", true, true, true, ""},
        {"Lastschrift oder Überweisung", false, "2.1", "59", true, true, true, ""},
        {"per überweisung", false, "2.1", "58", false, false, false, ""},
        {"Barzahlung", false, "2.1", "58", false, false, false, ""},
        {"per Überweisung", true, "2.1", "59", true, true, true, ""},
        {"KREDITKARTE", false, "2.1", "48", false, false, false, ""},
        {"KREDITKARTE", false, "2.1 EN 16931", "48", false, false, false, "111111"},
        {"per Bankeinzug", false, "2.1", "31", true, true, false, ""},
        {"per Bankeinzug", false, "2.1 EN 16931", "31", true, true, true, ""},
    };
    const qint32 nummer = fall("lastschrift_suchwort").Nummer;
    for (const Zahlungsfall& f : fälle) {
        HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = ?, TolvuExport = ? WHERE Nummer = ?", jet::dbFailOnError,
                               {QString::fromUtf8(f.zahlung), f.tolvu, nummer});
        const QByteArray x = xml(nummer, f.profil);
        const std::string fall = std::string(f.zahlung) + " / " + f.profil;
        EXPECT_EQ(XmlWerte(x, "ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"), QStringList{f.code}) << fall;
        EXPECT_EQ(XmlWert(x, "ram:CreditorReferenceID"), f.gläubiger ? "DE98ZZZ09999999999" : "") << fall;
        EXPECT_EQ(XmlWert(x, "ram:PayerPartyDebtorFinancialAccount/ram:IBANID"),
                  f.schuldner ? "DE89370400440532013000" : "") << fall;
        EXPECT_EQ(XmlWert(x, "ram:DirectDebitMandateID"), f.mandat ? "MANDAT-10001" : "") << fall;
        EXPECT_EQ(XmlWert(x, "ram:ApplicableTradeSettlementFinancialCard/ram:ID"), f.karte) << fall;
        const bool überweisung = QString(f.code) == "58";
        EXPECT_EQ(XmlWert(x, "ram:PayeePartyCreditorFinancialAccount/ram:IBANID"),
                  überweisung ? "DE02120300000000202051" : "") << fall;
        EXPECT_EQ(XmlWert(x, "ram:DueDateDateTime/udt:DateTimeString"), "20261130") << fall;
    }
}

// Days to the due date: the document's, the customer's, the company's (halves
// to even), at least one.
TEST_F(Cii, Faelligkeit) {
    musterAnlegen();
    const qint32 nummer = fall("kreditkarte").Nummer;
    const struct { int vorgang, kunde; const char* firma; const char* fällig; } fälle[] = {
        {10, 14, "30", "20261126"}, {0, 14, "30", "20261130"}, {0, 0, "30", "20261216"},
        {0, 0, "2,5", "20261118"},  {0, 0, "0", "20261117"},   {-3, 0, "", "20261117"}};
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("UPDATE Vorgang SET VorgabeFaelligTage = ? WHERE Nummer = ?", jet::dbFailOnError,
                               {f.vorgang, nummer});
        HauptDatenbank.Execute("UPDATE Kunden SET VorgabeFaelligTage = ? WHERE OPKontoNr = '10001'", jet::dbFailOnError,
                               {f.kunde});
        EinstellungSchreiben("VorgabeFälligTage:", f.firma);
        EXPECT_EQ(XmlWert(xml(nummer, "2.1"), "ram:DueDateDateTime/udt:DateTimeString"), f.fällig) << f.firma;
    }
}

// A gross total holds a VAT that its net times the rate may miss by a cent: 400,00
// at 19 % stores 336,13 and 63,87, and 336,13 × 19 % is 63,86, which the official
// BASIC rules refuse; so is 1,15 at 7 % (1,07 and 0,08). The breakdown states the
// stored VAT on a basis that gives it, moved by a charge of its category and taken
// back at "Z" 0 %: net, VAT and gross stand as the page prints them, and the rules'
// sums hold.
TEST_F(Cii, BruttosummeOhneGenaueAufteilung) {
    musterAnlegen();
    const QString steuer = "ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
    const QString summen = "ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    for (const Musterprofil& p : Musterprofile()) {
        SCOPED_TRACE(p.Kürzel.toStdString());
        // 4 × 100,00 at 19 % and 1,15 at 7 %, gross.
        const QByteArray x = xml("brutto_ohne_aufteilung", p.Version);
        EXPECT_EQ(XmlWerte(x, steuer + "ram:CategoryCode"), (QStringList{"S", "S", "Z"}));
        EXPECT_EQ(XmlWerte(x, steuer + "ram:BasisAmount"), (QStringList{"336.14", "1.08", "-0.02"}));
        EXPECT_EQ(XmlWerte(x, steuer + "ram:CalculatedAmount"), (QStringList{"63.87", "0.08", "0.00"}));
        const QString ausgleich = "Rundungsausgleich Umsatzsteuer";
        EXPECT_EQ(XmlWerte(x, "ram:SpecifiedTradeAllowanceCharge/ram:Reason"),
                  (QStringList{"Rundungsdifferenz", ausgleich, ausgleich, ausgleich}));
        EXPECT_EQ(XmlWerte(x, "ram:SpecifiedTradeAllowanceCharge/ram:ChargeIndicator/udt:Indicator"),
                  (QStringList{"true", "true", "true", "false"}));
        EXPECT_EQ(XmlWert(x, summen + "ram:LineTotalAmount"), "337.19");
        EXPECT_EQ(XmlWert(x, summen + "ram:ChargeTotalAmount"), "0.03");
        EXPECT_EQ(XmlWert(x, summen + "ram:AllowanceTotalAmount"), "0.02");
        EXPECT_EQ(XmlWert(x, summen + "ram:TaxBasisTotalAmount"), "337.20");
        EXPECT_EQ(XmlWert(x, summen + "ram:TaxTotalAmount"), "63.95");
        EXPECT_EQ(XmlWert(x, summen + "ram:GrandTotalAmount"), "401.15");
    }
    // A document whose VAT its net gives keeps its breakdown as stored.
    EXPECT_EQ(XmlWerte(xml("brutto_rundung", "2.1"), steuer + "ram:BasisAmount"), QStringList{"9.15"});
}

// Every gross total from 1,00 to 1000,00 at 19 % and at 7 %, as the document
// engine splits it, has a basis within a cent of its net that gives its VAT.
TEST(CiiSteuer, JedeBruttosummeHatEineBasisDieIhreSteuerGibt) {
    for (const int satz : {19, 7}) {
        Berechnungseinstellungen e;
        e.BruttoModus = true;
        e.UStSätze = {0, float(satz), 0, 0, 0};
        int verschoben = 0, summen = 0;
        for (qint64 cent = 100; cent <= 100000; ++cent, ++summen) {
            Vorgangszeile z;
            z.ZeilenNr = 1;
            z.Zeilenart = "A";
            z.UStSchlüssel = 1;
            z.Liefermenge = 1;
            z.EinzelPreisBrutto = Currency::fromUnits(cent * 100);
            ZeileBerechnen(z, Zeilenspalte::EinzelPreis, {}, e);
            std::vector<Vorgangszeile> zeilen{z};
            const Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
            ASSERT_EQ(s.Netto[1] + s.USt[1], Currency::fromUnits(cent * 100));
            const Currency rate = Currency::fromInteger(satz);
            const Currency basis = CiiBasisFürSteuer(s.Netto[1], s.USt[1], rate);
            ASSERT_EQ(CiiSteuer(basis, rate), s.USt[1]) << cent;
            ASSERT_LE((basis - s.Netto[1]).abs(), Currency::fromUnits(100)) << cent;
            if (basis != s.Netto[1]) ++verschoben;
        }
        // About one in six at 19 %, one in fifteen at 7 %.
        std::printf("%d %%: %d von %d Bruttosummen ohne genaue Aufteilung\n", satz, verschoben, summen);
        EXPECT_GT(verschoben, 0);
    }
}

// Shipping and the rounding of gross prices go in as document charges or
// allowances of their key; the stored totals stay; the breakdown merges keys
// of one category and rate and lists a category used only by a zero line.
TEST_F(Cii, ZuschlaegeUndAufschluesselung) {
    musterAnlegen();
    const QString steuer = "ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
    const QString summen = "ram:SpecifiedTradeSettlementHeaderMonetarySummation/";

    const QByteArray versand = xml("versand", "2.1");
    EXPECT_EQ(XmlWerte(versand, "ram:SpecifiedTradeAllowanceCharge/ram:Reason"), QStringList{"Versandkosten"});
    EXPECT_EQ(XmlWert(versand, "ram:SpecifiedTradeAllowanceCharge/ram:ActualAmount"), "5.90");
    EXPECT_EQ(XmlWert(versand, summen + "ram:LineTotalAmount"), "100.00");
    EXPECT_EQ(XmlWert(versand, summen + "ram:ChargeTotalAmount"), "5.90");
    EXPECT_EQ(XmlWert(versand, summen + "ram:TaxBasisTotalAmount"), "105.90");

    const QByteArray brutto = xml("brutto", "2.1");
    EXPECT_TRUE(XmlWerte(brutto, "ram:SpecifiedTradeAllowanceCharge/ram:Reason").contains("Rundungsdifferenz"));

    const QByteArray gleich = xml("gleicher_satz", "2.1");
    EXPECT_EQ(XmlWerte(gleich, steuer + "ram:BasisAmount"), QStringList{"309.00"});
    EXPECT_EQ(XmlWerte(gleich, steuer + "ram:RateApplicablePercent"), QStringList{"19.00"});

    const QByteArray frei = xml("steuerfrei", "2.1");
    // Its text line at 7 % has no amount: no item, no breakdown of 0.00 at 7 %.
    EXPECT_EQ(XmlWerte(frei, steuer + "ram:CategoryCode"), QStringList{"E"});
    EXPECT_EQ(XmlWerte(frei, steuer + "ram:BasisAmount"), QStringList{"450.00"});
    EXPECT_EQ(XmlWerte(frei, "ram:IncludedSupplyChainTradeLineItem/ram:AssociatedDocumentLineDocument/ram:LineID"),
              QStringList{"1"});
    EXPECT_EQ(XmlWerte(frei, steuer + "ram:ExemptionReason"), QStringList{"Steuerfreie Leistung nach § 4 Nr. 21 UStG"});

    const QByteArray null = xml("nullsatz", "2.1");
    EXPECT_TRUE(XmlWerte(null, steuer + "ram:ExemptionReason").isEmpty()) << "Z and S carry no exemption reason";

    const QByteArray alt = xml("alter_steuersatz", "2.1");
    EXPECT_EQ(XmlWerte(alt, steuer + "ram:RateApplicablePercent"), (QStringList{"16.00", "5.00"}));
    EXPECT_EQ(XmlWerte(alt, "ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:RateApplicablePercent"),
              (QStringList{"16", "5"}));

    const QByteArray eg = xml("innergemeinschaftlich", "2.1");
    EXPECT_EQ(XmlWert(eg, "ram:ShipToTradeParty/ram:Name"), "Wiener Handels GmbH");
    EXPECT_EQ(XmlWert(eg, "ram:ShipToTradeParty/ram:PostalTradeAddress/ram:CountryID"), "AT");
    EXPECT_TRUE(XmlWert(xml("zwei_saetze", "2.1"), "ram:ShipToTradeParty/ram:Name").isEmpty());

    const QByteArray anzahlung = xml("anzahlung", "2.1");
    EXPECT_EQ(XmlWert(anzahlung, summen + "ram:GrandTotalAmount"), "5950.00");
    EXPECT_EQ(XmlWert(anzahlung, summen + "ram:TotalPrepaidAmount"), "1000.00");
    EXPECT_EQ(XmlWert(anzahlung, summen + "ram:DuePayableAmount"), "4950.00");
}

// Line forms: percentage lines, a negative price, price unit, no description.
TEST_F(Cii, Positionsformen) {
    musterAnlegen();
    const QString item = "ram:IncludedSupplyChainTradeLineItem/";
    const QByteArray prozent = xml("auf_und_abschlag", "2.1");
    EXPECT_EQ(XmlWerte(prozent, item + "ram:SpecifiedLineTradeDelivery/ram:BilledQuantity"),
              (QStringList{"10.00", "-10.00", "1.00", "3.00"}));
    EXPECT_EQ(XmlWerte(prozent, "ram:BilledQuantity/@unitCode"), (QStringList{"XCT", "C62", "XPP", "C62"}));

    const QByteArray negativ = xml("negativer_preis", "2.1");
    EXPECT_EQ(XmlWerte(negativ, "ram:ChargeAmount"), (QStringList{"12.50", "2.50"}));
    EXPECT_EQ(XmlWerte(negativ, "ram:BilledQuantity"), (QStringList{"2.00", "-3.00"}));

    const QByteArray einheit = xml("rabatt_preiseinheit", "2.1");
    EXPECT_EQ(XmlWerte(einheit, "ram:BasisQuantity"), (QStringList{"100.00", "100.00"}));
    EXPECT_EQ(XmlWerte(einheit, "ram:BasisQuantity/@unitCode"), (QStringList{"H87", "H87"}));
    EXPECT_EQ(XmlWerte(einheit, "ram:ChargeAmount"), (QStringList{"4.05", "7.20"}));

    const QByteArray ohne = xml("ohne_bezeichnung", "2.1");
    EXPECT_EQ(XmlWerte(ohne, "ram:SpecifiedTradeProduct/ram:Name"), (QStringList{"ART-100", "Position2"}));
}

// The rounding check mends the price by what rounding explains; a line that
// bills other pieces than it names (5 named, 300.00 billed at 100.00, as a
// back order's source was once stored) keeps the price it holds.
TEST_F(Cii, PreisWieDieZeileIhnHält) {
    const qint32 nummer = neueRechnung();
    const auto zeile = [&](double menge, double einzel, double gesamt) {
        HauptDatenbank.Execute("UPDATE Vorgangszeilen SET Bestellmenge = ?, Liefermenge = ?, EinzelPreisNetto = ?, "
                               "GesamtPreisNetto = ? WHERE VorgangNr = ?",
                               jet::dbFailOnError, {menge, menge, einzel, gesamt, nummer});
        const QByteArray x = xml(nummer, "2.1");
        return XmlWert(x, "ram:BilledQuantity") + " " + XmlWert(x, "ram:ChargeAmount") + " " +
               XmlWert(x, "ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount");
    };
    EXPECT_EQ(zeile(5, 100, 300), "5.00 100.00 300.00");
    EXPECT_EQ(zeile(3, 100, 300), "3.00 100.00 300.00");
    EXPECT_EQ(zeile(3, 0.3333, 1), "3.00 0.3333 1.00");
}

// An invoice is 380; a credit note 381 with what the buyer gets back as
// positive amounts (the database keeps them negative); another kind, such as
// a quote, gets no e-invoice and an old file at the path goes.
TEST_F(Cii, TypcodeJeVorgangsart) {
    musterAnlegen();
    EXPECT_EQ(XmlWert(xml("zwei_saetze", "2.1"), "rsm:ExchangedDocument/ram:TypeCode"), "380");
    const QByteArray gutschrift = xml("gutschrift", "2.1 EN 16931");
    EXPECT_EQ(XmlWert(gutschrift, "rsm:ExchangedDocument/ram:TypeCode"), "381");
    EXPECT_EQ(XmlWerte(gutschrift, "ram:BilledQuantity"), (QStringList{"1.00", "2.00"}));
    EXPECT_EQ(XmlWerte(gutschrift, "ram:ChargeAmount"), (QStringList{"189.00", "39.95"}));
    EXPECT_EQ(XmlWerte(gutschrift, "ram:LineTotalAmount"), (QStringList{"189.00", "79.90", "268.90"}));
    const QString summen = "ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    EXPECT_EQ(XmlWert(gutschrift, summen + "ram:TaxBasisTotalAmount"), "268.90");
    EXPECT_EQ(XmlWert(gutschrift, summen + "ram:GrandTotalAmount"), "319.99");
    EXPECT_EQ(XmlWert(gutschrift, summen + "ram:DuePayableAmount"), "319.99");
    EXPECT_EQ(XmlWert(gutschrift, "ram:ApplicableTradeTax/ram:CalculatedAmount"), "51.09");

    const qint32 nummer = fall("versand").Nummer;
    HauptDatenbank.Execute("UPDATE Vorgang SET Vorgangsart = 'N' WHERE Nummer = ?", jet::dbFailOnError, {nummer});
    jet::Recordset angebot = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer), jet::dbOpenSnapshot);
    dir.write("factur-x.xml", "alt");
    const ERechnungsergebnis e = ZUGFeRDXmlErzeugen(angebot, dir.file("factur-x.xml"), true, "2.1");
    EXPECT_EQ(e.art, ERechnungsergebnis::Art::NichtErzeugt);
    EXPECT_EQ(e.Meldung, "Angebot " + angebot.value("IdentNr").toString() +
                             ": E-Rechnungsdaten (ZUGFeRD/XRechnung) erhalten nur Rechnungen und Gutschriften.\r"
                             "Das Dokument wird ohne E-Rechnungsdaten ausgegeben.");
    EXPECT_FALSE(QFile::exists(dir.file("factur-x.xml")));
}

// A credit note's money goes to the buyer: a transfer names his account, a
// direct debit becomes a transfer to it, no seller account or creditor
// reference appears anywhere; without an account of his the means stay
// undefined. Each XML passes the official rules of EN 16931 and XRechnung.
TEST_F(Cii, GutschriftNenntKeinKontoDesVerkaeufers) {
    musterAnlegen();
    EinstellungSchreiben("ZUGFeRDVariableSuchwortZahlungsbedingungBar", "Barzahlung");
    const Musterrechnung& gutschrift = fall("gutschrift");
    const Mustereinstellungen einstellungen(gutschrift);
    const struct {
        const char* zahlung;
        bool tolvu;
        bool kundenkonto;
        const char* code;
        bool anKäufer; // his IBAN as the account the refund goes to
    } fälle[] = {
        {"Der Betrag wird per Überweisung erstattet", false, true, "58", true},
        {"Der Betrag wird per Überweisung erstattet", false, false, "1", false},
        {"Per SEPA-Lastschrift", false, true, "58", true},
        {"per Überweisung", true, true, "58", true},
        {"", false, true, "58", true},
        {"Kreditkarte", false, true, "48", false},
        {"Barzahlung bei Abholung", false, true, "10", false},
    };
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = ?, TolvuExport = ? WHERE Nummer = ?", jet::dbFailOnError,
                               {QString::fromUtf8(f.zahlung), f.tolvu, gutschrift.Nummer});
        HauptDatenbank.Execute("UPDATE Kunden SET BankIBAN = ? WHERE OPKontoNr = '10001'", jet::dbFailOnError,
                               {f.kundenkonto ? QVariant("DE89370400440532013000") : QVariant()});
        for (const auto& [version, prüfprofil] : {std::pair{"2.1 EN 16931", "en16931"}, {"2.1 XRECHNUNG 3.0", "xrechnung"}}) {
            const QByteArray x = xml(gutschrift.Nummer, version);
            const std::string name = std::string(f.zahlung) + " / " + version;
            EXPECT_EQ(XmlWerte(x, "ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"), QStringList{f.code}) << name;
            EXPECT_EQ(XmlWert(x, "ram:PayeePartyCreditorFinancialAccount/ram:IBANID"),
                      f.anKäufer ? "DE89370400440532013000" : "") << name;
            EXPECT_FALSE(x.contains("DE02120300000000202051")) << name;
            for (const char* fremd : {"ram:CreditorReferenceID", "ram:PayerPartyDebtorFinancialAccount/ram:IBANID",
                                      "ram:DirectDebitMandateID"})
                EXPECT_EQ(XmlWert(x, fremd), "") << name << " " << fremd;
            dir.write("gutschrift.xml", x);
            if (const auto urteil = AmtlichUrteilen(dir.file("gutschrift.xml"), prüfprofil)) {
                EXPECT_TRUE(urteil->bestanden) << name << "\n" << urteil->ausgabe.toStdString();
            }
        }
    }
    // An invoice still names the seller's account to pay into.
    EXPECT_EQ(XmlWert(xml(fall("zwei_saetze").Nummer, "2.1 EN 16931"), "ram:PayeePartyCreditorFinancialAccount/ram:IBANID"),
              "DE02120300000000202051");
}

// A credit note's XML in EN 16931 and XRechnung: no payment terms, due date or
// "Zahlbar", `information` as the payment means' text, the official rules passed.
void gutschriftPrüfen(const Cii& firma, qint32 nummer, const std::string& fall, const char* information) {
    for (const auto& [version, prüfprofil] : {std::pair{"2.1 EN 16931", "en16931"}, {"2.1 XRECHNUNG 3.0", "xrechnung"}}) {
        const QByteArray x = firma.xml(nummer, version);
        const std::string name = fall + " / " + version;
        EXPECT_EQ(XmlWert(x, "rsm:ExchangedDocument/ram:TypeCode"), "381") << name;
        EXPECT_FALSE(x.contains("ram:SpecifiedTradePaymentTerms")) << name;
        EXPECT_FALSE(x.contains("ram:DueDateDateTime")) << name;
        EXPECT_FALSE(x.contains("Zahlbar")) << name;
        EXPECT_EQ(XmlWert(x, "ram:SpecifiedTradeSettlementPaymentMeans/ram:Information"), QString::fromUtf8(information))
            << name;
        firma.dir.write("gutschrift.xml", x);
        if (const auto urteil = AmtlichUrteilen(firma.dir.file("gutschrift.xml"), prüfprofil)) {
            EXPECT_TRUE(urteil->bestanden) << name << "\n" << urteil->ausgabe.toStdString();
        }
    }
}

// A credit note tells nobody to pay: the customer's payment terms it took over
// from his record, or the seller's default for an empty text, give no payment
// terms, no due date (in BASIC only the date the refund is due) and no payment
// means text or note; a refund text of its own stays as the means' text. Each
// XML passes the official rules; an invoice keeps both.
TEST_F(Cii, GutschriftOhneZahlungsbedingungenUndFaelligkeit) {
    musterAnlegen();
    const Musterrechnung& gutschrift = fall("gutschrift");
    const Mustereinstellungen einstellungen(gutschrift);
    HauptDatenbank.Execute("UPDATE Kunden SET Zahlung = 'Zahlbar innerhalb von 14 Tagen netto', VorgabeFaelligTage = 14 "
                           "WHERE OPKontoNr = '10001'",
                           jet::dbFailOnError);
    const struct {
        const char* zahlung;
        const char* information;
    } fälle[] = {
        {"Zahlbar innerhalb von 14 Tagen netto", ""},
        {"zahlbar innerhalb von 14 Tagen netto ", ""},
        {"", ""},
        {"Der Betrag wird per Überweisung erstattet", "Der Betrag wird per Überweisung erstattet"},
    };
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = ?, VorgabeFaelligTage = 14 WHERE Nummer = ?",
                               jet::dbFailOnError, {QString::fromUtf8(f.zahlung), gutschrift.Nummer});
        gutschriftPrüfen(*this, gutschrift.Nummer, f.zahlung, f.information);
    }
    // BASIC has no words for terms; its rules ask for the date the refund is due.
    HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = 'Zahlbar innerhalb von 14 Tagen netto' WHERE Nummer = ?",
                           jet::dbFailOnError, {gutschrift.Nummer});
    const QByteArray basic = xml(gutschrift.Nummer, "2.1");
    EXPECT_FALSE(basic.contains("Zahlbar"));
    EXPECT_FALSE(XmlWert(basic, "ram:DueDateDateTime/udt:DateTimeString").isEmpty());
    const QByteArray rechnung = xml(fall("zwei_saetze").Nummer, "2.1 EN 16931");
    EXPECT_FALSE(XmlWert(rechnung, "ram:SpecifiedTradePaymentTerms/ram:Description").isEmpty());
    EXPECT_FALSE(XmlWert(rechnung, "ram:DueDateDateTime/udt:DateTimeString").isEmpty());
}

// An invoice with payment terms typed by hand (the customer has none stored)
// converted into a credit note: the terms the conversion copied are taken over
// as the customer's are and appear nowhere in its XML; a refund text typed
// into the credit note stays. Each XML passes the official rules.
TEST_F(Cii, GutschriftAusRechnungOhneIhreZahlungsbedingungen) {
    musterAnlegen();
    const Musterrechnung& rechnung = fall("zwei_saetze");
    const Mustereinstellungen einstellungen(rechnung);
    HauptDatenbank.Execute("UPDATE Kunden SET Zahlung = Null", jet::dbFailOnError);
    HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = 'Zahlbar innerhalb von 14 Tagen netto' WHERE Nummer = ?",
                           jet::dbFailOnError, {rechnung.Nummer});
    bool negieren = false;
    const Vorgangsanlage gutschrift = VorgangUmwandeln(rechnung.Nummer, negieren, 5, Berechnungseinstellungen{});
    ASSERT_NE(gutschrift.nummer, 0) << gutschrift.meldung.toStdString();
    const struct {
        const char* zahlung; // Null: as the conversion copied it
        const char* information;
    } fälle[] = {{nullptr, ""}, {"Der Betrag wird per Überweisung erstattet", "Der Betrag wird per Überweisung erstattet"}};
    for (const auto& f : fälle) {
        if (f.zahlung)
            HauptDatenbank.Execute("UPDATE Vorgang SET Zahlung = ? WHERE Nummer = ?", jet::dbFailOnError,
                                   {QString::fromUtf8(f.zahlung), gutschrift.nummer});
        gutschriftPrüfen(*this, gutschrift.nummer, f.zahlung ? f.zahlung : "kopiert", f.information);
    }
    // The invoice keeps its terms.
    EXPECT_TRUE(xml(rechnung.Nummer, "2.1 EN 16931").contains("Zahlbar innerhalb von 14 Tagen netto"));
}

// A credit note as stored, with negative amounts, is a claim of the buyer: its XML
// names positive amounts. One saved with positive amounts (after the question on
// saving) is refused, naming why, and leaves no file: turned round, its amounts
// would tell the buyer to pay.
TEST_F(Cii, GutschriftFolgtIhrerVorzeichenregel) {
    musterAnlegen();
    const Musterrechnung& gutschrift = fall("gutschrift");
    const Mustereinstellungen einstellungen(gutschrift);
    const QString pfad = dir.file("gutschrift.xml");
    const auto erzeugen = [&] {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(gutschrift.Nummer), jet::dbOpenSnapshot);
        return ZUGFeRDXmlErzeugen(vorgang, pfad, true, "2.1 EN 16931");
    };
    ASSERT_EQ(erzeugen().art, ERechnungsergebnis::Art::Geschrieben);
    const QByteArray x = dir.read("gutschrift.xml");
    EXPECT_GT(XmlWert(x, "ram:GrandTotalAmount").toDouble(), 0.0);
    for (const QString& menge : XmlWerte(x, "ram:BilledQuantity")) EXPECT_GT(menge.toDouble(), 0.0) << menge.toStdString();
    QFile::remove(pfad);

    QString felder = "GesamtNetto = -GesamtNetto, GesamtUSt = -GesamtUSt, GesamtBrutto = -GesamtBrutto";
    for (int k = 0; k < 5; ++k) felder += QStringLiteral(", Netto%1 = -Netto%1, USt%1 = -USt%1").arg(k);
    HauptDatenbank.Execute("UPDATE Vorgang SET " + felder + " WHERE Nummer = ?", jet::dbFailOnError, {gutschrift.Nummer});
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET Liefermenge = -Liefermenge, GesamtPreisNetto = -GesamtPreisNetto, "
                           "GesamtPreisBrutto = -GesamtPreisBrutto WHERE VorgangNr = ?",
                           jet::dbFailOnError, {gutschrift.Nummer});
    const ERechnungsergebnis e = erzeugen();
    EXPECT_EQ(e.art, ERechnungsergebnis::Art::NichtErzeugt);
    EXPECT_TRUE(e.Meldung.startsWith("Es wird keine E-Rechnung erzeugt.\r\rDie Gutschrift ")) << e.Meldung.toStdString();
    EXPECT_TRUE(e.Meldung.contains("weist einen Betrag größer gleich Null aus")) << e.Meldung.toStdString();
    EXPECT_FALSE(QFile::exists(pfad));
}

// Without the customer's own business process XRechnung names plain invoicing.
TEST_F(Cii, GeschaeftsprozessVorgabe) {
    const qint32 nummer = neueRechnung();
    EXPECT_EQ(XmlWert(xml(nummer, "2.1 XRECHNUNG 3.0"), "ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID"),
              "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
}

// The bytes: UTF-8 throughout, characters XML reserves escaped.
TEST_F(Cii, SonderzeichenWohlgeformt) {
    musterAnlegen();
    const QByteArray x = xml("sonderzeichen", "2.1 XRECHNUNG 3.0");
    EXPECT_TRUE(x.contains("<ram:Content>Angebot \xE2\x80\x9ESommer\xE2\x80\x9C \xE2\x80\x93 Preise &lt; 100 \xE2\x82\xAC &amp; mehr</ram:Content>"));
    EXPECT_TRUE(x.contains("<ram:Name>Verlegung &lt;inkl. Kleber&gt; &amp; Fugen \xE2\x80\x93 pauschal</ram:Name>"));
    EXPECT_TRUE(x.contains("unitCode=\"MTK\""));
    EXPECT_EQ(XmlWert(x, "ram:BuyerTradeParty/ram:Name"), "Bau & Technik GmbH");
    EXPECT_EQ(QString::fromUtf8(x).toUtf8(), x) << "valid UTF-8";
}

// XRechnung adds the business process, the buyer reference, the seller
// contact and both e-mail addresses; BASIC has no test indicator.
TEST_F(Cii, ProfilUnterschiede) {
    musterAnlegen();
    QByteArray basic = xml("zwei_saetze", "2.1"), en = xml("zwei_saetze", "2.1 EN 16931");
    const QByteArray xr = xml("zwei_saetze", "2.1 XRECHNUNG 3.0"), anderes = xml("zwei_saetze", "3.0");
    EXPECT_EQ(XmlWert(en, "ram:TestIndicator/udt:Indicator"), "") << "only when the setting holds one";
    EinstellungSchreiben("ZUGFeRDVariableTestIndicator", "false");
    basic = xml("zwei_saetze", "2.1");
    en = xml("zwei_saetze", "2.1 EN 16931");
    EXPECT_EQ(XmlWert(basic, "ram:TestIndicator/udt:Indicator"), "");
    EXPECT_EQ(XmlWert(en, "ram:TestIndicator/udt:Indicator"), "false");
    EXPECT_EQ(XmlWert(xr, "ram:BuyerReference"), "04011000-10001-67");
    EXPECT_EQ(XmlWert(en, "ram:BuyerReference"), "");
    EXPECT_EQ(XmlWert(xr, "ram:DefinedTradeContact/ram:PersonName"), "Erika Muster");
    EXPECT_EQ(XmlWerte(xr, "ram:URIUniversalCommunication/ram:URIID"),
              (QStringList{"rechnung@muster-handel.de", "einkauf@muster-einkauf.de"}));
    EXPECT_EQ(XmlWert(en, "ram:AssociatedDocumentLineDocument/ram:IncludedNote/ram:Content"), "Lordosenstütze, Armlehnen 4D");
    EXPECT_EQ(XmlWert(basic, "ram:AssociatedDocumentLineDocument/ram:IncludedNote/ram:Content"), "");
    EXPECT_EQ(XmlWert(anderes, "ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"), "");
    EXPECT_EQ(XmlWerte(basic, "ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"), (QStringList{"58", "58"}))
        << "the second IBAN";
}

// The gate: switched off or not wanted, nothing is written and an old file goes.
TEST_F(Cii, SchalterUndDatei) {
    musterAnlegen();
    const QString pfad = dir.file("factur-x.xml");
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(fall("versand").Nummer), jet::dbOpenSnapshot);
    QByteArray text;
    ERechnungsergebnis e = ZUGFeRDXmlErzeugen(vorgang, pfad, true, "2.1", &text);
    EXPECT_EQ(e.art, ERechnungsergebnis::Art::Geschrieben);
    EXPECT_EQ(dir.read("factur-x.xml"), text);
    e = ZUGFeRDXmlErzeugen(vorgang, pfad, false, "2.1");
    EXPECT_EQ(e.art, ERechnungsergebnis::Art::NichtErzeugt);
    EXPECT_FALSE(QFile::exists(pfad));
    ZUGFeRDXmlErzeugen(vorgang, pfad, true, "2.1");
    ZUGFeRDDatenAufbereitenAktiv = false;
    EXPECT_EQ(ZUGFeRDXmlErzeugen(vorgang, pfad, true, "2.1").art, ERechnungsergebnis::Art::NichtErzeugt);
    EXPECT_FALSE(QFile::exists(pfad));
    ZUGFeRDDatenAufbereitenAktiv = true;

    QDir().mkpath(dir.file("ordner.xml"));
    e = ZUGFeRDXmlErzeugen(vorgang, dir.file("ordner.xml"), true, "2.1");
    EXPECT_TRUE(e.fehlgeschlagen());
    EXPECT_TRUE(e.Meldung.startsWith("Die E-Rechnung (ZUGFeRD-XML-Datei) konnte nicht geschrieben werden.")) << e.Meldung.toStdString();
}

// A write that fails, on a full disk or at reading the lines, leaves the
// user's file as it was and no working file of the print routine, with the
// message saying what failed.
TEST_F(Cii, FehlgeschlagenesSchreibenLässtDieAlteDatei) {
    Lesefehler lesefehler;
    musterAnlegen();
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(fall("versand").Nummer), jet::dbOpenSnapshot);
    const QString pfad = dir.file("factur-x.xml");
    const auto schreiben = [&](ERechnungsdatei datei, bool vollePlatte) {
        std::optional<Schreibgrenze> grenze;
        if (vollePlatte) grenze.emplace(100);
        return ZUGFeRDXmlErzeugen(vorgang, pfad, true, "2.1", nullptr, datei);
    };
    const QString schreibfehler = "Die E-Rechnung (ZUGFeRD-XML-Datei) konnte nicht geschrieben werden.\rDatei: " + pfad +
                                  "\rBeschreibung: " + qt_error_string(EFBIG);
    for (const ERechnungsdatei datei : {ERechnungsdatei::Ausgabe, ERechnungsdatei::Arbeitsdatei}) {
        const bool arbeitsdatei = datei == ERechnungsdatei::Arbeitsdatei;
        dir.write("factur-x.xml", "alt");
        const ERechnungsergebnis e = schreiben(datei, true);
        EXPECT_EQ(e.art, ERechnungsergebnis::Art::Fehlgeschlagen);
        EXPECT_EQ(e.Meldung, schreibfehler) << e.Meldung.toStdString();
        EXPECT_EQ(QFile::exists(pfad), !arbeitsdatei);
        if (!arbeitsdatei) {
            EXPECT_EQ(dir.read("factur-x.xml"), "alt");
        }
        EXPECT_EQ(QDir(dir.path()).entryList({"factur-x*"}, QDir::Files | QDir::Hidden).size(), arbeitsdatei ? 0 : 1);
    }
    for (const ERechnungsdatei datei : {ERechnungsdatei::Ausgabe, ERechnungsdatei::Arbeitsdatei}) {
        const bool arbeitsdatei = datei == ERechnungsdatei::Arbeitsdatei;
        dir.write("factur-x.xml", "alt");
        lesefehler.scheitertNach("Vorgangszeilen", 0);
        const ERechnungsergebnis e = schreiben(datei, false);
        EXPECT_TRUE(e.Meldung.startsWith("Fehler beim Aufbereiten der ZUGFeRD-Daten für die Rechnungspositionen!\rNr: "))
            << e.Meldung.toStdString();
        EXPECT_EQ(QFile::exists(pfad), !arbeitsdatei);
        if (!arbeitsdatei) {
            EXPECT_EQ(dir.read("factur-x.xml"), "alt");
        }
    }
    ErwarteteFehlerprotokollEinträge(2);
}

// A document whose customer is not found has an empty buyer, not the buyer of
// the document written before it.
TEST_F(Cii, UnbekannterKundeOhneKaeufer) {
    musterAnlegen();
    const qint32 nummer = fall("versand").Nummer;
    EXPECT_EQ(XmlWert(xml(nummer, "2.1"), "ram:BuyerTradeParty/ram:Name"), "Muster Einkauf AG");
    HauptDatenbank.Execute("UPDATE Vorgang SET KundenNr = 'X''1' WHERE Nummer = ?", jet::dbFailOnError, {nummer});
    const QByteArray x = xml(nummer, "2.1");
    EXPECT_TRUE(x.contains("<ram:BuyerTradeParty><ram:PostalTradeAddress></ram:PostalTradeAddress></ram:BuyerTradeParty>"));
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse2) VALUES ('X''1', 'Kunde mit Apostroph')", jet::dbFailOnError);
    EXPECT_EQ(XmlWert(xml(nummer, "2.1"), "ram:BuyerTradeParty/ram:Name"), "Kunde mit Apostroph");
}

} // namespace
} // namespace zarfin::test
