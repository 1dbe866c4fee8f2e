/*
 * Drives the report engine from project file to output and checks what reaches the disk: PDF, ZIP
 * failure, preview file and error log. A Druck test writes a Project into its temporary folder,
 * starts a print on the job with the file's path, defines fields or variables, prints pages and
 * rows, and ends the print before it reads the result back. The fixture holds the folder, the
 * scripted dialogs and the job for one test. The tests after it call the PDF finishing and the
 * project, printer and preview file functions directly, without a job. The error log is shared
 * between tests, so those that provoke entries account for them before they end.
 */
#include "platform/log/ErrorLog.h"
#include "platform/report/Engine.h"
#include "platform/report/PdfConformance.h"
#include "platform/report/Project.h"
#include "platform/system/FileAccess.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"
#include "support/PdfPrüfung.h"
#include "support/Riesendatei.h"
#include "support/Schreibgrenze.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <gtest/gtest.h>

namespace zarfin::report {
namespace {

// The base project that most list tests start from. Its object order matters: one test changes the
// table as objects[1], another drops it with removeLast(), so the title must stay first and the
// table last.
Project artikelliste() {
    Project p;
    p.description = "Artikelliste";
    LayoutObject titel;
    titel.rect = {20, 15, 170, 10};
    titel.font.size = 14;
    // A line is an expression, not plain text, so the literal part carries its own quotes inside
    // the C++ string. Seite() is evaluated anew for each page, which is how "Artikelliste Seite 2"
    // gets into the PDF.
    titel.lines = {"\"Artikelliste Seite \" & Seite()"};
    LayoutObject tabelle;
    tabelle.type = LayoutObject::Table;
    tabelle.rect = {20, 30, 170, 240};
    // Each column gives heading, width, alignment, the expression for a row's cell and the
    // expression for the footer cell. The widths 30, 100 and 40 add up to the table's 170.
    tabelle.columns = {{"Nummer", 30, Align::Left, "Artikel.Nummer", "\"Summe\""},
                       {"Bezeichnung", 100, Align::Left, "Artikel.Bezeichnung", ""},
                       {"Preis", 40, Align::Right, "Betrag(Artikel.VK1)", "Betrag(@Summe01)"}};
    p.objects = {titel, tabelle};
    // The sum adds up Artikel.VK1 over the printed rows under the name that the footer expression
    // of the price column refers to. Both names must match.
    p.sums = {{"@Summe01", "Artikel.VK1"}};
    return p;
}

// GoogleTest builds a new fixture for each test, so no job or folder is carried over. TearDown
// runs before the members are destroyed, which means that the job is closed while its folder still
// exists.
struct Druck : ::testing::Test {
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    long job = LlJobOpen(1);
    void TearDown() override { LlJobClose(job); }

