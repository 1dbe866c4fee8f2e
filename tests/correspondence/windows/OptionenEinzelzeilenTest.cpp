// The line layout editor: the text mode's round trip with its sort, the row
// check's refusal and the default alignment, Enter as Tab and Esc, the format
// suggestions of a field picked from the list, and the stored layout written
// by "Speichern" only.
#include "correspondence/Ausgabespalten.h"
#include "correspondence/windows/OptionenEinzelzeilen.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/OffeneFirma.h"

#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace zarfin {
namespace {

// Drives one editor window through the grid, as a user would. The tests differ mainly in the
// definition they open it with: a given text is edited and handed back, an empty one means the
// stored layout.
struct Editor : test::OffeneFirma {
    std::unique_ptr<OptionenEinzelzeilen> fenster;

    void SetUp() override {
        OffeneFirma::SetUp();
        // Set before the window is created, since the default applies to locales constructed
        // afterwards.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Replaces the window of an earlier call. The assertion leaves just this helper when it fails,
    // not the calling test.
    void öffnen(const QString& definition) {
        fenster = std::make_unique<OptionenEinzelzeilen>();
        fenster->AufrufParameter(QFont("DejaVu Sans", 9), definition);
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    }
    grid::TDBGrid& raster() { return *fenster->TDBGrid1; }
    // A new row at the end, filled as typed.
    void neueZeile(const QStringList& werte) {
        // addNewRow() gives the index of the empty row at the end. The values then go in by
        // column: field, position, length, and so on; columns without a value stay empty.
        raster().setCurrentRow(raster().model()->addNewRow());
        for (int s = 0; s < werte.size(); ++s) raster().setColumnValue(s, werte[s]);
    }
    // Presses "Speichern" and fetches the outcome: the returned text is the layout, abbruch tells
    // whether the dialog counts as cancelled. The starting text "unverändert" would show that
    // pAbbruch wrote nothing.
    QString speichern(bool& abbruch) {
        QTest::mouseClick(fenster->Command1[1], Qt::LeftButton);
        QString rück = "unverändert";
        abbruch = fenster->pAbbruch(rück);
        return rück;
    }
};

TEST_F(Editor, TextmodusSortiertUndGibtDenTextZurueck) {
    // Each brace group holds field, position, length, alignment and format. The groups are given
    // as 30 before 1, so the sort by position has to swap them, in the grid and in the returned
    // text.
    öffnen("{Liefermenge|30|8|rechts|###,##0.00} {Bezeichnung|1|25|links|}");
    EXPECT_EQ(fenster->windowTitle(), "Aufbau Einzelzeilen EMail-Versand");
    EXPECT_EQ(raster().model()->recordCount(), 2);
    EXPECT_EQ(raster().model()->value(0, 0).toString(), "Bezeichnung");
    bool abbruch = true;
    EXPECT_EQ(speichern(abbruch), "{Bezeichnung|1|25|links|} {Liefermenge|30|8|rechts|###,##0.00}");
    EXPECT_FALSE(abbruch);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(ZeilenaufbauLesen(), "") << "text mode writes nothing";
}

TEST_F(Editor, ZeilenpruefungWeistPositionAbcZurueckUndSetztLinks) {
    öffnen("{Liefermenge|30|8|rechts|} {Bezeichnung|10|25|links|}");
    neueZeile({"ArtikelNr", "abc", "6"});
    // Leaving the row triggers its check, which refuses "abc" as a position.
    raster().setCurrentRow(0);
    // Lets the events still pending run before the cursor and the messages are examined.
    QCoreApplication::processEvents();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Bitte geben Sie einen numerischen Werte für die Position an.");
    // The refused row has not been stored, so it is still the new row at the end.
    EXPECT_EQ(raster().currentRow(), raster().model()->addNewRow()) << "the refused row keeps the cursor";
    EXPECT_EQ(raster().currentColumn(), SpaltePosition);

    // As whole numbers, 9 before 10; Ausrichtung left empty becomes "links".
    raster().setColumnValue(SpaltePosition, "9");
    raster().setCurrentRow(0);
    QCoreApplication::processEvents();
    // Still the one message from before: the corrected row passed without another.
    EXPECT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(raster().model()->value(0, 0).toString(), "ArtikelNr") << "sorted after the store";
    bool abbruch = true;
    EXPECT_EQ(speichern(abbruch), "{ArtikelNr|9|6|links|} {Bezeichnung|10|25|links|} {Liefermenge|30|8|rechts|}");
}

// "Speichern" stops at a row its check refuses, clicked or pressed: told once,
// the dialog stays with the row as typed; corrected, the row is saved with the rest.
TEST_F(Editor, SpeichernHältAnEinerAbgewiesenenZeile) {
    // Both ways are tried because click() presses the button without moving the focus, while a
    // mouse click can take it out of the grid first.
    for (const bool maus : {true, false}) {
        SCOPED_TRACE(maus ? "Maus" : "Knopf");
        öffnen("{Bezeichnung|10|25|links|}");
        neueZeile({"ArtikelNr", "abc", "6"});
        // Drops earlier messages, so the count below belongs to this attempt at saving.
        d->clear();
        if (maus) QTest::mouseClick(fenster->Command1[1], Qt::LeftButton);
        else fenster->Command1[1]->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fenster->isVisible());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, "Bitte geben Sie einen numerischen Werte für die Position an.");
        // The typed text is kept for correction and not reset to an empty cell.
        EXPECT_EQ(raster().columnText(SpaltePosition), "abc");
        raster().setColumnValue(SpaltePosition, "9");
        bool abbruch = true;
        EXPECT_EQ(speichern(abbruch), "{ArtikelNr|9|6|links|} {Bezeichnung|10|25|links|}");
        EXPECT_FALSE(fenster->isVisible());
    }
}

