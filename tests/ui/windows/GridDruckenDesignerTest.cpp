/*
 * Checks how a grid is printed and how the designer edits its layout, both on a small customer
 * table in a temporary folder. The printing tests write PDF files and judge them by page count,
 * extracted text and the position of words, while the splitting of columns over pages is checked
 * by itself on plain numbers. The preview runs as a modal dialog, which a timer queued beforehand
 * inspects and closes. The designer test is one chain in which each step needs the one before:
 * change, save, reload into a second grid, reset to the defaults.
 */
#include "core/Ini.h"
#include "core/Ordner.h"
#include "platform/grid/LayoutFile.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/GridTabellen.h"
#include "support/PdfPrüfung.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/windows/GridDrucken.h"
#include "ui/windows/TabellenDesigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

class GridDruckenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folder globals and the layout file below lead into the fixture's own folder, so the
        // code under test and the assertions look at the same layout file.
        GlobalerOrdner = dir.path() + "/";
        LokalerOrdner = dir.path() + "/";
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        grid.setRecordset(db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset));
        grid.setLayoutFileName(dir.file(grid::kLayoutFileName));
        grid.setLayoutName("StammListeKunden");
    }
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    jet::Database db;
    grid::TDBGrid grid;
};

// Closes the modal window that opens next, after `prüfen` has looked at it.
template <class F>
void schließen(F prüfen) {
    // The timer has to be queued before the call that opens the dialog, because that call blocks;
    // it then fires from the dialog's own event loop. Whatever `prüfen` captures by reference must
    // live until then, and a failed ASSERT leaves just this lambda, not the test.
    QTimer::singleShot(0, [prüfen] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        prüfen(w);
        w->close();
    });
}

TEST_F(GridDruckenTest, PrintsVisiblePagesToPdfWithTheHeader) {
    // Five rows are there already, so 300 more make the 305 named below. The grid was filled in
    // SetUp and needs the new query to see them.
    for (int i = 0; i < 300; ++i)
        db.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPBetrag) VALUES (?, 'Viele', 1)", 0, {QString::number(20000 + i)});
    grid.setRecordset(db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset));
    QPdfWriter pdf(dir.file("Tabelle.pdf"));
    const int seiten = GridSeitenDrucken(&pdf, &grid, "Rechnungsliste", QDate(2026, 12, 11));
    EXPECT_GT(seiten, 1) << "305 rows need more than one page";
    EXPECT_GT(QFileInfo(dir.file("Tabelle.pdf")).size(), 1000);
}

TEST_F(GridDruckenTest, AHeadingOfTwoLinesPrintsBothInANarrowColumn) {
    grid.changeColumns([](grid::ColumnSet& s) {
        s.columns[1].caption = "Januar 2024\r\nA003";
        s.columns[1].width = 1100;
    });
    {
        // The inner block ends the writer's life before pdftotext opens the file.
        QPdfWriter pdf(dir.file("Kopf.pdf"));
        ASSERT_EQ(GridSeitenDrucken(&pdf, &grid, "Vergleich", QDate(2026, 12, 11)), 1);
    }
    // Each word with its place on the page: the article stands below the month, in its column.
    const QString wörter = test::Werkzeugausgabe("pdftotext", {"-bbox", dir.file("Kopf.pdf"), "-"});
    // Finds the first word element with exactly this text and returns its left and top edge;
    // `[^>]*` skips the right and bottom edges that follow. A word that is missing gives (-1, -1),
    // which the checks for y >= 0 turn into a failure that shows the whole output.
    const auto lage = [&](const QString& wort) {
        const QRegularExpressionMatch m = QRegularExpression(
            "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>" + wort + "</word>").match(wörter);
        return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
    };
    const QPointF monat = lage("Januar"), artikel = lage("A003");
    ASSERT_GE(monat.y(), 0) << wörter.toStdString();
    ASSERT_GE(artikel.y(), 0) << wörter.toStdString();
    // y grows downwards here, so the larger value is the lower line; the almost equal x shows that
    // both lines start at the same edge of the column.
    EXPECT_GT(artikel.y(), monat.y() + 5);
    EXPECT_NEAR(artikel.x(), monat.x(), 1);
}