    // Prints n rows the way the program's list loop does; returns the pages printed.
    int liste(int n) {
        // A row prints whatever values the fields hold at that moment, so all three are defined
        // again before each LlPrintFields.
        for (int i = 1; i <= n; ++i) {
            // Padding to five digits gives A00001 to A00120 for 120 rows. Rows up to 9999
            // therefore start with "A0", the prefix by which the preview test counts them.
            LlDefineFieldExtA(job, "Artikel.Nummer", QString("A%1").arg(i, 5, 10, QChar('0')), typ::Text);
            LlDefineFieldExtA(job, "Artikel.Bezeichnung", "Artikel " + QString::number(i), typ::Text);
            // Numbers are passed as text with a decimal comma. The fixed price makes the total
            // easy to predict: n rows sum to n times 1,50.
            LlDefineFieldExtA(job, "Artikel.VK1", "1,5", typ::Zahl);
            int r = LlPrintFields(job);
            // SeiteVoll means that the row has not been printed. LlPrint begins the next page, and
            // the same row has to be offered again or it would be missing from the list.
            while (r == result::SeiteVoll) {
                EXPECT_EQ(LlPrint(job), 0);
                r = LlPrintFields(job);
            }
            EXPECT_EQ(r, 0);
        }
        // The footer may not fit on the last page either. Then the first call reports SeiteVoll
        // and a second one finishes the table; unlike with rows, no LlPrint comes between the two.
        int r = LlPrintFieldsEnd(job);
        if (r == result::SeiteVoll) r = LlPrintFieldsEnd(job);
        EXPECT_EQ(r, 0);
        // Read after the table is finished, so a page that only the footer needed is counted too.
        // Callers compare this number with the pages in the PDF or preview.
        return LlPrintGetCurrentPage(job);
    }
};

TEST_F(Druck, ListeBrichtUmSummiertUndExportiertPdf) {
    const QString datei = dir.file("ARTIKEL.LST");
    ASSERT_TRUE(writeProject(artikelliste(), datei));
    LlDefineFieldStart(job);
    LlDefineVariableStart(job);
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, datei, 0x800, 0, nullptr, "Reportausgabe"), 0);
    // The engine answers from the loaded project, so this can be asked only after the start: VK1
    // occurs in a column's expression, Artikel.Lager in none.
    EXPECT_EQ(LlPrintIsFieldUsedA(job, "Artikel.VK1"), 1);
    EXPECT_EQ(LlPrintIsFieldUsedA(job, "Artikel.Lager"), 0);
    LlPrintSetOption(job, 13, 8);
    // Folder and file name are separate parameters; together they give the path from which the PDF
    // is read below.
    LlXSetParameterA(job, 1, "PDF", "Export.Path", dir.path());
    LlXSetParameterA(job, 1, "PDF", "Export.File", "liste.pdf");
    LlXSetParameterA(job, 1, "PDF", "Export.Quiet", "1");
    // Opens the first page, which must exist before liste() offers the first row.
    ASSERT_EQ(LlPrint(job), 0);
    const int seiten = liste(120);
    // With a single page neither the page break nor the title of page 2 would be tested.
    EXPECT_GT(seiten, 1);
    // The PDF can be read only after this call, which completes the export.
    ASSERT_EQ(LlPrintEnd(job, 0), 0);

    const QString pdf = dir.file("liste.pdf");
    EXPECT_EQ(test::PdfSeiten(pdf), seiten);
    const QString text = test::PdfText(pdf);
    // The first and the last row together show that the page breaks lost nothing at either end of
    // the list.
    EXPECT_TRUE(text.contains("A00001")) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains("A00120"));
    EXPECT_TRUE(text.contains("Artikelliste Seite 2"));
    EXPECT_TRUE(text.contains("180,00")) << "sum of 120 x 1,50 in the footer";
}

// An archive that cannot be written fails the export with libzip's reason as
// detail and keeps the exported file, instead of a bare engine error code.
TEST_F(Druck, ZipArchivDasNichtGeschriebenWerdenKannIstFehlgeschlagen) {
    const QString datei = dir.file("ARTIKEL.LST");
    ASSERT_TRUE(writeProject(artikelliste(), datei));
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, datei, 0x800, 0, nullptr, "Reportausgabe"), 0);
    LlPrintSetOption(job, 13, 8);
    LlXSetParameterA(job, 1, "PDF", "Export.Path", dir.path());
    LlXSetParameterA(job, 1, "PDF", "Export.File", "liste.pdf");
    LlXSetParameterA(job, 1, "PDF", "Export.Quiet", "1");
    LlXSetParameterA(job, 1, "PDF", "Export.SaveAsZIP", "1");
    // The folder "fehlt/auch" does not exist. The PDF goes to the existing temporary folder, so
    // its export succeeds and only the archive step fails.
    LlXSetParameterA(job, 1, "PDF", "Export.ZIPPath", dir.file("fehlt/auch"));
    ASSERT_EQ(LlPrint(job), 0);
    liste(3);
    // The pages and rows before this still return 0; the failure comes to light when the print
    // ends.
    ASSERT_EQ(LlPrintEnd(job, 0), result::ExportFehlgeschlagen);
    // LlPrintEnd gives only a code. The reason and detail are kept with the job, so they are
    // fetched before TearDown closes it.
    const Ergebnis fehler = exportFailure(job);
    ASSERT_TRUE(fehler.istFehlgeschlagen());
    // The archive takes its name from the exported file, with the extension replaced: liste.pdf
    // becomes liste.Zip. The reason names that path first and the PDF that was kept as well.
    EXPECT_TRUE(fehler.grund().startsWith("Das ZIP-Archiv " + dir.file("fehlt/auch/liste.Zip"))) << fehler.grund().toStdString();
    EXPECT_TRUE(fehler.grund().contains(dir.file("liste.pdf")));
    EXPECT_FALSE(fehler.detail().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.file("liste.pdf")));
}

