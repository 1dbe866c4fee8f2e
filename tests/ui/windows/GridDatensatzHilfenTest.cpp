/*
 * Moves a line up in a recordset shown by a grid, then copies a record to the clipboard through a
 * text template. Both steps share one test because the clipboard text depends on the exchange made
 * before.
 */
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Workspace.h"
#include "support/TempDir.h"
#include "ui/windows/GridDatensatzHilfen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(GridDatensatzHilfenTest, MovingALineExchangesContentsAndKeepsItCurrent) {
    test::TempDir dir;
    jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(dir.file("FIRMA.MDB"));
    jet::TableDef t = db.CreateTableDef("Vorgangszeilen");
    t.Fields().Append(t.CreateField("ZeilenNr", jet::dbLong));
    t.Fields().Append(t.CreateField("Text", jet::dbText, 20));
    db.TableDefs().Append(t);
    for (int i = 1; i <= 3; ++i) db.Execute("INSERT INTO Vorgangszeilen (ZeilenNr, Text) VALUES (?, ?)", 0, {i, QString("Zeile %1").arg(i)});
    jet::Recordset satz = db.OpenRecordset("SELECT * FROM Vorgangszeilen ORDER BY ZeilenNr", jet::dbOpenDynaset);
    grid::TDBGrid grid;
    grid.setRecordset(satz);
    grid.setCurrentRow(1);
    // Row 1 swaps its text with row 0, but ZeilenNr is left out: the rows then read 1 "Zeile 2"
    // and 2 "Zeile 1".
    ASSERT_TRUE(ZeileVerschieben(satz, &grid, true, "ZeilenNr"));
    EXPECT_EQ(grid.currentRow(), 0) << "the moved line stays current";
    EXPECT_EQ(grid.model()->displayText(0, 1), "Zeile 2");
    EXPECT_EQ(grid.model()->displayText(0, 0), "1") << "line numbers stay in place";
    EXPECT_FALSE(ZeileVerschieben(satz, &grid, true, "ZeilenNr")) << "the first line does not move up";
    grid.setCurrentRow(2);
    EXPECT_FALSE(ZeileVerschieben(satz, &grid, false, "ZeilenNr")) << "nor the last one down";

    satz.MoveFirst();
    // Fills the template from the current record, hence the MoveFirst. The number arrives with a
    // leading blank.
    DatensatzInZwischenablage("{ZeilenNr}: {Text}", satz);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " 1: Zeile 2");
}

} // namespace
} // namespace zarfin
