// The currency dialog as a user works it: the switch enabled by code and rate,
// its questions, the summary and what the dialog shows afterwards.
#include "admin/windows/WährungEinstellen.h"
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "support/Abfragewerte.h"
#include "support/Eintippen.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarfin::test {
namespace {

// Works the currency dialog on a company with one customer turnover, one article price and one
// exchange rate. Text1 takes the new code and MskZahl the rate, which together free commask[1],
// the button that starts the change-over. Results are read from the tables, from the stored
// setting or AktuelleHauptwährung, and from the dialog's own fields. The grid tests type into or
// step through its rate table, whose open cell can hold up the change-over.
struct Währungsdialog : OffeneFirma {
    void SetUp() override {
        // The base fixture comes first, because the inserts below go through the open
        // HauptDatenbank.
        OffeneFirma::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Umsatz) VALUES ('K1', 1001)");
        sql("INSERT INTO Artikel (Nummer, Preis) VALUES ('A1', 9.99)");
        sql("INSERT INTO Wechselkurse (Hauptwährung, Währung, Einheit, Kurs) VALUES ('EUR', 'USD', 1, 1.1)");
        AktuelleHauptwährung = "EUR";
        PreisDezimalstellen = 2;
    }
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static void tippen(QLineEdit* feld, const QString& text) {
        feld->setFocus();
        feld->selectAll();
        // Typing an empty text sends no key, so the field is emptied here; otherwise the case
        // without a code would still find the usd of the case before.
        QTest::keyClick(feld, Qt::Key_Delete);
        QTest::keyClicks(feld, text);
    }
};

TEST_F(Währungsdialog, TheSwitchIsEnabledByCodeAndRateAndConvertsAfterItsQuestions) {
    WährungEinstellen w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Währungsangaben einstellen");
    EXPECT_EQ(w.C1Label1->text(), "EUR");
    EXPECT_FALSE(w.VSElastic4->isVisible());
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_GE(w.TDBGrid1->model()->rowCount(), 2);
    const grid::Column* lfdNr = w.TDBGrid1->columnSet().column("LfdNr");
    ASSERT_NE(lfdNr, nullptr);
    EXPECT_FALSE(lfdNr->visible);

    struct Fall {
        const char* code;
        const char* kurs;
        bool frei;
    };
    // Each case overwrites both fields. The one that frees the button comes last, because the
    // change-over below uses the usd and 2 it leaves.
    for (const Fall& f : {Fall{"usd", "", false}, Fall{"usd", "0", false}, Fall{"", "2", false}, Fall{"usd", "2", true}}) {
        SCOPED_TRACE(std::string(f.code) + "/" + f.kurs);
        tippen(w.Text1, f.code);
        tippen(w.MskZahl, f.kurs);
        EXPECT_EQ(w.commask[1]->isEnabled(), f.frei);
    }

    // An unposted invoice asks a second time; No changes nothing.
    sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Verbucht, Währung) VALUES (1, 'R', 'R-1', False, 'EUR')");
    // Queued in the order the questions come: Yes to the change-over, No to the unposted invoice.
    d->answer(dialogs::Answer::Yes);
    d->answer(dialogs::Answer::No);
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Soll jetzt die neue Hauptwährung eingestellt werden?");
    EXPECT_EQ(d->shown()[0].title, "Währungsangaben einstellen");
    EXPECT_TRUE(d->shown()[1].text.startsWith("Es sind noch nicht verbuchte Rechnungen vorhanden!"));
    EXPECT_EQ(Abfragewerte("SELECT Umsatz FROM Kunden"), "1001");

    d->clear();
    d->answer(dialogs::Answer::Yes);
    // The invoice is still unposted, so the second question comes again and needs its own Yes.
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    EXPECT_EQ(d->shown().back().text, "Die neue Hauptwährung wurde eingestellt auf: usd\r\rFolgende Daten wurden bei der "
                                      "Umrechnung bearbeitet:\r\rKunden: 1\rArtikelpreise: 1");
    // Amounts are divided by the rate: 1001 / 2 = 500.5, and 9.99 / 2 = 4.995, which becomes 5 at
    // two decimals.
    EXPECT_EQ(Abfragewerte("SELECT Umsatz FROM Kunden") + " " + Abfragewerte("SELECT Preis FROM Artikel"), "500.5 5");
    // The mirror image of the seeded row: USD and EUR have changed places, and so have the unit 1
    // and the rate 1.1.
    EXPECT_EQ(Abfragewerte("SELECT Hauptwährung, Währung, Einheit, Kurs FROM Wechselkurse WHERE Kurs = 1 AND Einheit = 1.1"),
              "USD|EUR|1.1|1");
    EXPECT_EQ(EinstellungLesen("Hauptwährung"), "usd");
    EXPECT_EQ(w.C1Label1->text(), "usd");
    EXPECT_TRUE(w.Text1->text().isEmpty());
    // The emptied code locks the button again, as in the case without a code above.
    EXPECT_FALSE(w.commask[1]->isEnabled());
    EXPECT_TRUE(w.commask[0]->isEnabled());
    EXPECT_FALSE(w.VSElastic4->isVisible());
}

