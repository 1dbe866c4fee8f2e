// The text export of a recordset: the name line, values as plain regional
// texts, quoting, memo line breaks, the separator as typed, the rows from the
// current one on, the target path and a failing write.
#include "core/DateiHilfen.h"
#include "exchange/Datenexport.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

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

TEST_F(Textexport, PathAndFailure) {
    EXPECT_EQ(ExportZielpfad("EXPORT.TXT", "/daten/firma/ZARFIN.MDB"), "/daten/firma/EXPORT.TXT");
    EXPECT_EQ(ExportZielpfad("C:\\Daten\\x.txt", "/daten/firma/ZARFIN.MDB"), "C:\\Daten\\x.txt");
    EXPECT_EQ(ExportSpeicherSchlüssel("KundenHistorie"), "ExportKundenHistorie");

    jet::Recordset kontakte = satz("SELECT KundenNr FROM Kontakte");
    const std::optional<ExportFehler> fehler = TextExportSchreiben(kontakte, dir.file("fehlt/k.txt"), {});
    ASSERT_TRUE(fehler.has_value());
    EXPECT_TRUE(ExportFehlerText(*fehler).startsWith("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 75\rBeschreibung: "));
}

} // namespace
} // namespace zarfin
