// The payment window as the user works it: entering, ticking, spreading,
// booking, the page switch, deleting a booked payment, colours and closing;
// the bookkeeping link's dialog from the menu.
#include "core/Ini.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "posting/Belvanverbindung.h"
#include "posting/Zahlungsfirma.h"
#include "posting/windows/BelvanVerbindung.h"
#include "posting/windows/VerbuchungBefehle.h"
#include "posting/windows/Zahlungen.h"
#include "shell/windows/MDIForm1.h"
#include "support/Eintippen.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridGrundeinstellung.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin::test {
namespace {

using dialogs::Answer;

const QString kAbcAbgelehnt = "\u201Eabc\u201C passt nicht in die Spalte \u201EZahlung\u201C.\r\rBitte korrigieren Sie die Eingabe!";

// K1 "Meier" owes 300 on rows 1 (100, due first) and 2 (200); credit note 3 (-30); K2 row 4 (50).
struct ZahlungenFenster : Zahlungsfirma {
    std::unique_ptr<Zahlungen> w;

    void SetUp() override
    {
        Zahlungsfirma::SetUp();
        kunde("K1", "Meier", 270);
        kunde("K2", "Schulz", 50);
        journalzeile(1, "K1", 100);
        journalzeile(2, "K1", 200);
        journalzeile(3, "K1", -30, true);
        journalzeile(4, "K2", 50);
        sql("UPDATE Rechnungsbuch SET FälligDatum = #12-01-2026# WHERE LfdNr = 1");
        sql("UPDATE Rechnungsbuch SET FälligDatum = #12-10-2026# WHERE LfdNr = 2");
        sql("UPDATE Rechnungsbuch SET FälligDatum = #12-20-2026# WHERE LfdNr = 3");
    }
    void TearDown() override
    {
        w.reset();
        Zahlungsfirma::TearDown();
    }
    void öffnen(const QString& vorgabe)
    {
        w = std::make_unique<Zahlungen>();
        w->ZahlungAufruf(QApplication::font(), vorgabe, 0);
        w->show();
        QApplication::processEvents();
    }
    QStringList spalte(int index, int spalte)
    {
        QStringList werte;
        const grid::DatenArray& a = w->Daten(index);
        for (qint64 z = 0; z < a.Count(1); ++z) werte << a.Value(z, spalte).toString();
        return werte;
    }
    // Types into a cell of the entry grid as the user does: text, or a click on a check box.
    void eingeben(int zeile, int spalte, const QVariant& wert)
    {
        grid::TDBGrid* g = w->TDBGrid1[0];
        g->setCurrentRow(zeile);
        g->setCurrentColumn(spalte);
        const QModelIndex zelle = g->model()->index(zeile, spalte);
        if (wert.typeId() == QMetaType::Bool)
            g->model()->setData(zelle, wert.toBool() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        else
            g->model()->setData(zelle, wert, Qt::EditRole);
    }
    // What the entry grid shows in a column, the row in edit included.
    QStringList gezeigt(int spalte)
    {
        QStringList werte;
        const grid::GridModel* m = w->TDBGrid1[0]->model();
        for (int z = 0; z < m->rowCount(); ++z) werte << m->value(z, spalte).toString();
        return werte;
    }
    QString fußzeile(int index, int spalte)
    {
        return w->TDBGrid1[index]->columnSet().columns[spalte].footerText;
    }
};

TEST_F(ZahlungenFenster, EntriesFollowTheRulesAndBookRowByRow)
{
    öffnen("K1 Meier");
    // The preset limits the list to the customer's entries, by due date; the footer sums what is open.
    EXPECT_EQ(spalte(0, Zahlungen::RechnungNr), (QStringList{"RE-1", "RE-2", "RE-3"}));
    EXPECT_EQ(spalte(0, Zahlungen::Kunde).value(0), "K1 Meier");
    EXPECT_EQ(fußzeile(0, Zahlungen::Offen), "270,00");
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    // The amount columns show a German amount whole.
    for (int betrag : {int(Zahlungen::Offen), int(Zahlungen::ZahlungSp), int(Zahlungen::RestSp)})
        EXPECT_GE(w->TDBGrid1[0]->columnSet().columns[betrag].width, Betragsbreite(w->TDBGrid1[0])) << betrag;

    eingeben(0, Zahlungen::ZahlungSp, "60");
    EXPECT_EQ(w->TDBGrid1[0]->columnValue(Zahlungen::RestSp).toString(), "40");
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    eingeben(0, Zahlungen::RestAusbuchen, true);
    eingeben(2, Zahlungen::Komplett, true);
    // Row 0 was written as row 2 went into edit: its entry holds what it shows.
    EXPECT_EQ(w->Einträge()[0].Rest.toString(), "40");
    EXPECT_EQ(spalte(0, Zahlungen::RestSp).value(0), "40");
    EXPECT_EQ(w->TDBGrid1[0]->columnValue(Zahlungen::ZahlungSp).toString(), "-30");
    // Letters in the amount are refused by the grid, the entry keeps its payment;
    // left within the grid, the cell is told by its column and opens again with them, and Esc drops them.
    d->clear();
    QApplication::setActiveWindow(w.get());
    w->TDBGrid1[0]->setFocus();
    eingeben(0, Zahlungen::ZahlungSp, "abc");
    EXPECT_EQ(w->Einträge()[0].Zahlung.toString(), "60");
    QApplication::processEvents();
    ASSERT_NE(w->TDBGrid1[0]->cellEditor(), nullptr);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, kAbcAbgelehnt);
    QTest::keyClick(w->TDBGrid1[0]->cellEditor(), Qt::Key_Escape);
    d->clear();

