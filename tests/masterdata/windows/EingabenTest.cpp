// The mask's inputs in the master-data window: range messages while editing,
// the long-text editor over a person's payment combo, the full-text box's
// editing area, and the bill-of-material buttons.
#include "StammFenster.h"

#include "masterdata/windows/Detailgrids.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/pages/windows/TabStrip.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

namespace zarfin {
namespace {

// Extends the window fixture with three articles and one customer. Article 100 starts with price
// and cost of 0, while A1 carries 10 and 6 and A2 carries 5 and 2, so any other figure on article
// 100 must come from a recalculation.
struct Eingaben : test::StammFenster {
    void SetUp() override {
        StammFenster::SetUp();
        for (const QStringList& a : {QStringList{"100", "Set", "0", "0"}, {"A1", "Teil A", "10", "6"}, {"A2", "Teil B", "5", "2"}})
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis, EK) VALUES (?, ?, ?, ?)",
                                   jet::dbFailOnError, {a[0], a[1], a[2].toDouble(), a[3].toDouble()});
        // This is the only customer the fixture adds. Its two date columns get no value here,
        // which the Esc test relies on when it expects empty inputs and nulls in the table.
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Zahlung) VALUES ('10000', 'Meier', 'bar')");
    }
};

TEST_F(Eingaben, ValuesOutsideTheLimitsAreToldOnlyWhileEditing) {
    MaskeAllgemein& w = öffnen(2);
    aktivieren();
    // The first input of each kind that takes typing.
    auto erste = [&](Steuerelement art) -> std::pair<int, input::InputLine*> {
        // Indexes start at 1. The cast gives null for a control that is not an input line, so such
        // controls are passed over just like read-only ones.
        for (int i = 1; i <= w.Maskenfläche->HöchsterIndex(art); ++i)
            if (auto* e = qobject_cast<input::InputLine*>(w.Maskenfläche->Steuerelement(art, i)); e && !e->isReadOnly())
                return {i, e};
        // If no input is found, the null pointer survives the casts below and stops the test at
        // the ASSERT before anything is dereferenced.
        return {0, nullptr};
    };
    const auto [z, zahlfeld] = erste(Steuerelement::MskZahl);
    const auto [t, datumfeld] = erste(Steuerelement::MskDate);
    auto* zahl = qobject_cast<input::TDBNumber*>(zahlfeld);
    auto* datum = qobject_cast<input::TDBDate*>(datumfeld);
    ASSERT_TRUE(zahl && datum);
    // Fixed limits make the message texts predictable: 100,5 lies half a unit above the maximum,
    // and 1.1.2025 lies one day after the last permitted date.
    zahl->setRange(0, 100);
    datum->setRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Browsing, nothing is typed into the inputs, nothing told.
    datum->setFocus();
    // The same date is refused further down. Only the edit mode differs, so silence here shows
    // that the mode decides whether a message appears.
    QTest::keyClicks(datum, "1.1.2025");
    QTest::keyClick(datum, Qt::Key_Tab);
    EXPECT_TRUE(d->shown().empty()) << "browsing";

    w.ActiveBar21_ToolClick("Ändern");
    struct Fall {
        QLineEdit* eingabe;
        const char* text;
        QString meldung;
        const char* richtig; // typed afterwards: the input keeps the refused text until it is corrected
    };
    // The inputs name themselves by their captions.
    ASSERT_FALSE(zahl->caption().isEmpty());
    ASSERT_FALSE(datum->caption().isEmpty());
    // The limits appear in the message in the inputs' own notation: a date limit is padded to two
    // digits (01.01.2024), although the typed date is not. Both expected texts use the caption,
    // which is why an empty one is ruled out first.
    const Fall fälle[] = {
        {zahl, "100,5",
         "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: " + zahl->caption() +
             "\rMinimalwert: 0\rMaximalwert: 100\r\rBitte korrigieren Sie die Eingabe!",
         "50"},
        {datum, "1.1.2025",
         "Die Datumseingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: " + datum->caption() +
             "\rMinimalwert: 01.01.2024\rMaximalwert: 31.12.2024\r\rBitte korrigieren Sie die Eingabe!",
         "1.6.2024"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.text);
        d->clear();
        // Seite counts pages from 1 but the tabs count from 0, hence the minus one. A value of 0
        // or less leaves the current tab alone. The page must be in front before setFocus, because
        // an input on a hidden page does not receive the keyboard focus.
        const int seite = w.Maske.MaskenElemente[w.Maskenfläche->MaskenElementSuchen(f.eingabe)].Seite;
        if (seite > 0) w.Maskenfläche->C1Tab1()->setCurrentTab(seite - 1);
        f.eingabe->setFocus();
        // Selecting everything makes the typed text replace the old content instead of being
        // inserted into it.
        f.eingabe->selectAll();
        QTest::keyClicks(f.eingabe, f.text);
        QTest::keyClick(f.eingabe, Qt::Key_Tab);
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, f.meldung);
        // Tab must not get past a refused value: the focus stays in the input and the text stays
        // as typed.
        EXPECT_EQ(QApplication::focusWidget(), f.eingabe);
        EXPECT_EQ(f.eingabe->text(), f.text);
        f.eingabe->selectAll();
        QTest::keyClicks(f.eingabe, f.richtig);
        QTest::keyClick(f.eingabe, Qt::Key_Tab);
        // The count is still 1, so the corrected value was accepted without a second message. It
        // also leaves the input valid before the next case moves the focus elsewhere.
        EXPECT_EQ(d->shown().size(), 1u);
    }
}

