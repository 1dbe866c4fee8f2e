#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "einvoice/Feldwerte.h"
#include "einvoice/ERgAusgabe.h"
#include "einvoice/KaeuferPartei.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"

namespace zarfin::test {
namespace {

Feldwerte anschrift(const QStringList& zeilen) {
    Feldwerte kunde;
    for (int i = 0; i < zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 2), zeilen[i]);
    return kunde;
}

using Käufer = EinvoiceFirma;

// Name, street lines, postcode, city and country from the free address lines;
// a postal prefix before the postcode names the country.
TEST_F(Käufer, AnschriftAusDenAdresszeilen) {
    const struct {
        QStringList zeilen;
        Käuferanschrift aus;
    } fälle[] = {
        {{"Muster GmbH", "Hauptstr. 5", "10115 Berlin", ""}, {"Muster GmbH", "Hauptstr. 5", "", "10115", "Berlin", "DE"}},
        {{"Muster GmbH", "Hauptstr. 5", "Postfach 12", "AT-1010 Wien"}, {"Muster GmbH", "Hauptstr. 5", "Postfach 12", "1010", "Wien", "AT"}},
        {{"Muster GmbH", "Ring 1", "1010 Wien", "Österreich"}, {"Muster GmbH", "Ring 1", "", "1010", "Wien", "DE"}},
        {{"", "", "", ""}, {"", "", "", "", "", ""}},
        {{"A", "B", "D-10115 Berlin", ""}, {"A", "B", "", "10115", "Berlin", "DE"}},
        {{"A", "B", "CH-8001 Zürich", ""}, {"A", "B", "", "8001", "Zürich", "CH"}},
        {{"A", "B", "F-75001 Paris", ""}, {"A", "B", "", "75001", "Paris", "FR"}},
        {{"A", "B", "nl-1011 Amsterdam", ""}, {"A", "B", "", "1011", "Amsterdam", "NL"}},
        {{"A", "B", "XY-1234 Irgendwo", ""}, {"A", "B", "", "1234", "Irgendwo", "XY"}},
        {{"A", "B", "Berlin 10115", ""}, {"A", "B", "", "10115", "", "Be"}},
        {{" A ", " B ", " 80331  München ", ""}, {"A", "B", "", "80331", "München", "DE"}},
    };
    for (const auto& f : fälle) {
        const Käuferanschrift a = KäuferanschriftErmitteln(anschrift(f.zeilen));
        EXPECT_EQ(a.Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
    EXPECT_EQ(KäuferanschriftErmitteln({}).Zusammenfassung(), "Name:;Adresse1:;Adresse2:;Land:;PLZ:;Ort:");
}

// Line 1 names the buyer unless it only greets ("Firma", "Herrn Dr.") or is
// empty; the street lines lie between the name and the postcode line, which is
// never a street and never the name.
TEST_F(Käufer, NameAufZeileEinsOderNachAnrede) {
    const struct {
        QStringList zeilen; // Adresse1 to Adresse5
        Käuferanschrift aus;
    } fälle[] = {
        {{"Müller & Söhne GmbH", "Hauptstraße 12", "80331 München", "", ""},
         {"Müller & Söhne GmbH", "Hauptstraße 12", "", "80331", "München", "DE"}},
        {{"Firma", "Müller & Söhne GmbH", "Hauptstraße 12", "80331 München", ""},
         {"Müller & Söhne GmbH", "Hauptstraße 12", "", "80331", "München", "DE"}},
        {{"Herrn Dr.", "Hans Meier", "Ring 1", "10115 Berlin", ""}, {"Hans Meier", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Frau Erika Meier", "Ring 1", "10115 Berlin", "", ""}, {"Frau Erika Meier", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Müller GmbH", "Einkauf", "z. Hd. Frau Roth", "Hauptstr. 1", "80331 München"},
         {"Müller GmbH", "Einkauf", "z. Hd. Frau Roth, Hauptstr. 1", "80331", "München", "DE"}},
        {{"Firma", "Muster GmbH", "1010 Wien", "Österreich", ""}, {"Muster GmbH", "", "", "1010", "Wien", "DE"}},
        {{"", "Kunde", "", "", ""}, {"Kunde", "", "", "", "", ""}},
        {{"Firma", "Bau 2000 GmbH", "Am Hang", "", ""}, {"Bau 2000 GmbH", "Am Hang", "", "", "", ""}},
    };
    for (const auto& f : fälle) {
        Feldwerte kunde;
        for (int i = 0; i < f.zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 1), f.zeilen[i]);
        EXPECT_EQ(KäuferanschriftErmitteln(kunde).Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
}

// The invoice of a buyer named on line 1 carries his name and street and
// passes the official rules; the check table shows both as they are written.
TEST_F(Käufer, NameAufZeileEinsInDerERechnung) {
    const qint32 nummer = neueRechnung();
    pflichtangabenEintragen();
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse1 = 'Müller & Söhne GmbH', Adresse2 = 'Hauptstraße 12', "
                           "Adresse3 = '80331 München', Adresse4 = Null WHERE OPKontoNr = 'K1'",
                           jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " +
                                                              QString::number(nummer), jet::dbOpenSnapshot);
    for (const auto& [version, prüfprofil] : {std::pair{"2.1 EN 16931", "en16931"}, {"2.1 XRECHNUNG 3.0", "xrechnung"}}) {
        const QString datei = dir.file("rechnung.xml");
        QByteArray xml;
        ASSERT_EQ(ZUGFeRDXmlErzeugen(vorgang, datei, true, QString::fromUtf8(version), &xml).art,
                  ERechnungsergebnis::Art::Geschrieben);
        EXPECT_EQ(XmlWert(xml, "ram:BuyerTradeParty/ram:Name"), "Müller & Söhne GmbH");
        const QString anschrift = "ram:BuyerTradeParty/ram:PostalTradeAddress/";
        EXPECT_EQ(XmlWert(xml, anschrift + "ram:LineOne"), "Hauptstraße 12");
        EXPECT_EQ(XmlWert(xml, anschrift + "ram:PostcodeCode"), "80331");
        EXPECT_EQ(XmlWert(xml, anschrift + "ram:CityName"), "München");
        if (const auto urteil = AmtlichUrteilen(datei, QString::fromUtf8(prüfprofil))) {
            EXPECT_TRUE(urteil->bestanden) << version << "\n" << urteil->ausgabe.toStdString();
        }
    }
    grid::DatenArray tabelle;
    ERechnungDatenPruefen(tabelle, vorgang, "2.1 EN 16931");
    const qint64 geprüft = tabelle.Count(1);
    ERgKäuferZeigen(tabelle, vorgang);
    ASSERT_EQ(tabelle.Count(1), geprüft + 2);
    EXPECT_EQ(tabelle.Value(geprüft, 0), "Empfänger in der E-Rechnung");
    EXPECT_EQ(tabelle.Value(geprüft, 1), "Müller & Söhne GmbH");
    EXPECT_EQ(tabelle.Value(geprüft, 2), "Name des Käufers, wie er geschrieben wird");
    EXPECT_EQ(tabelle.Value(geprüft + 1, 1), "Hauptstraße 12");
}

// An alternative mapping replaces its part: a postcode takes the digits, a
// city the text behind them (or the whole text without digits).
TEST_F(Käufer, AlternativeZuordnung) {
    Feldwerte kunde = anschrift({"Muster GmbH", "Hauptstr. 5", "10115 Berlin", ""});
    kunde.setzen("Variofeld1", "Müller & Söhne");
    kunde.setzen("Variofeld2", "D-20095");
    kunde.setzen("Variofeld3", "Hamburg");
    kunde.setzen("Variofeld4", "at");
    for (const auto& [item, feld] : {std::pair{"Name", "{Kunden.Variofeld1}"}, {"PLZ", "Variofeld2"},
                                     {"Ort", "{Kunden.Variofeld3}"}, {"Land", "Variofeld4"}})
        EinstellungSchreiben(QString("ZUGFeRDKundenFeldAlternativ") + item, feld);
    EinstellungSchreiben("ZUGFeRDKundenFeldStandardAdresse1", "Variofeld1");
    const Käuferanschrift a = KäuferanschriftErmitteln(kunde);
    EXPECT_EQ(a.Zusammenfassung(), "Name:Müller & Söhne;Adresse1:Hauptstr. 5;Adresse2:;Land:at;PLZ:20095;Ort:Hamburg");
    EXPECT_TRUE(ZUGFeRDKaeuferParteiErzeugen(kunde, "2.1").startsWith(
        "<ram:BuyerTradeParty><ram:Name>M\xC3\xBCller &amp; S\xC3\xB6hne</ram:Name>"));
}

TEST_F(Käufer, ElementJeProfil) {
    Feldwerte kunde = anschrift({"Muster GmbH", "Hauptstr. 5", "Hof 2", "D-80331 München"});
    kunde.setzen("BTX", "einkauf@muster.de");
    kunde.setzen("UStIdNr", "DE123");
    const QByteArray anfang = "<ram:BuyerTradeParty><ram:Name>Muster GmbH</ram:Name><ram:PostalTradeAddress>"
                              "<ram:PostcodeCode>80331</ram:PostcodeCode><ram:LineOne>Hauptstr. 5</ram:LineOne>"
                              "<ram:LineTwo>Hof 2</ram:LineTwo><ram:CityName>M\xC3\xBCnchen</ram:CityName>"
                              "<ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>";
    const QByteArray ustId =
        "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">DE123</ram:ID></ram:SpecifiedTaxRegistration>";
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen(kunde, "2.1 EN 16931"), anfang + ustId + "</ram:BuyerTradeParty>");
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen(kunde, "2.1 XRECHNUNG 3.0"),
              anfang + "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">einkauf@muster.de</ram:URIID>"
                       "</ram:URIUniversalCommunication>" + ustId + "</ram:BuyerTradeParty>");
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen({}, "2.1 XRECHNUNG 3.0"),
              "<ram:BuyerTradeParty><ram:PostalTradeAddress></ram:PostalTradeAddress></ram:BuyerTradeParty>");
}

