/*
 * Checks the wrapper around a drop-down grid: set-up from a query, value by bound column, sorting
 * by heading, the selection list behind F3 and F5, width, and the keys that open or leave the
 * list. Each test builds a wrapper over the fixture's combo and sends keys to its editor or
 * signals to its list. The database and the row limit are globals that the fixture sets before the
 * wrapper is set up. The selection list is replaced by a function that records the request and
 * returns the choice.
 */
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "support/GridTabellen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/windows/clsTDBCombo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

class ClsTDBComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalerOrdner = dir.path() + "/";
        // One test changes this global, so it is set anew for each.
        SuchlistenZeilen = 12;
        HauptDatenbank = test::gridTabellen(dir.file("FIRMA.MDB"));
        fenster.resize(600, 300);
        // The window owns the combo as its child. The wrappers are locals of the tests and so are
        // gone before it.
        combo = new grid::TDBCombo(&fenster);
        combo->setGeometry(10, 10, 200, 24);
        fenster.show();
    }
    // Lets go of the global database before the fixture's members, the temporary folder among
    // them, are destroyed.
    void TearDown() override { HauptDatenbank = jet::Database(); }
    // theCombo() writes a stored sort back through its sort arguments. Here they are copies, so a
    // test that wants to see the result calls theCombo() itself.
    void einrichten(clsTDBCombo& wrapper, QString sortFeld = "OPKontoNr", QString richtung = "ASC") {
        wrapper.theCombo("SELECT OPKontoNr, Suchname, OPBetrag, Bemerkung FROM Kunden", sortFeld, richtung, "StammListeVorgangKundenV15", 2,
                         "OPKontoNr", "OPKontoNr", "Eingabe Kunden-Nr", "", combo);
    }
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    QWidget fenster;
    grid::TDBCombo* combo;
};

TEST_F(ClsTDBComboTest, RowsShownAndValueByBoundColumn) {
    clsTDBCombo wrapper;
    einrichten(wrapper);
    // The smaller number wins: five rows under a limit of 12 give 5, under the limit of 3 set next
    // they give 3.
    EXPECT_EQ(combo->MaxComboItems, 5);
    SuchlistenZeilen = 3;
    einrichten(wrapper);
    EXPECT_EQ(combo->MaxComboItems, 3);
    combo->setBoundText("10004");
    EXPECT_EQ(combo->text(), "10004");
    EXPECT_EQ(combo->BoundText().toString(), "10004");
    combo->LimitToList = true;
    combo->editor()->setText("99999");
    emit combo->editor()->editingFinished();
    EXPECT_TRUE(combo->BoundText().toString().isEmpty()) << "not in the list";
    EXPECT_EQ(combo->list()->model()->index(0, 2).data(grid::ForeColorRole).toLongLong(), grid::kRed) << "red negatives";
}

TEST_F(ClsTDBComboTest, HeadingClickSortsAndTheNextSetUpTakesTheSortFromTheLayout) {
    {
        clsTDBCombo wrapper;
        einrichten(wrapper);
        emit combo->list()->HeadClick(1);
        emit combo->list()->HeadClick(1);
        EXPECT_EQ(wrapper.SortFeld(), "Suchname");
        EXPECT_EQ(wrapper.SortRichtung(), "DESC");
        // Of all names O'Brien Ltd sorts last, so descending order puts its number, 10004, on top.
        EXPECT_EQ(combo->list()->model()->displayText(0, 0), "10004");
        emit combo->list()->HeadClick(3);
        EXPECT_EQ(wrapper.SortFeld(), "Suchname") << "a memo column does not sort";
    }
    clsTDBCombo wieder;
    QString feld = "OPKontoNr", richtung = "ASC";
    wieder.theCombo("SELECT OPKontoNr, Suchname, OPBetrag, Bemerkung FROM Kunden", feld, richtung, "StammListeVorgangKundenV15", 2,
                    "OPKontoNr", "OPKontoNr", "", "", combo);
    // The variables went in as OPKontoNr and ASC; the layout stored under the same name has
    // replaced both.
    EXPECT_EQ(feld, "Suchname");
    EXPECT_EQ(richtung, "DESC");
}