// A letter's later pages lack the first page's head: its table may start higher there.
TEST_F(Druck, TabelleBeginntAufFolgeseitenAnIhrerEigenenHöhe) {
    Project p = artikelliste();
    // On page 1 the table runs from 140 to 270 mm, which leaves 130 mm. With a top of 30 and the
    // same lower edge, a later page has 240 mm, well over half as much again.
    p.objects[1].rect = {20, 140, 170, 130};
    p.objects[1].followTop = 30;
    ASSERT_TRUE(writeProject(p, dir.file("ARTIKEL.LST")));
    // The print is given a path, not the Project object, so a followTop lost in writing or reading
    // would make the rest of the test meaningless.
    ASSERT_EQ(readProject(dir.file("ARTIKEL.LST"))->table()->followTop, 30);
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, dir.file("ARTIKEL.LST"), 0x800, 0, nullptr, "R"), 0);
    LlPrintSetOption(job, 13, 2);
    LlPrint(job);
    // The checks below index pages 0 to 2, so at least three pages are required here.
    ASSERT_GE(liste(120), 3);
    ASSERT_EQ(LlPrintEnd(job, 0), 0);
    const auto vorschau = readPreviewFile(dir.file("ARTIKEL.LL"));
    ASSERT_TRUE(vorschau);
    // Per page: the rows and the top of the heading "Nummer".
    QList<int> zeilen;
    QList<double> kopf;
    for (const Page& seite : vorschau->pages) {
        int n = 0;
        for (const DrawOp& op : seite.ops) {
            // The comparison adds 1 for each text that starts like a row number. The title
            // "Artikelliste ..." and the cells "Artikel 1" do not match, since their second
            // character is no zero.
            n += op.text.startsWith("A0");
            // Drawing positions are stored in the engine's own units; dividing by unitsPerMm makes
            // them comparable with the millimetres of the layout.
            if (op.text == "Nummer") kopf << op.rect.top() / unitsPerMm;
        }
        zeilen << n;
    }
    // The checks below pair kopf[i] with page i, which needs one table heading per page.
    ASSERT_EQ(kopf.size(), zeilen.size());
    EXPECT_GT(kopf[0], 140);
    EXPECT_LT(kopf[1], 40);
    EXPECT_LT(kopf[2], 40);
    // Multiplying before dividing keeps the integer rounding small: 15 rows on page 1 give a bound
    // of 22, so page 2 needs at least 23.
    EXPECT_GT(zeilen[1], zeilen[0] * 3 / 2) << "the later page uses the room above the first page's table";
}

