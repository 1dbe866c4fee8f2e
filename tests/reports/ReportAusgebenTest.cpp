/*
 * Runs report output from database rows or a grid to a PDF, a preview or the printer, and checks
 * the text, pages and messages that result. The tests fill tables, set fields of the shared
 * DruckAusgabeParameter, start the output through drucken, vorgängeExportieren or ReportAusgeben,
 * and read the file back with PdfText and PdfSeiten. Along the way ui and dialoge record previews,
 * percentages and dialogs and give the answers prepared before the print. The parameters and
 * switches such as BruttoModus are global, so a value left behind can change a later output.
 */
#include "ReportFirma.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "lists/Listendruck.h"
#include "lists/Provisionsliste.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/report/Project.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "shell/Druckjob.h"
#include "shell/Infotext.h"
#include "shell/Programmstart.h"

#include <QDir>
#include <QRegularExpression>

namespace zarfin::test {
namespace {

using Druck = ReportFirma;

TEST_F(Druck, ArtikelUndKundenlisteAlsPdf) {
    artikelAnlegen(60);
    kundenAnlegen();
    // "Schraube Größe 60" and "Anzahl: 60" depend on the 60 articles created above; another number
    // there needs new texts here.
    const struct { const char* sql; const char* projekt; QStringList zeilen; } fälle[] = {
        {"SELECT * FROM Artikel", "ArtikelListe1.LST", {"Artikelliste", "A00001", "Schraube Größe 60", "75,00", "Anzahl: 60"}},
        {"SELECT * FROM Kunden", "KundenListe1.LST", {"Kundenliste", "Müller & Söhne GmbH", "Schmidt, Anna", "80331 München"}},
    };
    for (const auto& f : fälle) {
        // Both rounds write to the same path. Without the removal the second round could read the
        // PDF of the first and hide an output that wrote nothing.
        QFile::remove(pdf());
        EXPECT_EQ(drucken(f.sql, f.projekt, 8), Ausgabeergebnis::Erledigt);
        ASSERT_GE(PdfSeiten(pdf()), 1) << f.projekt;
        const QString text = PdfText(pdf());
        for (const QString& zeile : f.zeilen) EXPECT_TRUE(text.contains(zeile)) << f.projekt << ": " << zeile.toStdString();
    }
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    // The per-call fields are cleared; the caller's own stay.
    EXPECT_TRUE(DruckAusgabeParameter.ExportFormat.isEmpty());
    // The destination passed to drucken is still there after the print, unlike the export format,
    // so a caller printing again finds its own choice.
    EXPECT_EQ(DruckAusgabeParameter.AusgabeZiel, 8);
}

TEST_F(Druck, VorschauZeigtSeitenUndLöschtDieDateiDanach) {
    artikelAnlegen(150);
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 2);
    ASSERT_EQ(ui->vorschauen.size(), 1);
    EXPECT_GE(ui->vorschauen[0].seiten, 3);
    EXPECT_EQ(DruckAusgabeParameter.VorschauDatei, ReportOrdner + "ArtikelListe1.LL");
    // VorschauDatei keeps the path although the file is gone after the preview was shown; a filled
    // field is no sign that the file exists.
    EXPECT_FALSE(QFile::exists(DruckAusgabeParameter.VorschauDatei));
    // One percentage per record, the last at 100.
    EXPECT_EQ(ui->prozente.size(), 150);
    EXPECT_EQ(ui->prozente.back(), 100);
}

TEST_F(Druck, HistorienVorschauBleibtImReportordner) {
    artikelAnlegen(3);
    DruckAusgabeParameter.HistorienVorschau = true;
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 2);
    EXPECT_TRUE(ui->vorschauen.isEmpty());
    // A preview for the history does not use the project's name as the ordinary one does, but H
    // and fourteen digits, so it does not overwrite ArtikelListe1.LL.
    EXPECT_TRUE(QRegularExpression("/H\\d{14}\\.LL$").match(DruckAusgabeParameter.VorschauDatei).hasMatch());
    EXPECT_TRUE(QFile::exists(DruckAusgabeParameter.VorschauDatei));
    // The flag holds for one output. A caller that wants a second history preview has to set it
    // again.
    EXPECT_FALSE(DruckAusgabeParameter.HistorienVorschau);
}

TEST_F(Druck, DruckerErhältKopienUndSeiten) {
    artikelAnlegen(5);
    DruckAusgabeParameter.KopienAnzahl = 3;
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 1);
    // The number of copies reaches the printer as a setting. The pages are read from
    // ui->druckerPdf and not from pdf(), since destination 1 writes no export file.
    EXPECT_EQ(ui->gedruckteKopien, 3);
    EXPECT_TRUE(PdfText(ui->druckerPdf).contains("A00005"));
}

TEST_F(Druck, GewählteSortierungOrdnetDieZeilen) {
    artikelAnlegen(3);
    QStringList angeboten;
    // The handler runs when the print options are asked for. It notes the offered sort orders and
    // then changes the options as a user would: drucken starts with destination 0, and the 8 set
    // here decides where the output goes.
    ui->optionen = [&](report::PrintOptions& o) {
        for (const auto& [id, text] : o.sortOrders) angeboten << id;
        o.destination = 8;
        o.sortOrder = "Artikel.Suchname DESC";
    };
    // The answer has to be queued before the print starts, because the question for the export
    // file comes up while drucken is running.
    dialoge->answerText(pdf());
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 0, 2, "Preis DESC;Bestand");
    EXPECT_TRUE(angeboten.contains("Artikel.Suchname ASC"));
    EXPECT_TRUE(angeboten.contains("Artikel.Suchname DESC"));
    // The caller's own orders come as one string, "Preis DESC;Bestand". It is split at the
    // semicolon and appended after the project's orders, each part unchanged, so "Bestand" gets no
    // added direction.
    EXPECT_EQ(angeboten.mid(angeboten.size() - 2), (QStringList{"Preis DESC", "Bestand"}));
    EXPECT_EQ(ui->optionenText, "Datenquelle: Artikel-Liste");
    // The destination chosen in the dialog asks for the export file itself.
    ASSERT_EQ(dialoge->shown().size(), 1u);
    const QString text = PdfText(pdf());
    // With the search names in descending order the rows must run A00003, A00002, A00001, the
    // reverse of the order of creation.
    EXPECT_LT(text.indexOf("A00003"), text.indexOf("A00002"));
    EXPECT_LT(text.indexOf("A00002"), text.indexOf("A00001"));
}

