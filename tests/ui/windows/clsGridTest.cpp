/*
 * Drives the grid wrapper the way a list window does: sorting by heading, filter row, letter
 * search, marking of rows, popup, column sums and the storing of the layout. The helper Liste
 * holds the loop under test. An event of the grid reaches the wrapper, the wrapper signals
 * GridNeuSortieren, and the window reads sort and filter from it, queries again and hands the new
 * recordset back. Most events are emitted directly on the grid, and effects that may come after
 * the event are awaited with the QTRY macros. Layouts live in the fixture's temporary folder, so a
 * second Liste in the same test finds what the first one stored.
 */
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/format/Format.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/LayoutFile.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/system/FileLock.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"
#include "support/GridTabellen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"
#include "ui/windows/clsGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

// A list window as the program's windows use the wrapper: its own condition, the
// filter row's condition added, ordered by the wrapper's sort.
struct Liste {
    // Members are destroyed in reverse order, so the wrapper goes before the grid it was given.
    jet::Database db;
    grid::TDBGrid grid;
    clsGrid GridNeuSort;
    jet::Recordset satz;
    QString basis, sortFeld, sortRichtung = "ASC";
    bool nichtGefunden = false;

    // The query runs twice. The first gives the grid its columns; loading the layout may then
    // replace sort field and direction, so the second reads the rows in the order that now holds.
    // The wrapper comes last and gets the final recordset.
    explicit Liste(const jet::Database& d, const QString& tabelle = "Kunden", const QString& sortierung = "OPKontoNr")
        : db(d), basis("SELECT * FROM [" + tabelle + ']'), sortFeld(sortierung) {
        grid.resize(900, 400);
        satz = abfrage();
        grid.setRecordset(satz);
        GridLayoutLaden(&grid, "StammListe" + tabelle, sortFeld, sortRichtung, nichtGefunden);
        // These settings are made just when no layout was found. A later Liste that shows a filter
        // row must therefore have it from the file.
        if (nichtGefunden) grid.changeColumns([](grid::ColumnSet& s) {
            s.filterBar = true;
            s.columnFooters = true;
            s.multiSelect = true;
            if (grid::Column* betrag = s.column("OPBetrag")) betrag->numberFormat = "#,##0.00";
        });
        satz = abfrage();
        grid.setRecordset(satz);
        GridNegativRot(&grid);
        GridNeuSort.theGrid(&grid, satz, sortFeld, sortRichtung, "Kundenliste", "");
        // The order matters: take over the sort, then query, then give the wrapper the new
        // recordset. Without the last step the wrapper would go on searching in the old rows.
        QObject::connect(&GridNeuSort, &clsGrid::GridNeuSortieren, [this] {
            sortFeld = GridNeuSort.GridSortFeld();
            sortRichtung = GridNeuSort.GridSortRichtung();
            satz = abfrage();
            grid.setRecordset(satz);
            GridNeuSort.theGridRs(satz, "Kundenliste");
        });
        grid.show();
    }
    // Typing "Mü" over Suchname gives SELECT * FROM [Kunden] WHERE (Kunden.[Suchname] LIKE 'Mü*'),
    // to which the sort is added. An empty filter must leave out the WHERE as well, or the SQL
    // would be broken.
    jet::Recordset abfrage() {
        QString filter = GridNeuSort.FilterSuchText();
        return db.OpenRecordset(SortierteAbfrage(basis + (filter.isEmpty() ? QString() : " WHERE " + filter), grid.columnSet(),
                                                 sortFeld, sortRichtung),
                                jet::dbOpenDynaset);
    }
    // Collects the text as displayed, so amounts are compared in their formatted form, such as
    // "20,25".
    QStringList spalte(int c) {
        QStringList werte;
        for (int r = 0; r < grid.model()->rowCount(); ++r) werte << grid.model()->displayText(r, c);
        return werte;
    }
};

class ClsGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout file is looked for in these folders, and the tests open it there under
        // grid::kLayoutFileName.
        GlobalerOrdner = dir.path() + "/";
        LokalerOrdner = dir.path() + "/";
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
    }
    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
    jet::Database db;
};

void tippen(QLineEdit* zelle, const QString& text) {
    zelle->setFocus();
    // Sends one key event per character, so every letter counts as typing of its own. The
    // character travels as the event's text, which lets an umlaut through without a key code.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, zelle, Qt::Key_unknown, QString(c), {});
}