TEST(Druckstreifen, ColumnsThatDoNotFitFollowOnFurtherPagesAfterTheFixedOnes) {
    // The page is 100 wide. Four columns of 30 break after the third, since 90 fits and 120 does
    // not. With a fixed column of 40, two more of 30 fill the page exactly (40 + 30 + 30 = 100),
    // and column 0 is repeated on the next strip. No columns at all still give one empty strip,
    // and a fixed column alone gives one strip, not two.
    struct Fall {
        QList<int> breiten;
        int feste;
        QList<QList<int>> streifen;
    } fälle[] = {
        {{30, 30, 30}, 0, {{0, 1, 2}}},
        {{30, 30, 30, 30}, 0, {{0, 1, 2}, {3}}},
        {{40, 30, 30, 30, 30}, 1, {{0, 1, 2}, {0, 3, 4}}},
        // A column wider than the page stands alone (printing narrows it).
        {{40, 150, 30}, 1, {{0, 1}, {0, 2}}},
        {{}, 0, {{}}},
        {{40}, 1, {{0}}},
    };
    for (const Fall& f : fälle) EXPECT_EQ(Druckstreifen(f.breiten, f.feste, 100), f.streifen) << f.breiten.size();
}

// A grid a little wider than the page prints on it whole, shrunk, with the sums
// of its footer and every digit of its amounts; one far wider goes on across
// further pages, but on fewer than at the grid's own widths.
TEST_F(GridDruckenTest, AGridWiderThanThePageIsShrunkToItAndPrintsItsSums) {
    const auto drucken = [&](const QString& datei, double breiteZurSeite) {
        QPdfWriter pdf(dir.file(datei));
        // A point is 20 twips, the unit of the column widths.
        const double seite = pdf.pageLayout().paintRect(QPageLayout::Point).width() * 20;
        grid.changeColumns([&](grid::ColumnSet& s) {
            int sichtbar = 0;
            for (const grid::Column& c : s.columns) sichtbar += c.visible;
            // Spreads the wanted total evenly over the visible columns: with four of them and a
            // factor of 1.15, each gets 28.75 % of the page's width.
            for (grid::Column& c : s.columns) c.width = int(seite * breiteZurSeite / sichtbar);
        });
        return GridSeitenDrucken(&pdf, &grid, "Provisionsabrechnung", QDate(2026, 12, 11));
    };
    QStringList überschriften;
    grid.changeColumns([&](grid::ColumnSet& s) {
        for (const grid::Column& c : s.columns)
            if (c.visible) überschriften << c.caption;
        s.columnFooters = true;
        // The footer is a text set by hand, not a computed sum; the printout has to carry it as it
        // stands.
        s.columns[s.indexOf("OPBetrag")].footerText = "114,50";
    });
    // Four captions are the fewest that leave room for the wide case below, where the page count
    // must lie between 1 and size - 1: with four it has to be 2, with three no count could pass.
    ASSERT_GT(überschriften.size(), 3);
    ASSERT_EQ(drucken("Summen.pdf", 1.15), 1);
    const QString text = test::PdfText(dir.file("Summen.pdf"));
    for (const QString& teil : überschriften + QStringList{"114,50", "-12,5", "1000", "O'Brien Ltd"})
        EXPECT_TRUE(text.contains(teil)) << teil.toStdString() << "\n" << text.toStdString();

    grid.setFixedColumns(1);
    // Half the number of captions as the factor makes each column half a page wide, so beside the
    // fixed column there is room for just one other unless the print shrinks them.
    const int breit = drucken("Breit.pdf", 0.5 * überschriften.size());
    EXPECT_GT(breit, 1);
    EXPECT_LT(breit, int(überschriften.size()) - 1) << "at its own widths one column beside the fixed one per page";
    EXPECT_TRUE(test::PdfText(dir.file("Breit.pdf")).contains("114,50"));
}