TEST_F(Druck, FehlerDerEngineWerdenDeutschGemeldet) {
    // The engine's codes and their German texts. \r is the line break inside a message. Code -10
    // has no wording of its own and gets the general sentence with its number.
    const struct { int code; const char* text; } fälle[] = {
        {-24, "Die Reportdatei ist defekt oder hat ein falsches Format."},
        {-22, "Die Reportdatei wurde nicht gefunden."},
        {-28, "Der Report enthält kein Listenobjekt und kann\rdaher nicht ausgegeben werden. Bitte prüfen Sie den Report."},
        {-11, "Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen."},
        {-12, "Eventuell ist der Druckspooler voll oder es ist ein Papierstau\raufgetreten oder es liegt ein allgemeiner Druckerfehler vor."},
        {-10, "Der Fehler Nummer: -10 ist aufgetreten!"},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(ReportFehlertext(f.code), "Bei der Reportausgabe ist ein Problem entstanden!\r\r" + QString::fromUtf8(f.text));
    // An unknown code gives an empty string, without even the common lead-in, so a caller can tell
    // that there is nothing to report.
    EXPECT_TRUE(ReportFehlertext(-99).isEmpty());

    // A list project without a table fails in the record loop with -28, once.
    artikelAnlegen(2);
    // The project is written properly and can be read again; it merely holds no layout object. The
    // failure therefore comes from printing the records and not from loading the file.
    report::Project ohneTabelle;
    ohneTabelle.description = "ohne Tabelle";
    ASSERT_TRUE(report::writeProject(ohneTabelle, ReportOrdner + "OHNE.LST"));
    EXPECT_EQ(drucken("SELECT * FROM Artikel", "OHNE.LST", 2), Ausgabeergebnis::Fehlgeschlagen);
    // Two articles are in the table, but one message is expected: the loop must stop at the first
    // failure instead of reporting it again for the next record.
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, ReportFehlertext(-28));
    // Empties the record of dialogs, so that the next check for exactly one message counts that
    // output alone.
    dialoge->clear();
    // A broken project file.
    QFile defekt(ReportOrdner + "DEFEKT.LST");
    ASSERT_TRUE(defekt.open(QIODevice::WriteOnly));
    defekt.write("kein Report");
    // Closing writes the buffered bytes to disk. The engine opens the file by its name and might
    // otherwise still find it empty.
    defekt.close();
    drucken("SELECT * FROM Artikel", "DEFEKT.LST", 2);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, ReportFehlertext(-24));
    dialoge->clear();
    // An export into a folder that does not exist.
    DruckAusgabeParameter.ExportFormat = "PDF";
    // Just the target folder is wrong here; the project and the records are usable. The message
    // must therefore be the one for -13 and not one about the report file.
    DruckAusgabeParameter.ExportOrdner = dir.path() + "/fehlt/";
    DruckAusgabeParameter.ExportDateiname = "aus.pdf";
    jet::Recordset artikel = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = ReportOrdner + "ArtikelListe1.LST";
    p.AusgabeZiel = 8;
    // The list starts with a blank entry, as the bookmark selections in these tests start with an
    // empty one; real entries follow from position 1.
    AusgabeVariablen variablen{AusgabeVariable{}};
    EXPECT_EQ(ReportAusgeben(artikel, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                             variablen, p.KopienAnzahl, ReportAufrufer{}, nullptr, {}),
              Ausgabeergebnis::Fehlgeschlagen);
    artikel.Close();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, ReportFehlertext(-13));
}

TEST_F(Druck, FehlendesProjektÖffnetDenDesignerUndDruckt) {
    artikelAnlegen(2);
    QString entworfen;
    // Takes the designer's part: it has to save a project under the path it is given, with the
    // kind it is given, because the print goes on with that file once the designer returns.
    ui->designerAktion = [&](const QString& datei, int art) {
        entworfen = datei;
        report::Project p;
        p.kind = art;
        report::LayoutObject tabelle;
        tabelle.type = report::LayoutObject::Table;
        tabelle.rect = {20, 20, 170, 250};
        // The column's heading is "Nr" and its content the field Nummer. Finding A00002 in the PDF
        // thus proves that the project just designed was printed with the records.
        tabelle.columns = {{"Nr", 40, report::Align::Left, "Nummer", ""}};
        p.objects << tabelle;
        report::writeProject(p, datei);
    };
    drucken("SELECT * FROM Artikel", "NEU.LST", 8);
    EXPECT_EQ(entworfen, ReportOrdner + "NEU.LST");
    EXPECT_TRUE(PdfText(pdf()).contains("A00002"));
}

TEST_F(Druck, DateiauswahlAbgebrochenDrucktNichtsUndLeertDieFelder) {
    artikelAnlegen(2);
    DruckAusgabeParameter.MailVersand = true;
    // An answer without a value means that the user cancelled. The project name passed below is
    // empty, which is what makes the print ask for a file at all.
    dialoge->answerText(std::nullopt);
    EXPECT_EQ(drucken("SELECT * FROM Artikel", "", 2), Ausgabeergebnis::Abgebrochen);
    EXPECT_TRUE(ui->vorschauen.isEmpty());
    // The file choice is the single dialog; cancelling it must not bring up an error message as
    // well.
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].title, "Reportdatei wählen [Artikel-Liste]");
    // The fields for one call are cleared on the cancelled path too. Otherwise the next, unrelated
    // print would still carry the mail flag.
    EXPECT_FALSE(DruckAusgabeParameter.MailVersand);
}