// Esc or one click on "Abbruch" over a date the customer mask refuses and has not told
// yet ends the change without a word: no box over the window gone back to browsing.
TEST_F(Eingaben, EscAndAbbruchOverARefusedDateEndTheChangeWithoutAWord) {
    MaskeAllgemein& w = öffnen(2);
    aktivieren();
    // Two fields and two ways out give four passes. Each starts its own change, so the previous
    // pass must really have left edit mode.
    for (const char* feld : {"Geburtstag", "SEPALastschriftMandatDatum"})
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(std::string(feld) + (esc ? " Esc" : " Abbruch"));
        d->clear();
        w.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(w.BearbeitungsModus);
        QLineEdit* datum = eingabe(feld);
        ASSERT_NE(datum, nullptr);
        const int seite = w.Maske.MaskenElemente[w.Maskenfläche->MaskenElementSuchen(datum)].Seite;
        if (seite > 0) w.Maskenfläche->C1Tab1()->setCurrentTab(seite - 1);
        datum->setFocus();
        datum->selectAll();
        // February has no 31st, so the text is refused as a date in itself, with no range set by
        // this test.
        QTest::keyClicks(datum, "31.02.2026");
        // Esc goes to the input itself, while the tool is called directly. In both cases the focus
        // is still in the date when the change ends, so its check is still pending.
        if (esc) QTest::keyClick(datum, Qt::Key_Escape);
        else w.ActiveBar21_ToolClick("Schließen");
        // Work queued by the cancel gets its turn here; a message that came late would otherwise
        // slip past the next check.
        QApplication::processEvents();
        EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
        EXPECT_TRUE(datum->text().isEmpty()) << datum->text().toStdString();
        EXPECT_FALSE(w.BearbeitungsModus);
    }
    // The query needs no condition because the table holds just the fixture's customer. Nulls in
    // both columns show that no pass stored anything.
    jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT Geburtstag, SEPALastschriftMandatDatum FROM Kunden", jet::dbOpenSnapshot);
    EXPECT_TRUE(r.value(0).isNull());
    EXPECT_TRUE(r.value(1).isNull());
}

// Ctrl+F4 closes a work window, except in an input on a Vario field, where it
// chooses a file.
TEST_F(Eingaben, CtrlF4InAVarioFieldChoosesAFileElsewhereItGoesOnAsUsual) {
    MaskeAllgemein& w = öffnen(1);
    aktivieren();
    int geschlossen = 0;
    // The shortcut only counts and leaves the window open, so the second field can be tried in the
    // same window.
    auto* schließen = new QShortcut(QKeySequence("Ctrl+F4"), &w);
    QObject::connect(schließen, &QShortcut::activated, [&geschlossen] { ++geschlossen; });
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    d->answerText(std::nullopt);
    for (const char* feld : {"Variofeld3", "Suchname"}) {
        SCOPED_TRACE(feld);
        QLineEdit* zeile = eingabe(feld);
        ASSERT_NE(zeile, nullptr);
        const int seite = w.Maske.MaskenElemente[w.Maskenfläche->MaskenElementSuchen(zeile)].Seite;
        if (seite > 0) w.Maskenfläche->C1Tab1()->setCurrentTab(seite - 1);
        zeile->setFocus();
        QTest::keyClick(zeile, Qt::Key_F4, Qt::ControlModifier);
    }
    // Both totals are taken after the loop: one shortcut and one dialog from two key presses. The
    // dialog's title ties it to Variofeld3, so the shortcut belongs to Suchname.
    EXPECT_EQ(geschlossen, 1) << "only from Suchname";
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Dateiname auswählen: Variofeld3");
}