// The preview outlives the end of the print: it lies beside the project with the extension LL and
// stays until it is deleted explicitly.
TEST_F(Druck, VorschaudateiHältDieSeitenUndWirdGelöscht) {
    const QString datei = dir.file("ARTIKEL.LST");
    ASSERT_TRUE(writeProject(artikelliste(), datei));
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, datei, 0x800, 0, nullptr, "Reportausgabe"), 0);
    LlPrintSetOption(job, 13, 2);
    LlPrint(job);
    const int seiten = liste(80);
    ASSERT_EQ(LlPrintEnd(job, 0), 0);
    const auto vorschau = readPreviewFile(dir.file("ARTIKEL.LL"));
    ASSERT_TRUE(vorschau);
    EXPECT_EQ(vorschau->pages.size(), seiten);
    EXPECT_EQ(vorschau->pageMm, QSizeF(210, 297));
    // Takes the project's path, not the preview's, and finds the preview file that belongs to it.
    LlPreviewDeleteFilesA(job, datei, "");
    EXPECT_FALSE(QFileInfo::exists(dir.file("ARTIKEL.LL")));
}

// A picture field names its file: a pipe a colleague put there keeps the print from
// waiting, the picture is left out, and the log names the pipe.
TEST_F(Druck, EinRohrAlsBilddateiLässtDenDruckNichtWarten) {
    const QString rohrPfad = dir.file("Logo.png");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. The object has to live until the print is over for the path to remain a pipe.
    const test::GepflanztesRohr rohr(rohrPfad);
    Project p = artikelliste();
    LayoutObject bild;
    bild.type = LayoutObject::Picture;
    bild.rect = {20, 275, 40, 15};
    // The picture's path is an expression as well, so it is wrapped in quotes to be read as a text
    // literal.
    bild.lines = {"\"" + rohrPfad + "\""};
    p.objects.append(bild);
    const QString datei = dir.file("ARTIKEL.LST");
    ASSERT_TRUE(writeProject(p, datei));
    QElapsedTimer dauer;
    dauer.start();
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, datei, 0x800, 0, nullptr, "Reportausgabe"), 0);
    LlPrintSetOption(job, 13, 2);
    LlPrint(job);
    const int seiten = liste(3);
    ASSERT_EQ(LlPrintEnd(job, 0), 0);
    // The time covers start, rows and end, so it does not matter at which of these steps the
    // engine looks at the picture.
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_EQ(readPreviewFile(dir.file("ARTIKEL.LL"))->pages.size(), seiten);
    ASSERT_FALSE(errorlog::entries().isEmpty());
    EXPECT_EQ(errorlog::entries().last().text, rohrPfad + " ist " + system::describeName(rohrPfad));
    // Other tests compare the number of log entries exactly, so the entry provoked here is removed
    // once it has been checked.
    errorlog::clear();
}

// A failed start leaves the job usable: the same job is started three times here, with no
// LlPrintEnd after the two failures.
TEST_F(Druck, FehlercodesDesDruckstarts) {
    EXPECT_EQ(LlPrintWithBoxStartA(job, Liste, dir.file("FEHLT.LST"), 0x800, 0, nullptr, "R"), result::DateiFehlt);
    QFile defekt(dir.file("DEFEKT.LST"));
    ASSERT_TRUE(defekt.open(QIODevice::WriteOnly));
    defekt.write("[Description]\nText=kaputt\n[Projekt]\nArt=2\n[Objekt1]\nTyp=Kreis\nLage=1,1,1,1\n");
    // QFile buffers what it is given; closing it puts the text on disk before the engine opens the
    // same path.
    defekt.close();
    EXPECT_EQ(LlPrintWithBoxStartA(job, Liste, defekt.fileName(), 0x800, 0, nullptr, "R"), result::DateiDefekt);

    Project ohneTabelle = artikelliste();
    // The table is the last object of artikelliste(), so this leaves only the title. Such a
    // project still starts, and the lack of a table is reported only when a row is printed.
    ohneTabelle.objects.removeLast();
    ASSERT_TRUE(writeProject(ohneTabelle, dir.file("OHNE.LST")));
    ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, dir.file("OHNE.LST"), 0x800, 0, nullptr, "R"), 0);
    EXPECT_EQ(LlPrintFields(job), result::KeineTabelle);
    LlPrintEnd(job, 0);
}