TEST_F(Druck, DruckmodulIstUnsereEngineMitStandardreports) {
    EXPECT_EQ(DruckmodulVersion, 27);
    EXPECT_TRUE(Infotext(DruckmodulVersion).contains("\nReport-/Druckmodul: Zarfin-Reportmodul 27 (Qt-Druckausgabe)\n"));
    for (const char* datei : {"VGFORM1.LST", "ArtikelListe1.LST", "KundenListe1.LST", "KundenListe1.LBL", "ArtikelKarte1.CRD"})
        EXPECT_TRUE(QFile::exists(ReportOrdner + datei)) << datei;
    // Projects of the folder are kept; only missing ones are copied again.
    QFile eigene(ReportOrdner + "ArtikelListe1.LST");
    // Overwrites a shipped project with a minimal one of its own description. That text tells
    // later whether the file was kept or replaced.
    ASSERT_TRUE(eigene.open(QIODevice::WriteOnly));
    eigene.write("[Description]\nText=Eigene\n[Projekt]\nArt=2\n");
    eigene.close();
    QFile::remove(ReportOrdner + "VGFORM1.LST");
    // Opening the print job is what fills the folder, so it has to be closed and opened again
    // before the missing VGFORM1.LST can reappear.
    DruckjobSchließen();
    DruckjobÖffnen();
    EXPECT_TRUE(QFile::exists(ReportOrdner + "VGFORM1.LST"));
    EXPECT_EQ(report::readProject(ReportOrdner + "ArtikelListe1.LST")->description, "Eigene");
}

} // namespace
} // namespace zarfin::test

namespace zarfin::test {
namespace {

TEST_F(Druck, RechnungMitZeilenUndSummenÜberZweiSeiten) {
    // The totals are stored values and do not follow from the lines: 40 lines of 10,00 make 400,00
    // net, while GesamtNetto is 1190.5. The form must print the stored gross total, 1190.5 + 221.3
    // = 1411.8, as "1.411,80". The two tax bases do match the lines, 200 at 19 % giving 38 and 200
    // at 7 % giving 14.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr, VorgangsDatum, Zahlung, "
                           "Rechnungsanschrift, GesamtNetto, GesamtUSt, GesamtBrutto, Netto1, USt1, Netto2, USt2) "
                           "VALUES (7, 'R', '10001', 'R-2024-0815', #01-31-2024#, 'Zahlbar sofort.', ?, 1190.5, 221.3, "
                           "1411.8, 200, 38, 200, 14)",
                           jet::dbFailOnError, {QString("Müller & Söhne GmbH\r\nHauptstraße 5\r\n12345 Musterstadt")});
    // A document without customer, date, lines or totals must still print a page of its own.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (8, 'R', 'R-2024-0816')",
                           jet::dbFailOnError);
    // Enough lines for a second page; a text line of kind "Z" between them.
    for (int i = 1; i <= 40; ++i)
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                               "Liefermenge, GesamtPreisNetto, GesamtPreisBrutto, UStSchlüssel) VALUES (7, ?, ?, ?, ?, 1, ?, ?, ?)",
                               jet::dbFailOnError,
                               {i, i == 20 ? "Z" : "A", QString("A%1").arg(i), "Zeile " + QString::number(i), 10.0,
                                11.9, i % 2 ? 1 : 2});
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
    // A bookmark marks the row the cursor is on at that moment, so the second one can be taken
    // only after MoveNext. The order by Nummer puts document 7 first.
    QList<QByteArray> auswahl{QByteArray(), vorgang.Bookmark()};
    vorgang.MoveNext();
    auswahl << vorgang.Bookmark();
    // One call exports both selected documents into a single file, which is why the page count
    // below is 2 + 1 = 3.
    vorgängeExportieren(vorgang, auswahl, dir.path() + "/", "aus.pdf");
    vorgang.Close();
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    // Two documents: the invoice of 40 lines on two pages, the empty one on one.
    EXPECT_EQ(PdfSeiten(pdf()), 3);
    const QString text = PdfText(pdf());
    // The blank after "Zeile 1 " matters: without it "Zeile 10" would satisfy the check as well.
    for (const char* teil : {"Rechnung", "R-2024-0815", "12345 Musterstadt", "Zeile 1 ", "Zeile 40", "Gesamtbetrag: 1.411,80",
                             "19 % USt auf 200,00 EUR: 38,00 EUR", "7 % USt auf 200,00 EUR: 14,00 EUR", "Seite 2", "Zahlungsbedingungen: Zahlbar sofort.", "R-2024-0816"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil;
    // The export leaves the document mode switched off, so a list printed afterwards is not
    // treated as a document.
    EXPECT_FALSE(DruckAusgabeParameter.Vorgangsmodus);
}

} // namespace
} // namespace zarfin::test

#include "core/Einstellungen.h"
#include "database/DatenbankDienste.h"
#include "database/FirmenEinstellungen.h"

