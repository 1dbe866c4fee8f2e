// The text export of a recordset: the name line, values as plain regional
// texts, quoting, memo line breaks, the separator as typed, the rows from the
// current one on, the target path and a failing write.
#include "core/DateiHilfen.h"
#include "exchange/Datenexport.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"
#include "support/Schreibgrenze.h"

#include <QLocale>

namespace zarfin {
namespace {

struct Textexport : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis, Text) VALUES "
                               "('K1', #12/13/2026#, 'Müller \"Bau\"', 'erste\r\nzweite')",
                               jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K2', 'Meier')", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Preis) VALUES ('A1', 1234.5)", jet::dbFailOnError);
    }
    jet::Recordset satz(const QString& sql) { return HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot); }
};

TEST_F(Textexport, RowsBecomeDelimitedLinesInCodePage1252) {
    const QString datei = dir.file("k.txt");
    jet::Recordset kontakte = satz("SELECT KundenNr, Datum, Kurzhinweis, Text FROM Kontakte ORDER BY KundenNr");
    ASSERT_FALSE(TextExportSchreiben(kontakte, datei, {}).has_value());
    EXPECT_EQ(DateiBytesLesen(datei), QByteArray("KundenNr;Datum;Kurzhinweis;Text\r\n"
                                                 "K1;13.12.2026;M\xfcller \"Bau\";erste zweite\r\n"
                                                 "K2;;Meier;\r\n"));

    // Quoted values (apostrophes where the value holds a double quote), the separator as typed.
    jet::Recordset nochmal = satz("SELECT KundenNr, Kurzhinweis FROM Kontakte ORDER BY KundenNr");
    TextExportOptionen optionen;
    optionen.Feldnamen = false;
    optionen.Anführungszeichen = true;
    optionen.Trenner = " | ";
    ASSERT_FALSE(TextExportSchreiben(nochmal, datei, optionen).has_value());
    EXPECT_EQ(DateiLesen(datei), "\"K1\" | 'Müller \"Bau\"'\r\n\"K2\" | \"Meier\"\r\n");

    // From the current row on; numbers without thousands separators; pictures left out.
    jet::Recordset artikel = satz("SELECT Nummer, Grafik, Preis FROM Artikel");
    optionen = {};
    optionen.Trenner = "";
    ASSERT_FALSE(TextExportSchreiben(artikel, datei, optionen).has_value());
    EXPECT_EQ(DateiLesen(datei), "NummerPreis\r\nA11234,5\r\n");
    ASSERT_FALSE(TextExportSchreiben(artikel, datei, optionen).has_value());
    EXPECT_EQ(DateiLesen(datei), "NummerPreis\r\n");
}

// Grid mode: the captions in display order with CR LF as a blank, shares of a
// "%" column times 100, CR LF inside text columns as a blank, the quote rule.
TEST(GridExport, RowsAndColumnsAsShown) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    test::TempDir dir;
    grid::DatenArray daten(0, 1, 0, 2);
    daten.setColumnType(0, grid::DatenArray::Text);
    daten.setValue(0, 0, "Müller\r\nBau");
    daten.setValue(0, 1, 0.125);
    daten.setValue(0, 2, 1234.5);
    daten.setValue(1, 0, "Say \"hi\"");
    daten.setValue(1, 2, -2);
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2"});
    spalten.columns[0].caption = "Kunde\r\nName";
    spalten.columns[1].caption = "Anteil";
    spalten.columns[1].numberFormat = "0.0%";
    spalten.columns[2].caption = "Umsatz\r\n2026";
    const QString datei = dir.file("g.txt");
    ASSERT_FALSE(TextExportSchreiben(daten, spalten, datei, {}).has_value());
    EXPECT_EQ(DateiBytesLesen(datei), QByteArray("Kunde Name;Anteil;Umsatz 2026\r\nM\xfcller Bau;12,5;1234,5\r\nSay \"hi\";;-2\r\n"));

    TextExportOptionen optionen;
    optionen.Anführungszeichen = true;
    optionen.Feldnamen = false;
    ASSERT_FALSE(TextExportSchreiben(daten, spalten, datei, optionen).has_value());
    EXPECT_EQ(DateiLesen(datei), "\"Müller Bau\";\"12,5\";\"1234,5\"\r\n'Say \"hi\"';\"\";\"-2\"\r\n");
}

TEST_F(Textexport, PathAndFailure) {
    EXPECT_EQ(ExportZielpfad("EXPORT.TXT", "/daten/firma/ZARFIN.MDB"), "/daten/firma/EXPORT.TXT");
    EXPECT_EQ(ExportZielpfad("C:\\Daten\\x.txt", "/daten/firma/ZARFIN.MDB"), "C:\\Daten\\x.txt");
    EXPECT_EQ(ExportSpeicherSchlüssel("KundenHistorie"), "ExportKundenHistorie");

    jet::Recordset kontakte = satz("SELECT KundenNr FROM Kontakte");
    const std::optional<ExportFehler> fehler = TextExportSchreiben(kontakte, dir.file("fehlt/k.txt"), {});
    ASSERT_TRUE(fehler.has_value());
    EXPECT_TRUE(ExportFehlerText(*fehler).startsWith("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 75\rBeschreibung: "));

    // A disk that fills up: the write error, and the previous file as it was.
    const QString alt = dir.write("k.txt", "alt");
    jet::Recordset nochmal = satz("SELECT KundenNr FROM Kontakte");
    std::optional<ExportFehler> voll;
    {
        test::Schreibgrenze vollePlatte(8);
        voll = TextExportSchreiben(nochmal, alt, {});
    }
    ASSERT_TRUE(voll.has_value());
    EXPECT_EQ(voll->nummer, 61);
    EXPECT_EQ(DateiBytesLesen(alt), "alt");
}

// A value with letters 1252 lacks would arrive as "?": the file is refused, the
// older one kept, and the message names the file, the rows and the first value.
TEST_F(Textexport, ZeichenAußerhalbVon1252VerweigernDieDatei) {
    HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K3', 'Łódź')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('K4', 'Șelaru')", jet::dbFailOnError);
    // The same rows as a grid shows them.
    grid::DatenArray daten(0, 3, 0, 0);
    daten.setColumnType(0, grid::DatenArray::Text);
    const QStringList werte{"Müller", "Meier", "Łódź", "Șelaru"};
    for (int r = 0; r < werte.size(); ++r) daten.setValue(r, 0, werte[r]);
    const grid::ColumnSet spalten = grid::plainColumns({"Kurzhinweis"});
    const QString alt = dir.write("k.txt", "alt");
    jet::Recordset kontakte = satz("SELECT Kurzhinweis FROM Kontakte ORDER BY KundenNr");
    for (const std::optional<ExportFehler>& fehler :
         {TextExportSchreiben(kontakte, alt, {}), TextExportSchreiben(daten, spalten, alt, {})}) {
        ASSERT_TRUE(fehler.has_value());
        EXPECT_EQ(fehler->beschreibung.toStdString(), ("Die Datei " + alt + " wurde nicht geschrieben: 2 Zeilen enthalten Zeichen, die es in "
                                        "ANSI (Windows-1252) nicht gibt und die als „?“ verloren gingen, zuerst Zeile 4: „Łódź“.").toStdString());
        EXPECT_EQ(DateiBytesLesen(alt), "alt");
    }
}

} // namespace
} // namespace zarfin
