/*
 * Checks the column set a grid gets from its numeric code when no saved layout exists, and the
 * widths that come out of it. The first test goes the way of a window: load the layout, learn that
 * there is none, then apply the default set. The second leaves out the loading and compares widths
 * in twips.
 */
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/GridTabellen.h"
#include "support/TempDir.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"

#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(GridGrundeinstellungFensterTest, AGridWithoutSavedLayoutShowsTheDefaultSetOfItsCode) {
    test::TempDir dir;
    GlobalerOrdner = dir.path() + "/";
    jet::Database db = test::gridTabellen(dir.file("FIRMA.MDB"));
    ZahlenFormate[0] = "#,##0.00";
    grid::TDBGrid grid;
    grid.resize(600, 300);
    grid.show();
    jet::Recordset satz = db.OpenRecordset("SELECT * FROM Kunden ORDER BY Suchname", jet::dbOpenDynaset);
    grid.setRecordset(satz);
    QString sortFeld = "Suchname", sortRichtung = "ASC";
    bool nichtGefunden = false;
    GridLayoutLaden(&grid, "StammListeKunden", sortFeld, sortRichtung, nichtGefunden);
    ASSERT_TRUE(nichtGefunden);
    // Runs after the failed load, with the sort field and direction that the load was given; the
    // heading mark "Aufsteigend" checked below reflects the ASC.
    GridGrundeinstellung(2, satz, &grid, sortFeld, sortRichtung, false, true);

    const grid::ColumnSet& s = grid.columnSet();
    QStringList sichtbar;
    // The view's column number and the index in the set are the same here. Aktiv and Bemerkung are
    // missing from the visible list but stay in the set with their check box and wrapping, as the
    // checks below show.
    for (int c = 0; c < s.columns.size(); ++c)
        if (!grid.view()->isColumnHidden(c)) sichtbar.append(s.columns[c].dataField);
    EXPECT_EQ(sichtbar, QStringList({"OPKontoNr", "Suchname", "OPBetrag", "KreditLimit"}));
    EXPECT_EQ(s.column("OPBetrag")->numberFormat, "#,##0.00");
    EXPECT_EQ(s.column("OPBetrag")->alignment, grid::AlignRight);
    EXPECT_EQ(s.column("KreditLimit")->numberFormat, "General Number");
    EXPECT_TRUE(s.column("Aktiv")->checkBox);
    EXPECT_TRUE(s.column("Bemerkung")->wrap);
    EXPECT_EQ(s.column("Suchname")->headingStyle, "Aufsteigend");
    EXPECT_TRUE(grid.isVisible()) << "shown again after the columns were set";
}

// A heading longer than the standard width widens its column; a short one and
// a width the set gives stay.
TEST(GridGrundeinstellungFensterTest, ALongHeadingIsNotCut) {
    test::TempDir dir;
    GlobalerOrdner = dir.path() + "/";
    jet::Database db = test::gridTabellen(dir.file("FIRMA.MDB"));
    grid::TDBGrid grid;
    grid.resize(900, 300);
    grid.show();
    jet::Recordset satz = db.OpenRecordset(
        "SELECT OPKontoNr, Suchname AS [Suchname des Lieferanten im Artikelstamm] FROM Kunden", jet::dbOpenDynaset);
    grid.setRecordset(satz);
    GridGrundeinstellung(600, satz, &grid, "OPKontoNr", "ASC", false, false);
    const grid::ColumnSet& s = grid.columnSet();
    // The font measures in pixels and the column in twips, 15 to a pixel. The width must be
    // greater than the bare text, not just equal to it.
    const int lang = grid.view()->horizontalHeader()->fontMetrics().horizontalAdvance(
                         "Suchname des Lieferanten im Artikelstamm") * 15;
    EXPECT_GT(s.column("Suchname des Lieferanten im Artikelstamm")->width, lang);
    EXPECT_EQ(s.column("OPKontoNr")->width, grid::Column{}.width);

    // The supplier discounts give the article's search name 0.15 of the grid's width.
    grid.resize(400, 300);
    jet::Recordset rabatte = db.OpenRecordset("SELECT OPKontoNr AS Nummer, Suchname AS [Artikel.Suchname] FROM Kunden",
                                              jet::dbOpenDynaset);
    grid.setRecordset(rabatte);
    grid.clearFields();
    GridGrundeinstellung(309, rabatte, &grid, "Nummer", "ASC", false, false);
    // 0.15 of 400 pixels at 15 twips each is 900.
    EXPECT_EQ(grid.columnSet().column("Artikel.Suchname")->width, int(0.15 * 400 * 15));
}

} // namespace
} // namespace zarfin