namespace zarfin::test {
namespace {

// What a German invoice must state: the agreed payment terms with the discount
// for early payment, and the seller's bank account with IBAN and BIC beside
// the bank's name. A credit note is paid to the buyer: it keeps the bank line
// but tells nobody to pay, on its own form and on the invoice form alike; the
// customer's terms it took over from his record, or by a conversion from his
// invoice, are no terms of it, a refund text of its own stays. The file
// written is named in the status.
TEST_F(Druck, RechnungMitZahlungsbedingungenGutschriftOhne) {
    kundenAnlegen();
    HauptDatenbank.Execute("UPDATE Kunden SET Zahlung = 'Zahlbar in 30 Tagen' WHERE OPKontoNr = '10001'",
                           jet::dbFailOnError);
    EinstellungSchreiben("ZUGFeRDVariableIBAN", "DE02120300000000202051");
    EinstellungSchreiben("ZUGFeRDVariableBIC", "BYLADEM1001");
    // The bank line is put together from two places: the name from Formulartexte, IBAN and BIC
    // from the settings. Both have to be filled for the three checks at the end of the loop.
    HauptDatenbank.Execute("UPDATE Formulartexte SET Bank1 = 'Sparkasse Musterstadt' WHERE LfdNr = 1", jet::dbFailOnError);
    // zahlbar tells whether the demand to pay and the discounts are expected, zahlungszeile
    // whether the line "Zahlungsbedingungen:" is. On a credit note "Zahlbar in 30 Tagen" equals
    // the customer's record and is dropped; "Zahlbar innerhalb von 21 Tagen netto" equals the text
    // of invoice 8 and is dropped too; the refund text equals neither and stays.
    const struct {
        const char* art;
        const char* projekt;
        const char* titel;
        bool zahlbar;
        const char* zahlung;
        bool zahlungszeile;
        bool ausRechnung = false; // the customer's invoice 8 carries the same terms
    } fälle[] = {{"R", "VGFORM1.LST", "Rechnung", true, "Zahlbar in 30 Tagen", true},
                 {"G", "VGFORM5.LST", "Gutschrift", false, "Zahlbar in 30 Tagen", false},
                 {"G", "VGFORM1.LST", "Rechnung", false, "Zahlbar in 30 Tagen", false},
                 {"G", "VGFORM5.LST", "Gutschrift", false, "Betrag wird Ihrem Konto gutgeschrieben", true},
                 {"G", "VGFORM5.LST", "Gutschrift", false, "Zahlbar innerhalb von 21 Tagen netto", false, true},
                 {"G", "VGFORM1.LST", "Rechnung", false, "Zahlbar innerhalb von 21 Tagen netto", false, true}};
    for (const auto& fall : fälle) {
        HauptDatenbank.Execute("DELETE FROM Vorgang", jet::dbFailOnError);
        // Invoice 8 exists in the last two cases alone. It belongs to the same customer and has
        // the same terms as the credit note, which is how a text taken over from it is recognised.
        if (fall.ausRechnung)
            HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Zahlung) "
                                   "VALUES (8, 'R', 'R-8', '10001', ?)",
                                   jet::dbFailOnError, {QString::fromUtf8(fall.zahlung)});
        // Payment days and discounts are stored for credit notes as well, so their absence on
        // paper comes from the document's kind and not from missing data. For the invoice,
        // 31.01.2024 plus 14 days gives 14.02.2024.
        HauptDatenbank.Execute(
            QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Zahlung, VorgangsDatum, GesamtNetto, "
                    "GesamtUSt, GesamtBrutto, Netto0, Netto1, USt1, Netto2, USt2, Netto3, Netto4, "
                    "VorgabeFaelligTage, SktoTage1, SktoProzent1, SktoTage2, SktoProzent2) VALUES "
                    "(7, '%1', 'X-1', '10001', ?, #01-31-2024#, 200, 26, 226, 0, 100, 19, 100, 7, 0, 0, 14, 7, 2, "
                    "10, 1)")
                .arg(fall.art),
            jet::dbFailOnError, {QString::fromUtf8(fall.zahlung)});
        for (int i = 1; i <= 2; ++i)
            HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                                   "Liefermenge, EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel) VALUES (7, ?, 'A', ?, ?, "
                                   "1, 100, 100, ?)",
                                   jet::dbFailOnError, {i, QString("A%1").arg(i), "Zeile " + QString::number(i), i});
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 7", jet::dbOpenDynaset);
        QFile::remove(pdf()); // each document is a print of its own, not a replacement
        QStringList status;
        // Puts a collector in place of the status handler and keeps the old one, so the message
        // about the written file can be checked.
        const auto vorher = std::exchange(Dienste().hilfeHalten, [&](const QString& text) { status << text; });
        const Ausgabeergebnis ergebnis =
            vorgängeExportieren(vorgang, {QByteArray(), vorgang.Bookmark()}, dir.path() + "/", "aus.pdf", "PDF", fall.projekt);
        // Must come before the ASSERT below. The collector refers to the local list status, and a
        // failed ASSERT leaves the function at once; the global handler would then point to a list
        // that no longer exists.
        Dienste().hilfeHalten = vorher;
        vorgang.Close();
        const std::string name = std::string(fall.art) + " / " + fall.projekt;
        ASSERT_EQ(ergebnis, Ausgabeergebnis::Erledigt) << name << dialoge->texts().join("\n").toStdString();
        EXPECT_EQ(status, QStringList{"Datei geschrieben: " + dir.path() + "/aus.pdf"});
        // Long sentences are wrapped on the page. simplified() turns the line breaks into blanks,
        // so that a sentence can be searched for in one piece.
        const QString text = PdfText(pdf()).simplified();
        // Comparing with zahlbar checks both directions: an invoice must show all three sentences,
        // a credit note none of them.
        for (const char* teil : {"Zahlbar innerhalb von 14 Tagen bis zum 14.02.2024 netto ohne Abzug",
                                 "Bei Zahlung innerhalb von 7 Tagen 2 % Skonto",
                                 "Bei Zahlung innerhalb von 10 Tagen 1 % Skonto"})
            EXPECT_EQ(text.contains(QString::fromUtf8(teil)), fall.zahlbar) << name << ": " << teil << "\n"
                                                                            << text.toStdString();
        EXPECT_EQ(text.contains("Zahlungsbedingungen: " + QString::fromUtf8(fall.zahlung)), fall.zahlungszeile)
            << name << ": " << fall.zahlung << "\n"
            << text.toStdString();
        for (const char* teil : {"Sparkasse Musterstadt", "IBAN: DE02120300000000202051", "BIC: BYLADEM1001"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << name << ": " << teil << "\n"
                                                                << text.toStdString();
        // The title belongs to the form and the demand to pay to the document: a credit note
        // printed on VGFORM1.LST is still headed "Rechnung" but asks for no payment.
        EXPECT_TRUE(text.contains(fall.titel)) << name;
    }
}