// Shift+F4 in a Vario field opens the file it names: a launcher named as a data sheet,
// as a colleague may store it there, is refused and named, and nothing starts.
TEST_F(Eingaben, ShiftF4InAVarioFieldOpensNoLauncherNamedAsADocument) {
    MaskeAllgemein& w = öffnen(1);
    aktivieren();
    // The name ends in .pdf but the content is a desktop entry with an Exec line, so the extension
    // alone would give the wrong answer about what opening it does.
    const QString starter = dir.write("Datenblatt.pdf", "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
    w.ActiveBar21_ToolClick("Ändern");
    QLineEdit* zeile = eingabe("Variofeld3");
    ASSERT_NE(zeile, nullptr);
    w.Maskenfläche->C1Tab1()->setCurrentTab(w.Maske.MaskenElemente[w.Maskenfläche->MaskenElementSuchen(zeile)].Seite - 1);
    zeile->setText(starter);
    zeile->setFocus();
    QTest::keyClick(zeile, Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_EQ(d->shown().size(), 1u);
    // Only the start of the message is compared: it must name the full path twice and reach the
    // words about the misleading name.
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei „" + starter + "“ wird nicht geöffnet.\r\r" + starter +
                                              " heißt wie"))
        << d->shown()[0].text.toStdString();
}