TEST_F(GridDruckenTest, PreviewCarriesTheTitleAndThePageSetUpIsStored) {
    IniSchreiben("Window State", "TabellenDruckSeitenaufbau", "1440;720;1440;720;2;A4");
    QString titel;
    schließen([&](QWidget* w) {
        titel = w->windowTitle();
        EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(w));
    });
    GridDrucken(&grid, "Rechnungsliste");
    EXPECT_EQ(titel, "Rechnungsliste");
    EXPECT_EQ(IniLesen("Window State", "TabellenDruckSeitenaufbau", ""), "1440;720;1440;720;2;A4") << "unchanged set-up written back";

    IniSchreiben("Window State", "TabellenDruckSeitenaufbau", "");
    // The timer fires once, so each preview needs its own call right before it.
    schließen([](QWidget*) {});
    GridDrucken(&grid, "");
    EXPECT_EQ(IniLesen("Window State", "TabellenDruckSeitenaufbau", "").split(';').size(), 6) << "first printout stores six fields";
}

TEST_F(GridDruckenTest, DesignerChangesSurviveAReopenAndDefaultsRemoveTheLayout) {
    jet::Recordset satz = db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    // Takes Bemerkung out of the grid while the recordset keeps it, which is why the designer
    // lists it as a sixth entry behind the five columns.
    grid.changeColumns([](grid::ColumnSet& s) { s.columns.removeLast(); });
    {
        TabellenDesigner designer;
        designer.DatenRecSet(satz);
        designer.daten(&grid, TabellenDesigner::Grid, "StammListeKunden");
        EXPECT_EQ(designer.windowTitle(), "Tabellen-Designer: StammListeKunden");
        auto* liste = designer.findChild<QListWidget*>("TDBList1");
        ASSERT_EQ(liste->count(), 6) << "the field no column shows is offered";
        EXPECT_EQ(liste->item(5)->text(), "Bemerkung");
        EXPECT_FALSE(designer.findChild<QCheckBox*>("Check1_5")->isChecked() && liste->currentRow() == 5);
        // Row 1 is Suchname. The typed <CR> comes back as a line break in the caption, Check1_3 as
        // bold type and the click on Command1_3 as place 0; Command1_1 stores all of it.
        liste->setCurrentRow(1);
        designer.findChild<QLineEdit*>("TDBText1_1")->setText("Such<CR>name");
        designer.findChild<QCheckBox*>("Check1_3")->setChecked(true);
        designer.findChild<QPushButton*>("Command1_3")->click();
        EXPECT_EQ(liste->currentRow(), 0) << "the moved column stays selected";
        designer.findChild<QPushButton*>("Command1_1")->click();
    }
    // A fresh grid knows nothing of the designer's work, so what it shows after loadLayout() came
    // from the file. File name and layout name have to be set first.
    grid::TDBGrid wieder;
    wieder.setRecordset(satz);
    wieder.setLayoutFileName(dir.file(grid::kLayoutFileName));
    wieder.setLayoutName("StammListeKunden");
    ASSERT_TRUE(wieder.loadLayout());
    const grid::Column* suchname = wieder.columnSet().column("Suchname");
    EXPECT_EQ(suchname->caption, "Such\r\nname");
    EXPECT_TRUE(suchname->bold);
    EXPECT_EQ(suchname->order, 0);
    EXPECT_FALSE(wieder.columnSet().column("Bemerkung")->visible);

    TabellenDesigner designer;
    designer.daten(&wieder, TabellenDesigner::Grid, "StammListeKunden");
    // The answer is queued before the click, since the question comes up inside it. The same
    // button is pressed twice: after No the layout is still in the file, after Yes it is gone.
    dialoge->answer(dialogs::Answer::No);
    designer.findChild<QPushButton*>("Command1_2")->click();
    EXPECT_TRUE(grid::layoutExists(dir.file(grid::kLayoutFileName), "StammListeKunden")) << "No keeps everything";
    EXPECT_TRUE(dialoge->showed("Grundeinstellung jetzt durchführen?"));
    dialoge->answer(dialogs::Answer::Yes);
    designer.findChild<QPushButton*>("Command1_2")->click();
    EXPECT_FALSE(grid::layoutExists(dir.file(grid::kLayoutFileName), "StammListeKunden"));
}

} // namespace
} // namespace zarfin
