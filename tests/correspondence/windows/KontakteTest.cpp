// The contact journal offscreen: both modes, a new contact, saving an emptied
// follow-up date, Ctrl+Del, the calendar in step with the date inputs, the
// print menu and the stored preview's button, and the command.
#include "core/windows/Grafikpopups.h"
#include "correspondence/windows/EmailVersand.h"
#include "correspondence/windows/Kontakte.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/MarkedCalendar.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "ReportFirma.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"
#include "support/Eintippen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "ui/Befehlsregister.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin::test {
namespace {

// Holds one customer and at most one journal window, which kunde() opens. Tests that need the
// follow-up mode or several windows create their own.
struct KontakteFenster : OffeneFirma {
    std::unique_ptr<Kontakte> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        // Both telephone numbers are filled because the customer line joins them with a slash.
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Telefon1, Telefon2) VALUES "
                               "('10001', 'MEIER', '0711-123', '0172-9')",
                               jet::dbFailOnError);
    }
    // The window goes first, while the database it works on is still open, and then the print
    // dialog handler that a test may have registered.
    void TearDown() override {
        f.reset();
        BefehlRegistrieren("DruckdialogListe", {});
        OffeneFirma::TearDown();
    }
    // Inserts a contact directly, past the window. Dates are stored at midnight, so a comparison
    // with a plain date literal matches. A missing follow-up, preview content or file name becomes
    // Null rather than an empty text.
    void kontakt(const QString& kunde, const QDate& datum, const QVariant& wv, const QString& hinweis,
                 const QString& vorschau = {}, const QString& name = {}) {
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Datum, Wiedervorlage, Kurzhinweis, "
                               "VorschauLLDateiinhalt, VorschauLLDateiname) VALUES (?, ?, ?, ?, ?, ?)",
                               jet::dbFailOnError,
                               {kunde, QDateTime(datum, QTime(0, 0)),
                                wv.isNull() ? QVariant() : QVariant(QDateTime(wv.toDate(), QTime(0, 0))), hinweis,
                                vorschau.isEmpty() ? QVariant() : QVariant(vorschau),
                                name.isEmpty() ? QVariant() : QVariant(name)});
    }
    // Opens the journal for a customer number and waits until it is active. The new window
    // replaces the one in f, so a reference from an earlier call is dead after the next call.
    Kontakte& kunde(const QString& nr) {
        f = std::make_unique<Kontakte>();
        f->SuchKdNr(QFont(), nr);
        f->show();
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
    // Returns the first column of the first row. A query without rows and a Null field both give a
    // null value, so a test for Null relies on the row being there.
    QVariant feld(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.value(0);
    }
};

