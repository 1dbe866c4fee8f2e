/*
 * Drives the search dialog the way an owning list window does and then runs the resulting
 * condition against the articles. The steps of a test are queued first, because the call that
 * opens the dialog returns only after it is closed. What the user searched for lives in zustand,
 * which is carried from one call to the next: a search fills it, switching the search off resets
 * it, and cancelling leaves it as it was. Several tests therefore depend on the order of their
 * calls.
 */
#include "../Suchdatenbank.h"
#include "ModalerDialog.h"

#include "core/Einstellungen.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "search/windows/Suchfenster.h"
#include "search/windows/datsuche.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Finds a child by type and object name together, so a widget of another class under the same name
// counts as missing. The failure message carries the name.
template <class T>
T* teil(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Button numbers as the tests use them: 0 cancels, 1 searches, 2 switches the search off, 3 adds a
// condition, 4 deletes a stored query, 5 stores one and 6 goes on to search and replace.
void klicken(QWidget& dialog, int knopf) { teil<QPushButton>(dialog, QString("commask_%1").arg(knopf).toUtf8())->click(); }

// An article list window that searches through the F3 road and queries again.
class DatsucheTest : public test::Suchdatenbank {
protected:
    // The base class goes first, since the recordset below needs the open database.
    void SetUp() override {
        test::Suchdatenbank::SetUp();
        SuchfensterEinrichten();
        fenster.setWindowTitle("Artikel");
        satz = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    }
    // Runs one dialog call and returns the article numbers that zustand.suchsql then selects, or
    // all of them when it is empty. The steps must close the dialog, otherwise the call does not
    // return.
    QStringList suchen(std::function<void(datsuche&)> schritte, bool* suchenErsetzen = nullptr) {
        // Has to come before the call: the timer started here fires inside the event loop of the
        // modal dialog.
        test::imDialog<datsuche>(std::move(schritte));
        // The flag goes in and comes out through the same variable; the local copy lets tests
        // leave the pointer out.
        bool flag = suchenErsetzen && *suchenErsetzen;
        SuchDialogAufrufen(zustand, satz, &fenster, fenster.font(), flag);
        if (suchenErsetzen) *suchenErsetzen = flag;
        return nummern("SELECT * FROM Artikel" + (zustand.suchsql.isEmpty() ? QString() : " WHERE " + zustand.suchsql) + " ORDER BY Nummer");
    }
    QWidget fenster;
    jet::Recordset satz;
    SuchZustand zustand;
};

TEST_F(DatsucheTest, VolltextBereichSqlUndAusschalten) {
    EXPECT_EQ(suchen([](datsuche& d) {
                  // The search text takes the typing, not the field list.
                  EXPECT_EQ(d.focusWidget(), teil<QLineEdit>(d, "Text1"));
                  auto* felder = teil<QListWidget>(d, "List1");
                  felder->setCurrentItem(felder->findItems("Suchname", Qt::MatchExactly).first());
                  // Return in the search text searches, as "OK <F9>" does.
                  QApplication::setActiveWindow(&d);
                  QTest::keyClicks(teil<QLineEdit>(d, "Text1"), "sch");
                  QTest::keyClick(teil<QLineEdit>(d, "Text1"), Qt::Key_Return);
              }),
              QStringList({"A-100", "A-500"}));
    // The trailing space belongs to the generated text and is compared as well.
    EXPECT_EQ(zustand.suchsql, "Artikel.[Suchname] LIKE '*sch*' ");
    EXPECT_EQ(EinstellungLesen("ArtikelSuchfeld"), "Artikel.Suchname");

    // The next call shows the same entries again.
    EXPECT_EQ(suchen([](datsuche& d) {
                  EXPECT_EQ(teil<QListWidget>(d, "List1")->currentItem()->text(), "Suchname") << "the caption, not the field";
                  EXPECT_EQ(teil<QLineEdit>(d, "Text1")->text(), "sch");
                  auto* grid = teil<grid::TDBGrid>(d, "TDBGrid1");
                  teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(1);
                  for (qint64 r = 0; r < grid->model()->rowCount(); ++r) {
                      // The row is looked up by its caption, so the test does not depend on the
                      // order of the fields.
                      if (grid->model()->value(r, 0).toString() != "VK-Preis") continue;
                      grid->setCurrentRow(r);
                      // Columns 1 and 2 are the lower and upper bound. The comma in 20,5 must
                      // become a point in the SQL, and both bounds are inclusive.
                      grid->setColumnValue(1, "10");
                      grid->setColumnValue(2, "20,5");
                      // Writes the edited row before the search button is clicked.
                      grid->update();
                  }
                  klicken(d, 1);
              }),
              QStringList({"A-100", "A-200", "A-300"}));
    EXPECT_EQ(zustand.suchsql, "Artikel.[Preis] >= 10 AND Artikel.[Preis] <= 20.5");
    // SuchArt follows the page that was searched: 1 for the ranges, 2 for the free SQL, and -1
    // when no search is active.
    EXPECT_EQ(zustand.SuchArt, 1);

    EXPECT_EQ(suchen([](datsuche& d) {
                  auto* grid = teil<grid::TDBGrid>(d, "TDBGrid1");
                  // The dialog reopens on the page of the last search, with the focus inside the
                  // grid.
                  EXPECT_EQ(teil<QTabWidget>(d, "VSIndexTab1")->currentIndex(), 1);
                  EXPECT_TRUE(grid->isAncestorOf(d.focusWidget()));
                  bool gefunden = false;
                  // The bound comes back as it was typed, with the comma, not in the form used in
                  // the SQL.
                  for (qint64 r = 0; r < grid->model()->rowCount(); ++r)
                      gefunden = gefunden || grid->model()->value(r, 2).toString() == "20,5";
                  EXPECT_TRUE(gefunden);
                  teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(2);
                  teil<QPlainTextEdit>(d, "Text2")->setPlainText("Artikel.[Preis] > 20");
                  klicken(d, 1);
              }),
              QStringList({"A-200", "A-400"}));
    EXPECT_EQ(zustand.Suchunterart, 2);

    // Switching off leaves no condition, so all five articles are listed again.
    EXPECT_EQ(suchen([](datsuche& d) { klicken(d, 2); }).size(), 5);
    EXPECT_EQ(zustand.SuchArt, -1);
    EXPECT_TRUE(zustand.suchsql.isEmpty());
    EXPECT_EQ(zustand.Suchunterart, 0);
}

TEST_F(DatsucheTest, SchreibendesSqlWirdAbgewiesenAbbruchLässtZustand) {
    // Sets the state a free SQL search leaves behind, so the dialog opens on that page with this
    // text and button 1 reads Text2.
    zustand.suchsql = "Artikel.[Preis] > 20";
    zustand.SuchArt = 2;
    zustand.Suchwert = zustand.suchsql;
    suchen([](datsuche& d) {
        teil<QPlainTextEdit>(d, "Text2")->setPlainText("1=1; DELETE FROM Artikel");
        klicken(d, 1);
        // The refusal leaves the dialog open, so the steps have to cancel it themselves.
        EXPECT_TRUE(d.isVisible());
        klicken(d, 0);
    });
    EXPECT_TRUE(dialoge->showed("keine reine Suchbedingung"));
    EXPECT_EQ(zustand.suchsql, "Artikel.[Preis] > 20");
    // All five articles are still there, so the DELETE was not executed.
    EXPECT_EQ(nummern("SELECT * FROM Artikel").size(), 5);
}

TEST_F(DatsucheTest, NichtsEingegebenUndSuchenErsetzen) {
    // On the way in, true asks for button 6 to be shown; on the way out, true means that it was
    // clicked.
    bool suchenErsetzen = true;
    suchen([](datsuche& d) {
        EXPECT_TRUE(teil<QPushButton>(d, "commask_6")->isVisible());
        klicken(d, 6);
    }, &suchenErsetzen);
    EXPECT_TRUE(suchenErsetzen);
    // Leaving through button 6 is not a search, so the state still says that none is active.
    EXPECT_EQ(zustand.SuchArt, -1);
    suchenErsetzen = false;
    suchen([](datsuche& d) {
        EXPECT_FALSE(teil<QPushButton>(d, "commask_6")->isVisible());
        // With nothing entered, OK simply closes the dialog.
        klicken(d, 1);
    }, &suchenErsetzen);
    EXPECT_FALSE(suchenErsetzen);
}

TEST_F(DatsucheTest, BaukastenUndGespeicherteAbfragen) {
    // Queued beforehand, because the question for the name appears while button 5 is still being
    // handled inside the steps.
    dialoge->answerText(QString("Teuer"));
    suchen([](datsuche& d) {
        teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(2);
        auto* felder = teil<QListWidget>(d, "List2");
        auto* hinzufügen = teil<QPushButton>(d, "commask_3");
        // As long as no field is chosen there is nothing to add.
        EXPECT_FALSE(hinzufügen->isEnabled());
        felder->setCurrentItem(felder->findItems("VK-Preis", Qt::MatchExactly).first());
        teil<QComboBox>(d, "Relation")->setCurrentText(">=");
        teil<QLineEdit>(d, "TDBText1")->setText("15");
        hinzufügen->click();
        felder->setCurrentItem(felder->findItems("Suchname", Qt::MatchExactly).first());
        teil<QComboBox>(d, "Relation")->setCurrentText("Like");
        teil<QComboBox>(d, "Verknüpfung")->setCurrentText("Nicht");
        teil<QLineEdit>(d, "TDBText1")->setText("Sch*");
        hinzufügen->click();
        // The number stands bare and the text is quoted. "Nicht" joins with AND and negates only
        // its own condition, which is why that one is bracketed.
        EXPECT_EQ(teil<QPlainTextEdit>(d, "Text2")->toPlainText(), "Artikel.[Preis] >= 15 AND (NOT Artikel.[Suchname] Like 'Sch*')");
        // Deleting needs a chosen stored query, and none is chosen yet.
        EXPECT_FALSE(teil<QPushButton>(d, "commask_4")->isEnabled());
        ASSERT_TRUE(teil<QPushButton>(d, "commask_5")->isEnabled());
        klicken(d, 5);
        // The entry for no choice plus the new query.
        EXPECT_EQ(teil<QComboBox>(d, "Suchanfrage")->count(), 2);
        // The query was stored when button 5 was clicked, so cancelling the dialog does not take
        // it back.
        klicken(d, 0);
    });
    EXPECT_TRUE(dialoge->showed("Bitte geben Sie einen Suchnamen für die neue Suchanfrage ein:"));
    EXPECT_EQ(nummern("SELECT * FROM Filtervorlagen WHERE Tabelle = 'Artikel'", "Suchname"), QStringList({"Teuer"}));

    // Saved under the table: the next dialog offers it, applies it and deletes it.
    EXPECT_EQ(suchen([](datsuche& d) {
                  auto* anfragen = teil<QComboBox>(d, "Suchanfrage");
                  ASSERT_EQ(anfragen->count(), 2);
                  EXPECT_EQ(anfragen->itemText(0), "Keine Suchanfrage gewählt");
                  anfragen->setCurrentIndex(1);
                  // Qt emits activated only for a choice made by the user, not for
                  // setCurrentIndex, so the test sends it itself.
                  emit anfragen->activated(1);
                  EXPECT_TRUE(teil<QPushButton>(d, "commask_4")->isEnabled());
                  teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(2);
                  // The stored condition wants a price from 15 and no name starting with Sch,
                  // which leaves three of the five articles.
                  klicken(d, 1);
              }),
              QStringList({"A-200", "A-300", "A-400"}));
    suchen([](datsuche& d) {
        auto* anfragen = teil<QComboBox>(d, "Suchanfrage");
        anfragen->setCurrentIndex(1);
        emit anfragen->activated(1);
        klicken(d, 4);
        EXPECT_EQ(anfragen->count(), 1);
        // Deleting also empties the SQL text that choosing the query had filled in.
        EXPECT_TRUE(teil<QPlainTextEdit>(d, "Text2")->toPlainText().isEmpty());
        klicken(d, 0);
    });
    EXPECT_TRUE(nummern("SELECT * FROM Filtervorlagen").isEmpty());
}

// A number the price cannot take, in a range or in the SQL builder, is refused
// naming field and value: no condition with the engine's reading of it or an
// invented 0, the dialog stays open on the value, the owner's search stays.
// A date typed into a date field's range is written in the short form as the cell is left,
// in the row being edited, before that row is written: what the screen shows is what counts.
TEST_F(DatsucheTest, EinGetipptesDatumImBereichStehtGleichInKurzform) {
    suchen([](datsuche& d) {
        auto* grid = teil<grid::TDBGrid>(d, "TDBGrid1");
        teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(1);
        qint64 zeile = -1;
        for (qint64 r = 0; r < grid->model()->rowCount() && zeile < 0; ++r)
            if (grid->model()->value(r, 3).toInt() == jet::dbDate) zeile = r;
        ASSERT_GE(zeile, 0) << "the articles have a date field";
        grid->setCurrentRow(zeile);
        grid->setCurrentColumn(1);
        // Goes through the model with the edit role and leaves the row unwritten, unlike the range
        // test above, which calls update.
        grid->model()->setData(grid->model()->index(int(zeile), 1), "1.3.2026", Qt::EditRole);
        EXPECT_EQ(grid->model()->editRow(), zeile) << "the row is still being edited";
        EXPECT_EQ(grid->model()->value(zeile, 1).toString(), "01.03.2026");
        klicken(d, 0);
    });
}

TEST_F(DatsucheTest, EinWertDenDasFeldNichtNimmtHältDenDialogAn) {
    // The starting search that every refused value below must leave untouched.
    zustand.suchsql = "Artikel.[Preis] > 20";
    zustand.SuchArt = 2;
    zustand.Suchwert = zustand.suchsql;
    for (const QString getippt : {"abc", "0.125", "1e3", "2 x 5"}) {
        SCOPED_TRACE(getippt.toStdString());
        // Messages are counted per value further down, so those of the previous round must go.
        dialoge->clear();
        suchen([getippt](datsuche& d) {
            auto* grid = teil<grid::TDBGrid>(d, "TDBGrid1");
            teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(1);
            qint64 zeile = -1;
            for (qint64 r = 0; r < grid->model()->rowCount(); ++r) {
                if (grid->model()->value(r, 0).toString() != "VK-Preis") continue;
                zeile = r;
                grid->setCurrentRow(r);
                grid->setColumnValue(1, "10");
                grid->setColumnValue(2, getippt);
                grid->update();
            }
            klicken(d, 1);
            EXPECT_TRUE(d.isVisible());
            // The refusal leads to the cell at fault: the lower bound 10 is valid, so the cursor
            // has to stand in column 2, the upper bound.
            EXPECT_EQ(grid->currentRow(), zeile);
            EXPECT_EQ(grid->currentColumn(), 2);

            teil<QTabWidget>(d, "VSIndexTab1")->setCurrentIndex(2);
            auto* felder = teil<QListWidget>(d, "List2");
            felder->setCurrentItem(felder->findItems("VK-Preis", Qt::MatchExactly).first());
            teil<QLineEdit>(d, "TDBText1")->setText(getippt);
            teil<QPushButton>(d, "commask_3")->click();
            // The refused value adds nothing; Text2 still shows the condition the dialog was
            // opened with.
            EXPECT_EQ(teil<QPlainTextEdit>(d, "Text2")->toPlainText(), "Artikel.[Preis] > 20");
            EXPECT_EQ(d.focusWidget(), teil<QLineEdit>(d, "TDBText1"));
            klicken(d, 0);
        });
        const QString meldung = "\u201E" + getippt + "\u201C ist keine Zahl.\r\rDas Feld \u201EVK-Preis\u201C nimmt nur Ziffern";
        // Two messages for each value, one from the range page and one from the SQL builder.
        EXPECT_EQ(dialoge->texts().filter(meldung).size(), 2) << dialoge->texts().join('|').toStdString();
        EXPECT_EQ(zustand.suchsql, "Artikel.[Preis] > 20");
    }
}

} // namespace
} // namespace zarfin
