// Collective and serial invoices from the transaction window: the dialogs'
// create-button rules, lists, settings and Esc, the runs started from the
// tools, the totals of collective invoices and the print question.
#include "core/Einstellungen.h"
#include "database/Transaktion.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "support/Eintippen.h"
#include "support/ModalAntwort.h"
#include "transactions/Belege.h"
#include "transactions/Serienrechnung.h"
#include "transactions/windows/SammelRechnung.h"
#include "transactions/windows/SerienRechnung.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarfin {
namespace {

using dialogs::Answer;

// Runs the collective and serial invoice dialogs against a small set of bookings, both on their
// own and through the transaction window's tools. SetUp fills customers, delivery notes and the
// last invoice number, and the tests add rows before opening a dialog or window, then check
// captions, button states and the resulting records. Message boxes take their replies from a queue
// filled beforehand, and a modal dialog is driven by a callback registered before the call that
// opens it, because that call blocks until the dialog closes.
struct Rechnungslauf : test::Belege {
    std::unique_ptr<Vorgangsmaske> f;

    // Delivery notes 1 and 2 of K1 (2 x 50.00, 3 x 10.00), note 3 of K2 taken over already.
    void SetUp() override {
        Belege::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        einfügen("Kunden", {{"OPKontoNr", "K1"}, {"Suchname", "Müller"}, {"UStPflichtig", true}, {"OPKontoArt", "K"}});
        einfügen("Kunden", {{"OPKontoNr", "K2"}, {"Suchname", "Schulz"}, {"UStPflichtig", true}, {"OPKontoArt", "K"}});
        einfügen("Kunden", {{"OPKontoNr", "L1"}, {"Suchname", "Lieferant"}, {"OPKontoArt", "L"}});
        vorgang(1, "L", "L-1");
        vorgang(2, "L", "L-2");
        vorgang(3, "L", "L-3", {{"KundenNr", "K2"}, {"LSEinfügung", true}});
        artikelzeile(1, 1, "A1", 2, 2, 50);
        artikelzeile(2, 1, "A1", 3, 3, 10);
        // The last invoice number used is 10, so the first invoice a run creates carries 11.
        EinstellungSchreiben("LetzteIdentNrR:", "10");
    }
    void TearDown() override {
        // The window is destroyed before the base fixture tears down, so it never outlives what
        // that fixture set up.
        f.reset();
        Belege::TearDown();
    }
    // Builds a fresh window owned by the fixture. The reference holds until the next call or
    // TearDown, and rows a test needs should be inserted before it.
    Vorgangsmaske& fenster() {
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1100, 650);
        f->show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
};

// The create button has two rules: with Option1[1] it needs at least one selected row, with
// Option1[0] a list that is not empty is enough. Going back to Option1[0] also drops the
// selection.
TEST_F(Rechnungslauf, SammelDialogKnopfregelInBeidenArtenUndLeereListe) {
    SammelRechnung dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.TDBGrid1->columnSet().caption, "Vorhandene Lieferscheine: 2") << "taken over is not listed";
    QStringList bereiche;
    for (int zeile = 0; zeile < 3; ++zeile) bereiche << dialog.TDBGrid2->model()->index(zeile, 0).data().toString();
    EXPECT_EQ(bereiche, (QStringList{"Kunden-Nr", "Beleg-Nr", "Datum"})) << "the ranges name their fields by caption";
    EXPECT_TRUE(dialog.commask[1]->isEnabled());
    // The button follows once the grid's posted message is handled.
    dialog.Option1[1]->click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.commask[1]->isEnabled());
    dialog.TDBGrid1->addSelectedRow(dialog.Data1.Bookmark());
    // Called directly, so the check does not depend on a message still waiting in the event loop.
    dialog.KnopfRegel();
    EXPECT_TRUE(dialog.commask[1]->isEnabled());
    dialog.Option1[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(dialog.TDBGrid1->selectedCount(), 0);
    EXPECT_TRUE(dialog.commask[1]->isEnabled());

    // The update goes past the dialog, so the list has to be reloaded by hand. With no open note
    // left, even the mode that needs no selection disables the button.
    HauptDatenbank.Execute("UPDATE Vorgang SET LSEinfügung = True");
    dialog.LieferscheinListeLaden();
    QApplication::processEvents();
    EXPECT_EQ(dialog.TDBGrid1->columnSet().caption, "Vorhandene Lieferscheine: 0");
    EXPECT_FALSE(dialog.commask[1]->isEnabled());
}