    w->Bemerkung->setText("Bank");
    d->answer(Answer::Yes);
    w->Command1[1]->click();
    ASSERT_GE(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie die in der Tabelle aktuell vorhandenen 2 Zahlung(en) verbuchen lassen?\r\r"
                                  "K1 Meier, Rechnung RE-1: 60,00 und Rest-Ausbuchung 40,00\r"
                                  "K1 Meier, Gutschrift RE-3: -30,00");
    EXPECT_EQ(d->shown()[1].text, "Es wurden 2 Zahlungen neu verbucht.");
    EXPECT_EQ(zeilen("SELECT RgBuchNr, Betrag, Bemerkung FROM Zahlungen ORDER BY LfdNr"),
              (QStringList{"1|60|Bank", "1|40|Bank", "3|-30|Bank"}));
    EXPECT_EQ(zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE LfdNr IN (1, 3) ORDER BY LfdNr"),
              (QStringList{"100|0", "-30|0"}));
    EXPECT_EQ(opBetrag(), "200");
    // Paid entries leave the list, the button waits for new entries.
    EXPECT_EQ(spalte(0, Zahlungen::RechnungNr), QStringList{"RE-2"});
    EXPECT_FALSE(w->Command1[1]->isEnabled());

    // Nothing entered: the box asks for amounts first.
    d->clear();
    w->Command1[1]->setEnabled(true);
    w->Command1[1]->click();
    EXPECT_EQ(d->shown().at(0).text, "Bitte erst Zahlungsbeträge erfassen.");
}

// Esc drops what the row in edit was given since it was last written: a payment left with
// Tab or Return, a "komplett" tick, a "Rest ausbuchen" tick. What is booked is what the
// rows show then: nothing, or the payment written before without its write-off.
TEST_F(ZahlungenFenster, EscUndoesTheRowInEditAndNothingOfItIsBooked)
{
    enum Weg { Tab, Return, Komplett, RestAusbuchen };
    for (const Weg weg : {Tab, Return, Komplett, RestAusbuchen}) {
        SCOPED_TRACE(int(weg));
        öffnen("K1 Meier");
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        grid::TDBGrid* g = w->TDBGrid1[0];
        if (weg == Tab || weg == Return) {
            QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, weg == Tab ? "50" : "20");
            ASSERT_NE(zelle, nullptr);
            QTest::keyClick(zelle, weg == Tab ? Qt::Key_Tab : Qt::Key_Return);
        } else if (weg == Komplett) {
            eingeben(0, Zahlungen::Komplett, true);
        } else {
            // 60 written by moving on, then the row's write-off ticked.
            QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, "60");
            ASSERT_NE(zelle, nullptr);
            QTest::keyClick(zelle, Qt::Key_Down);
            QApplication::processEvents();
            eingeben(0, Zahlungen::RestAusbuchen, true);
        }
        QApplication::processEvents();
        ASSERT_TRUE(g->DataChanged());
        EXPECT_TRUE(w->Command1[1]->isEnabled());
        g->view()->setFocus();
        QTest::keyClick(g->view(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(g->DataChanged());
        const bool mitZahlung = weg == RestAusbuchen;
        EXPECT_EQ(g->model()->value(0, Zahlungen::ZahlungSp).toDouble(), mitZahlung ? 60.0 : 0.0);
        EXPECT_EQ(g->model()->value(0, Zahlungen::RestSp).toDouble(), mitZahlung ? 40.0 : 0.0);
        EXPECT_EQ(g->model()->value(0, Zahlungen::Komplett).toBool(), false);
        EXPECT_EQ(g->model()->value(0, Zahlungen::RestAusbuchen).toBool(), false);
        EXPECT_EQ(w->Command1[1]->isEnabled(), mitZahlung);
        d->clear();
        if (mitZahlung) d->answer(Answer::Yes);
        w->Command1[1]->setEnabled(true);
        w->Command1[1]->click();
        ASSERT_FALSE(d->shown().empty());
        if (mitZahlung) {
            EXPECT_EQ(d->shown()[0].text, "Möchten Sie die in der Tabelle aktuell vorhandenen 1 Zahlung(en) verbuchen lassen?"
                                          "\r\rK1 Meier, Rechnung RE-1: 60,00");
            EXPECT_EQ(zeilen("SELECT RgBuchNr, Betrag FROM Zahlungen"), QStringList{"1|60"});
            EXPECT_EQ(zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE LfdNr = 1"), QStringList{"60|40"});
        } else {
            EXPECT_EQ(d->shown()[0].text, "Bitte erst Zahlungsbeträge erfassen.");
            EXPECT_TRUE(zeilen("SELECT LfdNr FROM Zahlungen").isEmpty());
            EXPECT_EQ(opBetrag(), "270");
        }
        w.reset();
        sql("DELETE FROM Zahlungen");
        sql("UPDATE Rechnungsbuch SET Zahlung = 0, Rest = GesamtBrutto");
        sql("UPDATE Kunden SET OPBetrag = 270 WHERE OPKontoNr = 'K1'");
    }
}

TEST_F(ZahlungenFenster, LumpSumHeadingsLimitAndTheQuestionsThatGuardEntries)
{
    öffnen("");
    EXPECT_EQ(spalte(0, Zahlungen::RechnungNr), (QStringList{"RE-1", "RE-2", "RE-3", "RE-4"}));
    // 150 over K1: 100, then 50 of 200; the credit note after them stays; the field keeps 150.
    w->Zahlung->setFocus();
    QTest::keyClicks(w->Zahlung, "150");
    w->SucheOffen->setFocus();
    EXPECT_EQ(spalte(0, Zahlungen::ZahlungSp), (QStringList{"100", "50", "0", "0"}));
    EXPECT_EQ(spalte(0, Zahlungen::RestSp), (QStringList{"0", "150", "0", "0"}));
    EXPECT_EQ(w->Zahlung->value(), 150.0);
    EXPECT_TRUE(w->Command1[1]->isEnabled());

    // Heading "Rest ausbuchen" marks the row with a rest, after a Yes.
    d->answer(Answer::Yes);
    emit w->TDBGrid1[0]->HeadClick(Zahlungen::RestAusbuchen);
    EXPECT_EQ(spalte(0, Zahlungen::RestAusbuchen), (QStringList{"false", "true", "false", "false"}));

    // Leaving page 0 with entries asks; No keeps them.
    d->clear();
    d->answer(Answer::No);
    w->C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(w->C1Tab1->currentIndex(), 0);
    EXPECT_TRUE(d->showed("Durch einen Wechsel zum Anzeige-Modus werden alle Einträge/Änderungen\r"));
    EXPECT_EQ(w->Einträge()[1].Zahlung.toString(), "50");

    // Closing with unbooked entries asks too; No keeps the window.
    d->clear();
    d->answer(Answer::No);
    w->Command1[0]->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(d->shown().at(0).text, "Die Zahlungstabelle wurde bearbeitet ohne dass Zahlungen verbucht wurden.\r\r"
                                     "Möchten Sie ohne Verbuchung fortfahren?");

    // A changed limit reloads the list and drops the entries; -50 shows only the credit note.
    w->SucheOffen->setFocus();
    QTest::keyClicks(w->SucheOffen, "-50");
    w->Volltextsuche[0]->setFocus();
    EXPECT_EQ(spalte(0, Zahlungen::RechnungNr), QStringList{"RE-3"});
    EXPECT_EQ(w->Zahlung->value(), std::nullopt);
    d->clear();
    w->Command1[0]->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d->shown().empty());
}

// Booking stops at a payment date its input refuses or a payment its cell
// refuses, clicked or pressed: told once, before the question, nothing booked;
// the cell keeps the text.
TEST_F(ZahlungenFenster, BookingStopsAtARefusedDateOrPayment)
{
    for (const bool zelle : {false, true}) {
        for (const bool maus : {true, false}) {
            SCOPED_TRACE(std::string(zelle ? "Zahlung" : "Zahlungsdatum") + (maus ? " Maus" : " Knopf"));
            öffnen("K1 Meier");
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            eingeben(1, Zahlungen::ZahlungSp, "60");
            grid::TDBGrid* g = w->TDBGrid1[0];
            if (zelle) ASSERT_NE(test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, "abc"), nullptr);
            else test::eintippen(w->Zahlungsdatum, "abc");
            d->clear();
            test::drücken(w->Command1[1], maus);
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_FALSE(d->showed("verbuchen lassen?"));
            EXPECT_TRUE(zeilen("SELECT LfdNr FROM Zahlungen").isEmpty());
            if (zelle) {
                EXPECT_EQ(test::offeneZelle(g), "abc");
            } else {
                EXPECT_TRUE(d->showed("\u201Eabc\u201C ist kein gültiges Datum")) << d->texts().join('\n').toStdString();
                EXPECT_EQ(QApplication::focusWidget(), w->Zahlungsdatum);
            }
            // Dropped before the window goes: its editor would hand the text to a window half destroyed.
            if (QWidget* editor = g->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
            w.reset();
        }
    }
}

// A payment refused in K1's invoice and left for K2's row by a click, Down or a double click,
// twice: told each time, the cursor and the row's highlight stay with the refused cell and
// no editor opens in K2's row; what is typed next corrects it. Each payment is booked on
// the invoice of the row it was typed in, and the question names them.
TEST_F(ZahlungenFenster, APaymentRefusedAndLeftForAnotherCustomersRowStaysWhereItWasTyped)
{
    enum Weg { Klick, PfeilRunter, Doppelklick };
    for (const Weg weg : {Klick, PfeilRunter, Doppelklick}) {
        SCOPED_TRACE(int(weg));
        sql("DELETE FROM Zahlungen");
        sql("UPDATE Rechnungsbuch SET Zahlung = 0, Rest = GesamtBrutto");
        sql("UPDATE Kunden SET OPBetrag = 270 WHERE OPKontoNr = 'K1'");
        sql("UPDATE Kunden SET OPBetrag = 50 WHERE OPKontoNr = 'K2'");
        öffnen("");
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        grid::TDBGrid* g = w->TDBGrid1[0];
        QTableView* view = g->view();
        const QModelIndex k2 = g->model()->index(3, Zahlungen::ZahlungSp);
        d->clear();
        QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, "abc");
        ASSERT_NE(zelle, nullptr);
        QTest::keyClick(zelle, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
        for (int mal = 0; mal < 2; ++mal) {
            d->clear();
            const QPoint ziel = view->visualRect(k2).center();
            if (weg == Klick) QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ziel);
            else if (weg == Doppelklick) test::doppelklicken(view->viewport(), ziel);
            else for (int z = 0; z < 3; ++z) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            EXPECT_FALSE(d->shown().empty()) << mal;
            for (const auto& box : d->shown()) EXPECT_EQ(box.text, kAbcAbgelehnt);
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_EQ(view->selectionModel()->selectedRows(), QModelIndexList{g->model()->index(0, 0)});
            EXPECT_EQ(view->indexWidget(k2), nullptr);
            EXPECT_EQ(test::offeneZelle(g), "abc");
            EXPECT_EQ(QApplication::focusWidget(), g->cellEditor());
        }
        // Typed next, as the user does: into the cell that has the focus.
        QTest::keyClicks(QApplication::focusWidget(), "50");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // Now K2's row takes a payment of its own: clicked, and typed into.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(k2).center());
        for (const char taste : {'2', '0'}) QTest::keyClick(QApplication::focusWidget(), taste);
        ASSERT_NE(g->cellEditor(), nullptr);
        EXPECT_EQ(view->currentIndex(), k2);
        QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(gezeigt(Zahlungen::ZahlungSp), (QStringList{"50", "0", "0", "20"}));
        EXPECT_EQ(gezeigt(Zahlungen::RestSp), (QStringList{"50", "0", "0", "30"}));
        d->clear();
        d->answer(Answer::Yes);
        test::drücken(w->Command1[1], true);
        ASSERT_FALSE(d->shown().empty());
        EXPECT_EQ(d->shown()[0].text, "Möchten Sie die in der Tabelle aktuell vorhandenen 2 Zahlung(en) verbuchen lassen?\r\r"
                                      "K1 Meier, Rechnung RE-1: 50,00\rK2 Schulz, Rechnung RE-4: 20,00");
        EXPECT_EQ(zeilen("SELECT RgBuchNr, Betrag FROM Zahlungen ORDER BY LfdNr"), (QStringList{"1|50", "4|20"}));
        EXPECT_EQ(opBetrag("K1"), "220");
        EXPECT_EQ(opBetrag("K2"), "30");
        w.reset();
    }
}