// Every shipped form with amounts prints what the totals hold besides the
// lines: the shipping costs (which the net total includes), the down payment and
// the rest; the invoice form the due date its e-invoice states, from the
// document's payment days, else the customer's, else the company's, at least one.
TEST_F(Druck, FormulareNennenVersandAnzahlungUndFälligkeit) {
    kundenAnlegen();
    // Hides the fixture's function of the same name within this test. It exports document 7 as it
    // stands in the table; art serves the failure message, so the row's Vorgangsart has to be set
    // before the call.
    const auto drucken = [&](const char* art, const char* projekt) {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 7", jet::dbOpenDynaset);
        QFile::remove(pdf());
        const Ausgabeergebnis e = vorgängeExportieren(vorgang, {QByteArray(), vorgang.Bookmark()}, dir.path() + "/",
                                                      "aus.pdf", "PDF", projekt);
        vorgang.Close();
        EXPECT_EQ(e, Ausgabeergebnis::Erledigt) << art << " / " << projekt;
        return PdfText(pdf()).simplified();
    };
    // The forms word the same two amounts differently, so each case brings its own labels. The
    // delivery note has empty ones.
    const struct {
        const char* art;
        const char* projekt;
        const char* anzahlung; // "" where the form shows no amounts
        const char* rest;
    } formulare[] = {{"R", "VGFORM1.LST", "abzüglich Anzahlung: 100,00 EUR", "Noch zu zahlen: 30,78 EUR"},
                     {"N", "VGFORM2.LST", "Anzahlung: 100,00 EUR", "Restbetrag: 30,78 EUR"},
                     {"A", "VGFORM3.LST", "Anzahlung: 100,00 EUR", "Restbetrag: 30,78 EUR"},
                     {"L", "VGFORM4.LST", "", ""},
                     {"G", "VGFORM5.LST", "abzüglich Anzahlung: 100,00 EUR", "Restbetrag: 30,78 EUR"}};
    for (const auto& f : formulare) {
        HauptDatenbank.Execute("DELETE FROM Vorgang", jet::dbFailOnError);
        // The numbers fit together: shipping is 9.9 + 1.88 = 11.78, the document 109.9 + 20.88 =
        // 130.78, and less the down payment of 100 there remain 30.78. The net total already holds
        // the 9.9, so a form that added shipping again would show a wrong sum.
        HauptDatenbank.Execute(
            "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, GesamtNetto, GesamtUSt, "
            "GesamtBrutto, Netto1, USt1, VersandNetto, VersandUSt, VersandBrutto, Anzahlung, Rest) VALUES "
            "(7, ?, 'X-1', '10001', #01-31-2024#, 109.9, 20.88, 130.78, 109.9, 20.88, 9.9, 1.88, 11.78, 100, 30.78)",
            jet::dbFailOnError, {QString::fromUtf8(f.art)});
        const QString text = drucken(f.art, f.projekt);
        // An empty label starts with the terminating zero, which marks the form without amounts.
        const bool beträge = *f.anzahlung != 0;
        // Empty labels are skipped below because every text contains the empty string; for the
        // delivery note that check could never give the expected false.
        for (const char* teil : {"Versandkosten: 9,90 EUR (brutto 11,78 EUR)", "Nettobetrag: 109,90 EUR", f.anzahlung, f.rest})
            if (*teil) {
                EXPECT_EQ(text.contains(QString::fromUtf8(teil)), beträge)
                    << f.projekt << ": " << teil << "\n" << text.toStdString();
            }
        // Looks for the bare words too, so the delivery note may not show these amounts under some
        // other wording, although its row holds them.
        EXPECT_EQ(text.contains("Versandkosten"), beträge) << f.projekt;
        EXPECT_EQ(text.contains("Anzahlung"), beträge) << f.projekt;
    }

    // Without a down payment or shipping no such line.
    HauptDatenbank.Execute("UPDATE Vorgang SET Vorgangsart = 'R', VersandNetto = 0, VersandBrutto = 0, Anzahlung = Null",
                           jet::dbFailOnError);
    // The row is the one left by the last round, a credit note turned into an invoice by the
    // update above. Shipping is 0 and the down payment Null: both ways of saying "nothing" must
    // suppress the line.
    const QString ohne = drucken("R", "VGFORM1.LST");
    EXPECT_FALSE(ohne.contains("Versandkosten") || ohne.contains("Anzahlung") || ohne.contains("Noch zu zahlen"))
        << ohne.toStdString();

    // Shows the order of the sources, counted from 31.01.2024. The document's 14 days win over the
    // customer's 30. Null or 0 in the document passes on to the customer, whose 30 days end on
    // 01.03. because 2024 is a leap year. Null or 0 there passes on to the company's 10. With
    // nothing set, one day is used, written "1 Tag".
    const struct {
        QVariant vorgang, kunde;
        const char* firma; // "VorgabeFälligTage:"
        const char* zeile;
    } ziele[] = {{14, 30, "10", "Zahlbar innerhalb von 14 Tagen bis zum 14.02.2024 netto ohne Abzug"},
                 {QVariant(), 30, "10", "Zahlbar innerhalb von 30 Tagen bis zum 01.03.2024 netto ohne Abzug"},
                 {0, QVariant(), "10", "Zahlbar innerhalb von 10 Tagen bis zum 10.02.2024 netto ohne Abzug"},
                 {QVariant(), 0, "", "Zahlbar innerhalb von 1 Tag bis zum 01.02.2024 netto ohne Abzug"}};
    for (const auto& z : ziele) {
        // All three sources are written anew in each round, so no value of an earlier case can
        // answer for a later one.
        HauptDatenbank.Execute("UPDATE Vorgang SET VorgabeFaelligTage = ?", jet::dbFailOnError, {z.vorgang});
        HauptDatenbank.Execute("UPDATE Kunden SET VorgabeFaelligTage = ? WHERE OPKontoNr = '10001'", jet::dbFailOnError,
                               {z.kunde});
        // The colon is part of the setting's key; without it another entry would be written and
        // the company's default would not be found.
        EinstellungSchreiben("VorgabeFälligTage:", QString::fromUtf8(z.firma));
        const QString text = drucken("R", "VGFORM1.LST");
        EXPECT_TRUE(text.contains(QString::fromUtf8(z.zeile))) << z.zeile << "\n" << text.toStdString();
    }
}

