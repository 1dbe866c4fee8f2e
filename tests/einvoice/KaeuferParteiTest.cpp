#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "einvoice/Feldwerte.h"
#include "einvoice/KaeuferPartei.h"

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
