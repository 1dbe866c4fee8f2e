#include "ReportFirma.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/report/windows/PrinterOutput.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "support/Standardreports.h"

#include <QPrinter>

namespace zarfin::test {

bool AufnahmeUi::progress(const QString&, int percent) {
    prozente << percent;
    return true;
}

// The text is recorded even when the dialog is then cancelled; otherwise the optional callback
// changes the options in place, as a user would.
bool AufnahmeUi::optionsDialog(QWidget*, const QString&, const QString& text, report::PrintOptions& o) {
    optionenText = text;
    if (optionenAbbrechen) return false;
    if (optionen) optionen(o);
    return true;
}

// The callback runs while the designer counts as open, so a test can alter the project file before
// the caller goes on.
int AufnahmeUi::designer(QWidget*, const QString&, int kind, const QString& file,
                         const QList<report::Definition>& liste) {
    definitionen = liste;
    if (designerAktion) designerAktion(file, kind);
    return 0;
}

// The page count is read at once, during the call; -1 stands for a file that could not be read,
// which keeps it apart from a preview without pages.
int AufnahmeUi::preview(QWidget*, const QString& previewFile) {
    const auto seiten = report::readPreviewFile(previewFile);
    vorschauen.push_back({previewFile, seiten ? int(seiten->pages.size()) : -1});
    return 0;
}

// Every job writes to the same druckerPdf, so the file shows the last job only, while
// druckaufträge counts them all, including one whose drawing fails. An empty text from
// SeitenDrucken means success and becomes 0.
int AufnahmeUi::printPages(QWidget*, const report::RenderedPages& pages, const report::PrintOptions&, int copies,
                           Ergebnis&) {
    // A printer that writes PDF: the real printer path of the engine's windows.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(druckerPdf);
    printer.setCopyCount(copies);
    gedruckteKopien = copies;
    ++druckaufträge;
    return report::SeitenDrucken(printer, pages).isEmpty() ? 0 : report::result::Drucker;
}

bool AufnahmeUi::rtfEditor(QWidget*, QString& rtf) {
    if (!rtfErgebnis) return false;
    rtf = *rtfErgebnis;
    return true;
}

// Builds the environment in order: template, new database from it, services and folders, open
// database, then the engine's windows, print module and print job. The assertions stop the setup
// at the first step that fails.
void ReportFirma::SetUp() {
    database::VorlageSchreiben(dir.file("ZARF.MDB"));
    // Starts as true, so success has to be reported explicitly by the call.
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(dir.file("ZARF.MDB"), dir.file("ZARFIN.MDB"), fehlgeschlagen);
    ASSERT_FALSE(fehlgeschlagen);
    KernDiensteEinrichten();
    // The trailing slash is needed because file names are appended directly, as in ReportOrdner +
    // projekt.
    LokalerOrdner = ProgrammOrdner = ReportOrdner = dir.path() + "/";
    DatenbankPfad = dir.file("ZARFIN.MDB");
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    auto eigene = std::make_unique<AufnahmeUi>();
    // The engine takes ownership of the object; ui only points to it, so that tests can set
    // answers and read the records.
    ui = eigene.get();
    report::installEngineUi(std::move(eigene));
    DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(testStandardreports()));
    DruckjobÖffnen();
    ASSERT_GT(LLJobHandle, 0);
    ui->druckerPdf = dir.file("drucker.pdf");
}

// GoogleTest calls this even after a fatal failure in SetUp, so the database may never have been
// opened.
void ReportFirma::TearDown() {
    DruckjobSchließen();
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
}

// Values follow from the running number: article 4 is A00004 with price 5.00 and stock 4, while
// article 7 has stock 0.
void ReportFirma::artikelAnlegen(int anzahl) {
    for (int i = 1; i <= anzahl; ++i)
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, Mengeneinheit, Bestand) "
                               "VALUES (?, ?, ?, ?, ?, ?)",
                               jet::dbFailOnError,
                               {QString("A%1").arg(i, 5, 10, QChar('0')), QString("Suchname %1").arg(i, 5, 10, QChar('0')),
                                "Schraube Größe " + QString::number(i), 1.25 * i, "Stk", i % 7});
}