// Every form with prices says what a price is for where its unit is not 1, so
// that quantity × price ÷ unit gives the line total on paper; in gross mode
// unit price and line total are both gross and multiply out the same way.
TEST_F(Druck, FormulareNennenDiePreiseinheit) {
    kundenAnlegen();
    // The totals are those of the one line below: 31.25 net, 5.94 tax at 19 % and 37.19 gross.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, GesamtNetto, "
                           "GesamtUSt, GesamtBrutto, Netto1, USt1) VALUES "
                           "(7, 'R', 'X-1', '10001', #01-31-2024#, 31.25, 5.94, 37.19, 31.25, 5.94)",
                           jet::dbFailOnError);
    // 250 metres at 12.5 per 100 give 2.5 × 12.5 = 31.25 net. The gross unit price is kept
    // unrounded: 2.5 × 14.875 = 37.1875, stored as 37.19, while the form prints the unit price as
    // 14,88.
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                           "Liefermenge, Mengeneinheit, PreisProMenge, EinzelPreisNetto, EinzelPreisBrutto, "
                           "GesamtPreisNetto, GesamtPreisBrutto, UStSchlüssel) VALUES "
                           "(7, 1, 'A', 'NYM', 'Kabel NYM-J 3x1,5', 250, 'Meter', 100, 12.5, 14.875, 31.25, 37.19, 1)",
                           jet::dbFailOnError);
    // VGFORM4.LST, the delivery note, is not in this list since it shows no prices.
    for (const auto& [art, projekt] : {std::pair{"R", "VGFORM1.LST"}, {"N", "VGFORM2.LST"}, {"A", "VGFORM3.LST"},
                                       {"G", "VGFORM5.LST"}}) {
        // One record serves all forms; merely its kind changes, so a difference in the text comes
        // from the form and not from the data.
        HauptDatenbank.Execute("UPDATE Vorgang SET Vorgangsart = ?", jet::dbFailOnError, {QString::fromUtf8(art)});
        for (const auto& [brutto, zeile] : {std::pair{false, "250 Meter 19 % 12,50 je 100 Meter 31,25"},
                                            {true, "250 Meter 19 % 14,88 je 100 Meter 37,19"}}) {
            // The mode is a global switch read during the output, not an argument of the export,
            // and therefore has to be set before it.
            BruttoModus = brutto;
            jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
            QFile::remove(pdf());
            EXPECT_EQ(vorgängeExportieren(vorgang, {QByteArray(), vorgang.Bookmark()}, dir.path() + "/", "aus.pdf",
                                          "PDF", projekt),
                      Ausgabeergebnis::Erledigt);
            vorgang.Close();
            // Reset straight after the export, so the net prices of the next form are not
            // affected. The check in between is an EXPECT, which does not leave the function, so
            // this line is reached even when it fails.
            BruttoModus = false;
            const QString text = PdfText(pdf()).simplified();
            EXPECT_TRUE(text.contains(QString::fromUtf8(zeile))) << projekt << "\n" << text.toStdString();
            // The note about included tax has to appear in gross mode and must be missing in net
            // mode, where it would be wrong.
            EXPECT_EQ(text.contains("inkl. USt"), brutto) << projekt;
        }
    }
}

// The sender line above the address and the footer of every shipped document
// form leave out a part the seller has not entered, with its separator.
TEST_F(Druck, AbsenderzeileOhneLeereTeile) {
    // Name, postcode and town are entered but no street, so the gap lies in the middle of the
    // line, where a leftover separator would show.
    EinstellungSchreiben("ZUGFeRDVariableName", "Werkzeug Schmidt GmbH");
    EinstellungSchreiben("ZUGFeRDVariablePLZ", "70173");
    EinstellungSchreiben("ZUGFeRDVariableStadt", "Stuttgart");
    const struct {
        const char* art;
        const char* projekt;
    } formulare[] = {{"R", "VGFORM1.LST"},
                     {"N", "VGFORM2.LST"},
                     {"A", "VGFORM3.LST"},
                     {"L", "VGFORM4.LST"},
                     {"G", "VGFORM5.LST"}};
    for (const auto& f : formulare) {
        HauptDatenbank.Execute("DELETE FROM Vorgang", jet::dbFailOnError);
        HauptDatenbank.Execute(
            QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr) VALUES (7, '%1', 'X-1')").arg(f.art),
            jet::dbFailOnError);
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
        QFile::remove(pdf());
        ASSERT_EQ(vorgängeExportieren(vorgang, {QByteArray(), vorgang.Bookmark()}, dir.path() + "/",
                                      "aus.pdf", "PDF", f.projekt),
                  Ausgabeergebnis::Erledigt)
            << f.projekt;
        vorgang.Close();
        const QString text = PdfText(pdf()).simplified();
        // Counts two places, the sender line and the footer. A plain contains() would pass with
        // one of them missing.
        EXPECT_EQ(text.count(QString::fromUtf8("Werkzeug Schmidt GmbH · 70173 Stuttgart")), 2)
            << f.projekt << "\n"
            << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8("· ·"))) << f.projekt << "\n" << text.toStdString();
    }
}

} // namespace
} // namespace zarfin::test

#include "reports/DruckdialogListe.h"

