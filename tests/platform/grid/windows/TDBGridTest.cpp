#include "platform/grid/LayoutFile.h"
#include "platform/dialogs/windows/QtDialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Errors.h"
#include "support/Eintippen.h"
#include "support/GridTabellen.h"
#include "support/ModalAntwort.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <tuple>

namespace zarfin::grid {
namespace {

// Lays the widgets out one above the other in the window.
void untereinander(QWidget& fenster, std::initializer_list<QWidget*> teile) {
    auto* layout = new QVBoxLayout(&fenster);
    for (QWidget* teil : teile) layout->addWidget(teil);
}

class TDBGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        rs = db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
        grid.resize(800, 400);
        grid.setRecordset(rs);
        grid.changeColumns([](ColumnSet& s) { s.filterBar = true; s.columnFooters = true; });
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void allowEditing() {
        grid.changeColumns([](ColumnSet& s) { s.allowUpdate = s.allowAddNew = s.allowDelete = true; });
    }
    // The active grid's check refuses `refused` without a word; `typed` goes into the first row's name.
    void refusingCellTyped(const QString& refused, const QString& typed) {
        allowEditing();
        QObject::connect(&grid, &TDBGrid::BeforeColUpdate, [this, refused](int column, const QVariant&, bool* cancel) {
            *cancel = grid.columnValue(column).toString() == refused;
        });
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setCurrentRow(0);
        grid.setCurrentColumn(1);
        typeIntoCell(typed);
    }
    // `g` above `daneben` in the shown, active `fenster`; the grid's check refuses "abc" without a
    // word, and "abc" is typed into the first row's open name cell, `*zelle`.
    void abcGetippt(QWidget& fenster, TDBGrid* g, QWidget* daneben, QLineEdit** zelle) {
        untereinander(fenster, {g, daneben});
        g->setRecordset(db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset));
        g->changeColumns([](ColumnSet& s) { s.allowUpdate = true; });
        QObject::connect(g, &TDBGrid::BeforeColUpdate, [g](int column, const QVariant&, bool* cancel) {
            *cancel = g->columnValue(column).toString() == "abc";
        });
        fenster.resize(800, 400);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        g->setCurrentRow(0);
        g->setCurrentColumn(1);
        g->view()->setFocus();
        g->setEditActive(true);
        *zelle = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_TRUE(*zelle);
        (*zelle)->clear();
        QTest::keyClicks(*zelle, "abc");
        dialoge->clear();
    }
    QString stored(const QString& konto) {
        jet::Recordset r = db.OpenRecordset("SELECT Suchname FROM Kunden WHERE OPKontoNr = '" + konto + "'", jet::dbOpenSnapshot);
        return r.Eof() ? QString() : r.value(0).toString();
    }
    // Types into the current cell's editor as the user does.
    void typeIntoCell(const QString& text) {
        grid.setEditActive(true);
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.view()->currentIndex()));
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, text);
    }

    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    jet::Database db;
    jet::Recordset rs;
    TDBGrid grid;
};

TEST_F(TDBGridTest, BindsOnePlainColumnPerFieldAndMovesTheRecordsetWithTheCurrentRow) {
    ASSERT_EQ(grid.columnSet().columns.size(), 6);
    EXPECT_EQ(grid.columnSet().columns[1].dataField, "Suchname");
    grid.setCurrentRow(3);
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "10004");
    EXPECT_EQ(grid.previousBookmark().isEmpty(), false);
    grid.setCurrentRow(0);
    EXPECT_TRUE(grid.previousBookmark().isEmpty()) << "no row before the first";
}

TEST_F(TDBGridTest, FilterCellsStayOverTheirColumnsWhenColumnsMoveResizeAndScroll) {
    QHeaderView* header = grid.view()->horizontalHeader();
    auto aligned = [&] {
        for (int c = 0; c < 6; ++c) {
            QLineEdit* cell = grid.filterCell(c);
            QPoint headerLeft = header->mapTo(&grid, QPoint(header->sectionViewportPosition(c), 0));
            if (cell->mapTo(&grid, QPoint(0, 0)).x() != headerLeft.x() || cell->width() != header->sectionSize(c)) return false;
        }
        return true;
    };
    EXPECT_TRUE(aligned());
    QSignalSpy moved(&grid, &TDBGrid::ColMove), resized(&grid, &TDBGrid::ColResize);
    header->moveSection(0, 3);
    header->resizeSection(1, 250);
    grid.scrollColumns(2);
    EXPECT_TRUE(aligned());
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(grid.columnSet().columns[0].order, 3) << "the move is kept in the column set";
    EXPECT_EQ(grid.columnSet().columns[1].width, 250 * 15);
}