TEST_F(Druck, EtikettenFüllenDenBogenZeilenweise) {
    Project p;
    p.kind = Etikett;
    // Four by two labels make eight to a sheet. Two of 105 mm fill the 210 mm width of A4, and
    // four of 74 mm take 296 of its 297 mm height.
    p.labels = {4, 2, 105, 74, 0, 0, 0, 0};
    LayoutObject adresse;
    adresse.rect = {8, 8, 90, 30};
    adresse.lines = {"Kunden.Name"};
    p.objects = {adresse};
    ASSERT_TRUE(writeProject(p, dir.file("ADRESSEN.LBL")));
    const auto gelesen = readProject(dir.file("ADRESSEN.LBL"));
    ASSERT_TRUE(gelesen);
    // Comparing the text form covers the whole project at once: whatever writing or reading
    // dropped from that form would show up as a difference.
    EXPECT_EQ(projectText(*gelesen), projectText(p));
    ASSERT_EQ(LlPrintWithBoxStartA(job, Etikett, dir.file("ADRESSEN.LBL"), 0x800, 0, nullptr, "R"), 0);
    // For labels each LlPrint prints one label from the current variables, and the engine moves to
    // a new sheet by itself. The ninth label is the first on sheet 2.
    for (int i = 0; i < 9; ++i) {
        LlDefineVariableExtA(job, "Kunden.Name", "Kunde " + QString::number(i), typ::Text);
        ASSERT_EQ(LlPrint(job), 0);
    }
    EXPECT_EQ(LlPrintGetCurrentPage(job), 2);
    // Set after the labels have been printed, unlike in the list tests; it is in time as long as
    // LlPrintEnd has not yet run.
    LlPrintSetOption(job, 13, 2);
    ASSERT_EQ(LlPrintEnd(job, 0), 0);
    EXPECT_EQ(readPreviewFile(dir.file("ADRESSEN.LL"))->pages.size(), 2);
}

