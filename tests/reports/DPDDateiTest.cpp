#include "ReportFirma.h"

#include "core/Codepages.h"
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

// The parcel service routes by country and postcode: the fifth line read by the
// address rule, which knows prefixes before "-" or a blank and the postcodes
// as each country writes them; a line it cannot read gives none, never a guess.
TEST(DPDOrt, FünfteAdresszeileInLandPlzUndOrt) {
    const struct { const char* zeile; const char* land; const char* plz; const char* ort; } fälle[] = {
        {"12345 Musterstadt", "DE", "12345", "Musterstadt"},
        {"A-1010 Wien", "AT", "1010", "Wien"},
        {"D-80331 München", "DE", "80331", "München"},
        {"NL-1012 AB Amsterdam", "NL", "1012 AB", "Amsterdam"},
        {"GB SW1A 1AA London", "GB", "SW1A 1AA", "London"},
        {"NL 1011 Amsterdam", "NL", "1011", "Amsterdam"},
        {"D 80331 München Mitte", "DE", "80331", "München Mitte"},
        {" CH-8001  Zürich ", "CH", "8001", "Zürich"},
        {"12345Musterstadt", "DE", "12345", "Musterstadt"},
    };
    for (const auto& f : fälle) {
        const std::optional<DPDOrt> o = DPDOrtZerlegen(QString::fromUtf8(f.zeile));
        ASSERT_TRUE(o) << f.zeile;
        EXPECT_EQ(o->Country, QString::fromUtf8(f.land)) << f.zeile;
        EXPECT_EQ(o->PLZ, QString::fromUtf8(f.plz)) << f.zeile;
        EXPECT_EQ(o->Ort, QString::fromUtf8(f.ort)) << f.zeile;
    }
    for (const char* unlesbar : {"Musterstadt", "CH Zürich", "", "XY-1234 Irgendwo", "3. OG", "Wien 1010"})
        EXPECT_FALSE(DPDOrtZerlegen(QString::fromUtf8(unlesbar))) << unlesbar;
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

    // A fifth line without country and postcode: told with field, customer and what to
    // do; the file stays.
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = 'Wien' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
    vorgang.MoveFirst();
    DPDDateiSchreiben(vorgang);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text,
              "Die Zeile des Vorgangs R-1 wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: Land und "
              "Postleitzahl lassen sich aus dem Feld Adresse5 des Kunden 10001 („Wien“) nicht lesen.\r\rBitte tragen Sie "
              "dort Postleitzahl und Ort ein, im Ausland mit dem Länderkennzeichen davor (etwa „A-1010 Wien“), und "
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
// "?" in it: the line stays out, the message names the value, the file stays.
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
        EXPECT_TRUE(dialoge->shown()[0].text.contains(
            "wurde nicht angefügt; die Datei bleibt, wie sie war.\r\rDie Datei " + p.DPDDateiPfad +
            " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in ANSI (Windows-1252) nicht gibt"))
            << dialoge->shown()[0].text.toStdString();
        EXPECT_TRUE(dialoge->shown()[0].text.contains(QString::fromUtf8("NP;Łukasz Müller;")));
        EXPECT_EQ(dateiText(p.DPDDateiPfad), vorhanden ? DPDKopfzeile : QString("<fehlt>"));
    }
    vorgang.Close();
}

} // namespace
} // namespace zarfin::test
