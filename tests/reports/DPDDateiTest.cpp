#include "ReportFirma.h"

#include "core/Codepages.h"
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/system/FileLock.h"
#include "reports/DPDDatei.h"
#include "reports/DruckAusgabeParameter.h"
#include "support/GepflanztesRohr.h"
#include "support/Schreibgrenze.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace zarfin::test {
namespace {

using DPD = ReportFirma;

// The parcel service routes by country and postcode, read from the whole address
// by the rule the e-invoice's buyer is read by: a postal prefix or a country line
// below the postcode line, which may be any line; the other lines stay the
// address lines. An address the rule cannot read gives none, never a guess.
TEST_F(DPD, LandPlzUndOrtAusDerGanzenAnschrift) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    const struct {
        std::array<const char*, 5> zeilen;
        const char* land;
        const char* plz;
        const char* ort;
        const char* adressen;
    } fälle[] = {
        {{"Müller GmbH", "Hauptstr. 5", "", "", "12345 Musterstadt"}, "DE", "12345", "Musterstadt", "Müller GmbH|Hauptstr. 5||"},
        {{"Müller GmbH", "Hauptstr. 5", "", "", "A-1010 Wien"}, "AT", "1010", "Wien", "Müller GmbH|Hauptstr. 5||"},
        {{"A", "B", "", "", "NL-1012 AB Amsterdam"}, "NL", "1012 AB", "Amsterdam", "A|B||"},
        {{"A", "B", "", "", "GB SW1A 1AA London"}, "GB", "SW1A 1AA", "London", "A|B||"},
        {{"A", "B", "", "", " CH-8001  Zürich "}, "CH", "8001", "Zürich", "A|B||"},
        {{"A", "B", "", "", "12345Musterstadt"}, "DE", "12345", "Musterstadt", "A|B||"},
        // A country line below the postcode line, in line 5 or in line 4.
        {{"Muster GmbH", "Ring 1", "", "1010 Wien", "Österreich"}, "AT", "1010", "Wien", "Muster GmbH|Ring 1|"},
        {{"Muster GmbH", "Ring 1", "1010 Wien", "Österreich", ""}, "AT", "1010", "Wien", "Muster GmbH|Ring 1|"},
        {{"Muster GmbH", "Ring 1", "8001 Zürich", "Schweiz", ""}, "CH", "8001", "Zürich", "Muster GmbH|Ring 1|"},
        // The town in line 3, as most customers keep it; a line below it stays an address line.
        {{"Müller GmbH", "Hauptstr. 5", "12345 Musterstadt", "", ""}, "DE", "12345", "Musterstadt", "Müller GmbH|Hauptstr. 5||"},
        {{"Firma", "Müller GmbH", "Hauptstr. 5", "12345 Musterstadt", "z. Hd. Frau Huber"}, "DE", "12345", "Musterstadt",
         "Firma|Müller GmbH|Hauptstr. 5|z. Hd. Frau Huber"},
    };
    for (const auto& f : fälle) {
        std::array<QString, 5> zeilen;
        for (std::size_t i = 0; i < 5; ++i) zeilen[i] = QString::fromUtf8(f.zeilen[i]);
        const std::optional<DPDOrt> o = DPDOrtLesen(zeilen);
        const QString name = QStringList(zeilen.begin(), zeilen.end()).join('|');
        ASSERT_TRUE(o) << name.toStdString();
        EXPECT_EQ(o->Country, QString::fromUtf8(f.land)) << name.toStdString();
        EXPECT_EQ(o->PLZ, QString::fromUtf8(f.plz)) << name.toStdString();
        EXPECT_EQ(o->Ort, QString::fromUtf8(f.ort)) << name.toStdString();
        EXPECT_EQ(o->Adressen.join('|'), QString::fromUtf8(f.adressen)) << name.toStdString();
    }
    // An Austrian seller's customers without a country live in Austria, as in the e-invoice.
    EinstellungSchreiben("ZUGFeRDVariableLand", "AT");
    EXPECT_EQ(DPDOrtLesen({"A", "Ring 1", "1010 Wien", "", ""})->Country, "AT");
    // A German seller writes no four-digit postcodes: "1010 Wien" names no country the parcel can go to.
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    EXPECT_FALSE(DPDOrtLesen({"A", "Ring 1", "1010 Wien", "", ""}));
    EXPECT_FALSE(DPDOrtLesen({"A", "Ring 1", "", "", "1010 Wien"}));
    EinstellungSchreiben("ZUGFeRDVariableLand", "AT");
    const std::array<const char*, 5> unlesbar[] = {
        {"Müller GmbH", "Hauptstr. 5", "", "", "Wien"}, {"Müller GmbH", "Hauptstr. 5", "Wien", "", ""},
        {"A", "B", "", "", "CH Zürich"},         {"", "", "", "", ""},
        {"A", "B", "", "", "XY-1234 Irgendwo"},  {"A", "B", "", "", "3. OG"},
        {"A", "B", "", "", "Wien 1010"},         {"A", "Rue de Rivoli 5", "Paris", "Frankreich", ""},
        // A postcode its named country does not write is no German or Austrian one.
        {"A", "B", "", "", "D-8033 München"},    {"A", "B", "", "", "A-80331 München"},
        {"A", "B", "8033 München", "Deutschland", ""},
    };
    for (const auto& z : unlesbar) {
        std::array<QString, 5> zeilen;
        for (std::size_t i = 0; i < 5; ++i) zeilen[i] = QString::fromUtf8(z[i]);
        EXPECT_FALSE(DPDOrtLesen(zeilen)) << QStringList(zeilen.begin(), zeilen.end()).join('|').toStdString();
    }
}