// A letter per customer: the head of each letter shows its own customer, its
// pages count from 1, and its footer and closing text its own rows' sum, also
// when the closing text must go onto a page of its own. Without a break the
// rows print in one run as ever.
TEST_F(Druck, GruppenwechselBeginntJeKundeEinenBrief) {
    // Each case lists, page by page, texts that must appear and texts that must not. Alpha's rows
    // sum to 10 + 20 = 30 and Beta's to 5 + 7 + 1 = 13, so one run without a break ends at 43. In
    // that run the head shows Alpha, from the first row, but the closing text shows Beta, from the
    // last.
    const struct {
        const char* fall;
        QString wechsel;
        double schlusshöhe;   // mm; 230 does not fit below the rows
        QList<QStringList> seiten, nichtAufSeite;
    } fälle[] = {
        {"ohne Wechsel", "", 6,
         {{"Anschrift Alpha", "Seite 1", "R1", "R2", "R3", "R5", "43,00", "Schluss Beta 43,00"}},
         {{"Anschrift Beta"}}},
        {"je Kunde", "Kunde.Nr", 6,
         {{"Anschrift Alpha", "Seite 1", "R1", "R2", "30,00", "Schluss Alpha 30,00"},
          {"Anschrift Beta", "Seite 1", "R3", "R4", "R5", "13,00", "Schluss Beta 13,00"}},
         {{"Beta", "R3"}, {"Alpha", "R2", "43,00"}}},
        {"Schluss auf eigener Seite", "Kunde.Nr", 230,
         {{"Anschrift Alpha", "R1", "R2"},
          {"Folgeseite Alpha", "Seite 2", "Schluss Alpha 30,00"},
          {"Anschrift Beta", "Seite 1", "R3", "R5"},
          {"Folgeseite Beta", "Seite 2", "Schluss Beta 13,00"}},
         {{"Schluss"}, {"Beta", "R3"}, {"Alpha", "Schluss"}, {"Alpha"}}},
    };
    // The rows of one customer stand together, so the customer number changes exactly once,
    // between R2 and R3.
    const struct { const char *nr, *name, *posten, *betrag; } zeilen[] = {
        {"K1", "Alpha", "R1", "10"}, {"K1", "Alpha", "R2", "20"},
        {"K2", "Beta", "R3", "5"}, {"K2", "Beta", "R4", "7"}, {"K2", "Beta", "R5", "1"}};

    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.fall);
        Project p;
        // Objects without a condition appear on first and later pages alike; the two heads below
        // pass one to share the same place.
        auto text = [](QRectF lage, const QString& zeile, const QString& bedingung = {}) {
            LayoutObject o;
            o.rect = lage;
            o.lines = {zeile};
            o.condition = bedingung;
            return o;
        };
        LayoutObject tabelle;
        tabelle.type = LayoutObject::Table;
        tabelle.rect = {20, 40, 170, 200};
        tabelle.columns = {{"Posten", 40, Align::Left, "Posten.Nr", "\"Summe\""},
                           {"Betrag", 40, Align::Right, "Betrag(Posten.Betrag)", "Betrag(@Offen)"}};
        // The closing text is placed after the rows, so its height decides whether it still fits
        // on their page. It refers to customer and sum together, which shows whether both belong
        // to the same letter.
        LayoutObject schluss = text({20, 0, 170, fall.schlusshöhe}, "\"Schluss \" & Kunde.Name & \" \" & Betrag(@Offen)");
        schluss.afterTable = true;
        // The two conditions exclude each other, so a page gets one of the heads. Because Seite()
        // starts again with each letter, Beta's first page shows "Anschrift" even when it is the
        // third page of the print.
        p.objects = {text({20, 15, 170, 8}, "\"Anschrift \" & Kunde.Name", "Seite() = 1"),
                     text({20, 15, 170, 8}, "\"Folgeseite \" & Kunde.Name", "Seite() > 1"),
                     text({20, 25, 170, 8}, "\"Seite \" & Seite()"), tabelle, schluss};
        p.sums = {{"@Offen", "Posten.Betrag"}};
        p.groupBreak = fall.wechsel;
        ASSERT_TRUE(writeProject(p, dir.file("BRIEF.LST")));
        ASSERT_EQ(readProject(dir.file("BRIEF.LST"))->groupBreak, fall.wechsel);

        ASSERT_EQ(LlPrintWithBoxStartA(job, Liste, dir.file("BRIEF.LST"), 0x800, 0, nullptr, "R"), 0);
        LlPrintSetOption(job, 13, 2);
        // The row type has no name, so the lambda takes its parameter as auto.
        auto definieren = [&](const auto& z) {
            LlDefineFieldExtA(job, "Kunde.Nr", z.nr, typ::Text);
            LlDefineFieldExtA(job, "Kunde.Name", z.name, typ::Text);
            LlDefineFieldExtA(job, "Posten.Nr", z.posten, typ::Text);
            LlDefineFieldExtA(job, "Posten.Betrag", z.betrag, typ::Zahl);
        };
        // As the program's list loop: the first row for the first page's head, then row by row.
        definieren(zeilen[0]);
        ASSERT_EQ(LlPrint(job), 0);
        for (const auto& z : zeilen) {
            // When R3 is defined, the fields already say Beta while Alpha's letter is still open.
            // Its footer and closing text must nevertheless show Alpha and 30,00.
            definieren(z);
            int r = LlPrintFields(job);
            // A single row may need more than one new page, for instance when the closing text
            // takes a page of its own before the next letter begins. The bound of three ends the
            // loop if the row is never accepted, and the check after it then names the row.
            for (int n = 0; r == result::SeiteVoll && n < 3; ++n) {
                ASSERT_EQ(LlPrint(job), 0);
                r = LlPrintFields(job);
            }
            ASSERT_EQ(r, 0) << z.posten;
        }
        int r = LlPrintFieldsEnd(job);
        if (r == result::SeiteVoll) r = LlPrintFieldsEnd(job);
        ASSERT_EQ(r, 0);
        ASSERT_EQ(LlPrintEnd(job, 0), 0);

        const auto vorschau = readPreviewFile(dir.file("BRIEF.LL"));
        ASSERT_TRUE(vorschau);
        // Must hold before the loop indexes the pages by the expected list.
        ASSERT_EQ(vorschau->pages.size(), fall.seiten.size());
        for (qsizetype s = 0; s < fall.seiten.size(); ++s) {
            QString seite;
            // The line break after each text prevents a match that runs across two separately
            // drawn texts.
            for (const DrawOp& op : vorschau->pages[s].ops) seite += op.text + "\n";
            for (const QString& t : fall.seiten[s]) EXPECT_TRUE(seite.contains(t)) << s << ": " << t.toStdString() << "\n" << seite.toStdString();
            // value() gives an empty list for a page that has no exclusions, where indexing past
            // the end would not be allowed.
            for (const QString& t : fall.nichtAufSeite.value(s))
                EXPECT_FALSE(seite.contains(t)) << s << ": " << t.toStdString() << "\n" << seite.toStdString();
        }
    }
}

} // namespace
} // namespace zarfin::report