TEST_F(Währungsdialog, LeftAndRightGoIntoAFilledCellAtItsStartOrEnd) {
    WährungEinstellen w;
    w.show();
    grid::TDBGrid* g = w.TDBGrid1;
    const int spalte = g->columnSet().indexOf("Währung");
    for (const auto& [taste, amEnde] : {std::pair{Qt::Key_Right, true}, {Qt::Key_Left, false}}) {
        g->setCurrentRow(0);
        g->setCurrentColumn(spalte);
        const QString text = g->columnText(spalte);
        // In an empty text start and end are the same position, and the cursor check below would
        // prove nothing.
        ASSERT_FALSE(text.isEmpty());
        QTest::keyClick(g->view(), taste);
        ASSERT_TRUE(g->editActive());
        auto* zelle = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_NE(zelle, nullptr);
        EXPECT_FALSE(zelle->hasSelectedText());
        EXPECT_EQ(zelle->cursorPosition(), amEnde ? text.size() : 0);
        EXPECT_EQ(g->currentColumn(), spalte) << "the cell cursor stays";
        // Drops the edit and closes the cell, so that the second key also starts from a cell not
        // being edited.
        g->cancelUpdate();
        g->setEditActive(false);
    }
}

// A rate refused in its grid cell stops the change-over before its questions,
// clicked or pressed: told once, the cell keeps the text, nothing is converted.
TEST_F(Währungsdialog, ARefusedRateCellStopsTheChangeOverBeforeItsQuestions) {
    for (const bool maus : {true, false}) {
        SCOPED_TRACE(maus ? "Maus" : "Knopf");
        WährungEinstellen w;
        w.show();
        // Qt gives keyboard focus in the active window, so the dialog is activated before cell and
        // button are used.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // A valid code and rate free the button, so it is the refused cell that stops the
        // change-over and not a locked button.
        tippen(w.Text1, "usd");
        tippen(w.MskZahl, "2");
        grid::TDBGrid* g = w.TDBGrid1;
        ASSERT_NE(test::inZelleTippen(g, 0, g->columnSet().indexOf("Kurs"), "abc"), nullptr);
        d->clear();
        test::drücken(w.commask[1], maus);
        // One message in all: neither a second report of the cell nor a question of the
        // change-over.
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
        EXPECT_TRUE(d->showed("\u201Eabc\u201C passt nicht in die Spalte \u201EKurs\u201C")) << d->texts().join('\n').toStdString();
        EXPECT_EQ(test::offeneZelle(g), "abc");
        EXPECT_EQ(Abfragewerte("SELECT Umsatz FROM Kunden"), "1001");
        EXPECT_EQ(AktuelleHauptwährung, "EUR");
    }
}

TEST_F(Währungsdialog, RateOneSwitchesWithoutQuestion) {
    WährungEinstellen w;
    w.show();
    tippen(w.Text1, "CHF");
    tippen(w.MskZahl, "1");
    w.commask[1]->click();
    ASSERT_EQ(d->shown().size(), 1u);
    // At rate 1 the amounts stay as they are, so the counts are 0 and the one message is this
    // summary; the currency itself still changes.
    EXPECT_TRUE(d->shown()[0].text.endsWith("Kunden: 0\rArtikelpreise: 0"));
    EXPECT_EQ(Abfragewerte("SELECT Umsatz FROM Kunden"), "1001");
    EXPECT_EQ(AktuelleHauptwährung, "CHF");
}

} // namespace
} // namespace zarfin::test