TEST_F(Editor, EnterWirktWieTabUndEscVerwirftDieZeile) {
    öffnen("{Bezeichnung|1|25|links|}");
    raster().setCurrentRow(0);
    raster().setCurrentColumn(SpaltePosition);
    QWidget* tabelle = raster().view();
    // With no cell in edit, Return moves on to the next column and must not trigger a button of
    // the dialog.
    QTest::keyClick(tabelle, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(raster().currentColumn(), SpalteLänge);
    EXPECT_TRUE(fenster->isVisible());

    // A digit typed on the cell opens the editor and becomes its first character; the next one
    // goes to the editor itself, which makes "40".
    QTest::keyClick(tabelle, Qt::Key_4);
    ASSERT_TRUE(raster().editActive());
    QTest::keyClick(raster().cellEditor(), Qt::Key_0);
    QTest::keyClick(raster().cellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(raster().model()->value(0, SpalteLänge).toString(), "40");
    EXPECT_EQ(raster().currentColumn(), SpalteAusrichtung);
    // Leaving the cell put 40 into the row, but the row itself is not stored yet, so it can still
    // be taken back.
    EXPECT_TRUE(raster().DataChanged());
    // Esc now discards the row's pending change: the length falls from 40 back to 25, and the
    // cursor keeps its column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(raster().DataChanged());
    EXPECT_EQ(raster().model()->value(0, SpalteLänge).toString(), "25");
    EXPECT_EQ(raster().currentColumn(), SpalteAusrichtung);
    EXPECT_TRUE(fenster->isVisible()) << "Esc does not close the dialog";
}

TEST_F(Editor, GewaehltesFeldBringtSeineFormatvorschlaege) {
    öffnen("{Bezeichnung|1|25|links|}");
    grid::TDBDropDown* felder = raster().columnDropDown(SpalteAusgabefeld);
    grid::TDBDropDown* formate = raster().columnDropDown(SpalteFormat);
    ASSERT_TRUE(felder && formate && raster().columnDropDown(SpalteAusrichtung));
    // The alignment has two choices, the words "links" and "rechts" of the definitions.
    EXPECT_EQ(raster().columnDropDown(SpalteAusrichtung)->model()->recordCount(), 2);
    // Picks a field as a user does: opens the list in a new row, moves to the entry and closes the
    // list with acceptance. Setting the cell directly would bypass the list whose choice brings
    // the suggestions.
    auto wählen = [&](const QString& feld) {
        raster().setCurrentRow(raster().model()->addNewRow());
        raster().setCurrentColumn(SpalteAusgabefeld);
        ASSERT_TRUE(raster().openDropDown());
        felder->setCurrentRow(felder->rowOfValue("Wert", feld));
        felder->close(true);
    };
    EXPECT_EQ(felder->model()->value(0, 0).toString(), "Bitte auswählen");
    wählen("EinzelPreisNetto");
    EXPECT_EQ(raster().columnText(SpalteAusgabefeld), "EinzelPreisNetto");
    ASSERT_EQ(formate->model()->recordCount(), 2);
    EXPECT_EQ(formate->model()->value(0, 0).toString(), "###,###,##0.00");
    // Takes back the unfinished new row, so that it is not stored or checked when the cursor
    // moves.
    raster().cancelUpdate();
    raster().setCurrentRow(0);
    EXPECT_EQ(formate->model()->recordCount(), 2) << "moving to another row keeps the suggestions";
    // A field without suggestions has to empty the list, or the two price formats would still be
    // offered.
    wählen("Fixtext_SpalteFormat");
    EXPECT_EQ(formate->model()->recordCount(), 0);
}

TEST_F(Editor, GespeicherterAufbauNurDurchSpeichern) {
    // Stored first, because the empty definition used below makes the editor load this layout.
    ASSERT_TRUE(ZeilenaufbauSchreiben("{Liefermenge|30|8|rechts|}").istErledigt());
    öffnen("");
    ASSERT_EQ(raster().model()->recordCount(), 1);
    raster().setCurrentRow(0);
    raster().setColumnValue(SpaltePosition, "3");
    // Closes with a changed position pending in the row, the case in which an unwanted save would
    // show.
    fenster->close();
    QString rück = "unverändert";
    EXPECT_TRUE(fenster->pAbbruch(rück)) << "the close box cancels";
    // The returned text is emptied on cancelling, so the caller gets no layout rather than the old
    // one.
    EXPECT_EQ(rück, "");
    EXPECT_EQ(ZeilenaufbauLesen(), "{Liefermenge|30|8|rechts|}");

    öffnen("");
    raster().setCurrentRow(0);
    raster().setColumnValue(SpaltePosition, "3");
    bool abbruch = true;
    EXPECT_EQ(speichern(abbruch), "{Liefermenge|3|8|rechts|}");
    EXPECT_FALSE(abbruch);
    // Opened on the stored layout, "Speichern" both returns the text and writes it; in text mode
    // it just returns it.
    EXPECT_EQ(ZeilenaufbauLesen(), "{Liefermenge|3|8|rechts|}");
}

} // namespace
} // namespace zarfin