namespace zarfin::report {
namespace {

// A PDF qpdf cannot read: the finishing fails with a German reason, qpdf's own
// text as detail, and the file holds the PDF as it came.
TEST(PdfFertigstellen, FehlerMitDeutschemGrundUndQpdfText) {
    test::TempDir dir;
    const QString datei = dir.file("kaputt.pdf");
    const Ergebnis ergebnis = finishPdf("kein PDF", datei, PdfProperties{"Rechnung", {}, {}, "pdf17", {}, {}, {}, {}});
    ASSERT_TRUE(ergebnis.istFehlgeschlagen());
    EXPECT_EQ(ergebnis.grund(), "Die PDF-Datei " + datei + " kann nicht fertiggestellt werden.");
    EXPECT_FALSE(ergebnis.detail().isEmpty());
    // Input that cannot be processed is still written to the target unchanged. This differs from a
    // failed write, after which the file from before remains.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "kein PDF");
}

// A disk that fills up while the finished PDF is written: the PDF of the run
// before stays as it was, and the failure says why.
TEST(PdfFertigstellen, VollePlatteLässtDieAlteDatei) {
    test::TempDir dir;
    QBuffer roh;
    roh.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer, and both before the buffer is used, since
        // the PDF is complete only once painting has ended.
        QPdfWriter pdf(&roh);
        QPainter maler(&pdf);
        maler.drawText(100, 100, "Rechnung");
    }
    const QString datei = dir.write("Rechnung.pdf", "alt");
    // Starts out as success, so a failure found below can only come from finishPdf. It is declared
    // outside the block to outlive the write limit.
    Ergebnis ergebnis = Ergebnis::erledigt();
    {
        // The limit ends with this block, so it does not affect the checks that follow.
        test::Schreibgrenze vollePlatte(100);
        ergebnis = finishPdf(roh.data(), datei, PdfProperties{"Rechnung", {}, {}, "pdf17", {}, {}, {}, {}});
    }
    ASSERT_TRUE(ergebnis.istFehlgeschlagen());
    EXPECT_EQ(ergebnis.grund(), "Die Datei " + datei + " kann nicht geschrieben werden.");
    // The simulated full disk reports itself as EFBIG, the error for exceeding a file size limit,
    // and not as ENOSPC.
    EXPECT_EQ(ergebnis.detail(), qt_error_string(EFBIG));
    EXPECT_EQ(dir.read("Rechnung.pdf"), "alt");
}

// The printer chosen for a project that cannot be remembered (a folder stands
// at its printer file's name) is not silently lost: the log says so.
TEST(Druckerdatei, EineNichtGeschriebeneWahlStehtImProtokoll) {
    test::TempDir dir;
    const QString projekt = dir.write("Liste.lst", "x");
    // A folder of that name makes both writing and reading the printer file fail, although the
    // project file beside it is fine.
    ASSERT_TRUE(QDir().mkpath(printerFileOf(projekt)));
    setPrinterOfProject(projekt, "Büro");
    EXPECT_EQ(printerOfProject(projekt), "");
    ASSERT_EQ(errorlog::entries().size(), 2);
    EXPECT_TRUE(errorlog::entries()[0].text.startsWith(printerFileOf(projekt) + ": "));
    test::ErwarteteFehlerprotokollEinträge(2);
}

// A pipe a colleague put in the report folder under a project's name, its printer
// file's or its preview's keeps nobody waiting: each is refused and named.
TEST(Projektdateien, EinRohrLässtNiemandenWarten) {
    test::TempDir dir;
    const QString projekt = dir.file("Liste.LST");
    // All three pipes stay in place until the test ends, so each reader below meets one.
    const test::GepflanztesRohr projektRohr(projekt), druckerRohr(printerFileOf(projekt)),
        vorschauRohr(previewFileOf(projekt));
    QElapsedTimer dauer;
    dauer.start();
    QString fehler;
    EXPECT_FALSE(readProject(projekt, &fehler).has_value());
    EXPECT_TRUE(fehler.startsWith(projekt + " ist ")) << fehler.toStdString();
    EXPECT_EQ(printerOfProject(projekt), "");
    EXPECT_FALSE(readPreviewFile(previewFileOf(projekt)).has_value());
    EXPECT_LT(dauer.elapsed(), 1000);
    // Two entries for three refusals: readProject hands its reason to the caller through fehler,
    // while the printer and preview readers have no such parameter and use the log.
    test::ErwarteteFehlerprotokollEinträge(2);
}

// Nor does a sparse file of 100 GB there, also one that starts as a preview does:
// each is refused at once, unread, and named.
TEST(Projektdateien, RiesigeDateienWerdenSofortAbgewiesen) {
    test::TempDir dir;
    const QString projekt = dir.file("Liste.LST");
    for (const QString& datei : {projekt, printerFileOf(projekt), previewFileOf(projekt)}) test::RiesendateiAnlegen(datei);
    QByteArray kopf;
    QDataStream s(&kopf, QIODevice::WriteOnly);
    // A fixed stream version keeps the byte layout of the header the same whichever Qt version
    // runs the test.
    s.setVersion(QDataStream::Qt_6_4);
    s << quint32(0x5A524C4C) << quint32(2) << QSizeF(210, 297) << quint32(0xFFFFFFFF);
    const QString vorschau = dir.write("Kopf.LL", kopf);
    // Enlarging the file keeps the header at its start, so a reader that checked only the first
    // bytes would go on to the rest.
    ASSERT_TRUE(QFile::resize(vorschau, test::kRiesengröße));
    QElapsedTimer dauer;
    dauer.start();
    QString fehler;
    EXPECT_FALSE(readProject(projekt, &fehler).has_value());
    EXPECT_EQ(fehler, "Die Datei " + projekt + " kann nicht gelesen werden: Sie ist mit 107.374.182.400 Bytes größer, "
                                               "als eine solche Datei sein kann (höchstens 67.108.864 Bytes).");
    EXPECT_EQ(printerOfProject(projekt), "");
    EXPECT_FALSE(readPreviewFile(previewFileOf(projekt)).has_value());
    EXPECT_FALSE(readPreviewFile(vorschau).has_value());
    EXPECT_LT(dauer.elapsed(), 1000);
    ASSERT_EQ(errorlog::entries().size(), 3);
    // Kopf.LL was read last, so its entry is the last one. The three entries come from the printer
    // file and the two previews.
    EXPECT_TRUE(errorlog::entries().last().text.startsWith("Die Datei " + vorschau + " kann nicht gelesen werden: Sie ist "
                                                           "mit 107.374.182.400 Bytes größer"));
    test::ErwarteteFehlerprotokollEinträge(3);
}

} // namespace
} // namespace zarfin::report