TEST_F(TDBGridTest, LayoutSurvivesANewGridAndShowsTheSortPicture) {
    grid.setLayoutFileName(dir.file(kLayoutFileName));
    grid.setLayoutName("StammListeKunden");
    grid.changeColumns([](ColumnSet& s) {
        s.columns[2].headingStyle = styles::Descending;
        s.columns[5].visible = false;
    });
    grid.view()->horizontalHeader()->moveSection(1, 0);
    ASSERT_TRUE(grid.layoutsAdd());

    TDBGrid again;
    again.setRecordset(rs);
    again.setLayoutFileName(dir.file(kLayoutFileName));
    again.setLayoutName("stammlistekunden");
    ASSERT_TRUE(again.loadLayout());
    QHeaderView* header = again.view()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(1), 0);
    EXPECT_TRUE(header->isSectionHidden(5));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(TDBGridTest, SpringModeStretchesTheColumnsWithTheGridAndTheRightColumnFillsTheRow) {
    grid.changeColumns([](ColumnSet& s) {
        s.springMode = s.extendRightColumn = true;
        for (Column& c : s.columns) c.width = 1500;
        s.columns[5].visible = false;
    });
    QSignalSpy resized(&grid, &TDBGrid::ColResize);
    QHeaderView* header = grid.view()->horizontalHeader();
    const int before = header->sectionSize(0);
    grid.resize(1200, 400);
    QCoreApplication::processEvents();
    EXPECT_GT(header->sectionSize(0), before * 13 / 10) << "a column grows with the grid";
    EXPECT_NEAR(grid.columnSet().columns[0].width, header->sectionSize(0) * 15, 15) << "the column set keeps the width";
    EXPECT_EQ(header->sectionPosition(4) + header->sectionSize(4), header->viewport()->width()) << "the last visible column fills the row";
    EXPECT_LT(grid.columnSet().columns[4].width, header->sectionSize(4) * 15) << "its own width is kept";
    EXPECT_EQ(resized.count(), 0) << "no user resize to save";
    grid.resize(800, 400);
    QCoreApplication::processEvents();
    EXPECT_NEAR(header->sectionSize(0), before, 2) << "and shrinks back";

    // Set up and resized while hidden (on a page not shown yet), it springs when shown.
    grid.hide();
    ColumnSet neu = grid.columnSet();
    for (Column& c : neu.columns) c.width = 1500;
    grid.setColumnSet(neu);
    grid.resize(1200, 400);
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_GT(header->sectionSize(0), 100 * 13 / 10);
}

// A column set narrower than the heading allows (a share of a small grid) is
// widened by the header when it lays out: no resize by the user, so no layout
// is stored (the line grid stored its first small widths for every later start).
TEST_F(TDBGridTest, AColumnWidenedToTheHeadingsLeastWidthIsNoResizeByTheUser) {
    QSignalSpy resized(&grid, &TDBGrid::ColResize);
    QHeaderView* header = grid.view()->horizontalHeader();
    const int least = header->minimumSectionSize();
    grid.changeColumns([&](ColumnSet& s) { s.columns[1].width = least * 15; });
    // A larger font raises the least width; the header widens the narrower columns to it.
    header->setMinimumSectionSize(least + 6);
    EXPECT_EQ(header->sectionSize(1), least + 6);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_EQ(grid.columnSet().columns[1].width, (least + 6) * 15) << "the set keeps what is shown";
    // A resize to some other width is the user's.
    header->resizeSection(1, 200);
    EXPECT_EQ(resized.count(), 1);
}

// A layout set before the grid was ever laid out (a window that opens on the
// page holding it) keeps its widths when shown: the grid's first width is no
// base to spring from, which showed three columns at many times their width.
TEST_F(TDBGridTest, SpringModeKeepsALayoutSetBeforeTheGridWasLaidOut) {
    QWidget fenster;
    auto* raster = new TDBGrid(&fenster);
    raster->setRecordset(rs);
    ColumnSet layout = raster->columnSet();
    layout.springMode = layout.extendRightColumn = true;
    for (Column& c : layout.columns) c.width = 1500;
    raster->setColumnSet(layout);
    (new QVBoxLayout(&fenster))->addWidget(raster);
    fenster.resize(1200, 400);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_NEAR(raster->view()->horizontalHeader()->sectionSize(0), 100, 2);
}

TEST_F(TDBGridTest, DesignModeSelectsAColumnByItsHeading) {
    QHeaderView* header = grid.view()->horizontalHeader();
    auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    grid.setDesignMode(true);
    clickHeading(2);
    EXPECT_TRUE(grid.view()->selectionModel()->isColumnSelected(2, {}));
    grid.setDesignMode(false);
    grid.setCurrentRow(1);
    clickHeading(3);
    EXPECT_FALSE(grid.view()->selectionModel()->isColumnSelected(3, {})) << "outside design mode a heading click only sorts";
    EXPECT_TRUE(grid.view()->selectionModel()->isRowSelected(1, {}));
}

TEST_F(TDBGridTest, AFooterTooWideForItsColumnIsElidedAndFollowsTheWidth) {
    grid.changeColumns([](ColumnSet& s) {
        s.columns[1].width = 150;
        s.columns[1].footerText = "57,20";
    });
    QCoreApplication::processEvents();
    auto* footer = grid.findChild<QLabel*>("Fuss_Suchname");
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->text().isEmpty() || footer->text().endsWith(QChar(0x2026))) << footer->text().toStdString();
    grid.view()->horizontalHeader()->resizeSection(1, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(footer->text(), "57,20");
}

