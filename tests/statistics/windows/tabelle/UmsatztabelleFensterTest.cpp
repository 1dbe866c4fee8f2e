// The sales statistics' result table driven offscreen: column sets, captions,
// footers, fixed pane and computed cells per display form, the previous-year
// table, the chart's value table, the query error and the export.
#include "exchange/windows/AustauschBefehle.h"
#include "exchange/windows/Datenexport.h"
#include "platform/jet/Workspace.h"
#include "shell/windows/MDIForm1.h"
#include "statistics/windows/Grafik1.h"
#include "statistics/windows/StatistikFenster.h"
#include "support/Fehlerprotokollprüfung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace zarfin {
namespace {

using test::J;
using test::Statistik;

// Checks what the statistics window makes of one small set of bookings under different groupings.
// In year J K1 has 1250 in March and -50 in April and K2 has 400 in January; in the year before,
// K1 has 1000 in March. A test opens the window, switches options or combo boxes, and compares
// columns, footers and cells with these sums. The chart table from GrafikDatenErmitteln() is laid
// out the other way round: row 0 and column 0 hold the headings, and grid rows become its columns.
// It follows the form shown, so the form is switched before it is fetched.
TEST_F(Statistik, MonthlyGroupingShowsMonthsTotalsAndShares) {
    Umsatzstatistik& w = öffnen();
    w.Option1[5]->click();
    EXPECT_EQ(w.windowTitle(), "Kunden-Umsatz nach Vorgängen");
    QStringList erwartet{"Kunde"};
    for (const char* m : {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                          "November", "Dezember", "Gesamt", "Anteil%"})
        erwartet << QString::fromUtf8(m);
    EXPECT_EQ(spalten(), erwartet);
    const QStringList fuß = füße();
    // Index 0 is the customer column, so these four are January to April; February has no sales
    // and stays empty. 400 + 1250 - 50 gives the 1600 under Gesamt.
    EXPECT_EQ(fuß.mid(1, 4), QStringList({"400,00", "", "1.250,00", "-50,00"}));
    EXPECT_EQ(fuß.mid(13), QStringList({"1.600,00", ""}));
    EXPECT_EQ(w.TDBGrid1->fixedColumns(), 1);
    EXPECT_EQ(zelle(0, "Kunde"), "K1 Dachdecker");
    EXPECT_EQ(zelle(0, "Gesamt"), "1.200,00");
    // The share is taken from the grand total: 1200 / 1600 = 75%, which leaves 400 / 1600 = 25%
    // for K2.
    EXPECT_EQ(zelle(0, "Anteil%"), "+75,00%");
    EXPECT_EQ(zelle(1, "Anteil%"), "+25,00%");
    const grid::ColumnSet& s = w.TDBGrid1->columnSet();
    EXPECT_TRUE(s.columns.at(4).redNegatives);
    EXPECT_TRUE(s.columns.at(13).redNegatives);
    EXPECT_EQ(s.columns.at(13).backColor, 0xFFFF00);
    EXPECT_EQ(s.columns.at(14).backColor, 0x00FF00);
    w.GruppierungohneMonatswerte->click();
    EXPECT_EQ(spalten(true), QStringList({"Kunde", "Gesamt", "Anteil%"}));

    // The chart gets the twelve months and a title with the year.
    const GrafikDaten g = w.GrafikDatenErmitteln();
    // One heading row and twelve months; Gesamt and Anteil% are left out. The months still reach
    // the chart although the grid has just stopped showing them.
    ASSERT_EQ(g.Werte.size(), 13u);
    EXPECT_EQ(g.Werte[3][0].toString(), "März");
    EXPECT_EQ(g.Werte[0][1].toString(), "K1 Dachdecker");
    EXPECT_FLOAT_EQ(g.Werte[3][1].toFloat(), 1250.f);
    // A month without sales is an invalid QVariant, not 0.
    EXPECT_FALSE(g.Werte[2][1].isValid());
    EXPECT_EQ(g.Titel, "Kunden-Umsatz nach Vorgängen " + QString::number(J));
    EXPECT_FALSE(g.MitWertAuswahlAnzeige);
}

TEST_F(Statistik, GroupingWithComparisonAddsChangeColumns) {
    Umsatzstatistik& w = öffnen();
    w.Vorjahresvergleich->click();
    const QString vor = QString::number(J - 1), jahr = QString::number(J);
    EXPECT_EQ(spalten(), QStringList({"Kunde", "Jahr " + vor, "Jahr " + jahr, "Änderung", "in %"}));
    // The footer's percentage comes from the summed years, (1600 - 1000) / 1000 = 60%, and not
    // from adding up the rows.
    EXPECT_EQ(füße().mid(1), QStringList({"1.000,00", "1.600,00", "600,00", "+60,00%"}));
    EXPECT_EQ(zelle(0, "Änderung"), "200,00");
    EXPECT_EQ(zelle(0, "in %"), "+20,00%");
    EXPECT_EQ(zelle(1, "Änderung"), "400,00");
    // K2 has no sales in the year before, so there is nothing to divide by and the cell stays
    // empty.
    EXPECT_EQ(zelle(1, "in %"), "");
    w.TDBCombo1->setCurrentIndex(3);  // March only
    EXPECT_EQ(spalten(), QStringList({"Kunde", "März " + vor, "März " + jahr, "Änderung", "in %"}));

    const GrafikDaten g = w.GrafikDatenErmitteln();
    // The heading row is followed by both years and the change; the percentage column does not go
    // to the chart.
    ASSERT_EQ(g.Werte.size(), 4u);
    EXPECT_EQ(g.Werte[3][0].toString(), "Änderung");
    EXPECT_EQ(g.WertAuswahlTexte, "Alle;März " + vor + ";März " + jahr + ";Änderung");
    // The change now covers March alone: 1250 - 1000 = 250 for K1, where the whole year gave 200.
    EXPECT_FLOAT_EQ(g.Werte[3][1].toFloat(), 250.f);
}

TEST_F(Statistik, ChartTakesSelectedRowsUpToTheLimit) {
    Umsatzstatistik& w = öffnen();
    EXPECT_EQ(w.GrafikDatenErmitteln().Werte.at(0).size(), 3u);  // labels and two rows
    IniSchreiben("Window State", "GrafikMaximalDaten", "1");
    EXPECT_EQ(w.GrafikDatenErmitteln().Werte.at(0).size(), 2u);
    IniSchreiben("Window State", "GrafikMaximalDaten", "viele");
    // A limit that is no number lets no row through, and just the column with the headings
    // remains.
    EXPECT_EQ(w.GrafikDatenErmitteln().Werte.at(0).size(), 1u);
    // Raises the limit again, so that only the selection decides what the chart gets.
    IniSchreiben("Window State", "GrafikMaximalDaten", "50");
    // Moving the clone leaves the window's own record where it is, and the clone's bookmarks are
    // valid for the original too.
    jet::Recordset zeilen = w.ErgebnisSatz.Clone();
    zeilen.MoveLast();
    w.TDBGrid1->addSelectedRow(zeilen.Bookmark());
    const GrafikDaten g = w.GrafikDatenErmitteln();
    ASSERT_EQ(g.Werte.at(0).size(), 2u);
    EXPECT_EQ(g.Werte[0][1].toString(), "K2 Zimmerei");
    EXPECT_FLOAT_EQ(g.Werte[2][1].toFloat(), 400.f);

    // A selected row is drawn dark cyan in both panes.
    for (QTableView* pane : {w.TDBGrid1->fixedView(), w.TDBGrid1->view()}) {
        const QImage bild = pane->viewport()->grab().toImage();
        // Takes a point two pixels inside the cell's corner, to meet background and not text. Row
        // 1 is the selected K2, and the first column visible at the left edge is used in either
        // pane.
        const QPoint ecke(pane->columnViewportPosition(pane->horizontalHeader()->logicalIndexAt(0)) + 2,
                          pane->rowViewportPosition(1) + 2);
        // The grabbed image counts device pixels: at a ratio of 2 the point (2, 2) lies at pixel
        // (4, 4).
        EXPECT_EQ(bild.pixelColor(ecke * bild.devicePixelRatio()), QColor(0x00, 0x80, 0x80)) << pane->objectName().toStdString();
    }

    // The tool hands the same table to a new chart window.
    MDIForm1 haupt;
    haupt.show();
    w.ActiveBar21_ToolClick("Grafik");
    Grafik1* grafik = nullptr;
    for (QWidget* kandidat : QApplication::allWidgets())
        if (auto* fenster = qobject_cast<Grafik1*>(kandidat)) grafik = fenster;
    ASSERT_NE(grafik, nullptr);
    // Compares the whole table with g, so neither selection nor limit may change between fetching
    // g and using the tool.
    EXPECT_EQ(grafik->Werte.Werte, g.Werte);
    EXPECT_EQ(grafik->windowTitle(), "Grafik: " + g.Titel);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
}

TEST_F(Statistik, ChartKeepsTheCentsOfLargeSums) {
    // A float holds this size only in steps of 0.0625 and would turn 1047033.9 into 1047033.875,
    // so the chart table has to carry doubles.
    buchen(6, "R", "K2", J, 6, "1047033.9");
    Umsatzstatistik& w = öffnen();
    w.Option1[5]->click();
    const GrafikDaten g = w.GrafikDatenErmitteln();
    ASSERT_EQ(g.Werte[0][2].toString(), "K2 Zimmerei");
    EXPECT_EQ(g.Werte[6][2].toDouble(), 1047033.9);
}

TEST_F(Statistik, SummationWithComparisonFillsThePreviousYearTable) {
    Umsatzstatistik& w = öffnen();
    w.Option1[4]->click();
    EXPECT_TRUE(w.TDBGrid1->isVisible());
    EXPECT_EQ(spalten().first(), "Jahr");
    EXPECT_EQ(spalten().last(), "Gesamt");
    EXPECT_EQ(w.TDBGrid1->fixedColumns(), 1);
    EXPECT_FALSE(w.TDBGrid1->columnSet().columnFooters);

    w.Vorjahresvergleich->click();
    // With the comparison on, the second grid takes the place of the first; the first must be
    // hidden, not just covered.
    EXPECT_FALSE(w.TDBGrid1->isVisible());
    EXPECT_TRUE(w.TDBGrid2->isVisible());
    EXPECT_EQ(w.TDBGrid2->columnSet().caption, "Kunden-Umsatz summiert nach Vorgängen mit Vorjahresvergleich");
    EXPECT_EQ(w.windowTitle(), "Kunden-Umsatz summiert nach Vorgängen");
    grid::GridModel* m = w.TDBGrid2->model();
    // The rows are previous year, current year, change and percentage; columns 1 to 12 are the
    // months and 13 is the total.
    EXPECT_EQ(m->displayText(0, 3), "1.000,00");
    EXPECT_EQ(m->displayText(1, 13), "1.600,00");
    EXPECT_EQ(m->displayText(2, 4), "-50,00");
    // March rises from 1000 to 1250, and 250 / 1000 gives 25. January has 400 now but nothing the
    // year before, so its percentage is empty.
    EXPECT_EQ(m->displayText(3, 3), "25,00");
    EXPECT_EQ(m->displayText(3, 1), "");

    const GrafikDaten g = w.GrafikDatenErmitteln();
    ASSERT_EQ(g.Werte.size(), 13u);
    // Headings, both years and the change make four columns; the percentage row is left out.
    ASSERT_EQ(g.Werte[0].size(), 4u);
    EXPECT_EQ(g.Werte[0][3].toString(), "Änderung");
    EXPECT_FLOAT_EQ(g.Werte[3][2].toFloat(), 1250.f);
}

TEST_F(Statistik, TopXHasOnePaneAndRanks) {
    Umsatzstatistik& w = öffnen();
    w.Option1[6]->click();
    EXPECT_EQ(w.windowTitle(), "Kunden-Umsatz nach Vorgängen (Top 10)");
    EXPECT_EQ(spalten(), QStringList({"Kunde", "Umsatz"}));
    EXPECT_EQ(w.TDBGrid1->fixedColumns(), 0);
    EXPECT_FALSE(w.TDBGrid1->columnSet().columnFooters);
    // The ranking adds up both years: 1000 + 1200 = 2200 for K1.
    EXPECT_EQ(zelle(0, "Umsatz"), "2.200,00");
    EXPECT_EQ(zelle(1, "Kunde"), "K2 Zimmerei");
}

TEST_F(Statistik, ColumnsFollowTheWidthAndScrollTipsNameTheRow) {
    Umsatzstatistik& w = öffnen();
    auto breiten = [&] {
        QList<int> b;
        for (const grid::Column& c : w.TDBGrid1->columnSet().columns) b << c.width;
        return b;
    };
    // Column widths count fifteen units to a pixel, hence the factor. Both lambdas read the window
    // anew on each call, so they give the values after the latest resize.
    auto breite = [&] { return w.C1Elastic1[0]->contentsRect().width() * 15; };
    w.Option1[4]->click();
    w.resize(1000, 700);
    QList<int> b = breiten();
    EXPECT_EQ(b.first(), breite() / 14);
    EXPECT_EQ(b.at(5), breite() / 9);
    w.Option1[6]->click();
    const int umsatz = breiten().at(1);
    EXPECT_EQ(umsatz, breite() / 3);
    w.resize(1400, 700);
    // The wider window lets the customer column grow, while the amount column keeps the width it
    // had at 1000 pixels.
    EXPECT_EQ(breiten().first(), breite() / 3);
    EXPECT_EQ(breiten().at(1), umsatz);
    EXPECT_EQ(w.TDBGrid1->scrollTip(1), "Kunde: K2 Zimmerei");

    // In a small window a daily heading and an amount keep their width and the
    // grid scrolls; a new result starts at its first column.
    w.Option1[3]->click();
    w.TDBCombo2->setCurrentIndex(4);
    w.resize(500, 700);
    const QFontMetrics köpfe(w.TDBGrid1->view()->horizontalHeader()->font());
    // mid(1) skips the customer column, which may be narrower than these limits.
    for (const grid::Column& c : w.TDBGrid1->columnSet().columns.mid(1)) {
        EXPECT_GT(c.width, köpfe.horizontalAdvance(c.caption) * 15) << c.caption.toStdString();
        EXPECT_GT(c.width, w.TDBGrid1->fontMetrics().horizontalAdvance("-1.234.567,89") * 15) << c.caption.toStdString();
    }
    QScrollBar* rollen = w.TDBGrid1->view()->horizontalScrollBar();
    rollen->setValue(rollen->maximum());
    // Makes sure there was something to scroll; otherwise the 0 checked below would prove nothing.
    ASSERT_GT(rollen->value(), 0);
    w.TDBCombo2->setCurrentIndex(2);
    EXPECT_EQ(rollen->value(), 0);
}

TEST_F(Statistik, ChartOfAColumnRangeTakesThoseColumns) {
    Umsatzstatistik& w = öffnen();
    w.Option1[5]->click();
    QHeaderView* köpfe = w.TDBGrid1->view()->horizontalHeader();
    // The click goes to the header's viewport, where Qt delivers mouse events, five pixels into
    // the section. The second click with Shift extends the selection from column 1 to 3.
    QTest::mouseClick(köpfe->viewport(), Qt::LeftButton, {}, QPoint(köpfe->sectionViewportPosition(1) + 5, 5));
    QTest::mouseClick(köpfe->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(köpfe->sectionViewportPosition(3) + 5, 5));
    ASSERT_EQ(w.TDBGrid1->selectedColumns(), QList<int>({1, 2, 3}));
    const GrafikDaten g = w.GrafikDatenErmitteln();
    // The heading row and the three chosen months, in place of the thirteen rows without a
    // selection.
    ASSERT_EQ(g.Werte.size(), 4u);
    EXPECT_EQ(g.Werte[1][0].toString(), "Januar");
    EXPECT_EQ(g.Werte[3][0].toString(), "März");
    EXPECT_FLOAT_EQ(g.Werte[3][1].toFloat(), 1250.f);
    EXPECT_FALSE(g.MitWertAuswahlAnzeige);
}

TEST_F(Statistik, TooManyColumnsShowTheQueryError) {
    // One transaction holds the 260 inserts, and it is committed before the window opens so that
    // its query finds them.
    jet::DBEngine::Workspaces(0).BeginTrans();
    // Grouped by day, 260 different dates need more columns than the 255 fields Jet allows. The
    // days run from 1 January into September and so stay within year J, and the numbers start at
    // 100 to keep clear of the fixture's bookings.
    for (int tag = 0; tag < 260; ++tag)
        sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Vorgangsdatum, GesamtNetto) VALUES "
                    "(%1, 'R', 'T%1', 'K2', #%2#, 1)")
                .arg(100 + tag)
                .arg(QDate(J, 1, 1).addDays(tag).toString("MM-dd-yyyy")));
    jet::DBEngine::Workspaces(0).CommitTrans();
    Umsatzstatistik& w = öffnen();
    // Forgets messages from opening the window, so exactly one must come from the switch to days.
    d->clear();
    w.TDBCombo2->setCurrentIndex(4);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown().front().text.startsWith("Fehler beim Ermitteln der Umsatz-Daten!\nNr: 3190\nBeschreibung: "));
    test::ErwarteteFehlerprotokollEinträge(1); // the refused query is logged
    EXPECT_EQ(w.windowTitle(), "Kunden-Umsatz nach Vorgängen");
}