namespace zarfin::test {
namespace {

// Every print button opens the print dialog with a default project to choose;
// the cards print the current record, the lists their rows.
TEST_F(Druck, JederDruckknopfBietetEinenStandardreport) {
    // The number is the project kind the button asks for: 3 for cards and the letter, which print
    // one record per page, 2 for lists, which print rows.
    const struct { const char* kontext; int art; } knöpfe[] = {
        {"ProvisionListe", 2}, {"Provision2Liste", 2}, {"ProvisionVertreter1Kontrolle", 2},
        {"ProvisionVertreter2Kontrolle", 2}, {"KundenKarte", 3}, {"ArtikelKarte", 3}, {"TextKarte", 3},
        {"KundenBrief", 3}, {"KundenListe", 2}, {"ArtikelListe", 2}, {"KundenMahnung", 2}, {"Zahlungsliste", 2},
        {"VorgangListe", 2}, {"TextListe", 2}, {"RgBuchListe", 2}};
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    for (const auto& knopf : knöpfe) {
        p.AlleProjektArten = false;
        p.ProjektArtNeu = knopf.art;
        const QStringList angeboten = ReportdateienEinträge(knopf.kontext);
        ASSERT_FALSE(angeboten.isEmpty()) << knopf.kontext;
        // An entry is the file name followed by a description, such as "KundenBrief1.CRD : Brief",
        // so the name has to be cut out before the path is built. Reading the project shows that
        // the offered file exists and can be parsed.
        const auto projekt = report::readProject(ReportOrdner + EintragDateiname(angeboten[0]));
        EXPECT_TRUE(projekt.has_value()) << knopf.kontext;
    }

    kundenAnlegen();
    // No open amount stored: the card prints 0,00.
    HauptDatenbank.Execute("UPDATE Kunden SET Telefon1 = '0711 12345', BankName = 'Volksbank', BankIBAN = "
                           "'DE89370400440532013000', OPBetrag = Null WHERE OPKontoNr = '10002'",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Suchname, Text) VALUES ('T1', 'GRUSS', 'Frohe Festtage!')",
                           jet::dbFailOnError);
    // Document and journal entry carry the same numbers, and in the journal 119 less the payment
    // of 19 leaves 100, the rest the list must print.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, GesamtNetto, "
                           "GesamtBrutto) VALUES (7, 'R', 'R-7', '10001', #01-31-2024#, 100, 119)",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, VorgangsDatum, GesamtBrutto, Zahlung, "
                           "Rest) VALUES (7, '10001', 'R-7', #01-31-2024#, 119, 19, 100)",
                           jet::dbFailOnError);
    // The tables hold the customer's number and the kind 'R'. "MÜLLER" has to come through the
    // join, and "Rechnung" from the project turning the kind into a word.
    const struct { const char* sql; const char* projekt; long art; QStringList teile; } ausgaben[] = {
        {"SELECT * FROM Kunden WHERE OPKontoNr = '10002'", "KundenKarte1.CRD", 3,
         {"Kunde 10002 – SCHMIDT", "Schmidt, Anna", "54321 Beispielheim", "0711 12345", "Volksbank",
          "IBAN: DE89370400440532013000", "0,00 EUR"}},
        {"SELECT * FROM Textbausteine", "TextKarte1.CRD", 3, {"Textbaustein T1 – GRUSS", "Frohe Festtage!"}},
        {"SELECT Vorgang.*, Kunden.Suchname FROM Vorgang LEFT JOIN Kunden ON Kunden.OPKontoNr = Vorgang.KundenNr",
         "VorgangListe1.LST", 2, {"Vorgangsliste", "R-7", "Rechnung", "31.01.2024", "MÜLLER", "100,00", "119,00"}},
        {"SELECT * FROM Textbausteine", "TextListe1.LST", 2, {"Textbausteine", "T1", "GRUSS", "Frohe Festtage!"}},
        {"SELECT Rechnungsbuch.*, Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontoNr = "
         "Rechnungsbuch.KundenNr",
         "RgBuchListe1.LST", 2, {"Rechnungsbuch", "R-7", "MÜLLER", "119,00", "19,00", "100,00"}}};
    for (const auto& karte : ausgaben) {
        QFile::remove(pdf());
        // The kind is passed along because cards and lists are handled differently; it has to
        // agree with the extension of the project, .CRD for 3 and .LST for 2.
        ASSERT_EQ(drucken(karte.sql, karte.projekt, 8, karte.art), Ausgabeergebnis::Erledigt) << karte.projekt;
        EXPECT_EQ(PdfSeiten(pdf()), 1);
        const QString text = PdfText(pdf());
        for (const QString& teil : karte.teile) EXPECT_TRUE(text.contains(teil)) << teil.toStdString() << "\n" << text.toStdString();
    }
}

// The commission control lists as the list window prints them: one row per
// line, the customer's search name in the column "Kunde".
TEST_F(Druck, ProvisionskontrolleNenntDenKundenJederZeile) {
    kundenAnlegen();
    // Both representative columns hold 10003 and both commissions are filled, so the lists for the
    // first and for the second representative each find this document.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VertreterNr, VertreterNr2, "
                           "GesamtProvision, GesamtProvision2, VorgangsDatum) VALUES (7, 'R', 'R-7', '10001', '10003', "
                           "'10003', 5, 3, #01-31-2024#)",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                           "GesamtPreisNetto, Provision, Provision2) VALUES (7, 1, 'A', 'A1', 'Dübel', 100, 5, 3)",
                           jet::dbFailOnError);
    for (const bool vertreter2 : {false, true}) {
        // The view supplies the query, its fixed condition and the print context. The project's
        // name is the context plus "1.LST", so renaming a context means renaming the shipped file
        // as well.
        const Provisionsansicht ansicht = ProvisionsansichtFür(vertreter2, true);
        ListendruckVorbereiten(DruckAusgabeParameter, 6, Listendruckvorgabe{.provisionKontrolle = true});
        const QString projekt = ansicht.Druckkontext + "1.LST";
        QFile::remove(pdf());
        // The condition is joined on with WHERE, so GrundSQL must not bring a WHERE clause of its
        // own.
        ASSERT_EQ(drucken(ansicht.GrundSQL + " WHERE " + ansicht.FestBedingung, projekt, 8), Ausgabeergebnis::Erledigt);
        const QString text = PdfText(pdf());
        // "MÜLLER" is neither in the document nor in its line. It can appear only if the view's
        // query fetches the customer's search name for the row.
        for (const char* teil : {"R-7", "Dübel", "MÜLLER"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << projekt.toStdString() << ": " << teil << "\n" << text.toStdString();
    }
}

} // namespace
} // namespace zarfin::test

#include "platform/grid/DatenArray.h"

