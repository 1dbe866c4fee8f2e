#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "core/Feldwerte.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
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

// Name, street lines, postcode, city and country from the free address lines:
// only a line that begins with the postcode (or a postal prefix and "-") gives
// postcode and city; a prefix or a line below naming a country names a foreign
// one; any other line is an address line, and a postcode line without a country
// lies in the seller's.
TEST_F(Käufer, AnschriftAusDenAdresszeilen) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    const struct {
        QStringList zeilen;
        Käuferanschrift aus;
    } fälle[] = {
        {{"Muster GmbH", "Hauptstr. 5", "10115 Berlin", ""}, {"Muster GmbH", "Hauptstr. 5", "", "10115", "Berlin", "DE"}},
        {{"Muster GmbH", "Hauptstr. 5", "Postfach 12", "AT-1010 Wien"}, {"Muster GmbH", "Hauptstr. 5", "Postfach 12", "1010", "Wien", "AT"}},
        {{"Muster GmbH", "Ring 1", "1010 Wien", "Österreich"}, {"Muster GmbH", "Ring 1", "", "1010", "Wien", "AT"}},
        {{"Muster GmbH", "Ring 1", "8001 Zürich", "schweiz"}, {"Muster GmbH", "Ring 1", "", "8001", "Zürich", "CH"}},
        {{"Muster GmbH", "Ring 1", "1010 Wien", "AT"}, {"Muster GmbH", "Ring 1", "", "1010", "Wien", "AT"}},
        {{"", "", "", ""}, {"", "", "", "", "", ""}},
        {{"A", "B", "D-10115 Berlin", ""}, {"A", "B", "", "10115", "Berlin", "DE"}},
        {{"A", "B", "D - 10115 Berlin", ""}, {"A", "B", "", "10115", "Berlin", "DE"}},
        {{"A", "B", "CH-8001 Zürich", ""}, {"A", "B", "", "8001", "Zürich", "CH"}},
        {{"A", "B", "F-75001 Paris", ""}, {"A", "B", "", "75001", "Paris", "FR"}},
        {{"A", "B", "nl-1011 Amsterdam", ""}, {"A", "B", "", "1011", "Amsterdam", "NL"}},
        {{"A", "B", "XY-1234 Irgendwo", ""}, {"A", "B", "", "1234", "Irgendwo", ""}},
        {{" A ", " B ", " 80331  München ", ""}, {"A", "B", "", "80331", "München", "DE"}},
        // No postcode line: the street keeps its number, and no country is read ("Wien"
        // alone would be taken for the seller's), as the parcel-service file reads none.
        {{"Müller GmbH", "Hauptstr. 5", "", ""}, {"Müller GmbH", "Hauptstr. 5", "", "", "", ""}},
        {{"Müller GmbH", "Hauptstr. 5", "Gebäude 3", ""}, {"Müller GmbH", "Hauptstr. 5", "Gebäude 3", "", "", ""}},
        {{"Müller GmbH", "Postfach 10 20 30", "", ""}, {"Müller GmbH", "Postfach 10 20 30", "", "", "", ""}},
        {{"A", "B", "Berlin 10115", ""}, {"A", "B", "Berlin 10115", "", "", ""}},
        {{"Müller GmbH", "", "", ""}, {"Müller GmbH", "", "", "", "", ""}},
        {{"Müller GmbH", "Hauptstr. 5", "Wien", ""}, {"Müller GmbH", "Hauptstr. 5", "Wien", "", "", ""}},
        // A prefix in capitals before a blank is read as before "-" where it names a country.
        {{"A", "B", "PL 00-950 Warszawa", ""}, {"A", "B", "", "00-950", "Warszawa", "PL"}},
        {{"A", "B", "A 1010 Wien", ""}, {"A", "B", "", "1010", "Wien", "AT"}},
        {{"A", "B", "D 10115 Berlin", ""}, {"A", "B", "", "10115", "Berlin", "DE"}},
        {{"A", "B", "CH  8001 Zürich", ""}, {"A", "B", "", "8001", "Zürich", "CH"}},
        {{"A", "B", "GB SW1A 1AA London", ""}, {"A", "B", "", "SW1A 1AA", "London", "GB"}},
        {{"A", "B", "XY 1234 Irgendwo", ""}, {"A", "B", "XY 1234 Irgendwo", "", "", ""}},
        {{"A", "Am 5", "10115 Berlin", ""}, {"A", "Am 5", "", "10115", "Berlin", "DE"}},
        // A line below the city that names no country is an address line.
        {{"A", "Ring 1", "10115 Berlin", "z. Hd. Herrn Meier"}, {"A", "Ring 1", "z. Hd. Herrn Meier", "10115", "Berlin", "DE"}},
        {{"A", "Ring 1", "10115 Berlin", "Abteilung Einkauf"}, {"A", "Ring 1", "Abteilung Einkauf", "10115", "Berlin", "DE"}},
        {{"A", "10115 Berlin", "Postfach 12 34", ""}, {"A", "Postfach 12 34", "", "10115", "Berlin", "DE"}},
        {{"A", "Ring 1", "10115 Berlin", "Postfach 12 34"}, {"A", "Ring 1", "Postfach 12 34", "10115", "Berlin", "DE"}},
        // So is one word that names no country, and a house or a floor is no postcode line.
        {{"A", "Ring 1", "10115 Berlin", "Einkauf"}, {"A", "Ring 1", "Einkauf", "10115", "Berlin", "DE"}},
        {{"A", "Ring 1", "F 75001 Paris", "Einkauf"}, {"A", "Ring 1", "Einkauf", "75001", "Paris", "FR"}},
        {{"A", "Ring 1", "F-75001 Paris", "Einkauf"}, {"A", "Ring 1", "Einkauf", "75001", "Paris", "FR"}},
        {{"Muster GmbH", "Ring 1", "75001 Paris", "Atlantis"}, {"Muster GmbH", "Ring 1", "Atlantis", "75001", "Paris", "DE"}},
        {{"A", "Ring 1", "10115 Berlin", "3. OG"}, {"A", "Ring 1", "3. OG", "10115", "Berlin", "DE"}},
        {{"A", "Ring 1", "A-1010 Wien", "2 Treppen"}, {"A", "Ring 1", "2 Treppen", "1010", "Wien", "AT"}},
        {{"A", "Ring 1", "3. OG", ""}, {"A", "Ring 1", "3. OG", "", "", ""}},
    };
    for (const auto& f : fälle) {
        const Käuferanschrift a = KäuferanschriftErmitteln(anschrift(f.zeilen), {});
        EXPECT_EQ(a.Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
    // A line between the city and the country line is an address line; the postcode stays.
    const struct {
        QStringList zeilen; // Adresse1 to Adresse5
        Käuferanschrift aus;
    } dazwischen[] = {
        {{"Muster GmbH", "Ring 1", "1010 Wien", "z. Hd. Frau Huber", "Österreich"},
         {"Muster GmbH", "Ring 1", "z. Hd. Frau Huber", "1010", "Wien", "AT"}},
        {{"Muster GmbH", "Ring 1", "75001 Paris", "3. OG", "Frankreich"}, {"Muster GmbH", "Ring 1", "3. OG", "75001", "Paris", "FR"}},
        {{"Muster GmbH", "1012 LG Amsterdam", "Einkauf", "z. Hd. Frau Smit", "Niederlande"},
         {"Muster GmbH", "Einkauf", "z. Hd. Frau Smit", "1012 LG", "Amsterdam", "NL"}},
    };
    for (const auto& f : dazwischen) {
        Feldwerte kunde;
        for (int i = 0; i < f.zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 1), f.zeilen[i]);
        EXPECT_EQ(KäuferanschriftErmitteln(kunde, {}).Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
    EXPECT_EQ(KäuferanschriftErmitteln({}, {}).Zusammenfassung(), "Name:;Adresse1:;Adresse2:;Land:;PLZ:;Ort:");
    // Foreign addresses: the postcode as the country writes it, with its blank or
    // hyphen, the country from the prefix or a line naming it in German or English.
    const struct {
        QStringList zeilen;
        Käuferanschrift aus;
    } ausland[] = {
        {{"A", "B", "NL-1012 LG Amsterdam", ""}, {"A", "B", "", "1012 LG", "Amsterdam", "NL"}},
        {{"A", "B", "NL-1012LG Amsterdam", ""}, {"A", "B", "", "1012LG", "Amsterdam", "NL"}},
        {{"A", "B", "PL-00-950 Warszawa", ""}, {"A", "B", "", "00-950", "Warszawa", "PL"}},
        {{"A", "B", "P-1100-053 Lisboa", ""}, {"A", "B", "", "1100-053", "Lisboa", "PT"}},
        {{"A", "B", "S-111 51 Stockholm", ""}, {"A", "B", "", "111 51", "Stockholm", "SE"}},
        {{"A", "B", "GB-SW1A 1AA London", ""}, {"A", "B", "", "SW1A 1AA", "London", "GB"}},
        {{"A", "B", "London SW1A 1AA", "Großbritannien"}, {"A", "B", "", "SW1A 1AA", "London", "GB"}},
        {{"A", "B", "EC1A 1BB London", "United Kingdom"}, {"A", "B", "", "EC1A 1BB", "London", "GB"}},
        {{"A", "B", "New York, NY 10001", "USA"}, {"A", "B", "", "10001", "New York, NY", "US"}},
        {{"A", "B", "1012 LG Amsterdam", "Niederlande"}, {"A", "B", "", "1012 LG", "Amsterdam", "NL"}},
        {{"A", "B", "00-950 Warszawa", "Polen"}, {"A", "B", "", "00-950", "Warszawa", "PL"}},
        {{"A", "B", "75001 Paris", "Frankreich"}, {"A", "B", "", "75001", "Paris", "FR"}},
        {{"A", "B", "1000 Bruxelles", "Belgien"}, {"A", "B", "", "1000", "Bruxelles", "BE"}},
        {{"A", "B", "00100 Roma", "ITALIEN"}, {"A", "B", "", "00100", "Roma", "IT"}},
        {{"A", "B", "1100-053 Lisboa", "Portugal"}, {"A", "B", "", "1100-053", "Lisboa", "PT"}},
        {{"A", "B", "2000 Antwerpen", "Belgium"}, {"A", "B", "", "2000", "Antwerpen", "BE"}},
        {{"A", "B", "VLT 1117 Valletta", "Malta"}, {"A", "B", "", "VLT 1117", "Valletta", "MT"}},
        {{"A", "Rue de Rivoli 5", "Paris", "Frankreich"}, {"A", "Rue de Rivoli 5", "Paris", "", "", "FR"}},
        {{"A", "B", "Hauptstr. 5", "Frankreich"}, {"A", "B", "Hauptstr. 5", "", "", "FR"}},
        {{"A", "B", "Postfach 12", "PL-00-950 Warszawa"}, {"A", "B", "Postfach 12", "00-950", "Warszawa", "PL"}},
    };
    for (const auto& f : ausland) {
        const Käuferanschrift a = KäuferanschriftErmitteln(anschrift(f.zeilen), {});
        EXPECT_EQ(a.Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
    // An Austrian seller's customers without a country live in Austria.
    EinstellungSchreiben("ZUGFeRDVariableLand", "AT");
    EXPECT_EQ(KäuferanschriftErmitteln(anschrift({"Muster GmbH", "Ring 1", "1010 Wien", ""}), {}).Land, "AT");
}

// Line 1 names the buyer unless it only greets ("Firma", "Hr.", "Herrn Dr.",
// with or without "." or ":", in any case) or is empty; the street lines lie
// between the name and the postcode line, which is never a street and never the name.
TEST_F(Käufer, NameAufZeileEinsOderNachAnrede) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    for (const char* anrede : {"Firma", "Firma:", "FIRMA", "Fa.", "Fa", "Herrn", "Herr", "Hr.", "hr", "Hrn.", "Frau",
                               "Fr.", "Frl.", "Fräulein", "Familie", "Fam.", "Fam", "Eheleute", "Herren", "Herrn Dr.",
                               "Frau Prof. Dr.", "Dr.", "Herr und Frau", "Hr. u. Fr.", "Hr./Fr.", "Herrn und Frau Dr.",
                               "An die", "An", "Mr.", "Mrs", "Ms.", "Mr. & Mrs.", "Messrs.", "Madame",
                               "Frau Dr. med.", "Herrn Dr.-Ing.", "Herrn Prof. Dr. rer. nat.", "Frau Dipl.-Kfm.",
                               "Herrn Dr. med. dent.", "Frau Mag."}) {
        Feldwerte kunde;
        const QStringList zeilen{QString::fromUtf8(anrede), "Hans Meier", "Ring 1", "10115 Berlin", ""};
        for (int i = 0; i < zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 1), zeilen[i]);
        EXPECT_EQ(KäuferanschriftErmitteln(kunde, {}).Zusammenfassung(),
                  "Name:Hans Meier;Adresse1:Ring 1;Adresse2:;Land:DE;PLZ:10115;Ort:Berlin")
            << anrede;
    }
    const struct {
        QStringList zeilen; // Adresse1 to Adresse5
        Käuferanschrift aus;
    } fälle[] = {
        {{"Müller & Söhne GmbH", "Hauptstraße 12", "80331 München", "", ""},
         {"Müller & Söhne GmbH", "Hauptstraße 12", "", "80331", "München", "DE"}},
        {{"Frau Erika Meier", "Ring 1", "10115 Berlin", "", ""}, {"Frau Erika Meier", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Firma Müller GmbH", "Ring 1", "10115 Berlin", "", ""}, {"Firma Müller GmbH", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Dr. Hans Meier", "Ring 1", "10115 Berlin", "", ""}, {"Dr. Hans Meier", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Herrmann KG", "Ring 1", "10115 Berlin", "", ""}, {"Herrmann KG", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Die Bäckerei", "Ring 1", "10115 Berlin", "", ""}, {"Die Bäckerei", "Ring 1", "", "10115", "Berlin", "DE"}},
        {{"Müller GmbH", "Einkauf", "z. Hd. Frau Roth", "Hauptstr. 1", "80331 München"},
         {"Müller GmbH", "Einkauf", "z. Hd. Frau Roth, Hauptstr. 1", "80331", "München", "DE"}},
        {{"Firma", "Muster GmbH", "1010 Wien", "Österreich", ""}, {"Muster GmbH", "", "", "1010", "Wien", "AT"}},
        {{"", "Kunde", "", "", ""}, {"Kunde", "", "", "", "", ""}},
        {{"Firma", "Bau 2000 GmbH", "Am Hang", "", ""}, {"Bau 2000 GmbH", "Am Hang", "", "", "", ""}},
        {{"Hr.", "Hans Meier", "Hauptstr. 5", "", ""}, {"Hans Meier", "Hauptstr. 5", "", "", "", ""}},
    };
    for (const auto& f : fälle) {
        Feldwerte kunde;
        for (int i = 0; i < f.zeilen.size(); ++i) kunde.setzen("Adresse" + QString::number(i + 1), f.zeilen[i]);
        EXPECT_EQ(KäuferanschriftErmitteln(kunde, {}).Zusammenfassung(), f.aus.Zusammenfassung()) << f.zeilen.join('|').toStdString();
    }
}

// Salutations and address shapes as they reach the e-invoice: the buyer's name,
// street, postcode and a valid country code, each XML judged by the official
// rules of XRechnung, which include EN 16931 (an address without a postcode line
// names no country: the check refuses it before any XML is written).
TEST_F(Käufer, AnredenUndAnschriftenInDerERechnung) {
    const qint32 nummer = neueRechnung();
    pflichtangabenEintragen();
    const struct {
        QStringList zeilen; // Adresse1 to Adresse5
        const char* name;
        const char* straße;
        const char* plz;
        const char* land;
    } fälle[] = {
        {{"Hr.", "Hans Meier", "Ring 1", "10115 Berlin", ""}, "Hans Meier", "Ring 1", "10115", "DE"},
        {{"Firma:", "Müller & Söhne GmbH", "Hauptstraße 12", "80331 München", ""}, "Müller & Söhne GmbH", "Hauptstraße 12", "80331", "DE"},
        {{"Mr. & Mrs.", "John Smith", "Ring 1", "A-1010 Wien", ""}, "John Smith", "Ring 1", "1010", "AT"},
        {{"Fam.", "Meier", "Seeweg 2", "8001 Zürich", "Schweiz"}, "Meier", "Seeweg 2", "8001", "CH"},
        // Foreign buyers: the postcode as the country writes it, the country from the prefix or a German name.
        {{"Firma", "Muster B.V.", "Damrak 1", "NL-1012 LG Amsterdam", ""}, "Muster B.V.", "Damrak 1", "1012 LG", "NL"},
        {{"Frau Dr. med.", "Anna Kowalska", "ul. Krucza 5", "PL-00-950 Warszawa", ""}, "Anna Kowalska", "ul. Krucza 5", "00-950", "PL"},
        {{"", "Muster Lda.", "Rua Augusta 1", "P-1100-053 Lisboa", ""}, "Muster Lda.", "Rua Augusta 1", "1100-053", "PT"},
        {{"", "Muster AB", "Drottninggatan 1", "S-111 51 Stockholm", ""}, "Muster AB", "Drottninggatan 1", "111 51", "SE"},
        {{"", "Muster Ltd", "10 Downing Street", "GB-SW1A 2AA London", ""}, "Muster Ltd", "10 Downing Street", "SW1A 2AA", "GB"},
        {{"", "Muster Ltd", "10 Downing Street", "London SW1A 2AA", "Großbritannien"}, "Muster Ltd", "10 Downing Street", "SW1A 2AA", "GB"},
        {{"", "Muster SARL", "Rue de Rivoli 5", "75001 Paris", "Frankreich"}, "Muster SARL", "Rue de Rivoli 5", "75001", "FR"},
        // A prefix before a blank names the country as before "-".
        {{"", "Muster Sp. z o.o.", "ul. Krucza 5", "PL 00-950 Warszawa", ""}, "Muster Sp. z o.o.", "ul. Krucza 5", "00-950", "PL"},
        {{"", "Muster GmbH", "Ring 1", "A 1010 Wien", ""}, "Muster GmbH", "Ring 1", "1010", "AT"},
        // Lines below the city that name no country stay address lines of a German buyer.
        {{"", "Muster GmbH", "Ring 1", "10115 Berlin", "z. Hd. Herrn Meier"}, "Muster GmbH", "Ring 1", "10115", "DE"},
        {{"", "Muster GmbH", "Ring 1", "10115 Berlin", "Abteilung Einkauf"}, "Muster GmbH", "Ring 1", "10115", "DE"},
        {{"", "Muster GmbH", "10115 Berlin", "Postfach 12 34", ""}, "Muster GmbH", "Postfach 12 34", "10115", "DE"},
        {{"", "Muster GmbH", "Ring 1", "10115 Berlin", "3. OG"}, "Muster GmbH", "Ring 1", "10115", "DE"},
        {{"", "Muster SARL", "Rue de Rivoli 5", "F 75001 Paris", "Einkauf"}, "Muster SARL", "Rue de Rivoli 5", "75001", "FR"},
        {{"Muster GmbH", "Ring 1", "1010 Wien", "z. Hd. Frau Huber", "Österreich"}, "Muster GmbH", "Ring 1", "1010", "AT"},
    };
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " +
                                                              QString::number(nummer), jet::dbOpenSnapshot);
    for (const auto& f : fälle) {
        QStringList zuweisungen;
        QVariantList werte;
        for (int i = 0; i < 5; ++i) {
            zuweisungen << "Adresse" + QString::number(i + 1) + " = ?";
            werte << f.zeilen.value(i);
        }
        HauptDatenbank.Execute("UPDATE Kunden SET " + zuweisungen.join(", ") + " WHERE OPKontoNr = 'K1'",
                               jet::dbFailOnError, werte);
        const QString datei = dir.file("rechnung.xml");
        QByteArray xml;
        ASSERT_EQ(ZUGFeRDXmlErzeugen(vorgang, datei, true, "2.1 XRECHNUNG 3.0", &xml).art,
                  ERechnungsergebnis::Art::Geschrieben);
        const QString anschrift = "ram:BuyerTradeParty/ram:PostalTradeAddress/";
        EXPECT_EQ(XmlWert(xml, "ram:BuyerTradeParty/ram:Name"), QString::fromUtf8(f.name)) << f.name;
        EXPECT_EQ(XmlWert(xml, anschrift + "ram:LineOne"), QString::fromUtf8(f.straße)) << f.name;
        EXPECT_EQ(XmlWerte(xml, anschrift + "ram:PostcodeCode").join('|'), QString::fromUtf8(f.plz)) << f.name;
        EXPECT_EQ(XmlWert(xml, anschrift + "ram:CountryID"), QString::fromUtf8(f.land)) << f.name;
        if (const auto urteil = AmtlichUrteilen(datei, "xrechnung")) {
            EXPECT_TRUE(urteil->bestanden) << f.name << "\n" << urteil->ausgabe.toStdString();
        }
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
    const Käuferanschrift a = KäuferanschriftErmitteln(kunde, {});
    EXPECT_EQ(a.Zusammenfassung(), "Name:Müller & Söhne;Adresse1:Hauptstr. 5;Adresse2:;Land:AT;PLZ:20095;Ort:Hamburg");
    EXPECT_TRUE(ZUGFeRDKaeuferParteiErzeugen(kunde, {}, "2.1").startsWith(
        "<ram:BuyerTradeParty><ram:Name>M\xC3\xBCller &amp; S\xC3\xB6hne</ram:Name>"));
}

// The page is addressed to the transaction's invoice address where it holds
// one: the buyer is read from it by the same rule, as typed (no customer field
// replaces a part), in any line ends; a blank one leaves the customer's.
TEST_F(Käufer, RechnungsanschriftDesVorgangs) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    Feldwerte kunde = anschrift({"Müller & Söhne GmbH", "Hauptstraße 12", "80331 München", ""});
    kunde.setzen("Variofeld1", "Name aus dem Kundenfeld");
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativName", "Variofeld1");
    const QString holding = "Müller Holding AG\r\nZentrale Buchhaltung\r\nPostfach 12 34\r\n20095 Hamburg";
    const Käuferanschrift a = KäuferanschriftErmitteln(kunde, holding);
    EXPECT_EQ(a.Zusammenfassung(),
              "Name:Müller Holding AG;Adresse1:Zentrale Buchhaltung;Adresse2:Postfach 12 34;Land:DE;PLZ:20095;Ort:Hamburg");
    EXPECT_TRUE(a.AusRechnungsanschrift);
    EXPECT_EQ(KäuferanschriftErmitteln(kunde, "Müller Holding AG\nPostfach 12 34\n20095 Hamburg").Zusammenfassung(),
              "Name:Müller Holding AG;Adresse1:Postfach 12 34;Adresse2:;Land:DE;PLZ:20095;Ort:Hamburg");
    const Käuferanschrift leer = KäuferanschriftErmitteln(kunde, " \r\n ");
    EXPECT_FALSE(leer.AusRechnungsanschrift);
    EXPECT_EQ(leer.Zusammenfassung(),
              "Name:Name aus dem Kundenfeld;Adresse1:Hauptstraße 12;Adresse2:;Land:DE;PLZ:80331;Ort:München");
    EXPECT_TRUE(ZUGFeRDKaeuferParteiErzeugen(kunde, holding, "2.1")
                    .startsWith("<ram:BuyerTradeParty><ram:Name>M\xC3\xBCller Holding AG</ram:Name><ram:PostalTradeAddress>"
                                "<ram:PostcodeCode>20095</ram:PostcodeCode><ram:LineOne>Zentrale Buchhaltung</ram:LineOne>"
                                "<ram:LineTwo>Postfach 12 34</ram:LineTwo><ram:CityName>Hamburg</ram:CityName>"
                                "<ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>"));
}

// A postcode line that names no country and whose postcode the seller's
// country does not write ("1010 Wien" for a German seller) names no country,
// as "Wien" alone; a country line or prefix, or an Austrian seller, names it.
TEST_F(Käufer, FremdePostleitzahlOhneLand) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    const Käuferanschrift wien = KäuferanschriftErmitteln(anschrift({"Muster GmbH", "Ring 1", "1010 Wien", ""}), {});
    EXPECT_EQ(wien.Zusammenfassung(), "Name:Muster GmbH;Adresse1:Ring 1;Adresse2:;Land:;PLZ:1010;Ort:Wien");
    EXPECT_TRUE(wien.FremdePostleitzahl);
    EXPECT_FALSE(ZUGFeRDKaeuferParteiErzeugen(anschrift({"Muster GmbH", "Ring 1", "1010 Wien", ""}), {}, "2.1")
                     .contains("CountryID"));
    for (const QStringList& zeilen : {QStringList{"Muster GmbH", "Ring 1", "A-1010 Wien", ""},
                                      QStringList{"Muster GmbH", "Ring 1", "1010 Wien", "Österreich"}}) {
        const Käuferanschrift a = KäuferanschriftErmitteln(anschrift(zeilen), {});
        EXPECT_EQ(a.Land, "AT") << zeilen.join('|').toStdString();
        EXPECT_FALSE(a.FremdePostleitzahl);
    }
    EinstellungSchreiben("ZUGFeRDVariableLand", "AT");
    EXPECT_EQ(KäuferanschriftErmitteln(anschrift({"Muster GmbH", "Ring 1", "1010 Wien", ""}), {}).Land, "AT");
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
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen(kunde, {}, "2.1 EN 16931"), anfang + ustId + "</ram:BuyerTradeParty>");
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen(kunde, {}, "2.1 XRECHNUNG 3.0"),
              anfang + "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">einkauf@muster.de</ram:URIID>"
                       "</ram:URIUniversalCommunication>" + ustId + "</ram:BuyerTradeParty>");
    EXPECT_EQ(ZUGFeRDKaeuferParteiErzeugen({}, {}, "2.1 XRECHNUNG 3.0"),
              "<ram:BuyerTradeParty><ram:PostalTradeAddress></ram:PostalTradeAddress></ram:BuyerTradeParty>");
}