// Columns wider than the grid: a footer ends where its column's cells end, so that the one the
// view's edge cuts shows no other digits than its sum, and scrolled into view it shows whole.
TEST_F(TDBGridTest, AFooterEndsWhereItsCellsEndAndScrollsWithThem) {
    grid.resize(420, 300);
    grid.changeColumns([](ColumnSet& s) {
        for (Column& c : s.columns) {
            c.width = 1500;
            c.footerText = "300,00";
        }
    });
    QCoreApplication::processEvents();
    const int rechts = grid.view()->viewport()->mapTo(&grid, QPoint(grid.view()->viewport()->width(), 0)).x();
    QHeaderView* header = grid.view()->horizontalHeader();
    const int letzte = header->logicalIndex(header->count() - 1);
    auto* ende = grid.findChild<QLabel*>("Fuss_" + grid.columnSet().columns[letzte].dataField);
    ASSERT_TRUE(ende);
    for (QLabel* footer : grid.findChildren<QLabel*>()) {
        if (!footer->objectName().startsWith("Fuss_") || !footer->isVisible()) continue;
        SCOPED_TRACE(footer->objectName().toStdString());
        EXPECT_LE(footer->geometry().right(), rechts) << "a footer past the cells";
        EXPECT_TRUE(footer->text() == "300,00" || footer->text().isEmpty() || footer->text().endsWith(QChar(0x2026)))
            << footer->text().toStdString();
    }
    EXPECT_FALSE(ende->isVisible()) << "the last column lies beyond the view";
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ende->isVisible());
    EXPECT_EQ(ende->text(), "300,00");
}

TEST_F(TDBGridTest, AFixedPaneKeepsItsColumnWhileTheOthersScrollInStep) {
    grid.resize(420, 300);
    grid.changeColumns([](ColumnSet& s) {
        s.multiSelect = true;
        for (Column& c : s.columns) c.width = 1500;
        s.columns[1].footerText = "Summe";
        s.columns[0].footerText = "fest";
    });
    QTableView* fixed = grid.fixedView();
    EXPECT_EQ(fixed->verticalHeader()->count(), 0) << "the hidden pane lays out no rows";
    grid.setFixedColumns(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixed->verticalHeader()->count(), grid.view()->verticalHeader()->count());
    QHeaderView* fixedHeader = fixed->horizontalHeader();
    QHeaderView* header = grid.view()->horizontalHeader();
    ASSERT_TRUE(fixed->isVisible());
    EXPECT_FALSE(fixedHeader->isSectionHidden(0));
    EXPECT_TRUE(fixedHeader->isSectionHidden(1));
    EXPECT_TRUE(header->isSectionHidden(0)) << "the scrolling pane leaves the fixed column out";
    EXPECT_FALSE(grid.view()->verticalHeader()->isVisible()) << "the record selectors stand left of the fixed pane";

    grid.scrollColumns(3);
    EXPECT_GT(grid.view()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->columnViewportPosition(0), 0) << "the fixed column stays";
    auto* fixedFooter = grid.findChild<QLabel*>("Fuss_OPKontoNr");
    auto* footer = grid.findChild<QLabel*>("Fuss_Suchname");
    ASSERT_TRUE(fixedFooter && footer);
    EXPECT_EQ(fixedFooter->mapTo(&grid, QPoint(0, 0)).x(), fixedHeader->mapTo(&grid, QPoint(0, 0)).x());
    EXPECT_TRUE(!footer->isVisible() || footer->mapTo(&grid, QPoint(0, 0)).x() >= grid.view()->mapTo(&grid, QPoint(0, 0)).x())
        << "a scrolled footer never lies over the fixed pane";

    grid.scrollRows(2);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), grid.view()->verticalScrollBar()->value());
    EXPECT_EQ(fixed->rowViewportPosition(3), grid.view()->rowViewportPosition(3)) << "rows stay level";

    // A click in the fixed pane moves the current row; a click on its record selector selects the row.
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(fixed->model()->index(4, 0)).center());
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "10005");
    QHeaderView* selectors = fixed->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, QPoint(3, selectors->sectionViewportPosition(3) + selectors->sectionSize(3) / 2));
    EXPECT_EQ(grid.selectedCount(), 1);
    EXPECT_TRUE(grid.isSelected(3));

    grid.setFixedColumns(0);
    EXPECT_FALSE(fixed->isVisible());
    EXPECT_EQ(fixed->verticalHeader()->count(), 0);
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_TRUE(grid.view()->verticalHeader()->isVisible());
}

TEST_F(TDBGridTest, HeadingsSelectARangeOfColumnsInTheScrollingPane) {
    grid.setFixedColumns(1);
    grid.setColumnSelection(true);
    QHeaderView* header = grid.view()->horizontalHeader();
    QCoreApplication::processEvents();
    auto heading = [&](int column) { return QPoint(header->sectionViewportPosition(column) + 5, 5); };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading(2));
    EXPECT_EQ(grid.selectedColumns(), QList<int>{2});
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, heading(4));
    EXPECT_EQ(grid.selectedColumns(), (QList<int>{2, 3, 4}));
    EXPECT_TRUE(grid.isColumnSelected(3));
    EXPECT_FALSE(grid.isColumnSelected(0));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.view()->visualRect(grid.view()->model()->index(1, 2)).center());
    EXPECT_TRUE(grid.selectedColumns().isEmpty()) << "a click on a cell drops the column range";
}