TEST_F(Rechnungslauf, SammelDialogBehältEinstellungenUndEscErzeugtNichts) {
    {
        // The inner block destroys this dialog before the second one is built, so what `wieder`
        // shows can only come from the stored settings.
        SammelRechnung dialog;
        EXPECT_EQ(dialog.MskText[0]->text(), "Sammel-Rechnung");
        EXPECT_EQ(dialog.MskText[1]->text(), "Lieferschein-Nr: {Vorgang.IdentNr} vom: {Vorgang.VorgangsDatum}");
        EXPECT_TRUE(dialog.Check1->isChecked());
        dialog.MskText[0]->setText("Monatsrechnung");
        dialog.MskText[1]->setText("LS {Vorgang.IdentNr}");
        dialog.Check1->setChecked(false);
        test::WennModal<SammelRechnung>([](SammelRechnung* d) { QTest::keyClick(d, Qt::Key_Escape); });
        dialog.exec();
        QList<qint32> nummern;
        // Esc leaves the run unconfirmed, so this reports false and no invoice exists, yet the
        // changed texts and the tick are still kept.
        EXPECT_FALSE(dialog.SammelRgErzeugt(nummern));
    }
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R'"), 0);
    SammelRechnung wieder;
    EXPECT_EQ(wieder.MskText[0]->text(), "Monatsrechnung");
    EXPECT_EQ(wieder.MskText[1]->text(), "LS {Vorgang.IdentNr}");
    EXPECT_FALSE(wieder.Check1->isChecked());
}

// Both open notes belong to K1, so the run makes one invoice out of two notes. The replies are
// used in the order they are queued: first the create question, then the print question.
TEST_F(Rechnungslauf, SammelRgErzeugtBerechnetUndFragtNachDemDruck) {
    Vorgangsmaske& w = fenster();
    d->answer(Answer::Yes); // "Sie haben insgesamt 2 Lieferscheine ..."
    d->answer(Answer::No);  // not printed
    test::WennModal<SammelRechnung>([](SammelRechnung* dialog) { dialog->commask[1]->click(); });
    w.ActiveBar21_ToolClick("SammelRg");
    EXPECT_TRUE(d->showed("Sie haben insgesamt 2 Lieferscheine momentan selektiert.\rMöchten Sie damit jetzt "
                          "Sammelrechnungen erstellen?"))
        << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->showed("Sollen die 1 erzeugten Sammel-Rechnungen ausgedruckt werden?"));
    // An empty queue proves that both questions were really asked.
    EXPECT_EQ(d->pendingReplies(), 0u);
    // The invoice is totalled and shown.
    EXPECT_EQ(w.Kopfwert("Vorgangsart").toString(), "R");
    EXPECT_EQ(w.Kopfwert("IdentNr").toString(), "11");
    // 2 x 50.00 from note 1 plus 3 x 10.00 from note 2 gives 130.00.
    EXPECT_DOUBLE_EQ(w.Kopfwert("GesamtNetto").toDouble(), 130.0);
    // Each note contributes a text line naming it, followed by its article line.
    EXPECT_EQ(spalte(w.Kopfwert("Nummer").toInt(), "Zeilenart"), (QStringList{"T", "A", "T", "A"}));
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'L' AND Not LSEinfügung"), 0);
}

// The list and the run follow the range as it stands on the screen: "Von" typed and left
// with Tab narrows the list at once; "Bis" typed and the create button clicked right away
// bills the notes of that range alone.
TEST_F(Rechnungslauf, SammelDialogFolgtDemGetipptenBereich) {
    // A third open note, the only one of K2, so a range starting at K2 leaves one of three.
    vorgang(4, "L", "L-4", {{"KundenNr", "K2"}});
    artikelzeile(4, 1, "A1", 1, 1, 45);
    SammelRechnung dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Keystrokes need an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.TDBGrid1->columnSet().caption, "Vorhandene Lieferscheine: 3");
    QLineEdit* zelle = test::inZelleTippen(dialog.TDBGrid2, 0, 1, "K2");
    ASSERT_NE(zelle, nullptr);
    QTest::keyClick(zelle, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialog.TDBGrid1->columnSet().caption, "Vorhandene Lieferscheine: 1");
    // No Tab follows: the value is still in the open cell editor when the button is clicked, and
    // the run has to pick it up from there.
    ASSERT_NE(test::inZelleTippen(dialog.TDBGrid2, 0, 2, "K2"), nullptr);
    d->answer(Answer::Yes);
    dialog.commask[1]->click();
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Sie haben insgesamt 1 Lieferscheine momentan selektiert.")) << d->texts().join('|').toStdString();
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R'"), 1);
    // Together with the total of one above, this shows that no invoice was made for K1.
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R' AND KundenNr = 'K2'"), 1);
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'L' AND Not LSEinfügung"), 2) << "K1's notes stay open";
}