TEST_F(Eingaben, F7EditsTheLongTextOfAPaymentComboAndF4TheFullTextBox) {
    MaskeAllgemein& w = öffnen(2);
    aktivieren();
    grid::TDBCombo* zahlung = w.Maskenfläche->MskCB(1);
    ASSERT_TRUE(zahlung);
    w.ActiveBar21_ToolClick("Ändern");
    zahlung->setText("bar");
    bool verbraucht = false;
    // The signal is emitted directly instead of pressing a key. The handler reports through the
    // pointer that it has used F7.
    emit zahlung->KeyDown(Qt::Key_F7, &verbraucht);
    EXPECT_TRUE(verbraucht);
    ASSERT_FALSE(w.MskEditCBInp->isHidden());
    EXPECT_EQ(w.MskEditCBInp->geometry(), zahlung->geometry());
    const long größe = HauptDatenbank.TableDefs()["Kunden"].Fields()["Zahlung"].Size();
    // The editor's limit comes from the size of the database column, so a longer text cannot be
    // entered than Zahlung can hold.
    EXPECT_EQ(w.MskEditCBInp->maxLength(), größe);
    ASSERT_TRUE(w.MskEditCBInp->dropDown());
    EXPECT_EQ(w.MskEditCBInp->dropDown()->toPlainText(), "bar");
    w.MskEditCBInp->dropDown()->setPlainText("Zahlbar sofort\nohne Abzug");
    // Closing the area takes the text over: the line break \n becomes \r\n in the combo,
    // DataChanged is set and the editor hides again.
    w.MskEditCBInp->dropDown()->close();
    EXPECT_EQ(zahlung->text(), "Zahlbar sofort\r\nohne Abzug");
    EXPECT_TRUE(zahlung->property("DataChanged").toBool());
    EXPECT_TRUE(w.MskEditCBInp->isHidden());

    // Esc drops what was typed in the area.
    zahlung->setProperty("DataChanged", false);
    // DataChanged was reset just before, so its staying false shows that Esc leaves the combo
    // untouched, rather than writing the old text back as a change.
    emit zahlung->KeyDown(Qt::Key_F7, &verbraucht);
    w.MskEditCBInp->dropDown()->setPlainText("verworfen");
    QTest::keyClick(w.MskEditCBInp->dropDown(), Qt::Key_Escape);
    EXPECT_EQ(zahlung->text(), "Zahlbar sofort\r\nohne Abzug");
    EXPECT_FALSE(zahlung->property("DataChanged").toBool());
    w.ActiveBar21_ToolClick("Schließen");

    // The change has ended by now, so the full-text box is tried while browsing. F4 opens its
    // area, and a second F4 inside the area closes it and takes the text over.
    QTest::keyClick(w.Volltextsuche, Qt::Key_F4);
    ASSERT_TRUE(w.Volltextsuche->dropDown());
    w.Volltextsuche->dropDown()->setPlainText("meier");
    QTest::keyClick(w.Volltextsuche->dropDown(), Qt::Key_F4);
    EXPECT_EQ(w.Volltextsuche->text(), "meier");
    // The window's focus goes back to the box; the test platform may leave the window itself inactive.
    EXPECT_EQ(w.focusWidget(), w.Volltextsuche);
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Eingaben, BillOfMaterialButtonsRecalculateTheSetAndMoveItsLines) {
    // The line numbers 5 and 9 leave gaps on purpose, so the renumbering after a move becomes
    // visible.
    for (const char* zeile : {"'A1', 2, 5", "'A2', 1, 9"})
        HauptDatenbank.Execute(QString("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('100', %1)").arg(zeile));
    MaskeAllgemein& w = öffnen(1);
    const SonderelementZustand& s = w.Masken.Sonderelemente;
    ASSERT_TRUE(s.HatStückliste);
    // Both helpers return null for an index without a control of the expected kind, which the
    // ASSERT below catches for the controls used here.
    auto knopf = [&](int i) { return qobject_cast<QPushButton*>(w.Maskenfläche->Steuerelement(Steuerelement::MskCommand, i)); };
    auto zahl = [&](int i) { return qobject_cast<input::TDBNumber*>(w.Maskenfläche->Steuerelement(Steuerelement::MskZahl, i)); };
    ASSERT_TRUE(knopf(s.StücklisteBerechnenIndex) && knopf(s.StücklisteNachUntenIndex) && zahl(s.PreisIndex) && zahl(s.EKIndex));
    // The bill of material of the article shown, as the detail grids bind it.
    w.Details->DataGrid[0] = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Stückliste WHERE HauptArtikelNr = '100' ORDER BY LfdNr", jet::dbOpenDynaset);
    grid::TDBGrid* liste = w.Maskenfläche->MskGrid(0);
    liste->setRecordset(w.Details->DataGrid[0]);
    w.ActiveBar21_ToolClick("Ändern");

    const int menge = liste->columnSet().indexOf("Menge");
    ASSERT_GE(menge, 0);
    liste->setCurrentRow(0);
    // The quantity of A1 goes from 2 to 3 and is still unsaved when the button is clicked.
    liste->setColumnValue(menge, 3);
    knopf(s.StücklisteBerechnenIndex)->click();
    EXPECT_FALSE(liste->DataChanged()) << "the row in edit is saved";
    knopf(s.StücklisteBerechnenIndex)->click();
    // Price is 3 × 10 + 1 × 5 = 35 and cost is 3 × 6 + 1 × 2 = 20. With the old quantity of 2 they
    // would be 25 and 14.
    EXPECT_EQ(zahl(s.PreisIndex)->value(), 35.0);
    EXPECT_EQ(zahl(s.EKIndex)->value(), 20.0);

    liste->setCurrentRow(0);
    knopf(s.StücklisteNachUntenIndex)->click();
    // The order is read from the table, not from the grid, so it proves that the move was stored.
    jet::Recordset zeilen =
        HauptDatenbank.OpenRecordset("SELECT ArtikelNr, LfdNr FROM Stückliste ORDER BY LfdNr", jet::dbOpenSnapshot);
    QStringList reihe;
    for (; !zeilen.Eof(); zeilen.MoveNext()) reihe << zeilen.value("ArtikelNr").toString() + zeilen.value("LfdNr").toString();
    EXPECT_EQ(reihe, (QStringList{"A21", "A12"}));

    // A line moved from its open cell keeps what the cell holds.
    liste->setCurrentRow(0);
    QTableView* tabelle = liste->view();
    QApplication::setActiveWindow(&w);
    tabelle->setFocus();
    tabelle->setCurrentIndex(tabelle->model()->index(0, menge));
    tabelle->edit(tabelle->currentIndex());
    // Once the cell editor is open it holds the focus, not the table. Without this check the keys
    // below could land in the table.
    ASSERT_NE(QApplication::focusWidget(), tabelle);
    // Selecting the old quantity first makes 7 replace it instead of joining its digits.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    // click() does not move the focus, so the cell editor is still open when the button's code
    // runs. That code has to fetch the typed 7 before it moves the line.
    knopf(s.StücklisteNachUntenIndex)->click();
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT Menge FROM Stückliste WHERE ArtikelNr = 'A2'", jet::dbOpenSnapshot)
                  .value("Menge")
                  .toDouble(),
              7.0);
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT LfdNr FROM Stückliste WHERE ArtikelNr = 'A2'", jet::dbOpenSnapshot)
                  .value("LfdNr")
                  .toInt(),
              2);
    EXPECT_TRUE(d->shown().empty());
}

} // namespace
} // namespace zarfin