TEST_F(ClsGridTest, FilterRowNarrowsTheListAndTheUserKeepsTyping) {
    Liste liste(db);
    QSignalSpy neu(&liste.GridNeuSort, &clsGrid::GridNeuSortieren);
    tippen(liste.grid.filterCell(1), "Mü");
    // Two letters bring two signals. The filter must survive the first query for the second letter
    // to be appended to it.
    QTRY_COMPARE(neu.count(), 2);
    EXPECT_EQ(liste.GridNeuSort.FilterSuchText(), "(Kunden.[Suchname] LIKE 'Mü*')");
    EXPECT_EQ(liste.GridNeuSort.GridSuchFeld(), "Suchname");
    EXPECT_EQ(liste.grid.filterText(1), "Mü") << "the text stays in its cell after the re-query";
    EXPECT_EQ(liste.grid.filterCell(1)->cursorPosition(), 2);
    EXPECT_TRUE(liste.grid.filterRowFocus());
    EXPECT_EQ(liste.grid.model()->rowCount(), 2);
    liste.grid.filterCell(1)->setText("O'B");
    // setText() does not count as typing and emits no textEdited(), so the change is announced by
    // hand.
    emit liste.grid.FilterChange();
    QTRY_COMPARE(neu.count(), 3);
    EXPECT_EQ(liste.GridNeuSort.FilterSuchText(), "(Kunden.[Suchname] LIKE 'O''B*')") << "the apostrophe is quoted, no SQL error";
    EXPECT_EQ(liste.spalte(1), QStringList{"O'Brien Ltd"});
}

// A letter typed while the grid stands on a row that the wrapper's recordset
// lacks (the list was read again, the recordset not yet) searches from the
// recordset's own position instead of failing with "no current record".
TEST_F(ClsGridTest, ALetterOnARowTheRecordsetLacksSearchesWithoutAnError) {
    Liste liste(db);
    const int zeilen = liste.grid.model()->rowCount();
    ASSERT_GT(zeilen, 2);
    // The wrapper now holds just the names beginning with Mü, while the grid still shows all rows;
    // the last of them serves as the current row.
    liste.GridNeuSort.theGridRs(db.OpenRecordset("SELECT * FROM Kunden WHERE Suchname LIKE 'Mü*' ORDER BY OPKontoNr",
                                                 jet::dbOpenDynaset),
                                "Kundenliste");
    liste.grid.setCurrentColumn(1);
    liste.grid.setCurrentRow(zeilen - 1);
    emit liste.grid.KeyPress('M');
    EXPECT_GE(liste.grid.currentRow(), 0);
    EXPECT_LT(liste.grid.currentRow(), zeilen);
}

TEST_F(ClsGridTest, FieldNamesWithABlankOrABracketSortAndFilter) {
    test::namenTabelle(db);
    // The window's own sort field is Jet SQL; the names from the layout are bracketed on the way.
    Liste liste(db, "Lfd Liste", "[Lfd Nr]");
    // This name contains a closing bracket, so putting brackets around it is not enough for valid
    // SQL. The sort field itself keeps the plain name.
    emit liste.grid.HeadClick(1);
    EXPECT_EQ(liste.sortFeld, "Preis]alt");
    EXPECT_EQ(liste.spalte(2), QStringList({"Bert", "Dora", "Cora", "Anna"}));
    emit liste.grid.HeadClick(0);
    EXPECT_EQ(liste.sortFeld, "Lfd Nr");
    EXPECT_EQ(liste.spalte(2), QStringList({"Anna", "Bert", "Dora", "Cora"}));
    QSignalSpy neu(&liste.GridNeuSort, &clsGrid::GridNeuSortieren);
    tippen(liste.grid.filterCell(0), "1");
    QTRY_COMPARE(neu.count(), 1);
    // The blank in the table's name puts it in brackets, whereas Kunden stays bare in the filter
    // test above.
    EXPECT_EQ(liste.GridNeuSort.FilterSuchText(), "([Lfd Liste].[Lfd Nr] LIKE '1*')");
    EXPECT_EQ(liste.spalte(2), QStringList({"Anna", "Cora"}));
    liste.grid.filterCell(1)->setText("3");
    emit liste.grid.FilterChange();
    QTRY_COMPARE(neu.count(), 2);
    // Conditions in two cells both have to hold: "1" alone leaves Anna and Cora, "3" in the next
    // cell leaves Anna.
    EXPECT_EQ(liste.spalte(2), QStringList{"Anna"});
}