void ReportFirma::kundenAnlegen() {
    const QStringList zeilen[] = {{"10001", "MÜLLER", "Müller & Söhne GmbH", "Hauptstraße 5", "12345 Musterstadt"},
                                  {"10002", "SCHMIDT", "Schmidt, Anna", "Bahnhofweg 1", "54321 Beispielheim"},
                                  {"10003", "WEBER", "Weber KG", "Am Markt 3", "80331 München"}};
    for (const QStringList& z : zeilen)
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, Adresse2, Adresse3) VALUES (?, ?, ?, ?, ?)",
                               jet::dbFailOnError, {z[0], z[1], z[2], z[3], z[4]});
}

// Prepares a PDF export without printing; mahnbriefeDrucken takes project, kind, destination and
// copies from these parameters and therefore needs this call first.
void ReportFirma::pdfAusgabeEinstellen(const QString& projekt, long art) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = ReportOrdner + projekt;
    p.ReportProjektArt = art;
    p.AusgabeZiel = 8;
    p.KopienAnzahl = 1;
    p.ExportFormat = "PDF";
    p.ExportOrdner = dir.path() + "/";
    p.ExportDateiname = "aus.pdf";
}

Ausgabeergebnis ReportFirma::drucken(const QString& sql, const QString& projekt, long ziel, long art, const QString& zusatz,
                          const QString& bildFeld) {
    jet::Recordset quelle = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // An empty project name stays empty instead of turning into the bare folder path.
    p.ReportDatei = projekt.isEmpty() ? QString() : ReportOrdner + projekt;
    p.AusgabeZiel = ziel;
    p.ReportProjektArt = art;
    // Only a missing count is raised to 1; a number of copies set by the test stands.
    if (p.KopienAnzahl < 1) p.KopienAnzahl = 1;
    if (ziel == 8) {
        p.ExportFormat = "PDF";
        p.ExportOrdner = dir.path() + "/";
        p.ExportDateiname = "aus.pdf";
    }
    AusgabeVariablen variablen{AusgabeVariable{}};
    ReportAufrufer aufrufer{nullptr, "Artikel-Liste", bildFeld};
    const Ausgabeergebnis ergebnis = ReportAusgeben(quelle, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei,
                                                    p.AusgabeZiel, variablen, p.KopienAnzahl, aufrufer, nullptr, zusatz);
    quelle.Close();
    return ergebnis;
}

// The caller supplies the variables, already extended by those of the dunning letter. Sorting by
// customer, then currency, then date keeps one customer's invoices together, and the left join
// keeps entries without a customer.
Ausgabeergebnis ReportFirma::mahnbriefeDrucken(AusgabeVariablen& variablen) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    jet::Recordset liste = HauptDatenbank.OpenRecordset(
        "SELECT Rechnungsbuch.*, Kunden.* FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = "
        "Rechnungsbuch.KundenNr ORDER BY Rechnungsbuch.KundenNr, Rechnungsbuch.Währung, Rechnungsbuch.VorgangsDatum",
        jet::dbOpenDynaset);
    const Ausgabeergebnis ergebnis =
        ReportAusgeben(liste, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                       p.KopienAnzahl, {nullptr, "Kunden-Mahnwesen", {}}, nullptr, QString());
    liste.Close();
    return ergebnis;
}

} // namespace zarfin::test

namespace zarfin::test {

// Unlike drucken, this passes a list of bookmarks that selects the transactions to print. The
// recordset belongs to the caller, who also closes it.
Ausgabeergebnis ReportFirma::vorgängeExportieren(jet::Recordset& vorgang, const QList<QByteArray>& auswahl, const QString& ordner,
                                      const QString& datei, const QString& format, const QString& projekt) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // Both switches stay on in the global parameters after the export.
    p.Vorgangsmodus = p.SortierungFest = true;
    p.ReportDatei = ReportOrdner + projekt;
    p.AusgabeZiel = 8;
    // The ending decides the kind: VGFORMPOS.CRD gives 3, a card, and VGFORMPOS.LST gives 2.
    p.ReportProjektArt = projekt.endsWith(".CRD", Qt::CaseInsensitive) ? 3 : 2;
    p.KopienAnzahl = 1;
    p.ExportFormat = format;
    p.ExportOrdner = ordner;
    p.ExportDateiname = datei;
    AusgabeVariablen variablen{AusgabeVariable{}};
    return ReportAusgeben(vorgang, p.ReportProjektArt, true, auswahl, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                          p.KopienAnzahl, ReportAufrufer{nullptr, "Vorgänge", {}}, nullptr, {});
}

} // namespace zarfin::test