TEST_F(KontakteFenster, ACustomerWithoutContactsGetsTodaysNewContact) {
    Kontakte& w = kunde("10001");
    EXPECT_EQ(w.windowTitle(), "Kontakte");
    EXPECT_EQ(w.TDBGrid1->model()->recordCount(), 0);
    // Without a row there is nothing to edit, print or preview, so these controls are off; the
    // button for a new contact has to stay on as the way out.
    for (QWidget* z : std::initializer_list<QWidget*>{w.TDBCalendar1, w.Command1[0], w.Command1[1], w.MskDate[0],
                                                      w.MskInp0, w.Combo1[0]})
        EXPECT_FALSE(z->isEnabled()) << z->objectName().toStdString();
    EXPECT_TRUE(w.Command1[3]->isEnabled());
    QTest::mouseClick(w.Command1[3], Qt::LeftButton);
    EXPECT_EQ(w.TDBGrid1->model()->recordCount(), 1);
    EXPECT_TRUE(w.MskDate[0]->isEnabled());
    EXPECT_EQ(w.MskDate[0]->value(), QDate::currentDate());
    EXPECT_EQ(w.MskInp0->text(), "Neuer Kontakt");
    EXPECT_EQ(w.KundenAnzeige->text(), "10001 MEIER Telefon: 0711-123 / 0172-9");
    EXPECT_EQ(w.focusWidget(), w.MskDate[0]);
    // Read from the database, not from the window: the new contact is stored by the click itself,
    // before any input is left.
    EXPECT_EQ(feld("SELECT KundenNr FROM Kontakte").toString(), "10001");
    // A new contact has no follow-up; the field is Null and not today's date.
    EXPECT_TRUE(feld("SELECT Wiedervorlage FROM Kontakte").isNull());
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(KontakteFenster, FollowUpModeListsTheDayAcrossCustomersAndTheNumberIsQuoted) {
    const QDate heute = QDate::currentDate();
    // Inserted before "eins", so finding "eins" in the first row shows that the list is sorted and
    // does not just follow the order of insertion.
    kontakt("10002", {2026, 1, 5}, heute, "zwei");
    kontakt("10001", {2026, 1, 4}, heute, "eins");
    // Due a day later, so this one must be missing: two of the three rows remain.
    kontakt("10001", {2026, 1, 3}, heute.addDays(1), "morgen");
    Kontakte w;
    w.SuchDatum(QFont(), heute);
    EXPECT_EQ(w.TDBGrid1->model()->recordCount(), 2);
    EXPECT_EQ(w.TDBGrid1->model()->value(0, w.TDBGrid1->columnSet().indexOf("Kurzhinweis")).toString(), "eins");
    // The list mixes customers in this mode, so the number has to be visible.
    EXPECT_TRUE(w.TDBGrid1->columnSet().column("KundenNr")->visible);
    Kontakte fremd;
    // Pasted unquoted between two apostrophes, this text would make the condition true for every
    // row and list all three contacts. Quoted, it is just a number that no customer has.
    fremd.SuchKdNr(QFont(), "' OR ''='");
    EXPECT_EQ(fremd.TDBGrid1->model()->recordCount(), 0);
    // The null date below makes the query fail, which is logged. The entry is announced beforehand
    // so that the fixture's log check accepts it.
    ErwarteteFehlerprotokollEinträge(1);
    Kontakte leer;
    // A null date is reported in one message and leaves an empty list; the window stays usable.
    leer.SuchDatum(QFont(), {});
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei der Datenermittlung!\r\rFehler: "));
    EXPECT_EQ(leer.TDBGrid1->model()->recordCount(), 0);
}

TEST_F(KontakteFenster, AnEmptiedFollowUpDateIsStoredAsNullWhenTheRowIsLeft) {
    // The journal of a customer lists the newest contact first, so "neu" of 5 January is row 0 and
    // "alt" of 4 January is row 1.
    kontakt("10001", {2026, 1, 5}, QDate(2026, 2, 1), "neu");
    kontakt("10001", {2026, 1, 4}, {}, "alt");
    Kontakte& w = kunde("10001");
    EXPECT_EQ(w.MskInp0->text(), "neu");
    EXPECT_EQ(w.MskDate[1]->value(), QDate(2026, 2, 1));
    w.MskDate[1]->setFocus();
    // F8 empties the date input.
    QTest::keyClick(w.MskDate[1], Qt::Key_F8);
    w.MskInp0->setFocus();
    // Puts the cursor behind the text without selecting it, so the typed mark is added and "neu"
    // becomes "neu!".
    w.MskInp0->end(false);
    QTest::keyClicks(w.MskInp0, "!");
    // Moving to the other row is what saves; no button is pressed. Both edits, the emptied date
    // and the changed text, have to arrive together.
    w.TDBGrid1->setCurrentRow(1);
    EXPECT_EQ(w.MskInp0->text(), "alt");
    // Jet reads date literals with the month first: #01-05-2026# is 5 January.
    EXPECT_TRUE(feld("SELECT Wiedervorlage FROM Kontakte WHERE Datum = #01-05-2026#").isNull());
    EXPECT_EQ(feld("SELECT Kurzhinweis FROM Kontakte WHERE Datum = #01-05-2026#").toString(), "neu!");
}

// A date its input refuses keeps the contact: closing (clicked or pressed) and
// moving to another contact stop there, told once; the stored date stays.
TEST_F(KontakteFenster, ARefusedDateKeepsTheWindowAtItsContact) {
    kontakt("10001", {2026, 1, 5}, QDate(2026, 2, 1), "neu");
    kontakt("10001", {2026, 1, 4}, {}, "alt");
    // The three ways to leave the contact: a mouse click on the close button, pressing that button
    // without the mouse, and a change of row. The trace prints them as 0, 1 and 2.
    enum Weg { Maus, Knopf, Zeilenwechsel };
    for (const Weg weg : {Maus, Knopf, Zeilenwechsel}) {
        SCOPED_TRACE(weg);
        // Every pass starts with a fresh window. The data can be shared, since a refused date is
        // not stored.
        Kontakte& w = kunde("10001");
        test::eintippen(w.MskDate[1], "abc");
        // Cleared after the typing, so the count of one below covers just the attempt to leave.
        d->clear();
        if (weg == Zeilenwechsel) w.TDBGrid1->setCurrentRow(1);
        else test::drücken(w.Command1[2], weg == Maus);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
        EXPECT_TRUE(d->showed("\u201Eabc\u201C ist kein gültiges Datum")) << d->texts().join('\n').toStdString();
        // The focus is back in the refused input, so the user can correct it there.
        EXPECT_EQ(QApplication::focusWidget(), w.MskDate[1]);
        EXPECT_EQ(w.TDBGrid1->currentRow(), 0);
        EXPECT_EQ(w.MskInp0->text(), "neu");
        EXPECT_EQ(feld("SELECT Wiedervorlage FROM Kontakte WHERE Datum = #01-05-2026#").toDate(), QDate(2026, 2, 1));
    }
}

TEST_F(KontakteFenster, TheChoiceListsAreReadWhenTurnedToAndKeepTheShownValues) {
    kontakt("10001", {2026, 1, 5}, {}, "eins");
    kontakt("10002", {2026, 1, 4}, {}, "zwei");
    kontakt("10003", {2026, 1, 3}, {}, "drei");
    HauptDatenbank.Execute("UPDATE Kontakte SET Verfasser = 'Anna', Kategorie = 'Brief' WHERE KundenNr = '10002'",
                           jet::dbFailOnError);
    // Covers 10001 and 10003. The next statement takes the author of 10001 away again, which
    // leaves Anna at 10002, Bernd at 10003 and none at the customer shown.
    HauptDatenbank.Execute("UPDATE Kontakte SET Verfasser = 'Bernd', Kategorie = 'Anruf' WHERE KundenNr <> '10002'",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("UPDATE Kontakte SET Verfasser = Null WHERE KundenNr = '10001'", jet::dbFailOnError);
    Kontakte& w = kunde("10001");
    // Opening the window does not read the lists; they stay empty until the user turns to them.
    EXPECT_EQ(w.Combo1[0]->count(), 0);
    // An empty author stays empty and a category stays itself; neither counts as an edit.
    for (QComboBox* c : w.Combo1) {
        // The first list is reached by focus and the second by a mouse click, so both ways have to
        // fill it.
        if (c == w.Combo1[0]) c->setFocus();
        else QTest::mouseClick(c, Qt::LeftButton);
        // The entries come from the contacts of all customers, each value once: Anna and Bernd,
        // Anruf and Brief. The Null author adds no entry.
        EXPECT_EQ(c->count(), 2);
    }
    EXPECT_EQ(w.Combo1[0]->currentText(), "");
    EXPECT_EQ(w.Combo1[1]->currentText(), "Anruf");
    // Closing would save an edit. The author must still be Null afterwards, so filling the list
    // did not turn it into an empty text or the first entry.
    w.Command1[2]->click();
    EXPECT_TRUE(feld("SELECT Verfasser FROM Kontakte WHERE KundenNr = '10001'").isNull());
}

TEST_F(KontakteFenster, CtrlDelDeletesAtOnceAndDelAloneDoesNothing) {
    kontakt("10001", {2026, 1, 5}, {}, "eins");
    Kontakte& w = kunde("10001");
    // The keys go to the table view inside the grid, not to the grid widget.
    w.TDBGrid1->view()->setFocus();
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Delete);
    EXPECT_EQ(feld("SELECT Count(*) FROM Kontakte").toInt(), 1);
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(feld("SELECT Count(*) FROM Kontakte").toInt(), 0);
    // Deleting asks no question, so no message may have been shown.
    EXPECT_TRUE(d->shown().empty());
    EXPECT_FALSE(w.MskDate[0]->isEnabled()) << "the last row gone";
}

TEST_F(KontakteFenster, TheCalendarAndTheDateInputsKeepInStep) {
    kontakt("10001", {2026, 12, 1}, QDate(2026, 12, 10), "eins");
    Kontakte& w = kunde("10001");
    // The marks are compared as a list, so their order counts: the contact date, then the
    // follow-up.
    EXPECT_EQ(w.TDBCalendar1->marks(), (QList<QDate>{{2026, 12, 1}, {2026, 12, 10}}));
    // A third date clicked: the contact date stays, the clicked date follows up.
    w.TDBCalendar1->setFocus();
    // Setting the value does not stand for a click, so the signal is emitted as well, as a user's
    // click would do both.
    w.TDBCalendar1->setValue(QDate(2026, 12, 20));
    emit w.TDBCalendar1->clicked(QDate(2026, 12, 20));
    EXPECT_EQ(w.TDBCalendar1->marks(), (QList<QDate>{{2026, 12, 1}, {2026, 12, 20}}));
    EXPECT_EQ(w.MskDate[0]->value(), QDate(2026, 12, 1));
    EXPECT_EQ(w.MskDate[1]->value(), QDate(2026, 12, 20));
    // A date typed into an input is marked first, then the other one.
    w.MskDate[0]->setFocus();
    w.MskDate[0]->selectAll();
    // Return finishes the input. Just then does the calendar take the new date over, and its marks
    // change from 1 and 20 to 2 and 20 December.
    QTest::keyClicks(w.MskDate[0], "2.12.2026");
    QTest::keyClick(w.MskDate[0], Qt::Key_Return);
    EXPECT_EQ(w.TDBCalendar1->marks(), (QList<QDate>{{2026, 12, 2}, {2026, 12, 20}}));
    // The keypad's plus and minus move a date by a day.
    QTest::keyClick(w.MskDate[0], Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.MskDate[0]->value(), QDate(2026, 12, 3));
    // Saves without leaving the row or closing the window, so the values read below come from this
    // call.
    w.Sichern();
    EXPECT_EQ(feld("SELECT Wiedervorlage FROM Kontakte").toDate(), QDate(2026, 12, 20));
    EXPECT_EQ(feld("SELECT Datum FROM Kontakte").toDate(), QDate(2026, 12, 3));
}

TEST_F(KontakteFenster, ThePreviewButtonNeedsNameAndContent) {
    // The dates fall from row to row, so the rows appear in the order of the inserts and match the
    // array of expected values by index.
    kontakt("10001", {2026, 1, 5}, {}, "beides", "UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==", "Brief.LL");
    kontakt("10001", {2026, 1, 4}, {}, "nur Name", {}, "Brief.LL");
    kontakt("10001", {2026, 1, 3}, {}, "nur Inhalt", "UEs=", {});
    Kontakte& w = kunde("10001");
    const bool erwartet[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        // The button has to be set anew on each change of row: on for the first contact, off again
        // for the next two.
        w.TDBGrid1->setCurrentRow(i);
        EXPECT_EQ(w.Command1[1]->isEnabled(), erwartet[i]) << w.MskInp0->text().toStdString();
    }
}

TEST_F(KontakteFenster, ThePrintMenuPassesTheCardSettingsAndACancelledChoicePrintsNothing) {
    kontakt("10001", {2026, 1, 5}, {}, "eins");
    Kontakte& w = kunde("10001");
    QStringList einträge;
    // Captured by reference, so the test changes the menu's answer between clicks without
    // replacing the handler.
    int wahl = 0;
    // Takes the place of the popup menu: it keeps the entries offered and returns the number in
    // wahl as the choice.
    PopupAuswahlZiel = [&](const QString& titel, const QStringList& e) {
        EXPECT_EQ(titel, "Kontaktkarte drucken");
        einträge = e;
        return wahl;
    };
    int dialoge = 0;
    TDruckAusgabeParameter gesehen;
    // Acts as the print dialog. The settings are copied here because they hold during the call
    // alone; DialogAktion 0 then reports a cancelled dialog, so nothing is printed.
    BefehlRegistrieren("DruckdialogListe", [&](const Befehlsaufruf& aufruf) {
        ++dialoge;
        EXPECT_EQ(aufruf.text, "KundenKontakte");
        gesehen = DruckAusgabeParameter;
        DruckAusgabeParameter.DialogAktion = 0;
    });
    // Neither of these answers may reach the print dialog, hence the count of 0 after both clicks.
    for (int w0 : {0, 3}) {
        wahl = w0;
        QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    }
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(einträge, (QStringList{"&Einzelkontakt drucken;;;1", "&Alle angezeigten Kontakte ausdrucken", "",
                                     "Abbruch;Ende", ""}));
    wahl = 1;
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dialoge, 1);
    EXPECT_FALSE(gesehen.AlleProjektArten);
    EXPECT_EQ(gesehen.ProjektArtNeu, 3);
    EXPECT_TRUE(gesehen.SortierungFest);
    EXPECT_TRUE(gesehen.KundenVariablen);
    // The copy above had this set; after the call it is off again, so the card's settings do not
    // leak into the next print.
    EXPECT_FALSE(DruckAusgabeParameter.KundenVariablen);
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(KontakteFenster, TheCommandOpensTheCustomersJournalOrTodaysFollowUps) {
    KorrespondenzBefehleRegistrieren();
    // Due today and belonging to 10001, so this one contact fits both calls below and each must
    // list exactly one row.
    kontakt("10001", {2026, 1, 5}, QDate::currentDate(), "fällig");
    for (const Befehlsaufruf& aufruf :
         {Befehlsaufruf{"Kontakte", "Kontakte", 0, "10001"}, Befehlsaufruf{"Wiedervorlage", "Kontakte", 0, {}}}) {
        // Stays at -1 if the timer function finds no journal window, which tells that case from an
        // empty list.
        int zeilen = -1;
        // The command shows the window modally and returns after it is closed, so the check is
        // queued before the call and ends by pressing the close button.
        QTimer::singleShot(0, [&] {
            auto* k = qobject_cast<Kontakte*>(QApplication::activeModalWidget());
            ASSERT_NE(k, nullptr);
            zeilen = int(k->TDBGrid1->model()->recordCount());
            k->Command1[2]->click();
        });
        EXPECT_TRUE(BefehlAusführen("Kontakte", aufruf));
        EXPECT_EQ(zeilen, 1) << aufruf.werkzeug.toStdString();
    }
    // Clears the journal's command, so it does not stay registered for later tests.
    BefehlRegistrieren("Kontakte", {});
}

// The cards through the shipped project, as the print dialog offers it for the context.
TEST_F(ReportFirma, ContactCardsPrintThroughTheShippedProjectWithTheirCustomer) {
    kundenAnlegen();
    HauptDatenbank.Execute("UPDATE Kunden SET Telefon1 = '0711-123' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
    // Two contacts of the same customer, on 5 and 9 December, with different texts, so the PDF
    // shows which of them were printed. Text is a reserved word in Jet and needs its brackets.
    for (const auto& [tag, hinweis, text] : {std::tuple{5, "Anruf", "Rückruf wegen Angebot erbeten."},
                                             std::tuple{9, "Besuch", "Muster übergeben."}})
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Datum, Wiedervorlage, Verfasser, Kategorie, Kurzhinweis, "
                               "[Text]) VALUES ('10001', ?, ?, 'Anna', 'Vertrieb', ?, ?)",
                               jet::dbFailOnError,
                               {QDateTime(QDate(2026, 12, tag), QTime(0, 0)), QDateTime(QDate(2026, 12, 20), QTime(0, 0)),
                                QString::fromUtf8(hinweis), QString::fromUtf8(text)});
    Kontakte w;
    w.SuchKdNr(QFont(), "10001");
    w.show();
    // The journal stands on its customer in the shared record, as other windows read it.
    EXPECT_EQ(KundenSatz.value("OPKontoNr").toString(), "10001");
    int wahl = 1;
    PopupAuswahlZiel = [&](const QString&, const QStringList&) { return wahl; };
    // Plays the user in the print dialog: takes the first project offered for the context, directs
    // the output to a PDF file and confirms with DialogAktion 1.
    BefehlRegistrieren("DruckdialogListe", [&](const Befehlsaufruf& aufruf) {
        const QStringList angeboten = ReportdateienEinträge(aufruf.text);
        ASSERT_FALSE(angeboten.isEmpty());
        EXPECT_TRUE(angeboten[0].startsWith("KundenKontakte1.CRD : Kontaktkarte")) << angeboten[0].toStdString();
        pdfAusgabeEinstellen(EintragDateiname(angeboten[0]), 3);
        DruckAusgabeParameter.DialogAktion = 1;
    });
    // Choice 1 prints the current contact on one page, choice 2 all contacts shown, one page each,
    // so two.
    for (int w0 : {1, 2}) {
        wahl = w0;
        // Removes the file of the previous pass; otherwise a print that failed would go unnoticed
        // and the old pages would be read.
        QFile::remove(pdf());
        QTest::mouseClick(w.Command1[0], Qt::LeftButton);
        EXPECT_EQ(PdfSeiten(pdf()), w0 == 1 ? 1 : 2);
        const QString text = PdfText(pdf());
        // These belong to the customer or to the contact of 9 December. It is the newest, hence
        // the current row, and so appears in both passes.
        for (const char* teil : {"Kontakt 10001 MÜLLER", "Müller & Söhne GmbH", "Telefon: 0711-123", "09.12.2026",
                                 "20.12.2026", "Anna", "Vertrieb", "Besuch", "Muster übergeben."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
        // The text of 5 December must be missing from the single card and present when all are
        // printed.
        EXPECT_EQ(text.contains("Rückruf wegen Angebot erbeten."), w0 == 2);
    }
    // Both handlers refer to local variables of this test, so they are taken out before it ends.
    BefehlRegistrieren("DruckdialogListe", {});
    PopupAuswahlZiel = {};
}

} // namespace
} // namespace zarfin::test