QString dateiText(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? TextAusCodepage(f.readAll(), 1252) : QString("<fehlt>");
}

// Lines are appended in the ANSI code page; the header starts a new file
// only, the delivery address wins when any of its lines holds text.
TEST_F(DPD, ZeilenWerdenAngefügtUndNieÜberschrieben) {
    for (const char* kunde : {"'10001', 'Müller GmbH', 'Hauptstr. 5', '12345 Musterstadt', '0711 1', 'm@x.de', NULL, NULL",
                              "'10002', 'Schmidt', 'Weg 1', 'NL 1011 Amsterdam', NULL, NULL, 'Lager Süd', 'A-1010 Wien'"})
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse1, Adresse2, Adresse5, Telefon1, BTX, Lieferadresse3, "
                               "Lieferadresse5) "
                               "VALUES (" + QString::fromUtf8(kunde) + ")",
                               jet::dbFailOnError);
    for (const char* vorgang : {"1, 'R', 'R-1', '10001'", "2, 'L', 'L-2', '10002'", "3, 'R', 'R-3', '99999'"})
        HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (" +
                                   QString::fromUtf8(vorgang) + ")",
                               jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.DPDDateiPfad = dir.file("dpd.txt");
    p.KopienAnzahl = 2;

    DPDDateiSchreiben(vorgang);
    EXPECT_FALSE(QFile::exists(p.DPDDateiPfad)) << "off writes nothing";
    p.DPDAusgabe = true;
    DPDDateiSchreiben(vorgang);
    vorgang.MoveNext();
    p.KopienAnzahl = 1;
    DPDDateiSchreiben(vorgang);
    EXPECT_EQ(dateiText(p.DPDDateiPfad),
              DPDKopfzeile + "\r\nNP;Müller GmbH;Hauptstr. 5;;;DE;12345;Musterstadt;2;R-1;0711 1;m@x.de"
                             "\r\nNP;;;Lager Süd;;AT;1010;Wien;1;L-2;;");
    EXPECT_TRUE(dialoge->shown().empty());

    // An address without a postcode line: told with customer, fields and what to do; the file stays.
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = 'Wien' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
    vorgang.MoveFirst();
    DPDDateiSchreiben(vorgang);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text,
              "Die Zeile des Vorgangs R-1 wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Land und "
              "Postleitzahl lassen sich aus der Anschrift des Kunden 10001 (Felder Adresse1 bis Adresse5: „Müller GmbH / "
              "Hauptstr. 5 / Wien“) nicht lesen.\r\rBitte tragen Sie dort eine Zeile mit Postleitzahl und Ort ein, im "
              "Ausland mit dem Länderkennzeichen davor (etwa „A-1010 Wien“) oder mit dem Land in der Zeile darunter, und "
              "drucken Sie den Vorgang erneut.");
    EXPECT_EQ(dateiText(p.DPDDateiPfad).count("\r\n"), 2);
    dialoge->clear();
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = '12345 Musterstadt' WHERE OPKontoNr = '10001'",
                           jet::dbFailOnError);
    vorgang.MoveNext();

    // An unknown customer: the warning, and the file stays.
    vorgang.MoveNext();
    DPDDateiSchreiben(vorgang);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Fehler beim Ermitteln der Kundendaten! Keine Daten gefunden.");
    EXPECT_EQ(dateiText(p.DPDDateiPfad).count("\r\n"), 2);
    dialoge->clear();

    // An existing empty file gets no header.
    vorgang.MoveFirst();
    p.DPDDateiPfad = dir.write("leer.txt", {});
    DPDDateiSchreiben(vorgang);
    EXPECT_EQ(dateiText(p.DPDDateiPfad), "\r\nNP;Müller GmbH;Hauptstr. 5;;;DE;12345;Musterstadt;1;R-1;0711 1;m@x.de");

    // A disk that fills up during the line: said so, and no half line is left.
    p.DPDDateiPfad = dir.write("voll.txt", DPDKopfzeile.toLatin1() + QByteArray(1000, ';'));
    const QString vorher = dateiText(p.DPDDateiPfad);
    {
        test::Schreibgrenze vollePlatte(QFileInfo(p.DPDDateiPfad).size() + 10);
        DPDDateiSchreiben(vorgang);
    }
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith("wurde nicht angefügt; die Datei bleibt, wie sie war."));
    EXPECT_EQ(dateiText(p.DPDDateiPfad), vorher);
    dialoge->clear();

    // A file that cannot be written: said so, nothing lost.
    QDir().mkpath(dir.file("ordner.txt"));
    p.DPDDateiPfad = dir.file("ordner.txt");
    DPDDateiSchreiben(vorgang);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Die DPD-Datei \"" + p.DPDDateiPfad + "\" kann nicht geschrieben werden."));
    dialoge->clear();

    // A lock file that stands there keeps nobody out; one that another workstation
    // holds, or a pipe under its name, keeps the line out within the wait, and says why.
    p.DPDDateiPfad = dir.write("geteilt.txt", DPDKopfzeile.toLatin1());
    dir.write("geteilt.txt.lock", "4711\nzarfin\nANDERER\n");
    DPDDateiSchreiben(vorgang);
    EXPECT_TRUE(dialoge->shown().empty());
    const QString mitZeile = dateiText(p.DPDDateiPfad);
    EXPECT_EQ(mitZeile.count("\r\n"), 1);
    {
        const system::FileLock anderer(p.DPDDateiPfad + ".lock", p.DPDDateiPfad, 0);
        QElapsedTimer dauer;
        dauer.start();
        DPDDateiSchreiben(vorgang);
        EXPECT_GE(dauer.elapsed(), 5000);
        EXPECT_LT(dauer.elapsed(), 6000);
    }
    QFile::remove(p.DPDDateiPfad + ".lock");
    const GepflanztesRohr rohr(p.DPDDateiPfad + ".lock");
    QElapsedTimer dauer;
    dauer.start();
    DPDDateiSchreiben(vorgang);
    EXPECT_LT(dauer.elapsed(), 1000);
    ASSERT_EQ(dialoge->shown().size(), 2u);
    EXPECT_TRUE(dialoge->shown()[0].text.endsWith("die Datei bleibt, wie sie war.\r\rDie Sperrdatei " + p.DPDDateiPfad +
                                                  ".lock hält ein anderer Arbeitsplatz; nach 5 Sekunden wurde nicht "
                                                  "länger gewartet."));
    EXPECT_TRUE(dialoge->shown()[1].text.contains("\r\r" + p.DPDDateiPfad + ".lock ist eine Gerätedatei, Pipe oder ein Socket"));
    EXPECT_EQ(dateiText(p.DPDDateiPfad), mitZeile);
    vorgang.Close();
}