// A customer number with an apostrophe finds its customer; one that is not
// found gives an empty buyer, never the previous customer's data.
TEST_F(Käufer, KundennummerMitApostroph) {
    for (const QStringList& k : {QStringList{"10001", "Erster Kunde"}, QStringList{"O'Neil", "O'Neil Ltd"}})
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse2) VALUES (?, ?)", jet::dbFailOnError, {k[0], k[1]});
    EXPECT_EQ(ERechnungKunde("10001").text("Adresse2"), "Erster Kunde");
    EXPECT_EQ(ERechnungKunde("O'Neil").text("Adresse2"), "O'Neil Ltd");
    EXPECT_TRUE(ERechnungKunde("X' OR '1'='1").leer());
    EXPECT_TRUE(ERechnungKunde("").leer());
}

// Whatever names a country gives its ISO code; anything else gives none, never
// two letters of a street or a city.
TEST(Land, IsoUndPostpraefixe) {
    for (const char* iso : {"DE", "AT", "CH", "FR", "US", "LI"}) EXPECT_TRUE(IsoLandcode(iso)) << iso;
    for (const char* kein : {"", "D", "de", "XY", "D-", "DEU", "Ös"}) EXPECT_FALSE(IsoLandcode(kein)) << kein;
    const struct { const char* text; const char* land; } fälle[] = {
        {"D-10115 Berlin", "DE"}, {"A-1010 Wien", "AT"}, {"CH-8001 Zürich", "CH"}, {"FL-9490 Vaduz", "LI"},
        {"PL-00-001 Warszawa", "PL"}, {"at", "AT"}, {" DE ", "DE"}, {"D", "DE"}, {"A", "AT"}, {"Deutschland", "DE"},
        {"Österreich", "AT"}, {"SCHWEIZ", "CH"}, {"Italien", "IT"}, {"France", "FR"}, {"Nederland", "NL"},
        {"United Kingdom", "GB"}, {"10115 Berlin", ""}, {"Wien", ""}, {"Hauptstr. 5", ""}, {"XY-1234", ""},
        {"", ""}, {"-1 x", ""}, {"Frankreich", "FR"}, {"Niederlande", "NL"}, {"Polen", "PL"},
        {"Großbritannien", "GB"}, {"Vereinigtes  Königreich", "GB"}, {"Tschechien", "CZ"}, {"Spanien", "ES"},
        {"Vereinigte Staaten", "US"}, {"Russland", "RU"}, {"Netherlands", "NL"}, {"GB-SW1A 1AA London", "GB"},
        {"NL-1012 LG Amsterdam", "NL"}, {"XY-AB1 2CD", ""}};
    for (const auto& f : fälle) EXPECT_EQ(LandAusText(QString::fromUtf8(f.text)), f.land) << f.text;
}

} // namespace
} // namespace zarfin::test