// A valid payment in one row and a refused one in another: "Zahlung(en) buchen", however
// often clicked, names the refused cell each time and books nothing.
TEST_F(ZahlungenFenster, BookingOverARefusedCellNamesItEveryTimeAndBooksNothing)
{
    öffnen("");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid::TDBGrid* g = w->TDBGrid1[0];
    QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, "50");
    ASSERT_NE(zelle, nullptr);
    QTest::keyClick(zelle, Qt::Key_Down);
    QApplication::processEvents();
    zelle = test::inZelleTippen(g, 3, Zahlungen::ZahlungSp, "5o");
    ASSERT_NE(zelle, nullptr);
    d->clear();
    QTest::keyClick(zelle, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    for (int mal = 0; mal < 2; ++mal) {
        d->clear();
        test::drücken(w->Command1[1], true);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_EQ(d->shown().size(), 1u) << mal << d->texts().join('|').toStdString();
        EXPECT_EQ(d->shown()[0].text, "\u201E5o\u201C passt nicht in die Spalte \u201EZahlung\u201C.\r\r"
                                      "Bitte korrigieren Sie die Eingabe!");
        EXPECT_EQ(test::offeneZelle(g), "5o");
        EXPECT_EQ(g->currentRow(), 3);
    }
    EXPECT_TRUE(zeilen("SELECT LfdNr FROM Zahlungen").isEmpty());
    if (QWidget* editor = g->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
}

// A payment its cell refuses, left with Return, Enter or Tab: told by the column once,
// the cell open again with the text, nothing taken, and no commit goes to an editor the
// window's own Return handling has closed already (where a box under way freed it).
TEST_F(ZahlungenFenster, ARefusedPaymentIsToldByItsColumnAndTheCellOpensAgain)
{
    static QStringList warnungen;
    warnungen.clear();
    const QtMessageHandler früher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains("editor")) warnungen << text;
    });
    öffnen("K1 Meier");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid::TDBGrid* g = w->TDBGrid1[0];
    for (const QString getippt : {"abc", "2 x 5"}) {
        for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
            SCOPED_TRACE((getippt + " " + QString::number(taste)).toStdString());
            d->clear();
            QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, getippt);
            ASSERT_NE(zelle, nullptr);
            QTest::keyClick(zelle, taste);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
            EXPECT_EQ(d->shown()[0].text, "\u201E" + getippt + "\u201C passt nicht in die Spalte \u201EZahlung\u201C.\r\r"
                                          "Bitte korrigieren Sie die Eingabe!");
            EXPECT_EQ(test::offeneZelle(g), getippt);
            EXPECT_EQ(QApplication::focusWidget(), g->cellEditor());
            EXPECT_EQ(w->Einträge()[0].Zahlung.toString(), "0");
            EXPECT_EQ(g->currentColumn(), int(Zahlungen::ZahlungSp));
            if (QWidget* editor = g->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
    }
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    qInstallMessageHandler(früher);
    EXPECT_TRUE(warnungen.isEmpty()) << warnungen.join('\n').toStdString();
}