TEST_F(ClsGridTest, RightInAFilterCellStartsEditingBehindItsText) {
    Liste liste(db);
    liste.grid.setCurrentColumn(1);
    liste.grid.setFilterText(1, "Mü");
    liste.grid.setFilterRowFocus(true);
    // With the text selected, the caret position and the missing selection checked below must both
    // come from the key: "Mü" has two characters, so the caret ends at 2.
    liste.grid.filterCell(1)->selectAll();
    QTest::keyClick(liste.grid.filterCell(1), Qt::Key_Right);
    EXPECT_EQ(liste.grid.currentColumn(), 1) << "the key is consumed";
    EXPECT_TRUE(liste.grid.editActive());
    EXPECT_EQ(liste.grid.filterCell(1)->cursorPosition(), 2);
    EXPECT_FALSE(liste.grid.filterCell(1)->hasSelectedText());
}

TEST_F(ClsGridTest, HeadingClickSortsTogglesAndTheSortComesBackWithTheLayout) {
    {
        // The block destroys the first list before the second is built, as when a window is closed
        // and opened again.
        Liste liste(db);
        EXPECT_TRUE(liste.nichtGefunden);
        emit liste.grid.HeadClick(1);
        EXPECT_EQ(liste.sortFeld, "Suchname");
        EXPECT_EQ(liste.spalte(1).first(), "Abel & Söhne");
        emit liste.grid.HeadClick(1);
        EXPECT_EQ(liste.sortRichtung, "DESC");
        EXPECT_EQ(liste.spalte(1).first(), "O'Brien Ltd");
        emit liste.grid.HeadClick(5);
        EXPECT_EQ(liste.sortFeld, "Suchname") << "a memo column does not sort";
        // The amounts are still in the order of the names from O'Brien down to Abel, so the click
        // on the memo column has not touched the rows either.
        EXPECT_EQ(liste.spalte(2), QStringList({"20,25", "100,00", "-12,50", "0,00", "7,25"}));
    }
    Liste wieder(db);
    // The sort passed to the constructor is OPKontoNr ascending; what is read here was put in its
    // place by the stored layout.
    EXPECT_FALSE(wieder.nichtGefunden);
    EXPECT_EQ(wieder.sortFeld, "Suchname");
    EXPECT_EQ(wieder.sortRichtung, "DESC");
    EXPECT_TRUE(wieder.grid.columnSet().filterBar) << "the layout of the last session";
    EXPECT_EQ(wieder.grid.view()->horizontalHeader()->sortIndicatorSection(), 1);
}

TEST_F(ClsGridTest, ColumnMovesAreSavedAfterTheEvent) {
    Liste liste(db);
    liste.grid.view()->horizontalHeader()->moveSection(0, 2);
    // Directly after the move the file must not have the layout yet; the next line lets the event
    // loop run until it does.
    EXPECT_FALSE(grid::layoutExists(dir.file(grid::kLayoutFileName), "StammListeKunden")) << "saved once the move has ended";
    QTRY_VERIFY(grid::layoutExists(dir.file(grid::kLayoutFileName), "StammListeKunden"));
    // The column keeps index 0 in the set, and its new place is held in `order`.
    EXPECT_EQ(grid::loadLayout(dir.file(grid::kLayoutFileName), "StammListeKunden")->columns[0].order, 2);
}