TEST_F(Statistik, PrintShowsTheVisibleGridInAPreviewUnderTheWindowCaption) {
    Umsatzstatistik& w = öffnen();
    QString titel;
    // Has to be set up before the tool is used: the preview is modal and holds up
    // ActiveBar21_ToolClick() until it is closed. The timer fires inside the preview's own event
    // loop, and without the close() there the test would hang.
    QTimer::singleShot(0, [&] {
        auto* vorschau = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(vorschau, nullptr);
        titel = vorschau->windowTitle();
        vorschau->close();
    });
    w.ActiveBar21_ToolClick("DruckenTabelle");
    EXPECT_EQ(titel, "Kunden-Umsatz nach Vorgängen");
}

TEST_F(Statistik, ExportHandsOverTheStatementWithPageOneOff) {
    // The export command must be registered before the tool can open the dialog.
    AustauschBefehleRegistrieren();
    Umsatzstatistik& w = öffnen();
    // Starts as true, so the check at the end also fails if the dialog never came up and the
    // lambda set nothing.
    bool seiteEins = true;
    QString kontext;
    QTimer::singleShot(0, [&] {
        auto* export_ = qobject_cast<Datenexport*>(QApplication::activeModalWidget());
        ASSERT_NE(export_, nullptr);
        seiteEins = export_->VideoSoftIndexTab1->isTabEnabled(1);
        // Leaves the modal dialog without exporting, which lets the tool call below return.
        export_->reject();
    });
    w.ActiveBar21_ToolClick("Export");
    EXPECT_FALSE(seiteEins);
}

} // namespace
} // namespace zarfin
