/*
 * Plays a user who picks a customer number from a drop-down list attached to a grid column, by
 * keyboard and by mouse. The grid opens the list on the current cell, and the keys go to the cell
 * editor while the list is open. A chosen row goes into the editor first and reaches the table
 * only when the grid leaves the record, so the tests check the editor's text and the stored value
 * separately.
 */
#include "platform/grid/windows/TDBDropDown.h"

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

// The customer column of a document grid picks its number from a list of customers.
class TDBDropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        vorgänge = db.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
        kunden = db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset, jet::dbReadOnly);
        list.setRecordset(kunden);
        list.setDataField("OPKontoNr");
        grid.resize(700, 300);
        grid.setRecordset(vorgänge);
        // Needed for the list to open at all; the Esc test switches it off again to show that.
        grid.changeColumns([](ColumnSet& s) { s.allowUpdate = true; });
        grid.setColumnDropDown("KundenNr", &list);
        grid.show();
        // Focus and key events need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Row 1 is the document with Nummer 2, whose customer is 10002; the tests start from this
        // cell.
        grid.setCurrentRow(1);
        grid.setCurrentColumn(kunde);
        grid.view()->setFocus();
    }
    // Null while no cell is being edited, hence the assertions before its text is read.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(grid.cellEditor()); }
    // Reads through a recordset of its own, so it sees what was saved and not what the grid still
    // holds as a pending edit.
    QString stored(int nummer) {
        jet::Recordset r = db.OpenRecordset("SELECT KundenNr FROM Vorgang WHERE Nummer = " + QString::number(nummer), jet::dbOpenSnapshot);
        return r.value(0).toString();
    }

    // Zero-based position of KundenNr in the grid.
    static constexpr int kunde = 2;
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    jet::Database db;
    jet::Recordset vorgänge, kunden;
    TDBGrid grid;
    TDBDropDown list;
};

TEST_F(TDBDropDownTest, F4OpensOnTheCellsValueAndEnterTakesTheChosenRowIntoTheCell) {
    QSignalSpy opened(&list, &TDBDropDown::DropDownOpen), moved(&list, &TDBDropDown::RowChange),
        closed(&list, &TDBDropDown::DropDownClose);
    QTest::keyClick(grid.view(), Qt::Key_F4);
    ASSERT_TRUE(list.IsOpen());
    EXPECT_TRUE(grid.dropDownOpen());
    EXPECT_EQ(opened.count(), 1);
    ASSERT_TRUE(editor()) << "the cell editor opens with the list and keeps the focus";
    EXPECT_EQ(list.currentValue("OPKontoNr").toString(), "10002") << "the list stands on the cell's customer";
    // Drops what opening the list may have signalled, so the count covers just the two key presses
    // that lead from 10002 to 10004.
    moved.clear();
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(kunden.value("OPKontoNr").toString(), "10004") << "the list's recordset follows its current row";
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(closed.count(), 1);
    ASSERT_TRUE(editor()) << "the cell stays in editing until the user leaves it";
    EXPECT_EQ(editor()->text(), "10004");
    // Moving to another row is what saves the edited record.
    grid.setCurrentRow(2);
    EXPECT_EQ(stored(2), "10004");
}

TEST_F(TDBDropDownTest, EscClosesWithoutChangeAndTheGridsHandlersSeeTheKeysFirst) {
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list.IsOpen());
    // Moves the list off the cell's customer, so that Esc has a choice to discard.
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(list.IsOpen());
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "10002");
    EXPECT_FALSE(grid.DataChanged());

    QList<int> keys;
    // The handler records each key and claims only Enter. F4 is left unclaimed and so still opens
    // and closes the list.
    QObject::connect(&grid, &TDBGrid::KeyDown, [&keys](int key, bool* consumed) {
        keys << key;
        *consumed = key == Qt::Key_Return;
    });
    QTest::keyClick(editor(), Qt::Key_F4);
    ASSERT_TRUE(list.IsOpen());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(list.IsOpen()) << "a handler that takes Enter keeps the list open";
    QTest::keyClick(editor(), Qt::Key_F4);
    EXPECT_FALSE(list.IsOpen()) << "F4 closes an open list";
    EXPECT_EQ(keys, QList<int>({Qt::Key_F4, Qt::Key_Return, Qt::Key_F4}));
    EXPECT_EQ(editor()->text(), "10002");

    // Gives up the edit still open from the steps above before the grid is made read-only.
    grid.cancelUpdate();
    grid.changeColumns([](ColumnSet& s) { s.allowUpdate = false; });
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_F4);
    EXPECT_FALSE(list.IsOpen()) << "a cell that takes no input opens no list";
}

TEST_F(TDBDropDownTest, TheCellButtonOpensAClickOnARowTakesItAndAClickOutsideCloses) {
    const QRect button = grid.dropDownButton();
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_TRUE(list.IsOpen());
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.view()->visualRect(grid.model()->index(0, 0)).center());
    EXPECT_FALSE(list.IsOpen());

    // The click outside landed on cell (0, 0) and may have moved the current cell there, so the
    // customer cell is chosen again.
    grid.setCurrentRow(1);
    grid.setCurrentColumn(kunde);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.dropDownButton().center());
    ASSERT_TRUE(list.IsOpen());
    // Clicks column 1, not the number column: a click anywhere in the row must take that row's
    // OPKontoNr, here 10005 from row 4.
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, list.view()->visualRect(list.model()->index(4, 1)).center());
    EXPECT_FALSE(list.IsOpen());
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "10005");
}

} // namespace
} // namespace zarfin::grid
