/*
 * Drives a shown TDBGrid over a dynaset of Kunden and checks how edits, vetoes, refused writes and
 * deletions reach the database. GoogleTest builds a fresh fixture for each test, so the handlers
 * and changes of one test never reach the next. Edits go in as keystrokes or through
 * setColumnValue, a row change, update() or a key then settles them, and the result is compared
 * between the grid, the recordset and a separate query.
 */
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Errors.h"
#include "support/GridTabellen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

class TDBGridEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        rs = db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
        grid.resize(800, 400);
        grid.setRecordset(rs);
        grid.changeColumns([](ColumnSet& s) { s.allowUpdate = s.allowAddNew = s.allowDelete = true; });
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Queries the database afresh instead of asking grid or rs, so an edit still pending in the
    // grid does not show here. A missing row gives a null string, for which isEmpty() holds.
    QString stored(const QString& konto) {
        jet::Recordset r = db.OpenRecordset("SELECT Suchname FROM Kunden WHERE OPKontoNr = '" + konto + "'", jet::dbOpenSnapshot);
        return r.Eof() ? QString() : r.value(0).toString();
    }
    // Types into the current cell's editor as the user does.
    void typeIntoCell(const QString& text) {
        grid.setEditActive(true);
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.view()->currentIndex()));
        ASSERT_TRUE(editor);
        // keyClicks inserts into what the editor already holds; clearing first also lets an empty
        // text stand for an emptied cell.
        editor->clear();
        QTest::keyClicks(editor, text);
    }

    // Members are destroyed in reverse order: the grid goes before the recordset and database it
    // uses, and the directory goes last.
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    jet::Database db;
    jet::Recordset rs;
    TDBGrid grid;
};

TEST_F(TDBGridEditingTest, LeavingTheRowWritesWhatWasTypedAndAVetoKeepsTheRow) {
    // Rows and columns count from 0 in OPKontoNr order, so this is account 10002 and column 1 is
    // its Suchname.
    grid.setCurrentRow(1);
    grid.setCurrentColumn(1);
    typeIntoCell("Neu & Co");
    EXPECT_TRUE(grid.editActive());
    bool veto = true;
    // The handler captures veto by reference, so clearing the flag later lets the same pending
    // edit through without typing it again.
    QObject::connect(&grid, &TDBGrid::BeforeUpdate, [&veto](bool* cancel) { *cancel = veto; });
    grid.setCurrentRow(3);
    EXPECT_EQ(grid.currentRow(), 1) << "a vetoed write keeps the user on the row";
    EXPECT_TRUE(grid.DataChanged());
    EXPECT_EQ(grid.columnValue(1).toString(), "Neu & Co");
    EXPECT_EQ(stored("10002"), "Mümmel KG");
    veto = false;
    grid.setCurrentRow(3);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(stored("10002"), "Neu & Co");
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "10004") << "the recordset follows the grid";
}

TEST_F(TDBGridEditingTest, ARefusedWriteShowsTheEngineTextUnlessTheHandlerTakesIt) {
    grid.setCurrentRow(1);
    // Account 10001 belongs to another row, so the engine refuses the write as a duplicate key.
    ASSERT_TRUE(grid.setColumnValue(0, "10001"));
    EXPECT_EQ(grid.update(), Outcome::Failed);
    EXPECT_TRUE(dialoge->showed(jet::errorText(jet::kDuplicateKey)));
    EXPECT_EQ(grid.columnValue(0).toString(), "10002") << "the stored values show again";
    EXPECT_EQ(grid.errorText(), jet::errorText(jet::kDuplicateKey));

    // Drops the box recorded for the first refusal, which would otherwise fail the final check for
    // no boxes.
    dialoge->clear();
    QList<int> errors;
    QObject::connect(&grid, &TDBGrid::Error, [&errors](int dataError, int* response) {
        errors << dataError;
        *response = 0;
    });
    ASSERT_TRUE(grid.setColumnValue(0, "10001"));
    grid.setCurrentRow(2);
    EXPECT_EQ(errors, QList<int>({kDataErrorWrite}));
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(TDBGridEditingTest, KeysDeleteRowsAndDropChanges) {
    grid.setCurrentRow(2);
    grid.view()->setFocus();
    QSignalSpy deleted(&grid, &TDBGrid::AfterDelete);
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(stored("10003").isEmpty());
    EXPECT_EQ(grid.columnValue(0).toString(), "10004") << "the next row becomes current";

    QList<int> errors;
    QObject::connect(&grid, &TDBGrid::Error, [&errors](int dataError, int* response) {
        errors << dataError;
        *response = 0;
    });
    // With 10003 gone, this marks 10004 and then 10002 before it, so Delete meets two selected
    // rows.
    grid.addSelectedRow(grid.bookmark());
    grid.addSelectedRow(grid.previousBookmark());
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(errors, QList<int>({kDataErrorDeleteSelection})) << "several rows are left to the Error handler";
    EXPECT_EQ(deleted.count(), 1);
    grid.clearSelectedRows();

    ASSERT_TRUE(grid.setColumnValue(1, "weg damit"));
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_EQ(grid.columnValue(1).toString(), "O'Brien Ltd");
}

TEST_F(TDBGridEditingTest, ARefusedCellStaysInEditingWithWhatWasTyped) {
    // During this event columnValue gives the typed text, here empty; after the refusal it gives
    // the stored name again.
    QObject::connect(&grid, &TDBGrid::BeforeColUpdate, [this](int column, const QVariant&, bool* cancel) {
        *cancel = grid.columnValue(column).toString().isEmpty();
    });
    grid.setCurrentRow(0);
    grid.setCurrentColumn(1);
    typeIntoCell("");
    grid.setEditActive(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.editActive());
    EXPECT_EQ(grid.columnValue(1).toString(), "Müller GmbH");
}

} // namespace
} // namespace zarfin::grid