TEST_F(TDBGridTest, LeftAndRightGoFromFilterCellToFilterCellUnlessTheCaretCanMove) {
    grid.changeColumns([](ColumnSet& s) { s.columns[2].visible = false; });
    grid.setFilterRowFocus(true);
    grid.setCurrentColumn(1);
    grid.filterCell(1)->setFocus();
    QTest::keyClick(grid.filterCell(1), Qt::Key_Right);
    EXPECT_EQ(grid.currentColumn(), 3) << "a cell not being edited is left; hidden columns are skipped";
    EXPECT_FALSE(grid.editActive());
    QTest::keyClicks(grid.filterCell(3), "ab");
    EXPECT_TRUE(grid.editActive()) << "typing starts editing";
    QTest::keyClick(grid.filterCell(3), Qt::Key_Left);
    EXPECT_EQ(grid.currentColumn(), 3) << "the caret moves inside the edited text";
    EXPECT_EQ(grid.filterCell(3)->cursorPosition(), 1);
    QTest::keyClick(grid.filterCell(3), Qt::Key_Right);
    QTest::keyClick(grid.filterCell(3), Qt::Key_Right);
    EXPECT_EQ(grid.currentColumn(), 4) << "past the end of the text to the next cell";
    grid.setEditActive(true);
    EXPECT_TRUE(grid.editActive());
}

TEST_F(TDBGridTest, EventsOfTheGrid) {
    QSignalSpy filter(&grid, &TDBGrid::FilterChange), head(&grid, &TDBGrid::HeadClick), posted(&grid, &TDBGrid::PostEvent);
    grid.filterCell(1)->setFocus();
    for (QChar c : QString("Mü")) QTest::sendKeyEvent(QTest::Click, grid.filterCell(1), Qt::Key_unknown, QString(c), {});
    EXPECT_EQ(filter.count(), 2);
    EXPECT_EQ(grid.filterText(1), "Mü");
    EXPECT_TRUE(grid.filterRowFocus());
    EXPECT_EQ(grid.currentColumn(), 1) << "the filter cell's column becomes current";
    QHeaderView* header = grid.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
    ASSERT_EQ(head.count(), 1);
    EXPECT_EQ(head.at(0).at(0).toInt(), 2);
    grid.postMessage(20);
    EXPECT_EQ(posted.count(), 0) << "posted messages come after the current event";
    EXPECT_TRUE(posted.wait(1000));
    EXPECT_EQ(posted.at(0).at(0).toInt(), 20);
    EXPECT_EQ(grid.pointRow(QPoint(1, 1)), -1);
    EXPECT_EQ(grid.pointColumn(QPoint(1, 1)), -1) << "the corner lies over no column and no row";
}

TEST_F(TDBGridTest, LeavingTheRowWritesWhatWasTypedAndAVetoKeepsTheRow) {
    allowEditing();
    grid.setCurrentRow(1);
    grid.setCurrentColumn(1);
    typeIntoCell("Neu & Co");
    EXPECT_TRUE(grid.editActive());
    bool veto = true;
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

    // A column's data width stops the typing at its last character.
    grid.changeColumns([](ColumnSet& s) { s.columns[1].dataWidth = 5; });
    grid.setCurrentColumn(1);
    typeIntoCell("Langer Name");
    grid.setCurrentRow(0);
    EXPECT_EQ(stored("10004"), "Lange");
}

// Leaving a changed row by a click or an arrow key: the view has its new current
// row before the old one is written. A BeforeUpdate handler that completes the
// row writes into the row being written, and one that writes into another row
// is refused instead of starting that write again without end.
TEST_F(TDBGridTest, HandlersOfTheWriteAddressTheRowBeingWrittenAndCannotStartItAgain) {
    allowEditing();
    grid.setCurrentRow(1);
    grid.setCurrentColumn(1);
    typeIntoCell("Neu & Co");
    QList<qint64> writtenRows;
    bool otherRowTaken = true;
    QObject::connect(&grid, &TDBGrid::BeforeUpdate, [&](bool*) {
        writtenRows << grid.currentRow();
        EXPECT_EQ(grid.columnValue(0).toString(), "10002") << "the row being written";
        grid.setColumnValue(5, QStringLiteral("ergänzt"));
        otherRowTaken = grid.model()->setCellValue(grid.currentRow(), 5, QStringLiteral("falsch"));
    });
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(writtenRows, QList<qint64>({2})) << "written once, while the view stood on the next row";
    EXPECT_FALSE(otherRowTaken);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_FALSE(grid.DataChanged());
    jet::Recordset r = db.OpenRecordset("SELECT OPKontoNr, Suchname, Bemerkung FROM Kunden ORDER BY OPKontoNr", jet::dbOpenSnapshot);
    QStringList rows;
    for (; !r.Eof(); r.MoveNext()) rows << r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
    EXPECT_EQ(rows.mid(1, 2), QStringList({"10002|Neu & Co|ergänzt", "10003|Meier|"}));
}