// A customer number with an apostrophe finds its customer; one that is not
// found gives an empty buyer, never the previous customer's data.
TEST_F(Käufer, KundennummerMitApostroph) {
    for (const QStringList& k : {QStringList{"10001", "Erster Kunde"}, QStringList{"O'Neil", "O'Neil Ltd"}})
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse2) VALUES (?, ?)", jet::dbFailOnError, {k[0], k[1]});
    EXPECT_EQ(KundeLesen("10001").text("Adresse2"), "Erster Kunde");
    EXPECT_EQ(KundeLesen("O'Neil").text("Adresse2"), "O'Neil Ltd");
    EXPECT_TRUE(KundeLesen("X' OR '1'='1").leer());
    EXPECT_TRUE(KundeLesen("").leer());
}

TEST(Land, IsoUndPostpraefixe) {
    for (const char* iso : {"DE", "AT", "CH", "FR", "US", "LI"}) EXPECT_TRUE(IsoLandcode(iso)) << iso;
    for (const char* kein : {"", "D", "de", "XY", "D-", "DEU", "Ös"}) EXPECT_FALSE(IsoLandcode(kein)) << kein;
    const struct { const char* text; const char* land; } fälle[] = {
        {"10115 Berlin", "DE"}, {"D-10115 Berlin", "DE"}, {"A-1010 Wien", "AT"}, {"CH-8001 Zürich", "CH"},
        {"FL-9490 Vaduz", "LI"}, {"PL-00-001 Warszawa", "PL"}, {"Wien", "Wi"}, {"", ""}, {"-1 x", "-1"}};
    for (const auto& f : fälle) EXPECT_EQ(LandAusText(f.text), f.land) << f.text;
}

} // namespace
} // namespace zarfin::test