// A name with a letter the parcel service's code page lacks is no line with
// "?" in it: the line stays out, the message names customer, field, letter and
// what to do, the file stays.
TEST_F(DPD, EinNameOhneZeichenDerCodepageBleibtDraußen) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse1, Adresse5) VALUES ('10001', ?, 'PL 90-001 Łódź')",
                           jet::dbFailOnError, {QString::fromUtf8("Łukasz Müller")});
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-1', '10001')",
                           jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.DPDAusgabe = true;
    p.KopienAnzahl = 1;
    for (const bool vorhanden : {false, true}) {
        dialoge->clear();
        p.DPDDateiPfad = vorhanden ? dir.write("dpd.txt", DPDKopfzeile.toLatin1()) : dir.file("neu.txt");
        DPDDateiSchreiben(vorgang);
        ASSERT_EQ(dialoge->shown().size(), 1u);
        EXPECT_EQ(dialoge->shown()[0].text,
                  "Die Zeile des Vorgangs R-1 wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Das Feld "
                  "Adresse1 des Kunden 10001 („Łukasz Müller“) enthält „Ł“, das es in der DPD-Datei (ANSI, "
                  "Windows-1252) nicht gibt.\r\rBitte schreiben Sie das Zeichen dort ohne Sonderzeichen (etwa „l“ "
                  "statt „ł“, „c“ statt „č“) und drucken Sie den Vorgang erneut.");
        EXPECT_EQ(dateiText(p.DPDDateiPfad), vorhanden ? DPDKopfzeile : QString("<fehlt>"));
    }
    vorgang.Close();
}