TEST_F(TDBGridTest, ARefusedWriteShowsTheEngineTextUnlessTheHandlerTakesIt) {
    allowEditing();
    grid.setCurrentRow(1);
    ASSERT_TRUE(grid.setColumnValue(0, "10001"));
    EXPECT_EQ(grid.update(), Outcome::Failed);
    EXPECT_TRUE(dialoge->showed(jet::errorText(jet::kDuplicateKey)));
    EXPECT_EQ(grid.columnValue(0).toString(), "10001") << "the row stays in edit as typed";
    EXPECT_EQ(grid.errorText(), jet::errorText(jet::kDuplicateKey));
    grid.cancelUpdate();
    EXPECT_EQ(grid.columnValue(0).toString(), "10002");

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

TEST_F(TDBGridTest, KeysDeleteRowsAndDropChanges) {
    allowEditing();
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
    grid.addSelectedRow(grid.bookmark());
    grid.addSelectedRow(grid.previousBookmark());
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(errors, QList<int>({kDataErrorDeleteSelection})) << "several rows are left to the Error handler";
    EXPECT_EQ(deleted.count(), 1);
    grid.clearSelectedRows();

    // Esc tells the handlers that the row's changes are gone; nothing to drop, nothing to tell.
    QSignalSpy abgebrochen(&grid, &TDBGrid::UpdateCancelled);
    ASSERT_TRUE(grid.setColumnValue(1, "weg damit"));
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_EQ(grid.columnValue(1).toString(), "O'Brien Ltd");
    EXPECT_EQ(abgebrochen.count(), 1);
    grid.cancelUpdate();
    EXPECT_EQ(abgebrochen.count(), 1);
}

TEST_F(TDBGridTest, DeletingTheRowOfTheOpenCellDropsWhatWasTypedThereAndLeavesTheNextRowAlone) {
    allowEditing();
    for (int zeile : {1, 3}) {
        SCOPED_TRACE(zeile);
        grid.setCurrentRow(zeile);
        grid.setCurrentColumn(1);
        typeIntoCell("getippt");
        EXPECT_EQ(grid.deleteSelected(), Outcome::Done);
        EXPECT_FALSE(grid.DataChanged());
        EXPECT_EQ(grid.update(), Outcome::Done);
    }
    EXPECT_TRUE(stored("10002").isEmpty());
    EXPECT_EQ(stored("10003"), "Meier");
    EXPECT_TRUE(stored("10005").isEmpty());
    EXPECT_EQ(stored("10004"), "O'Brien Ltd");
    EXPECT_EQ(grid.model()->recordCount(), 3);
}

TEST_F(TDBGridTest, ARefusedCellStaysInEditingWithWhatWasTyped) {
    allowEditing();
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

// The columns laid out anew (the grid resized in spring mode, a style changed)
// leave an open cell with what was typed; a value the program writes into the
// cell shows in it.
TEST_F(TDBGridTest, AnOpenCellKeepsWhatWasTypedWhenTheColumnsAreLaidOutAgain) {
    allowEditing();
    grid.changeColumns([](ColumnSet& s) { s.springMode = true; });
    grid.setCurrentRow(0);
    grid.setCurrentColumn(1);
    typeIntoCell("Schr");
    auto* editor = qobject_cast<QLineEdit*>(grid.cellEditor());
    ASSERT_TRUE(editor);
    grid.resize(700, 400);
    grid.changeColumns([](ColumnSet& s) { s.columns[0].width += 150; });
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.cellEditor(), editor);
    EXPECT_EQ(editor->text(), "Schr");
    grid.setColumnValue(1, "Meier KG");
    EXPECT_EQ(editor->text(), "Meier KG");
}

// Two grids with a refused cell each: the one that gets its cell back must not
// take the focus from the other's open cell, which would be refused in turn and
// take it back, without end.
TEST_F(TDBGridTest, TwoRefusedCellsDoNotTakeTheFocusFromEachOther) {
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    TDBGrid* grids[] = {new TDBGrid, new TDBGrid};
    int verweigert = 0;
    for (TDBGrid* g : grids) {
        layout->addWidget(g);
        g->setRecordset(db.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset));
        g->changeColumns([](ColumnSet& s) { s.allowUpdate = true; });
        // Past a bound the refusals end, so that the fault shows as a count, not a hang.
        QObject::connect(g, &TDBGrid::BeforeColUpdate, [g, &verweigert](int column, const QVariant&, bool* cancel) {
            *cancel = g->columnValue(column).toString().isEmpty() && ++verweigert < 20;
        });
    }
    fenster.resize(800, 600);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    for (TDBGrid* g : grids) {
        g->setCurrentRow(0);
        g->setCurrentColumn(1);
        g->setEditActive(true);
        auto* editor = qobject_cast<QLineEdit*>(g->view()->indexWidget(g->view()->currentIndex()));
        ASSERT_TRUE(editor);
        editor->clear();
        editor->setFocus();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_LT(verweigert, 3);
    EXPECT_EQ(grids[0]->columnValue(1).toString(), "Müller GmbH") << "the refused text is given up, the stored one stays";
}

// A text the cell's check refuses without a word is told as the cell is left,
// whichever way. Left within the grid, the cell opens again with the text and the
// focus; left for another input, the focus stays where the user clicked, typing
// lands there, and the cell shows the refused text in red until a save names it.
TEST_F(TDBGridTest, ARefusedCellIsToldAsItIsLeftAndKeepsWhatWasTyped) {
    enum Weg { Tab, Return, PfeilRunter, KlickInAndereZeile, KlickInsEingabefeld, Speichern };
    for (Weg weg : {Tab, Return, PfeilRunter, KlickInAndereZeile, KlickInsEingabefeld, Speichern}) {
        SCOPED_TRACE(int(weg));
        QWidget fenster;
        auto* g = new TDBGrid;
        auto* daneben = new QLineEdit;
        QLineEdit* zelle = nullptr;
        ASSERT_NO_FATAL_FAILURE(abcGetippt(fenster, g, daneben, &zelle));
        switch (weg) {
        case Tab: QTest::keyClick(zelle, Qt::Key_Tab); break;
        case Return: QTest::keyClick(zelle, Qt::Key_Return); break;
        case PfeilRunter: QTest::keyClick(zelle, Qt::Key_Down); break;
        case KlickInAndereZeile:
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                              g->view()->visualRect(g->model()->index(2, 2)).center());
            break;
        case KlickInsEingabefeld: QTest::mouseClick(daneben, Qt::LeftButton); break;
        case Speichern: EXPECT_EQ(g->update(), Outcome::Cancelled); break;
        }
        // Return takes the text a moment later.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QString meldung = "\u201Eabc\u201C passt nicht in die Spalte \u201ESuchname\u201C.";
        EXPECT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
        EXPECT_TRUE(dialoge->showed(meldung));
        EXPECT_EQ(stored("10001"), "Müller GmbH");
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 1);
        if (weg == KlickInsEingabefeld) {
            EXPECT_EQ(QApplication::focusWidget(), daneben);
            QTest::keyClicks(QApplication::focusWidget(), "xyz");
            EXPECT_EQ(daneben->text(), "xyz");
            EXPECT_FALSE(g->editActive());
            EXPECT_EQ(g->model()->index(0, 1).data().toString(), "abc");
            EXPECT_EQ(g->model()->index(0, 1).data(ForeColorRole).toLongLong(), kRed);
            dialoge->clear();
            EXPECT_EQ(g->update(), Outcome::Cancelled);
            EXPECT_TRUE(dialoge->showed(meldung)) << "a save names it again";
        }
        EXPECT_EQ(QApplication::focusWidget(), g->cellEditor());
        EXPECT_EQ(g->currentCellText(), "abc");
        // Corrected, it is taken; the cell shows its own value again.
        zelle = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_TRUE(zelle);
        zelle->clear();
        QTest::keyClicks(zelle, "Neu");
        EXPECT_EQ(g->update(), Outcome::Done);
        EXPECT_EQ(stored("10001"), "Neu");
        EXPECT_NE(g->model()->index(0, 1).data(ForeColorRole).toLongLong(), kRed);
        db.Execute("UPDATE Kunden SET Suchname = 'Müller GmbH' WHERE OPKontoNr = '10001'");
    }
}