TEST_F(ClsGridTest, RedNegativesAndFooterSums) {
    Liste liste(db);
    EXPECT_EQ(liste.grid.model()->index(0, 2).data(grid::ForeColorRole).toLongLong(), grid::kRed);
    EXPECT_FALSE(liste.grid.columnSet().columns[1].redNegatives) << "texts are never red";
    EXPECT_TRUE(liste.grid.columnSet().columns[3].redNegatives);
    EXPECT_FALSE(liste.grid.columnSet().columns[4].redNegatives) << "Boolean";
    SpaltenSummenAnzeigen(liste.satz, &liste.grid);
    // 20.25 + 100.00 - 12.50 + 0.00 + 7.25 = 115.00, shown in the format that Liste gave the
    // column.
    EXPECT_EQ(liste.grid.columnSet().columns[2].footerText, "115,00");
    EXPECT_EQ(liste.grid.columnSet().columns[3].footerText, "") << "whole numbers are not summed";
    EXPECT_EQ(liste.grid.cellTip(2, grid::kFooterRow), "Summe für die Spalte: OPBetrag\r\nWert: 115,00");
    EXPECT_EQ(liste.grid.cellTip(1, grid::kHeadingRow), "Klicken Sie hier, um nach: Suchname zu sortieren\r\nAktuelle Sortierung: OPKontoNr");

    // Rows 0 to 1 and columns 0 to 1. The two cells hold zero once as text and once as a number,
    // so the sum is 0: with the last argument false the footer stays empty, with true it shows
    // "0".
    grid::DatenArray feld(0, 1, 0, 1);
    feld.setColumnType(1, grid::DatenArray::Currency);
    feld.setValue(0, 1, "0,00");
    feld.setValue(1, 1, 0.0);
    XArraySpaltenSummen(feld, &liste.grid, false);
    EXPECT_EQ(liste.grid.columnSet().columns[1].footerText, "");
    XArraySpaltenSummen(feld, &liste.grid, true);
    EXPECT_EQ(liste.grid.columnSet().columns[1].footerText, "0");
    EXPECT_EQ(liste.grid.columnSet().columns.last().footerBackColor, 0x00FF00);

    // Typed cells count by the one rule: a text that is no number adds nothing,
    // an exponent is no minus.
    feld.setValue(0, 1, "12,50");
    feld.setValue(1, 1, "5,88E-05");
    XArraySpaltenSummen(feld, &liste.grid, false);
    EXPECT_EQ(liste.grid.columnSet().columns[1].footerText,
              format::formatNumber(12.5, liste.grid.columnSet().columns[1].numberFormat));
}

TEST_F(ClsGridTest, CornerClickSelectsAllAskingEveryTenThousandRows) {
    // The table is emptied first so that the counts below are exact.
    db.Execute("DELETE FROM Kunden");
    jet::Recordset neu = db.OpenRecordset("Kunden");
    jet::DBEngine::Workspaces(0).BeginTrans();
    for (int i = 0; i < 25000; ++i) {
        neu.AddNew();
        neu.setValue("OPKontoNr", QString::number(100000 + i));
        neu.setValue("Suchname", "Kunde");
        neu.Update();
    }
    jet::DBEngine::Workspaces(0).CommitTrans();
    Liste liste(db);
    // The question comes after 10,000 rows, and No stops the marking with 10,001 marked. A second
    // click on the corner clears an existing selection without asking.
    dialoge->answer(dialogs::Answer::No);
    emit liste.grid.MouseUp(Qt::LeftButton, QPoint(1, 1));
    QTRY_COMPARE(liste.grid.selectedCount(), 10001);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Es sind bereits 10000 Datensätze markiert. Soll weiter markiert werden?");
    emit liste.grid.MouseUp(Qt::LeftButton, QPoint(1, 1));
    QTRY_COMPARE(liste.grid.selectedCount(), 0);
    // For 25,000 rows the question comes at 10,000 and at 20,000, so two answers have to be
    // waiting. Together with the No above, that makes three dialogs.
    dialoge->answer(dialogs::Answer::Yes);
    dialoge->answer(dialogs::Answer::Yes);
    emit liste.grid.MouseUp(Qt::LeftButton, QPoint(1, 1));
    QTRY_COMPARE(liste.grid.selectedCount(), 25000);
    EXPECT_EQ(dialoge->shown().size(), 3u);
}

// Marking several rows one by one on their record selectors; only the corner marks all.
TEST_F(ClsGridTest, RecordSelectorClicksMarkTheirRowsInTheOrderClicked) {
    Liste liste(db);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste.grid));
    QHeaderView* selektoren = liste.grid.view()->verticalHeader();
    // Row 2 is clicked before row 0, so the expected bookmarks stand in the order of the clicks
    // and not in that of the table. Each click goes to the middle of its row's header section.
    for (int zeile : {2, 0}) {
        QTest::mouseClick(selektoren->viewport(), Qt::LeftButton, {},
                          QPoint(selektoren->width() / 2,
                                 selektoren->sectionViewportPosition(zeile) + selektoren->sectionSize(zeile) / 2));
        QCoreApplication::processEvents();
    }
    grid::RowSource* zeilen = liste.grid.model()->source();
    EXPECT_EQ(liste.grid.selectedBookmarks(), (QList<QByteArray>{zeilen->bookmark(2), zeilen->bookmark(0)}));
}