// Creating needs both a marked customer and a chosen template. Command1_Click(2) marks all rows
// and Command1_Click(3) clears the marks, so the button goes off again although the template is
// still set.
TEST_F(Rechnungslauf, SerienDialogKnopfregelMarkierenUndListe) {
    vorgang(4, "R", "R-1", {{"Betreff", "Vorlage"}});
    vorgang(5, "A", "A-1");
    artikelzeile(4, 1, "A1", 1, 1, 20);
    SerienRechnung dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.Data1.RecordCount(), 2) << "only customer accounts";
    jet::Recordset vorlagen = HauptDatenbank.OpenRecordset(SerienVorlagenSQL, jet::dbOpenSnapshot);
    // A recordset's count covers only the rows visited so far, so it has to move to the end before
    // RecordCount is the full number.
    vorlagen.MoveLast();
    EXPECT_EQ(vorlagen.RecordCount(), 1) << "only invoices are templates";

    dialog.Command1_Click(2);
    EXPECT_EQ(dialog.TDBGrid1->selectedCount(), 2);
    EXPECT_FALSE(dialog.Command1[1]->isEnabled()) << "no template yet";
    dialog.VorgangNr->setBoundText(4);
    dialog.KnopfRegel();
    EXPECT_TRUE(dialog.Command1[1]->isEnabled());
    dialog.Command1_Click(3);
    EXPECT_FALSE(dialog.Command1[1]->isEnabled());
}

TEST_F(Rechnungslauf, SerienRgErstelltKopienUndDruckfrage) {
    // The template and its line are posted on purpose: the copies must start unposted while
    // keeping the net total of 20.
    vorgang(4, "R", "R-1", {{"GesamtNetto", 20.0}, {"Verbucht", true}});
    artikelzeile(4, 1, "A1", 1, 1, 20, {{"ZeileVerbucht", true}});
    Vorgangsmaske& w = fenster();
    d->answer(Answer::Yes);
    d->answer(Answer::No);
    test::WennModal<SerienRechnung>([](SerienRechnung* dialog) {
        dialog->VorgangNr->setBoundText(4);
        dialog->Command1_Click(2);
        dialog->MskText->setText("Wartung 2027");
        dialog->Command1[1]->click();
    });
    w.ActiveBar21_ToolClick("SerienRg");
    EXPECT_TRUE(d->showed("Sie haben insgesamt 2 Kunden momentan selektiert.")) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->showed("Sollen die 2 erzeugten Serien-Rechnungen ausgedruckt werden?"));
    // The template is number 4, so the copies for the two customers get 5 and 6.
    EXPECT_EQ(w.Kopfwert("Nummer").toInt(), 6) << "the window shows the last one";
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R' AND Betreff = 'Wartung 2027' AND Not Verbucht AND GesamtNetto = 20"), 2);
    // Numbers above 4 leave out the template's own line, which leaves one unposted line per copy.
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr > 4 AND Not ZeileVerbucht"), 2);
    EXPECT_EQ(EinstellungLesen("SerienRechnungBetreff"), "Wartung 2027");
}

TEST_F(Rechnungslauf, SerienMarkierenFragtJeZehntausend) {
    {
        // One transaction spares a commit for each of the 10,001 inserts, and it is committed
        // before the dialog reads the customers.
        database::Transaktion t;
        for (int i = 0; i < 10001; ++i)
            einfügen("Kunden", {{"OPKontoNr", QString("M%1").arg(i, 5, 10, QChar('0'))}, {"OPKontoArt", "B"}});
        t.commit();
    }
    SerienRechnung dialog;
    dialog.show();
    d->answer(Answer::No);
    // With K1 and K2 there are 10,003 customers to mark. The question comes at 10,000, and
    // answering No stops there but keeps the marks already set.
    dialog.Command1_Click(2);
    EXPECT_TRUE(d->showed("Es sind bereits 10000 Datensätze markiert. Soll weiter markiert werden?"));
    EXPECT_EQ(dialog.TDBGrid1->selectedCount(), 10000);
}

} // namespace
} // namespace zarfin