// A refused cell left within the grid is told on every try, the second as the first, and
// keeps the cursor and its row's highlight whichever way: what the user types next goes
// into the row he sees marked, and a double click opens no editor in another row.
TEST_F(TDBGridTest, ARefusedCellLeftWithinTheGridIsToldEveryTimeAndKeepsTheCursor) {
    enum Weg { Tab, Return, PfeilRunter, Klick, Doppelklick };
    for (Weg weg : {Tab, Return, PfeilRunter, Klick, Doppelklick}) {
        SCOPED_TRACE(int(weg));
        QWidget fenster;
        auto* g = new TDBGrid;
        auto* daneben = new QLineEdit;
        QLineEdit* zelle = nullptr;
        ASSERT_NO_FATAL_FAILURE(abcGetippt(fenster, g, daneben, &zelle));
        const QModelIndex ziel = g->model()->index(2, 1);
        for (int mal = 0; mal < 2; ++mal) {
            SCOPED_TRACE(mal);
            dialoge->clear();
            QWidget* fokus = QApplication::focusWidget();
            const QPoint punkt = g->view()->visualRect(ziel).center();
            switch (weg) {
            case Tab: QTest::keyClick(fokus, Qt::Key_Tab); break;
            case Return: QTest::keyClick(fokus, Qt::Key_Return); break;
            case PfeilRunter: QTest::keyClick(fokus, Qt::Key_Down); break;
            case Klick: QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, punkt); break;
            case Doppelklick: test::doppelklicken(g->view()->viewport(), punkt); break;
            }
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            EXPECT_FALSE(dialoge->shown().empty());
            for (const auto& box : dialoge->shown())
                EXPECT_TRUE(box.text.startsWith("\u201Eabc\u201C passt nicht in die Spalte \u201ESuchname\u201C.")) << box.text.toStdString();
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_EQ(g->currentColumn(), 1);
            EXPECT_EQ(g->view()->selectionModel()->selectedRows(), QModelIndexList{g->model()->index(0, 0)});
            EXPECT_EQ(g->view()->indexWidget(ziel), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), g->cellEditor());
            EXPECT_EQ(g->currentCellText(), "abc");
        }
        EXPECT_EQ(stored("10001"), "Müller GmbH");
    }
}

// A refused cell left again as it was told, untouched since, for another input is not told
// twice: the focus goes where the user sends it (a click on a window's "Abbruch" is not
// swallowed by a box), the cell shows the text, and a save names it again.
TEST_F(TDBGridTest, ARefusedCellLeftAgainAsToldForAnotherInputLetsTheFocusGo) {
    QWidget fenster;
    auto* g = new TDBGrid;
    auto* daneben = new QLineEdit;
    QLineEdit* zelle = nullptr;
    ASSERT_NO_FATAL_FAILURE(abcGetippt(fenster, g, daneben, &zelle));
    QTest::keyClick(zelle, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    ASSERT_EQ(g->currentCellText(), "abc");
    QTest::mouseClick(daneben, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), daneben);
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), "abc");
    EXPECT_EQ(g->update(), Outcome::Cancelled);
    EXPECT_EQ(dialoge->shown().size(), 2u) << "a save names it";
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_EQ(g->currentCellText(), "abc");
    EXPECT_EQ(stored("10001"), "Müller GmbH");
}