TEST_F(ClsTDBComboTest, F3AndF5OpenTheSelectionListAndTakeItsChoice) {
    clsTDBCombo wrapper;
    einrichten(wrapper);
    QList<SuchlisteAnfrage> anfragen;
    std::optional<QByteArray> antwort;
    // An empty optional stands for a cancelled list, a bookmark for the chosen row.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) {
        anfragen << a;
        if (!antwort) combo->editor()->clear();  // the list's own typing is lost on a cancel
        return antwort;
    });
    combo->setBoundText("10002");
    // Searching in a clone finds the row's bookmark without moving the wrapper's own recordset.
    jet::Recordset satz = wrapper.Datensatz().Clone();
    satz.FindFirst("OPKontoNr = '10004'");
    antwort = satz.Bookmark();
    QTest::keyClick(combo->editor(), Qt::Key_F5);
    ASSERT_EQ(anfragen.size(), 1);
    EXPECT_EQ(anfragen[0].Suchfeld, "OPKontoNr");
    EXPECT_EQ(anfragen[0].SQLText, "SELECT OPKontoNr, Suchname, OPBetrag, Bemerkung FROM Kunden");
    EXPECT_EQ(anfragen[0].VorgabeSuchRec.toString(), "10002") << "F5 starts on the current value";
    EXPECT_TRUE(anfragen[0].F3SuchText.isEmpty());
    EXPECT_EQ(anfragen[0].StammArt, 2);
    EXPECT_EQ(combo->BoundText().toString(), "10004") << "the chosen row becomes the value";

    antwort.reset();
    combo->editor()->setText("Müllerei");
    // With the caret behind the third letter, F3 passes on "Mül" and leaves out "lerei".
    combo->editor()->setCursorPosition(3);
    QTest::keyClick(combo->editor(), Qt::Key_F3);
    ASSERT_EQ(anfragen.size(), 2);
    EXPECT_EQ(anfragen[1].F3SuchText, "Mül") << "the text left of the caret is searched for";
    EXPECT_TRUE(anfragen[1].VorgabeSuchRec.toString().isEmpty());
    EXPECT_EQ(combo->text(), "Müllerei") << "a cancelled list puts the text back";
}

TEST_F(ClsTDBComboTest, ColumnResizeWithoutALimitKeepsTheDropDownVisible) {
    clsTDBCombo wrapper;
    einrichten(wrapper);
    combo->list()->changeColumns([](grid::ColumnSet& s) {
        for (grid::Column& c : s.columns) c.width = 1000;
    });
    emit combo->list()->ColResize(0);
    // Four columns of 1000 make 4000, and the drop-down comes out 350 wider than their sum. No
    // limit has been set up to this point, since theComboResize() is called afterwards.
    EXPECT_EQ(combo->DropdownWidth, 4350) << "limit 0 means no limit";
    wrapper.theComboResize(QFont(), &fenster);
    // Nine tenths of the window's 600 pixels at 15 twips each: 8100.
    EXPECT_DOUBLE_EQ(wrapper.MaxBreite(), 0.9 * 600 * 15);
    combo->CloseCombo();
}

TEST_F(ClsTDBComboTest, DownOpensOnlyAnEmptyList) {
    clsTDBCombo wrapper;
    einrichten(wrapper);
    combo->setBoundText("10002");
    // The same key is sent twice, first with a value and then without one; the list must open just
    // the second time.
    QTest::keyClick(combo->editor(), Qt::Key_Down);
    EXPECT_FALSE(combo->IsOpen()) << "with a value the key is left to the list";
    combo->editor()->clear();
    QTest::keyClick(combo->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(combo->BoundText().toString().isEmpty()) << "an emptied text empties the value";
    QTest::keyClick(combo->editor(), Qt::Key_Down);
    EXPECT_TRUE(combo->IsOpen());
    combo->CloseCombo();
    EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ClsTDBComboTest, EnterMovesOnFromAClosedListOnly) {
    // Created after the combo in the same window, this field follows it in the tab order and is
    // where Enter should lead.
    auto* danach = new QLineEdit(&fenster);
    danach->setGeometry(10, 40, 200, 24);
    danach->show();
    clsTDBCombo wrapper;
    einrichten(wrapper);
    QApplication::setActiveWindow(&fenster);
    // Without an active window hasFocus() would be false for both fields, so the test does not go
    // on until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    combo->OpenCombo();
    combo->editor()->setFocus();
    QTest::keyClick(combo->editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->editor()->hasFocus()) << "the open list keeps Enter";
    combo->CloseCombo();
    // The keypad's Enter is a key code of its own beside Return, and it has to move on as well.
    QTest::keyClick(combo->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(danach->hasFocus());
}

} // namespace
} // namespace zarfin
