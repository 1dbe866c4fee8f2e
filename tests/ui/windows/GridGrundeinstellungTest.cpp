#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/GridTabellen.h"
#include "support/TempDir.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"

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
    GridGrundeinstellung(2, satz, &grid, sortFeld, sortRichtung, false, true);

    const grid::ColumnSet& s = grid.columnSet();
    QStringList sichtbar;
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

} // namespace
} // namespace zarfin