// A date cell refuses what is no date as a number cell refuses what is no number: told
// as it is left, open again with the text; corrected, the date is written.
TEST_F(TDBGridTest, ADateCellRefusesTextThatIsNoDateAsANumberCellDoes) {
    TDBGrid g;
    g.setRecordset(db.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset));
    g.changeColumns([](ColumnSet& s) { s.allowUpdate = true; });
    g.resize(800, 400);
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    // Nummer, IdentNr, KundenNr, VorgangsDatum, GesamtNetto.
    for (const auto& [spalte, getippt, richtig] :
         {std::tuple{3, "31.02.2026", "1.3.2026"}, {3, "abc", "1.3.2026"}, {4, "abc", "12,5"}}) {
        SCOPED_TRACE(getippt);
        dialoge->clear();
        g.setCurrentRow(0);
        g.setCurrentColumn(spalte);
        g.setEditActive(true);
        auto* zelle = qobject_cast<QLineEdit*>(g.cellEditor());
        ASSERT_TRUE(zelle);
        zelle->clear();
        QTest::keyClicks(zelle, getippt);
        QTest::keyClick(zelle, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
        EXPECT_TRUE(dialoge->showed(QString("\u201E%1\u201C passt nicht in die Spalte").arg(getippt)));
        EXPECT_EQ(g.currentColumn(), spalte);
        EXPECT_EQ(g.currentCellText(), getippt);
        zelle = qobject_cast<QLineEdit*>(g.cellEditor());
        ASSERT_TRUE(zelle);
        EXPECT_EQ(QApplication::focusWidget(), zelle);
        zelle->clear();
        QTest::keyClicks(zelle, richtig);
        EXPECT_EQ(g.update(), Outcome::Done);
    }
    jet::Recordset r = db.OpenRecordset("SELECT VorgangsDatum, GesamtNetto FROM Vorgang WHERE Nummer = 1", jet::dbOpenSnapshot);
    EXPECT_EQ(r.value(0).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(r.value(1).toDouble(), 12.5);
}

// A refused cell left by the press of a click on a window's button: the click's work
// comes first, as the button is released later. "Abbruch" drops the edit and leaves
// nothing to tell; "Speichern" takes the cell and tells it, once.
TEST_F(TDBGridTest, ARefusedCellLeftByAClickOnAButtonIsLeftToWhatTheClickDoes) {
    for (const bool speichern : {false, true})
    for (const bool inEinemZug : {false, true}) {
        SCOPED_TRACE(std::string(speichern ? "Speichern" : "Abbruch") + (inEinemZug ? ", press and release in one go" : ""));
        QWidget fenster;
        auto* g = new TDBGrid;
        auto* knopf = new QPushButton(speichern ? "Speichern" : "Abbruch");
        // As the toolbar's tools do, the command runs once the release has been delivered.
        QObject::connect(knopf, &QPushButton::clicked, [g, speichern] {
            QMetaObject::invokeMethod(g, [g, speichern] {
                if (speichern) g->update();
                else g->cancelUpdate();
            }, Qt::QueuedConnection);
        });
        QLineEdit* zelle = nullptr;
        ASSERT_NO_FATAL_FAILURE(abcGetippt(fenster, g, knopf, &zelle));
        // Through the window, as the X server delivers it: the button held while what the press queued
        // runs, or a quick click whose release comes before that.
        const QPoint mitte = knopf->mapTo(&fenster, knopf->rect().center());
        QTest::mousePress(fenster.windowHandle(), Qt::LeftButton, {}, mitte);
        if (!inEinemZug)
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QTest::mouseRelease(fenster.windowHandle(), Qt::LeftButton, {}, mitte);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        if (speichern) {
            EXPECT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
            EXPECT_TRUE(dialoge->showed("\u201Eabc\u201C passt nicht in die Spalte \u201ESuchname\u201C."));
            EXPECT_EQ(g->currentCellText(), "abc");
        } else {
            EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
            EXPECT_FALSE(g->editActive());
            EXPECT_EQ(g->columnValue(1).toString(), "Müller GmbH");
        }
        EXPECT_EQ(stored("10001"), "Müller GmbH");
    }
}

// A check that tells its refusal itself from inside the commit, with a box running its own
// event loop as the program's does, while the window turns Return into Tab as many do: the
// commit Return queued runs under the box and closes the editor the commit still uses. The
// grid comes through whichever way the cell is left; the box shows once, nothing is stored.
TEST_F(TDBGridTest, ACheckTellingItsRefusalInABoxOfItsOwnLeavesTheEditorToTheCommit) {
    auto vorher = dialogs::install(std::make_unique<dialogs::QtDialogs>());
    int boxen = 0;
    test::JedesModal<QMessageBox> antwort([&boxen](QMessageBox* box) {
        ++boxen;
        box->accept();
    });
    struct EnterAlsTab : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() != QEvent::KeyPress || key->key() != Qt::Key_Return || !QApplication::focusWidget()) return false;
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            return true;
        }
    } fenster;
    grid.view()->viewport()->installEventFilter(&fenster);
    static QStringList warnungen;
    warnungen.clear();
    const QtMessageHandler früher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains("editor")) warnungen << text;
    });
    allowEditing();
    QObject::connect(&grid, &TDBGrid::BeforeColUpdate, [this](int column, const QVariant&, bool* cancel) {
        if (grid.columnValue(column).toString() != "abc") return;
        *cancel = true;
        dialogs::message("Nein.");
        grid.refusalTold();
    });
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}) {
        SCOPED_TRACE(int(taste));
        boxen = 0;
        grid.setCurrentRow(0);
        grid.setCurrentColumn(1);
        grid.view()->setFocus();
        typeIntoCell("abc");
        QTest::keyClick(grid.cellEditor(), taste);
        QTest::qWait(200);
        EXPECT_EQ(boxen, 1);
        EXPECT_EQ(stored("10001"), "Müller GmbH");
        if (QWidget* editor = grid.cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
        grid.cancelUpdate();
    }
    qInstallMessageHandler(früher);
    EXPECT_TRUE(warnungen.isEmpty()) << warnungen.join('\n').toStdString();
    dialogs::install(std::move(vorher));
}