// A separator or a line break in a value would shift the parcel line's fields (the
// parcel service would read the country as the postcode): the line stays out, named
// by customer and field, or as the document's Ident-Nr, and character.
TEST_F(DPD, EinTrennzeichenInDerAnschriftBleibtDraußen) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse1, Adresse2, Adresse5) VALUES "
                           "('10001', 'Meier; Schulze GbR', 'Hauptstr. 5', '12345 Musterstadt')",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse1, Adresse2, Adresse5, Telefon1) VALUES "
                           "('10002', 'Meier', 'Hauptstr. 5', '12345 Musterstadt', ?)",
                           jet::dbFailOnError, {QStringLiteral("0711 1\r\n0711 2")});
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse1, Adresse5) VALUES ('10003', 'Meier', '12345 Musterstadt')",
                           jet::dbFailOnError);
    for (const char* vorgang : {"1, 'R', 'R-1', '10001'", "2, 'R', 'R-2', '10002'", "3, 'R', 'R;3', '10003'"})
        HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (" +
                                   QString::fromUtf8(vorgang) + ")",
                               jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (4, 'R', ?, '10003')",
                           jet::dbFailOnError, {QStringLiteral("R\n4")});
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.DPDAusgabe = true;
    p.KopienAnzahl = 1;
    p.DPDDateiPfad = dir.write("dpd.txt", DPDKopfzeile.toLatin1());
    const QString abgewiesen = "wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Das Feld ";
    for (const QString& erwartet :
         {"Die Zeile des Vorgangs R-1 " + abgewiesen + "Adresse1 des Kunden 10001 („Meier; Schulze GbR“) enthält „;“, "
          "das in der DPD-Datei die Felder trennt.\r\rBitte schreiben Sie dort ein anderes Zeichen (etwa „,“ statt "
          "„;“) und drucken Sie den Vorgang erneut.",
          "Die Zeile des Vorgangs R-2 " + abgewiesen + "Telefon1 des Kunden 10002 („0711 1\r\n0711 2“) enthält einen "
          "Zeilenumbruch, der in der DPD-Datei die Zeilen trennt.",
          // The document's own number goes into the line too.
          "Die Zeile des Vorgangs R;3 wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Die Ident-Nr des "
          "Vorgangs („R;3“) enthält „;“, das in der DPD-Datei die Felder trennt.",
          "Die Zeile des Vorgangs R\n4 wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Die Ident-Nr des "
          "Vorgangs („R\n4“) enthält einen Zeilenumbruch"}) {
        dialoge->clear();
        DPDDateiSchreiben(vorgang);
        ASSERT_EQ(dialoge->shown().size(), 1u);
        EXPECT_TRUE(dialoge->shown()[0].text.startsWith(erwartet)) << dialoge->shown()[0].text.toStdString();
        vorgang.MoveNext();
    }
    EXPECT_EQ(dateiText(p.DPDDateiPfad), DPDKopfzeile);
    vorgang.Close();
}

} // namespace
} // namespace zarfin::test