// Every amount input of the window takes what an amount holds and says so where it is
// typed, a held key included; a payment whose rest no amount holds is told with the
// payments its row takes. Nothing of it ends the program, and a plain payment is booked after.
TEST_F(ZahlungenFenster, AnAmountPastItsRangeIsRefusedWhereItIsTyped)
{
    const QString gehalten(40, u'5');
    const auto bereich = [](const char* feld, const char* min, const char* max) {
        return QStringLiteral("Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: %1\rMinimalwert: %2\r"
                              "Maximalwert: %3\r\rBitte korrigieren Sie die Eingabe!")
            .arg(QString::fromUtf8(feld), QString::fromUtf8(min), QString::fromUtf8(max));
    };
    const struct {
        QString getippt;
        QString meldung; // empty: taken
    } zellen[] = {
        {gehalten, bereich("Zahlung", "-920.000.000.000.000", "920.000.000.000.000")},
        {"920000000000001", bereich("Zahlung", "-920.000.000.000.000", "920.000.000.000.000")},
        // Row 1 owes 100: its rest must stay an amount too.
        {"-920000000000000", bereich("Zahlung", "-919.999.999.999.900", "920.000.000.000.000")},
        {"920000000000000", {}},
    };
    öffnen("K1 Meier");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid::TDBGrid* g = w->TDBGrid1[0];
    for (const auto& z : zellen) {
        SCOPED_TRACE(z.getippt.toStdString());
        QLineEdit* zelle = test::inZelleTippen(g, 0, Zahlungen::ZahlungSp, z.getippt);
        ASSERT_NE(zelle, nullptr);
        d->clear();
        QTest::keyClick(zelle, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (z.meldung.isEmpty()) {
            EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
            EXPECT_EQ(gezeigt(Zahlungen::RestSp)[0].toDouble(), 100 - 920000000000000.0);
            continue;
        }
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
        EXPECT_EQ(d->shown()[0].text, z.meldung);
        EXPECT_EQ(test::offeneZelle(g), z.getippt);
        if (QWidget* editor = g->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    if (QWidget* editor = g->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
    g->cancelUpdate();
    eingeben(0, Zahlungen::ZahlungSp, "60");
    ASSERT_EQ(g->update(), grid::Outcome::Done);
    d->clear();
    d->answer(Answer::Yes);
    w->Command1[1]->click();
    EXPECT_TRUE(d->showed("Es wurden 1 Zahlungen neu verbucht.")) << d->texts().join('|').toStdString();
    EXPECT_EQ(zeilen("SELECT Betrag FROM Zahlungen"), QStringList{"60"});
    // The lump sum takes no more than an amount holds either.
    for (const QString& getippt : {gehalten, QStringLiteral("999999999999999")}) {
        d->clear();
        w->Zahlung->setFocus();
        w->Zahlung->clear();
        QTest::keyClicks(w->Zahlung, getippt);
        QTest::keyClick(w->Zahlung, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_TRUE(d->showed(bereich("Zahlungsbetrag", "-920.000.000.000.000", "920.000.000.000.000")))
            << d->texts().join('|').toStdString();
        w->Zahlung->clear();
    }
}

// Closed by its title bar while a payment is still being typed, the window asks as
// "Schließen" does: the typed payment counts, and No keeps it.
TEST_F(ZahlungenFenster, TheTitleBarCloseCountsThePaymentBeingTyped)
{
    öffnen("K1 Meier");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_NE(test::inZelleTippen(w->TDBGrid1[0], 0, Zahlungen::ZahlungSp, "60"), nullptr);
    d->clear();
    d->answer(Answer::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(d->showed("Die Zahlungstabelle wurde bearbeitet ohne dass Zahlungen verbucht wurden."))
        << d->texts().join('|').toStdString();
    EXPECT_EQ(w->Einträge()[0].Zahlung.toString(), "60");
}

TEST_F(ZahlungenFenster, ARefusedLimitKeepsTheEntries)
{
    öffnen("");
    w->Zahlung->setFocus();
    QTest::keyClicks(w->Zahlung, "150");
    w->SucheOffen->setFocus();
    QTest::keyClicks(w->SucheOffen, "12abc");
    // Leaving by Tab, the next input has its focus-in before the limit has its focus-out.
    QFocusEvent rein(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w->Zahlung, &rein);
    QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w->SucheOffen, &raus);
    EXPECT_TRUE(d->showed("\u201E12abc\u201C ist keine Zahl.")) << d->texts().join('\n').toStdString();
    EXPECT_EQ(spalte(0, Zahlungen::ZahlungSp), (QStringList{"100", "50", "0", "0"}));
    EXPECT_EQ(w->Zahlung->value(), 150.0);
    EXPECT_TRUE(w->Command1[1]->isEnabled());
}

TEST_F(ZahlungenFenster, TheCloseBoxAsksOnce)
{
    öffnen("");
    eingeben(0, Zahlungen::ZahlungSp, "60");
    d->clear();
    d->answer(Answer::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
}

TEST_F(ZahlungenFenster, BookedPaymentsAreListedColouredDeletedAndReversed)
{
    IniSchreiben("Zahlungen", "FarbeZahlungszeileHintergrund", 0xFFFF00);  // cyan, stored as Windows keeps it
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (1, #12-05-2026#, 40, 'Bank')");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (1, #12-02-2026#, 60, 'Kasse')");
    sql("UPDATE Rechnungsbuch SET Zahlung = 100, Rest = 0 WHERE LfdNr = 1");
    sql("UPDATE Kunden SET OPBetrag = 170 WHERE OPKontoNr = 'K1'");
    öffnen("");
    w->C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(spalte(1, 1), (QStringList{"RE-1", "Kasse", "Bank"}));
    for (int z : {1, 2})
        EXPECT_EQ(w->TDBGrid1[1]->model()->index(z, 2).data().toString(), z == 1 ? "02.12.2026" : "05.12.2026");
    EXPECT_EQ(fußzeile(1, 4), "100,00");
    EXPECT_EQ(fußzeile(1, 6), "");
    EXPECT_TRUE(w->Command1[3]->isEnabled());
    const grid::Style* stil = w->TDBGrid1[1]->columnSet().style("Zahlungszeile");
    ASSERT_NE(stil, nullptr);
    EXPECT_EQ(stil->backColor, 0x00FFFF);
    EXPECT_EQ(stil->foreColor, 0xFF0000);
    EXPECT_EQ(w->TDBGrid1[1]->model()->index(1, 1).data(grid::BackColorRole).toLongLong(), 0x00FFFF);

    // The journal row cannot be deleted; the payment of 40 can, with its reversal.
    w->TDBGrid1[1]->setCurrentRow(0);
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    w->TDBGrid1[1]->setCurrentRow(2);
    ASSERT_TRUE(w->Command1[2]->isEnabled());
    d->answer(Answer::Yes);
    w->Command1[2]->click();
    EXPECT_EQ(d->shown().at(0).text, "Möchten Sie die in der Tabelle markierte Zahlung löschen?\r\rKunde: K1 Meier\r"
                                     "Zahlung vom: 05.12.2026\rBemerkung: Bank\rBetrag: 40,00\r\r");
    EXPECT_EQ(zeilen("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE LfdNr = 1"), QStringList{"60|40"});
    EXPECT_EQ(opBetrag(), "210");
    EXPECT_EQ(spalte(1, 1), (QStringList{"RE-1", "Kasse"}));

    // A range after the remaining payment empties the list; the print buttons follow.
    w->VonBisDatum[0]->setFocus();
    QTest::keyClicks(w->VonBisDatum[0], "03.12.2026");
    w->VonBisDatum[1]->setFocus();
    EXPECT_TRUE(spalte(1, 1).isEmpty());
    EXPECT_FALSE(w->Command1[3]->isEnabled());

    // The report print asks the list print dialog for the payments list's context; cancelled, it prints nothing.
    QString kontext;
    BefehlRegistrieren("DruckdialogListe", [&](const Befehlsaufruf& aufruf) { kontext = aufruf.text; });
    w->Command1[4]->setEnabled(true);
    w->Command1[4]->click();
    EXPECT_EQ(kontext, "Zahlungsliste");
    BefehlRegistrieren("DruckdialogListe", {});

    // The chosen text colour is kept for the next window.
    d->answerColour(0x008000);
    w->Farbe[1]->click();
    d->clear();
    w->Command1[0]->click();
    EXPECT_EQ(IniLesen("Zahlungen", "FarbeZahlungszeileText", ""), QString::number(0x008000));
    EXPECT_EQ(IniLesen("Zahlungen", "FarbeZahlungszeileHintergrund", ""), QString::number(0xFFFF00));
}

// Row 2 in US dollars at 0,5 € each (200 USD = 100 €): each row names its currency, the
// footers sum in € and the line below says so; a lump sum reaches the dollar row converted.
TEST_F(ZahlungenFenster, ListsOfTwoCurrenciesSumInEurosAndSaySo)
{
    sql("UPDATE Rechnungsbuch SET Währung = 'USD', Währungseinheit = 1, Währungkurs = 0.5, Zahlung = 40, Rest = 160 "
        "WHERE LfdNr = 2");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (2, #12-05-2026#, 40, 'Bank')");
    öffnen("K1 Meier");
    EXPECT_EQ(spalte(0, Zahlungen::WährungSp), (QStringList{"", "USD", ""}));
    // 100 € + 160 USD - 30 €: 150,00 €, never 230,00.
    EXPECT_EQ(fußzeile(0, Zahlungen::Offen), "150,00 €");
    EXPECT_TRUE(w->Umrechnungshinweis[0]->isVisibleTo(w.get()));
    EXPECT_EQ(w->Umrechnungshinweis[0]->text(), "Summen in €, Beträge in fremder Währung zum Kurs des Belegs umgerechnet");

    w->Zahlung->setFocus();
    QTest::keyClicks(w->Zahlung, "150");
    w->SucheOffen->setFocus();
    // 100 € on RE-1, the 50 € left as 100 USD on RE-2.
    EXPECT_EQ(spalte(0, Zahlungen::ZahlungSp), (QStringList{"100", "100", "0"}));
    EXPECT_EQ(spalte(0, Zahlungen::RestSp), (QStringList{"0", "60", "0"}));

    d->answer(Answer::Yes);
    w->C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(spalte(1, 9), (QStringList{"USD", "USD"}));
    EXPECT_EQ(fußzeile(1, 4), "100,00 €");
    EXPECT_EQ(fußzeile(1, 6), "80,00 €");
    EXPECT_TRUE(w->Umrechnungshinweis[1]->isVisibleTo(w.get()));
}

// Customers' names, the invoice numbers and the remarks of payment rows
// ("Automatische Rest-Ausbuchung") are shown whole on both pages.
TEST_F(ZahlungenFenster, NamesNumbersAndRemarksAreNotCut)
{
    sql("UPDATE Kunden SET Suchname = 'Müller & Söhne Werkzeughandel' WHERE OPKontoNr = 'K1'");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (1, #12-05-2026#, 90, 'Bank')");
    sql("INSERT INTO Zahlungen (RgBuchNr, Zahlungsdatum, Betrag, Bemerkung) VALUES (1, #12-05-2026#, 10, "
        "'Automatische Rest-Ausbuchung')");
    sql("UPDATE Rechnungsbuch SET Zahlung = 100, Rest = 0 WHERE LfdNr = 1");
    öffnen("");
    for (int seite : {0, 1}) {
        SCOPED_TRACE(seite);
        w->C1Tab1->setCurrentIndex(seite);
        QApplication::processEvents();
        grid::TDBGrid* g = w->TDBGrid1[seite];
        for (int spalte : {0, 1})
            for (int zeile = 0; zeile < g->model()->rowCount(); ++zeile) {
                const QString text = g->model()->index(zeile, spalte).data().toString();
                const int breite = g->view()->columnWidth(spalte);
                EXPECT_GE(breite, g->view()->fontMetrics().horizontalAdvance(text)) << text.toStdString();
            }
    }
    EXPECT_TRUE(spalte(1, 1).contains("Automatische Rest-Ausbuchung"));
}

TEST_F(ZahlungenFenster, TheCommandOpensTheWindowModal)
{
    VerbuchungBefehleRegistrieren();
    QTimer::singleShot(0, [] {
        auto* fenster = qobject_cast<Zahlungen*>(QApplication::activeModalWidget());
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(fenster->Einträge().size(), 1u) << "the master data window's preset of customer K2";
        fenster->Command1[0]->click();
    });
    EXPECT_TRUE(BefehlAusführen("Zahlungen", {"Zahlungen", "Zahlungen", 0, "K2 Schulz"}));
}


TEST_F(ZahlungenFenster, TheMenuOpensTheBelvanDialogWhichChecksThePathFirst)
{
    VerbuchungBefehleRegistrieren();
    MDIForm1 haupt;
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<BelvanVerbindung*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        gesehen = true;
        EXPECT_EQ(dialog->windowTitle(), "Belvan-Verbindungsdaten");
        EXPECT_TRUE(dialog->Text1[0]->isEnabled());
        EXPECT_FALSE(dialog->Command1[3]->isEnabled());
        // An empty path does nothing; a missing file is named in the message.
        dialog->Command1[1]->click();
        EXPECT_TRUE(d->shown().empty());
        dialog->Text1[0]->setText(dir.file("BELV0001.MDB"));
        dialog->Command1[1]->click();
        EXPECT_TRUE(d->showed("Die angegebene Belvan-Datenbank ist leider nicht vorhanden!\r\r"));
        dialog->Command1[0]->click();
    });
    bars::Tool werkzeug;
    werkzeug.name = "miVerbindungzuBelvan";
    haupt.ActiveBar21_ToolClick(werkzeug);
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(BelvanConnect(), "");
}

} // namespace
} // namespace zarfin::test