// A window opened from an open cell (the calculator) takes the focus without the
// cell being left: a text its check refuses stays in the cell without a word.
TEST_F(TDBGridTest, AWindowOpenedFromARefusedCellLeavesItOpenWithoutAWord) {
    ASSERT_NO_FATAL_FAILURE(refusingCellTyped("", ""));
    QWidget rechner;
    rechner.show();
    QApplication::setActiveWindow(&rechner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rechner));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    ASSERT_TRUE(grid.editActive());
    EXPECT_EQ(grid.currentCellText(), "");
    EXPECT_EQ(grid.columnValue(1).toString(), "Müller GmbH");
}

// Runs a handler when the watched widget loses the focus, as a window's lost-focus handler does.
struct BeimVerlassen : QObject {
    std::function<void()> handler;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) handler();
        return false;
    }
};

TEST_F(TDBGridTest, FilterCellsOutliveANewRecordsetSetWhileTheFocusMovesIntoThem) {
    // Shift+Tab out of the window's first input, which queries again when left:
    // Qt has chosen the grid's last filter cell before the grid gets its new
    // rows, and focuses it afterwards.
    QWidget fenster;
    auto* suche = new QLineEdit;
    auto* liste = new TDBGrid;
    untereinander(fenster, {suche, liste});
    fenster.resize(1200, 400);
    liste->setRecordset(rs);
    liste->changeColumns([](ColumnSet& s) { s.filterBar = true; });
    liste->filterCell(1)->setText("M");
    BeimVerlassen neuAbfragen;
    neuAbfragen.handler = [&] { liste->setRecordset(db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset)); };
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    suche->setFocus();
    suche->installEventFilter(&neuAbfragen);
    QTest::keyClick(suche, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* fokus = QApplication::focusWidget();
    bool inZelle = false;
    for (int c = 0; c < 6; ++c) inZelle = inZelle || fokus == liste->filterCell(c);
    EXPECT_TRUE(inZelle);
    EXPECT_EQ(liste->filterText(1), "M") << "the filter texts stay";
}

} // namespace
} // namespace zarfin::grid

namespace zarfin::grid {
namespace {

// A column that refuses the cell cursor passes it on in the direction it
// moved; the row moves even when no column takes the cursor.
TEST_F(TDBGridTest, AColumnThatRefusesTheCellCursorPassesItOn) {
    grid.changeColumns([](ColumnSet& s) { s.columns[1].allowFocus = false; });
    grid.setCurrentRow(0);
    grid.setCurrentColumn(0);
    QTest::keyClick(grid.view(), Qt::Key_Right);
    EXPECT_EQ(grid.currentColumn(), 2) << "right over the refusing column";
    QTest::keyClick(grid.view(), Qt::Key_Left);
    EXPECT_EQ(grid.currentColumn(), 0) << "and left over it";
    grid.changeColumns([](ColumnSet& s) {
        for (Column& c : s.columns) c.allowFocus = false;
    });
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "10002");
}

// Each frame style marks the current cell or row its own way; a grid shows
// the style it was given until it gets another.
TEST_F(TDBGridTest, FrameStylesMarkTheCurrentCellOrRow) {
    grid.setCurrentRow(1);
    grid.setCurrentColumn(1);
    auto bild = [&] {
        QCoreApplication::processEvents();
        return grid.view()->viewport()->grab().toImage();
    };
    const QImage ohne = [&] {
        grid.setMarqueeStyle(TDBGrid::Marquee::NoMarquee);
        return bild();
    }();
    for (TDBGrid::Marquee m :
         {TDBGrid::Marquee::SolidCellBorder, TDBGrid::Marquee::DottedCellBorder, TDBGrid::Marquee::DottedRowBorder}) {
        grid.setMarqueeStyle(m);
        EXPECT_EQ(grid.marqueeStyle(), m);
        EXPECT_NE(bild(), ohne) << "style " << int(m) << " marks nothing";
    }
    grid.setMarqueeStyle(TDBGrid::Marquee::NoMarquee);
    EXPECT_EQ(bild(), ohne);
}

} // namespace
} // namespace zarfin::grid