TEST_F(ClsGridTest, LetterSearchJumpsToTheNextMatchingRow) {
    Liste liste(db);
    liste.grid.setCurrentRow(0);
    liste.grid.setCurrentColumn(1);
    emit liste.grid.KeyPress('o');
    // A small "o" finds O'Brien, so case does not matter, and the wrapper's recordset moves to the
    // found row together with the grid.
    EXPECT_EQ(liste.grid.currentRow(), 3);
    EXPECT_EQ(liste.satz.value("Suchname").toString(), "O'Brien Ltd");
    liste.grid.changeColumns([](grid::ColumnSet& s) { s.allowUpdate = true; });
    emit liste.grid.KeyPress('a');
    EXPECT_EQ(liste.grid.currentRow(), 3) << "no letter search in a grid that allows updates";
}

TEST_F(ClsGridTest, PopupSwitchesDesignModeAndTheExtendedLetterSearch) {
    Liste liste(db);
    QStringList gezeigt;
    // The choice counts from 1: entry 2 is the design mode, which stands at index 1 of the list
    // shown. The replaced target answers in place of a menu.
    int wahl = 2;
    GridPopupAuswahlZiel = [&](const QStringList& einträge, const QString&) {
        gezeigt = einträge;
        return wahl;
    };
    emit liste.grid.MouseUp(Qt::RightButton, QPoint(100, 100));
    EXPECT_EQ(gezeigt.value(1), "Design-Modus;Gestalten;;0");
    EXPECT_TRUE(liste.grid.columnSet().allowColSelect);
    EXPECT_TRUE(liste.grid.view()->horizontalHeader()->sectionsMovable());
    const QString feld = liste.sortFeld;
    emit liste.grid.HeadClick(1);
    // The wrapper must keep its sort field here, because in design mode a click on a heading
    // selects the column.
    EXPECT_EQ(liste.GridNeuSort.GridSortFeld(), feld) << "no sort in design mode";
    wahl = 4;
    const bool vorher = ErweiterteBuchstabenSucheAktiv;
    emit liste.grid.MouseUp(Qt::RightButton, QPoint(100, 100));
    EXPECT_NE(ErweiterteBuchstabenSucheAktiv, vorher);
}

// A heading click sorts the list even where its layout cannot be stored: another
// workstation holds the layout file's lock longer than the wait, or a pipe stands
// under the lock's name. Each is told, the wait ends within its bound.
TEST_F(ClsGridTest, ASortWhoseLayoutCannotBeStoredIsToldAndStillSorts) {
    Liste liste(db);
    const QString datei = GlobalerOrdner + grid::kLayoutFileName;
    const QString sperre = datei + ".lock";
    QSignalSpy neu(&liste.GridNeuSort, &clsGrid::GridNeuSortieren);
    {
        // Holds the lock for the length of this block, so the click has to use up its whole wait
        // before it gives up. The bounds show that it does wait, and for less than a second beyond
        // the limit.
        const system::FileLock anderer(sperre, datei, 0);
        ASSERT_TRUE(anderer.held());
        QElapsedTimer dauer;
        dauer.start();
        emit liste.grid.HeadClick(1);
        EXPECT_GE(dauer.elapsed(), grid::kLayoutLockWait);
        EXPECT_LT(dauer.elapsed(), grid::kLayoutLockWait + 1000);
    }
    // One signal although storing failed: the sort does not depend on the file.
    EXPECT_EQ(neu.count(), 1);
    EXPECT_EQ(liste.sortFeld, "Suchname");
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Das Tabellenlayout \u201EStammListeKunden\u201C konnte nicht gespeichert werden.\r\r"
                                        "Die Sperrdatei " + sperre + " hält ein anderer Arbeitsplatz; nach 2 Sekunden wurde "
                                        "nicht länger gewartet.\r\rDie Tabelle behält ihren Aufbau, bis das Fenster "
                                        "geschlossen wird.");

    // The lock file has to be gone before a pipe can take its name.
    QFile::remove(sperre);
    const test::GepflanztesRohr rohr(sperre);
    dialoge->clear();
    QElapsedTimer dauer;
    dauer.start();
    emit liste.grid.HeadClick(1);
    // A pipe under the name is recognised without the two seconds of waiting.
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_EQ(neu.count(), 2);
    // The second click on the same heading turns the direction, which shows that the first sort
    // was kept in spite of the failed save.
    EXPECT_EQ(liste.sortRichtung, "DESC");
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->showed(sperre + " ist eine Gerätedatei, Pipe oder ein Socket"));
    // One entry in the error log is expected for each of the two failures.
    test::ErwarteteFehlerprotokollEinträge(2);
}

} // namespace
} // namespace zarfin