namespace zarfin::test {
namespace {

// The bounds include both ends: rows 0 to 4 and columns 0 to 3, that is five rows of four columns.
TEST_F(Druck, DatengridAlsListeUndAlsKarte) {
    grid::DatenArray daten(0, 4, 0, 3);
    for (int r = 0; r <= 4; ++r) {
        daten.setValue(r, 0, "Zeile" + QString::number(r));
        daten.setValue(r, 1, 0.19);
        // A share is stored as a fraction. The first row then gets a real date and the value true,
        // the others a text and the number 1, to show how cells of the wrong type are passed on.
        daten.setValue(r, 2, r == 0 ? QVariant(QDateTime(QDate(2024, 12, 31), QTime(14, 30))) : QVariant("kein Datum"));
        daten.setValue(r, 3, r == 0 ? QVariant(true) : QVariant(1));
    }
    // Names, types and formats run parallel to the grid's columns, so all three lists need an
    // entry per column, an empty format included.
    const ReportGrid grid{&daten, {"Artikel", "Anteil", "Datum", "Bezahlt"}, {9, 5, 4, 1}, {"", "0%", "", ""}};

    report::Project liste;
    report::LayoutObject tabelle;
    tabelle.type = report::LayoutObject::Table;
    tabelle.rect = {20, 20, 170, 250};
    // The expressions make the passed values visible. The bar after the date shows where it ends:
    // "am |" can appear only if the date was empty.
    tabelle.columns = {{"Artikel", 30, report::Align::Left, "Artikel", ""},
                       {"Anteil", 30, report::Align::Left, "\"Anteil \" & Anteil", ""},
                       {"Datum", 50, report::Align::Left, "\"am \" & Format(Datum, \"dd.mm.yyyy hh:nn\") & \"|\"", ""},
                       {"Bezahlt", 30, report::Align::Left, "Wenn(Bezahlt, \"bezahlt\", \"offen\")", ""}};
    liste.objects << tabelle;
    ASSERT_TRUE(report::writeProject(liste, ReportOrdner + "ZAHLUNGEN.LST"));
    report::Project karte;
    karte.kind = report::Karte;
    report::LayoutObject text;
    text.rect = {20, 20, 170, 20};
    // A card receives the whole grid as one record. A cell is addressed by the column's name and a
    // two-digit row number counted from 00, so Artikel02 is the third row.
    text.lines = {"Artikel00 & \"/\" & Artikel02 & \"/\" & Artikel03"};
    karte.objects << text;
    ASSERT_TRUE(report::writeProject(karte, ReportOrdner + "ZAHLUNGEN.CRD"));

    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    for (long art : {2L, 3L}) {
        QFile::remove(pdf());
        // The percentages pile up in ui, so the list is emptied before each round for the exact
        // comparison below.
        ui->prozente.clear();
        p.ReportDatei = ReportOrdner + (art == 2 ? "ZAHLUNGEN.LST" : "ZAHLUNGEN.CRD");
        p.AusgabeZiel = 8;
        p.ReportProjektArt = art;
        p.KopienAnzahl = 1;
        // The export fields are cleared after an output and have to be filled again in the second
        // round.
        p.ExportFormat = "PDF";
        p.ExportOrdner = dir.path() + "/";
        p.ExportDateiname = "aus.pdf";
        p.SortierungFest = true;
        // An empty recordset is enough here, because the rows come from the grid passed further on
        // in the call.
        jet::Recordset keine;
        AusgabeVariablen variablen{AusgabeVariable{}};
        ReportAusgeben(keine, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                       p.KopienAnzahl, ReportAufrufer{nullptr, "Zahlungen", {}}, &grid, {});
        const QString text = PdfText(pdf());
        if (art == 2) {
            // With five rows the value is the row's index times 100 / 5, so the last is 80. A
            // recordset, by contrast, ends at 100.
            EXPECT_EQ(ui->prozente, (QList<int>{0, 20, 40, 60, 80}));
            EXPECT_TRUE(text.contains("Zeile4"));
            // 0.19 becomes 19 because this column's format is "0%"; the columns with an empty
            // format are not multiplied.
            EXPECT_TRUE(text.contains("Anteil 19")) << "a percent column passes the cell times 100";
            EXPECT_TRUE(text.contains("am 31.12.2024 00:00|")) << "the date without its time";
            EXPECT_TRUE(text.contains("am |")) << "a text that is no date is no date";
            // Rows 1 to 4 hold the number 1 and must print "offen". The count respects case, so
            // the heading "Bezahlt" does not add to it.
            EXPECT_EQ(text.count("bezahlt"), 1) << "only the value true counts";
        } else {
            // Five rows but a single page: the card is printed once for the grid, not once per
            // row.
            EXPECT_EQ(PdfSeiten(pdf()), 1);
            EXPECT_TRUE(text.contains("Zeile0/Zeile2/")) << text.toStdString();
        }
    }
}

TEST_F(Druck, KopienEtikettenkopienUndSeitenbereich) {
    artikelAnlegen(3);
    // A card project with the special label copies: every card twice, in two passes.
    EtikettenKopienSpeziellBehandeln = true;
    // Three cards in two copies make six pages in the file itself; the copies are not left to a
    // printer setting here.
    DruckAusgabeParameter.KopienAnzahl = 2;
    drucken("SELECT * FROM Artikel", "ArtikelKarte1.CRD", 8, 3);
    EXPECT_EQ(PdfSeiten(pdf()), 6);
    EXPECT_EQ(PdfText(pdf()).count("Artikel A00001"), 2);
    // The switch is global and would double the cards of the preview below as well.
    EtikettenKopienSpeziellBehandeln = false;

    // A page range ending at page 2: no record starts on page 3.
    ui->optionen = [](report::PrintOptions& o) {
        // Chooses the preview in the options dialog, since drucken passes destination 0 and leaves
        // the choice open.
        o.destination = 2;
        o.lastPage = 2;
    };
    // Sets the copies back explicitly, so that the 2 from the first part cannot influence the
    // number of pages.
    DruckAusgabeParameter.KopienAnzahl = 1;
    drucken("SELECT * FROM Artikel", "ArtikelKarte1.CRD", 0, 3);
    ASSERT_EQ(ui->vorschauen.size(), 1);
    // Three articles would fill three pages, one card each; the range ends the output after the
    // second.
    EXPECT_EQ(ui->vorschauen[0].seiten, 2);
}

} // namespace
} // namespace zarfin::test

#include <QBuffer>
#include <QImage>
#include <QProcess>

namespace zarfin::test {
namespace {

// Counts the images embedded in a PDF with the command-line tool pdfimages, which has to be
// installed where the tests run. The heading lines alone give 2 - 2 = 0. If the tool prints
// nothing, the empty text still splits into one part and the result is -1, which matches neither
// expected number, so a missing tool shows up as a failure.
int PdfBilder(const QString& pdf) {
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    // Waits up to 30 seconds for the tool to end, so that its whole output is there before the
    // lines are counted.
    p.waitForFinished(30000);
    // Two heading lines, then one line per image.
    return int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n').size()) - 2;
}

TEST_F(Druck, BildDesFenstersAufDerArtikelkarte) {
    // The picture is made in memory and encoded as PNG through a buffer that writes into png, so
    // the test needs no image file. The bytes then go into the article's Grafik column.
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Grafik) VALUES ('A1', ?)", jet::dbFailOnError, {png});
    for (bool ausFormular : {false, true}) {
        QFile::remove(pdf());
        // The record holds the picture in both rounds and the call is the same; this flag alone
        // decides whether the card shows it, giving no image first and then one.
        DruckAusgabeParameter.GrafikAusFormular = ausFormular;
        drucken("SELECT * FROM Artikel", "ArtikelKarte1.CRD", 8, 3, {}, "Grafik");
        EXPECT_EQ(PdfBilder(pdf()), ausFormular ? 1 : 0) << ausFormular;
    }
    // The last round had set the flag, so finding it off proves that the output cleared it. A
    // caller has to set it for every print that should carry the picture.
    EXPECT_FALSE(DruckAusgabeParameter.GrafikAusFormular);
}

} // namespace
} // namespace zarfin::test
