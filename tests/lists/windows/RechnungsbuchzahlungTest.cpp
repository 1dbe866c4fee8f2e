// The journal list's payment entry: F7, the button, the question on leaving a
// row, the rows its bound inputs save, and the dunning list's payment term.
#include "Listenfenster.h"
#include "core/Ini.h"
#include "lists/windows/Rechnungsbuchzahlung.h"
#include "reports/DruckAusgabeParameter.h"
#include "support/Eintippen.h"

namespace zarfin::test {
namespace {

struct Journalliste : Liste {
    void SetUp() override {
        Liste::SetUp();
        RechnungsbuchzahlungEinrichten();
        sql("UPDATE Kunden SET OPBetrag = 26 WHERE OPKontoNr = 'K1'");
    }
    static QString wert(const QString& abfrage) {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        QStringList werte;
        for (int i = 0; i < satz.Fields().Count(); ++i) werte << satz.value(i).toString();
        return werte.join('|');
    }
    // The row of R-1 (open 10 of 10, customer K1) in the list of open rows.
    void zuR1(StammTabellen& w) {
        for (int zeile = 0; zeile < 2; ++zeile) {
            w.TDBGrid1->setCurrentRow(zeile);
            if (w.Data1.value("IdentNr").toString() == "R-1") return;
        }
        FAIL() << "R-1 not listed";
    }
};

TEST_F(Journalliste, F7TakesTheRestAndTheButtonBooksRowAndCustomer) {
    StammTabellen& w = öffnen(201);
    zuR1(w);
    w.Zahlung->setFocus();
    QTest::keyClick(w.Zahlung, Qt::Key_F7);
    EXPECT_EQ(w.Zahlung->value(), 10.0);
    EXPECT_TRUE(w.ZahlungBuchen->isEnabled());
    // Without right 57 nothing is booked and the amount stays.
    rechte({57});
    w.ZahlungBuchen->click();
    EXPECT_EQ(wert("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "|10");
    EXPECT_EQ(w.Zahlung->value(), 10.0);
    d->clear();
    BenutzerverwaltungAktiv = false;

    w.Zahlung->clearValue();
    QTest::keyClicks(w.Zahlung, "4");
    w.ZahlungBuchen->click();
    EXPECT_EQ(wert("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "4|6");
    EXPECT_EQ(wert("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'"), "22");
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Zahlungen"), "0");
    EXPECT_EQ(w.Zahlung->value(), std::nullopt);
    EXPECT_FALSE(w.ZahlungBuchen->isEnabled());
    EXPECT_TRUE(d->shown().empty());
}

// An invoice paid in full leaves the list of open rows at once; the cursor goes
// on to the row that is still open.
TEST_F(Journalliste, AnInvoicePaidInFullLeavesTheOpenRows) {
    StammTabellen& w = öffnen(201);
    ASSERT_EQ(w.TDBGrid1->model()->recordCount(), 2);
    zuR1(w);
    w.Zahlung->setFocus();
    QTest::keyClick(w.Zahlung, Qt::Key_F7);
    w.ZahlungBuchen->click();
    EXPECT_EQ(wert("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "10|0");
    ASSERT_EQ(w.TDBGrid1->model()->recordCount(), 1);
    EXPECT_EQ(w.TDBGrid1->model()->displayText(0, w.TDBGrid1->columnSet().indexOf("IdentNr")), "G-1");
    EXPECT_EQ(w.Data1.value("IdentNr").toString(), "G-1");
    EXPECT_TRUE(d->shown().empty());
}

// While the amount is typed the button follows what leaving the input will
// read: a point only between groups of three, no exponent.
TEST_F(Journalliste, TheAmountBeingTypedIsReadByTheOneRule) {
    StammTabellen& w = öffnen(201);
    zuR1(w);
    w.Zahlung->setFocus();
    for (const auto& [getippt, frei] : std::initializer_list<std::pair<const char*, bool>>{
             {"12.5", false}, {"1.2345", false}, {"0.125", false}, {"1e3", false}, {"4,5", true}, {"1.000", true}}) {
        w.Zahlung->selectAll();
        QTest::keyClick(w.Zahlung, Qt::Key_Delete);
        QTest::keyClicks(w.Zahlung, getippt);
        EXPECT_EQ(w.ZahlungBuchen->isEnabled(), frei) << getippt;
    }
}

// Typed as a user types: the amount, Enter to the button, Enter books.
TEST_F(Journalliste, EnterAfterTheAmountAndOnTheButtonBooks) {
    StammTabellen& w = öffnen(201);
    zuR1(w);
    w.Zahlung->setFocus();
    QTest::keyClicks(w.Zahlung, "4");
    QTest::keyClick(w.Zahlung, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.ZahlungBuchen);
    QTest::keyClick(w.ZahlungBuchen, Qt::Key_Return);
    EXPECT_EQ(wert("SELECT Zahlung, Rest FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "4|6");
}

TEST_F(Journalliste, LeavingARowWithAnAmountAsksAndBoundInputsSaveNull) {
    StammTabellen& w = öffnen(201);
    zuR1(w);
    const int r1 = int(w.TDBGrid1->currentRow());
    // No books nothing; the row change empties the amount.
    w.Zahlung->setFocus();
    QTest::keyClicks(w.Zahlung, "3");
    d->answer(dialogs::Answer::No);
    w.TDBGrid1->setCurrentRow(1 - r1);
    EXPECT_EQ(d->shown().at(0).text, "Soll der Zahlungsbetrag verbucht werden?");
    EXPECT_TRUE(w.Zahlung->text().isEmpty());
    EXPECT_EQ(wert("SELECT Zahlung FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "");

    // Yes books it, together with an emptied dunning level, which is stored as Null.
    w.TDBGrid1->setCurrentRow(r1);
    w.Mahnstufe->setFocus();
    w.Mahnstufe->clearValue();
    w.Mahnstufe->setDataChanged(true);
    w.Zahlung->setFocus();
    QTest::keyClicks(w.Zahlung, "3");
    d->answer(dialogs::Answer::Yes);
    w.TDBGrid1->setCurrentRow(1 - r1);
    EXPECT_EQ(wert("SELECT Zahlung, Rest, Mahnstufe FROM Rechnungsbuch WHERE IdentNr = 'R-1'"), "3|7|");
    EXPECT_EQ(wert("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'"), "23");

    // Closing with a typed amount asks nothing and books nothing.
    d->clear();
    QTest::keyClicks(w.Zahlung, "2");
    w.close();
    EXPECT_TRUE(d->shown().empty());
}

// A dunning level or due date its input refuses (no number or date, a level
// outside the field's 0 to 32767) keeps the row and stops the payment's booking,
// clicked or pressed: told once, nothing of the row is stored.
TEST_F(Journalliste, ARefusedBoundInputKeepsTheRowAndBooksNothing) {
    const QString abfrage = "SELECT Mahnstufe, FälligDatum, Zahlung, Rest FROM Rechnungsbuch WHERE IdentNr = 'R-1'";
    const QString vorher = wert(abfrage);
    enum Weg { Zeilenwechsel, Maus, Knopf };
    const struct { const char* name; const char* getippt; const char* gemeldet; } fälle[] = {
        {"Mahnstufe", "abc", "\u201Eabc\u201C ist kein"}, {"RgFällig", "abc", "\u201Eabc\u201C ist kein"},
        {"Mahnstufe", "99999", "Minimalwert: 0\rMaximalwert: 32.767"}, {"Mahnstufe", "-1", "Minimalwert: 0\rMaximalwert: 32.767"}};
    for (const Weg weg : {Zeilenwechsel, Maus, Knopf}) {
        for (const auto& [name, getippt, gemeldet] : fälle) {
            SCOPED_TRACE(std::string(name) + " " + getippt + " " + std::to_string(weg));
            StammTabellen& w = öffnen(201);
            zuR1(w);
            const qint64 r1 = w.TDBGrid1->currentRow();
            test::eintippen(w.Zahlung, "4");
            auto* feld = w.findChild<input::InputLine*>(name);
            ASSERT_NE(feld, nullptr);
            test::eintippen(feld, getippt);
            d->clear();
            if (weg == Zeilenwechsel) w.TDBGrid1->setCurrentRow(1 - r1);
            else test::drücken(w.ZahlungBuchen, weg == Maus);
            EXPECT_EQ(w.TDBGrid1->currentRow(), r1);
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_TRUE(d->showed(QString::fromUtf8(gemeldet))) << d->texts().join('\n').toStdString();
            EXPECT_EQ(QApplication::focusWidget(), feld);
            EXPECT_EQ(wert(abfrage), vorher);
        }
    }
}

TEST_F(Journalliste, DunningListPaymentTermFollowsItsInput) {
    DruckAusgabeParameter.Zahlungsfrist = 14;
    IniSchreiben("Window State", "MahnungZahlungsfrist", 14);
    StammTabellen& w = öffnen(601);
    auto* frist = w.findChild<input::TDBNumber*>("Zahlungsfrist");
    ASSERT_NE(frist, nullptr);
    EXPECT_TRUE(frist->isVisibleTo(&w));
    EXPECT_EQ(frist->value(), 14.0);
    frist->setFocus();
    frist->clearValue();
    QTest::keyClicks(frist, "21");
    frist->commit();
    EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 21);
    // Emptied, the term keeps its last value.
    frist->clearValue();
    frist->commit();
    EXPECT_EQ(DruckAusgabeParameter.Zahlungsfrist, 21);
}

} // namespace
} // namespace zarfin::test
