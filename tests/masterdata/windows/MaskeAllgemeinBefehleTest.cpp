// The master-data window writing: new records with their number and as copies,
// saving with the stamp, the bank warnings and the key cascade, changing a
// record another workstation holds, deleting, cancelling, the command table
// under user rights, the mail composer called for the shown account, and the
// keyboard commands.
#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/Iban.h"
#include "correspondence/EmailAufruf.h"
#include "masterdata/ProtokollAufruf.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "masks/windows/Maskenbereich.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Workspace.h"
#include "shell/Befehlstabelle.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "shell/windows/Rechner.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "support/PdfPrüfung.h"
#include "support/Standardreports.h"
#include "support/VollerDatenträger.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace zarfin {
namespace {

// Part of the refusal shown when the user lacks a right. showed finds it within the longer
// message.
const QString kVerweigert = "Diese Aktion ist über die Benutzerverwaltung";

// Fixture for the commands that write. It holds two articles and two customers with a gap between
// their numbers, opens one window at a time and gives the tests short ways to count rows, read the
// shown key, fill an input and send a key. Results are checked both in the window and in the
// tables, since an edit lives in the inputs until it is saved.
struct Befehle : test::OffeneFirma {
    std::unique_ptr<MaskeAllgemein> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        // Number 00042 stays free between the two articles, as K2 does between the customers. The
        // tests on counters, key changes and copies build on these gaps.
        ausführen("INSERT INTO Artikel (Nummer, Suchname) VALUES ('00041', 'Schraube')");
        ausführen("INSERT INTO Artikel (Nummer, Suchname) VALUES ('00043', 'Mutter')");
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Eins')");
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K3', 'Drei')");
    }
    void TearDown() override {
        // Ends the window before the base fixture closes the database that the window reads from.
        f.reset();
        OffeneFirma::TearDown();
    }
    // With dbFailOnError a failing statement raises an error, so a test does not go on with data
    // that was never written.
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    // The condition goes into the statement as it stands, so text values need their own quotes; "1
    // = 1" counts the whole table.
    qint64 anzahl(const QString& tabelle, const QString& bedingung) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) AS n FROM " + tabelle + " WHERE " + bedingung,
                                                         jet::dbOpenSnapshot);
        return rs.value("n").toLongLong();
    }
    // The kind decides which table is loaded: 1 articles, 2 customers, 4 text blocks. The window
    // has to be active because key presses and focus are tested. A failed wait is only recorded,
    // as ASSERT cannot be used in a function that returns a value.
    MaskeAllgemein& öffnen(int art) {
        // The window opened before is destroyed by this assignment, so references returned earlier
        // must not be used afterwards.
        f = std::make_unique<MaskeAllgemein>();
        f->daten(art);
        f->resize(1000, 600);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
    // The key of the record Data1 stands on, whatever the key field of the kind is called.
    QString schlüssel() const { return f->Data1.value(f->Schlüsselfeld).toString(); }
    // Inputs are found by the field they are bound to; a field without a line edit gives null.
    QLineEdit* eingabe(const QString& feld) const {
        for (QLineEdit* e : f->Maskenfläche->findChildren<QLineEdit*>())
            if (e->property("DataField").toString() == feld) return e;
        return nullptr;
    }
    // Replaces the whole text in one go, with no key events and no change of focus, so a check
    // that runs on leaving a field is not started. The ASSERT ends only this helper; the calling
    // test goes on.
    void tippen(const QString& feld, const QString& text) {
        QLineEdit* e = eingabe(feld);
        ASSERT_TRUE(e) << feld.toStdString();
        e->setText(text);
    }
    // A key as released with the list grid focused (or `ziel`).
    void taste(int qtTaste, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* ziel = nullptr) {
        QWidget* w = ziel ? ziel : f->TDBGrid1->view();
        w->setFocus();
        // The change of focus has to be processed before the key is sent.
        QApplication::processEvents();
        QTest::keyPress(w, Qt::Key(qtTaste), mod);
        QTest::keyRelease(w, Qt::Key(qtTaste), mod);
    }
};

TEST_F(Befehle, NewArticleTakesTheNextNumberIsStoredAtOnceAndMovesTheCounterOnSave) {
    // The counter holds the last number given out, from which the next one is worked out.
    EinstellungSchreiben("LetzteDatenNr2:", "00041");
    MaskeAllgemein& w = öffnen(1);
    // Asks for five digits, so the counter 00041 leads to 00042 with its zeros kept.
    w.Maske.MaskenKopf.FührendeNullen = 5;
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    EXPECT_TRUE(w.NeuerDatensatz);
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "00042");
    EXPECT_EQ(w.NeueNummer, "00042");
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00042'"), 1) << "stored before the user fills it in";
    EXPECT_EQ(eingabe("Nummer")->text(), "00042");
    tippen("Suchname", "Winkel");
    // During an edit "Neu" is the save: it writes the inputs, sets the stamp and returns to
    // browsing.
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00042' AND Suchname = 'Winkel' AND Geändert_am Is Not Null"), 1);
    // The counter moves only now. Had the edit been cancelled, the number would not have been used
    // up.
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), "00042");
    EXPECT_EQ(w.NeueNummer, "");
    EXPECT_EQ(schlüssel(), "00042");

    // A new number the user lowers leaves the counter.
    w.ActiveBar21_ToolClick("Neu");
    // The counter stands at 00042 and 00043 is already taken by "Mutter", so the search for a free
    // number goes one further.
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "00044");
    tippen("Nummer", "00030");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00030'"), 1);
    // The record stored at the start of the edit was renamed to 00030; no second row stays behind
    // under the proposed number.
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00044'"), 0);
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), "00042");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

TEST_F(Befehle, CancellingANewRecordRemovesItAndReturnsToTheRowBefore) {
    MaskeAllgemein& w = öffnen(1);
    // Row 1 is 00043, not the row shown on opening, so the check after the cancel can tell a
    // return to it from a jump to the top.
    w.TDBGrid1->setCurrentRow(1);
    QApplication::processEvents();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00044'"), 1);
    // During an edit this tool cancels it and leaves the window open, as the last check confirms.
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00044'"), 0);
    EXPECT_EQ(schlüssel(), "00043");
    EXPECT_TRUE(w.isVisible());
}

// Rows written for a new account while it was entered go with it when it is
// given up: the next account to take its number starts without them.
TEST_F(Befehle, CancellingANewAccountRemovesTheRowsWrittenForIt) {
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Neu");
    const QString nummer = w.AktuellerSchlüssel.toString();
    // Both rows are written past the window, in the way a delivery address or extra field entered
    // during the edit would already be in its table.
    ausführen("INSERT INTO Lieferanschrift (OPKontoNr, Anschrift) VALUES ('" + nummer + "', 'Lager Süd')");
    ausführen("INSERT INTO KundenVario (KundenNr, Variofeld1) VALUES ('" + nummer + "', 'Stammtisch')");
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = '" + nummer + "'"), 0);
    EXPECT_EQ(anzahl("Lieferanschrift", "OPKontoNr = '" + nummer + "'"), 0);
    EXPECT_EQ(anzahl("KundenVario", "KundenNr = '" + nummer + "'"), 0);
    // K1 and K3 are untouched: the removal is limited to the number given up.
    EXPECT_EQ(anzahl("Kunden", "1 = 1"), 2);
}

// On a full disk the new article's save names the disk and stores nothing;
// "Abbruch" cannot take the record stored at "Neu" away again and says so,
// naming it, where it used to end the edit without a word.
TEST_F(Befehle, CancellingANewRecordOnAFullDiskTellsThatItStays) {
    MaskeAllgemein& w = öffnen(1);
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    const QString nummer = w.AktuellerSchlüssel.toString();
    tippen("Suchname", "Winkel");
    {
        // The disk counts as full only while this object lives. The failing save and the cancel
        // both run inside the block, and the table is read after it.
        const test::VollerDatenträger voll;
        w.ActiveBar21_ToolClick("Neu");
        EXPECT_TRUE(w.BearbeitungsModus);
        // 3026 is the engine's number for too little disk space; the edit stays open after it.
        EXPECT_TRUE(d->showed("Nr: 3026")) << d->texts().join('\n').toStdString();
        d->clear();
        w.ActiveBar21_ToolClick("Schließen");
    }
    EXPECT_FALSE(w.BearbeitungsModus);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Der neue Datensatz \u201E" + nummer +
                                      "\u201C wurde nicht gespeichert, konnte aber nicht wieder entfernt werden!\r\r"
                                      "Nr: 3026\rBeschreibung: Nicht genügend Speicherplatz auf dem Datenträger.\r\r"
                                      "Er bleibt mit dieser Nummer in der Liste, bis Sie ihn löschen.");
    // The row from the start of the edit is still there and has no name, because "Winkel" existed
    // only in the input.
    EXPECT_EQ(anzahl("Artikel", "Nummer = '" + nummer + "' AND Suchname Is Null"), 1);
    // The failure is meant to reach the error log, so exactly one entry is announced to the check
    // of that log.
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Befehle, CopyKeepsTheFieldsButTheRevenueAndTakesTheNewNumber) {
    // Gives the source both kinds of field: two revenue figures that a copy must drop and a
    // description that it must keep.
    ausführen("UPDATE Artikel SET Umsatz = 12, UmsatzVorjahr = 3, Bezeichnung = 'Stahl' WHERE Nummer = '00041'");
    MaskeAllgemein& w = öffnen(1);
    // Shift+F9 starts a copy of the record shown, here 00041 as the first in the list.
    taste(Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_TRUE(w.BearbeitungsModus);
    // The mark for a copy is already cleared once the edit has begun, so the next new record does
    // not turn into a copy as well.
    EXPECT_FALSE(w.NeuAlsKopie);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00044' AND Suchname = 'Schraube' AND Bezeichnung = 'Stahl' AND Umsatz Is Null "
                                "AND UmsatzVorjahr Is Null"),
              1);
}

TEST_F(Befehle, NewPersonsAccountAsksCustomerOrSupplierAndCountsItsOwnCounter) {
    MaskeAllgemein& w = öffnen(2);
    // Without the main window's popup the default choice, a customer, holds.
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    EXPECT_EQ(w.NummernSchlüssel, "LetzteDatenNr0:");
    // With no counter stored, the number follows the highest one in the table: after K3 comes K4.
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "K4");
    w.ActiveBar21_ToolClick("Neu");
    // The save leaves this counter empty; K4 is not written into it.
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr0:"), "");
}

TEST_F(Befehle, SavingWarnsOfBankDataAndCarriesAKeyChangeIntoTheDependents) {
    ausführen("INSERT INTO Kontakte (KundenNr) VALUES ('K1')");
    ausführen("INSERT INTO Rechnungsbuch (KundenNr) VALUES ('K1')");
    ausführen("INSERT INTO Erlöskonten (KundenNr) VALUES ('K1')");
    // K2 has a revenue account although no such customer exists. Renaming K1 to K2 would give that
    // account a second row with the same key.
    ausführen("INSERT INTO Erlöskonten (KundenNr) VALUES ('K2')");
    MaskeAllgemein& w = öffnen(2);
    ASSERT_EQ(schlüssel(), "K1");
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    tippen("OPKontoNr", "K2");
    ASSERT_TRUE(eingabe("BankBIC"));
    // Nine characters, while a BIC has 8 or 11, so the check must warn.
    tippen("BankBIC", "COBADEFFX");
    // The leftover revenue account of K2 refuses the cascade: nothing changes, the edit stays.
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_TRUE(d->showed("Fehler beim Speichern der Daten!")) << d->texts().join('\n').toStdString();
    // 3022 is the engine's refusal of a duplicate key.
    EXPECT_TRUE(d->showed("Nr: 3022"));
    EXPECT_FALSE(d->showed("Fehler beim Speichern des neuen Datensatzes!")) << "one box tells the engine's refusal";
    // The change of the customer and that of its contacts are undone together, so no dependent row
    // points to a number that was never saved.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND BankBIC Is Null"), 1);
    EXPECT_EQ(anzahl("Kontakte", "KundenNr = 'K1'"), 1);
    EXPECT_EQ(eingabe("OPKontoNr")->text(), "K2");
    EXPECT_EQ(eingabe("BankBIC")->text(), "COBADEFFX");
    // The warning comes before the write and does not stop it; the empty IBAN is not checked.
    EXPECT_TRUE(d->showed("Es wurden Fehler beim Prüfen der BIC festgestellt!\rDie BIC besteht aus 8 oder 11 Zeichen."));
    EXPECT_FALSE(d->showed("IBAN"));
    // With the conflicting row gone, the same inputs save at the second try without being typed
    // again.
    ausführen("DELETE * FROM Erlöskonten WHERE KundenNr = 'K2'");
    d->clear();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K2'"), 1);
    EXPECT_EQ(anzahl("Kontakte", "KundenNr = 'K2'"), 1);
    EXPECT_EQ(anzahl("Rechnungsbuch", "KundenNr = 'K2'"), 1);
    EXPECT_EQ(anzahl("Erlöskonten", "KundenNr = 'K2'"), 1);
    // A log row is written only when the log is switched on, so the expected count follows the
    // setting.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K2' AND Suchname = 'Eins'"), StammdatenProtokollAktiv ? 1 : 0);
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "K2");
}

TEST_F(Befehle, ChangingOrDeletingARecordLockedElsewhereIsRefusedAndKeepsEverything) {
    ausführen("INSERT INTO Kontakte (KundenNr) VALUES ('K1')");
    MaskeAllgemein& w = öffnen(2);
    // A second connection to the same file plays the other workstation.
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    jet::Recordset fremd = andere.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoNr = 'K1'", jet::dbOpenDynaset, 0,
                                                jet::dbPessimistic);
    // Under pessimistic locking Edit takes the lock at once and holds it until Update or
    // CancelUpdate.
    fremd.Edit();
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_TRUE(d->showed("Fehler beim Versuch, die Daten zu ändern!\r\rNr: 3260")) << d->texts().join('\n').toStdString();
    d->clear();
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->showed("Fehler beim Löschen des Datensatzes!\rNr: 3260")) << d->texts().join('\n').toStdString();
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 1);
    // The contact is still there: a deletion refused at the customer must not have removed its
    // dependents already.
    EXPECT_EQ(anzahl("Kontakte", "KundenNr = 'K1'"), 1);
    // Gives up the lock without writing, so the deletion below meets a free record.
    fremd.CancelUpdate();
    andere.Close();

    // Free again: the deletion takes the dependents, and the list stands on the row that followed.
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 0);
    EXPECT_EQ(anzahl("Kontakte", "KundenNr = 'K1'"), 0);
    EXPECT_EQ(schlüssel(), "K3");
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(w.Data1.RecordCount(), 0);
    // With an empty list there is nothing to delete, and the tool shows that by being disabled.
    EXPECT_FALSE(w.WerkzeugBand->tool("Löschen")->enabled);
}

// After the lock message the window browses; changing it later starts from what
// the other workstation saved, so nothing it read before is written back, and
// the save finds the record under the key the other one gave it.
TEST_F(Befehle, ASecondWorkstationNeverWritesBackWhatItReadBeforeTheFirstSaved) {
    MaskeAllgemein& w = öffnen(2);
    ASSERT_EQ(schlüssel(), "K1");
    EXPECT_EQ(eingabe("Suchname")->text(), "Eins");
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    jet::Recordset fremd = andere.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoNr = 'K1'", jet::dbOpenDynaset, 0,
                                                jet::dbPessimistic);
    fremd.Edit();
    // The other side changes a plain field and the key itself, but holds both back until after the
    // first attempt here has been refused.
    fremd.setValue("Suchname", "Vom ersten Platz");
    fremd.setValue("OPKontoNr", "K2");
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_TRUE(d->showed("Nr: 3260"));
    // Writes the changes and drops the lock; the window still shows "Eins" under K1 at this point.
    fremd.Update();
    d->clear();

    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    // Starting the edit has read the record afresh, or the old name would now be saved over the
    // new one.
    EXPECT_EQ(eingabe("Suchname")->text(), "Vom ersten Platz");
    tippen("Adresse2", "Zweiter Platz 2");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus) << d->texts().join('\n').toStdString();
    // One row has to carry the other workstation's key and name together with the address typed
    // here.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K2' AND Suchname = 'Vom ersten Platz' AND Adresse2 = 'Zweiter Platz 2'"), 1);
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "K2");
    // The save has given the record free.
    EXPECT_NO_THROW(fremd.Edit());
    fremd.CancelUpdate();
    andere.Close();
}

// Under optimistic locking a save that finds the record changed since it was
// read refuses with the engine's message and keeps what the user typed.
TEST_F(Befehle, AnOptimisticSaveOfARecordChangedMeanwhileIsRefusedAndKeepsTheInput) {
    // Set before the window opens and starts its edit. In this mode the record is not locked while
    // it is being edited, so a conflict comes to light only at the save.
    SperrModus = 3;
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    tippen("Adresse2", "Meine Eingabe");
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    // This succeeds in the middle of the edit, which under the pessimistic mode of the tests above
    // would meet a lock.
    andere.Execute("UPDATE Kunden SET Suchname = 'Anderswo' WHERE OPKontoNr = 'K1'", jet::dbFailOnError);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(d->showed("Nr: 3197")) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_EQ(eingabe("Adresse2")->text(), "Meine Eingabe");
    // The other change stands, and nothing of the refused save has reached the table.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND Suchname = 'Anderswo' AND Adresse2 Is Null"), 1);
    andere.Close();
}

// Deleting a customer or article that documents, journal rows or open items
// refer to asks first, naming them, whatever "LöschAbfrage" says.
TEST_F(Befehle, DeletingARecordThatDocumentsReferToAsksFirstNamingThem) {
    // With the general question switched off, a box can come only from the references to the
    // record.
    LöschAbfrageAktiv = false;
    // Both places marked %1 are filled by the one argument: for n = 1 the row gets the number 1
    // and the name R-1.
    for (int n = 1; n <= 4; ++n)
        ausführen(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (%1, 'R', 'R-%1', 'K1')").arg(n));
    // Article 00043 stands on three lines but in only two transactions, once in 1 and twice in 2.
    // The question has to count transactions, so it says 2.
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (1, 1, 'A', '00043')");
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (2, 1, 'A', '00043')");
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (2, 2, 'A', '00043')");
    // Of the two entries only the one with a rest of 10 is open, which gives the "davon 1 offener
    // Posten" in the message.
    ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, Rest) VALUES (1, 'K1', 10)");
    ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, Rest) VALUES (2, 'K1', 0)");
    MaskeAllgemein& w = öffnen(2);
    ASSERT_EQ(schlüssel(), "K1");
    // Answers are queued before the click, because the box is answered while the command is still
    // running.
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Löschen");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text,
              "Auf diesen Kunden beziehen sich 4 Vorgänge und 2 Einträge im Rechnungsbuch (davon 1 offener Posten).\r\r"
              "Die Vorgänge behalten ihre eigenen Angaben, doch der Kontenstamm mit seiner Historie wäre nach dem "
              "Löschen verloren.\r\rMöchten Sie den Datensatz trotzdem löschen?");
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 1);
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 0);
    EXPECT_EQ(anzahl("Vorgang", "KundenNr = 'K1'"), 4) << "the documents keep their own copy";
    d->clear();
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->shown().empty()) << "nothing refers to K3: the setting decides";
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K3'"), 0);

    // This replaces the customers' window, so w is not used from here on.
    MaskeAllgemein& artikel = öffnen(1);
    artikel.TDBGrid1->setCurrentRow(1);
    QApplication::processEvents();
    ASSERT_EQ(schlüssel(), "00043");
    d->answer(dialogs::Answer::No);
    artikel.ActiveBar21_ToolClick("Löschen");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Auf diesen Artikel beziehen sich 2 Vorgänge.\r\r"))
        << d->shown()[0].text.toStdString();
    EXPECT_EQ(anzahl("Artikel", "Nummer = '00043'"), 1);
}

// Closing the window during an edit asks as the own cancel does: stay, save or discard.
TEST_F(Befehle, ClosingDuringAnEditAsksToSaveDiscardOrStay) {
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    tippen("Suchname", "Gespeichert");
    d->answer(dialogs::Answer::Cancel);
    // close returns false when the window refuses to go, which is what "Abbrechen" has to bring
    // about.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(d->showed("Der Datensatz wird gerade bearbeitet.\r\rSollen die Änderungen gespeichert werden?"));
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_EQ(eingabe("Suchname")->text(), "Gespeichert");
    d->answer(dialogs::Answer::Yes);
    // "Ja" saves first and lets the window go only after that has worked.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(anzahl("Kunden", "Suchname = 'Gespeichert'"), 1);

    MaskeAllgemein& zweites = öffnen(2);
    zweites.ActiveBar21_ToolClick("Ändern");
    tippen("Suchname", "Verworfen");
    d->answer(dialogs::Answer::No);
    // "Nein" also lets the window close, but what was typed is dropped, as the counts below show.
    EXPECT_TRUE(zweites.close());
    EXPECT_EQ(anzahl("Kunden", "Suchname = 'Verworfen'"), 0);
    EXPECT_EQ(anzahl("Kunden", "Suchname = 'Gespeichert'"), 1);
}

// "Neu" stores the record at once: closed with nothing typed, in any kind's
// window, it goes again without a question; an edit of an existing record
// with nothing typed ends as quietly and leaves the record as it was.
TEST_F(Befehle, ClosingWithNothingTypedAsksNothingAndLeavesNoRecordBehind) {
    // Kind 4 needs an existing record for the second half of the loop, where one is opened for
    // change.
    ausführen("INSERT INTO Textbausteine (Nummer, Suchname) VALUES ('1', 'Gruß')");
    struct Fall {
        int art;
        const char* tabelle;
    };
    for (const Fall fall : {Fall{1, "Artikel"}, Fall{2, "Kunden"}, Fall{4, "Textbausteine"}}) {
        SCOPED_TRACE(fall.tabelle);
        // Taken anew in each round, so the check does not depend on how many rows a table starts
        // with.
        const qint64 vorher = anzahl(fall.tabelle, "1 = 1");
        MaskeAllgemein& w = öffnen(fall.art);
        w.ActiveBar21_ToolClick("Neu");
        ASSERT_TRUE(w.BearbeitungsModus);
        // The row exists before anything is typed, which is why closing has something to remove at
        // all.
        ASSERT_EQ(anzahl(fall.tabelle, "1 = 1"), vorher + 1);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(anzahl(fall.tabelle, "1 = 1"), vorher);

        MaskeAllgemein& zweites = öffnen(fall.art);
        zweites.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(zweites.BearbeitungsModus);
        EXPECT_TRUE(zweites.close());
        // The stamp is set by a save, so an empty one in every row shows that closing saved
        // nothing.
        EXPECT_EQ(anzahl(fall.tabelle, "Geändert_am Is Not Null"), 0);
    }
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

// Typed into a new record, closing asks; "Ja" saves through the window's own
// checks, and a refusal keeps the window open with the input and says why.
TEST_F(Befehle, ClosingATypedNewRecordSavesItOnlyThroughTheChecks) {
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Neu");
    // Kept because the number in the input is changed below, while the stored row still carries
    // the proposal.
    const QString vorschlag = w.AktuellerSchlüssel.toString();
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = '" + vorschlag + "' AND OPKontoArt = 'K'"), 1)
        << "stored at once with the kind chosen";
    // K1 is taken, so the save started by "Ja" has to be refused.
    tippen("OPKontoNr", "K1");
    tippen("Suchname", "Neukunde");
    d->answer(dialogs::Answer::Yes);
    // The refused save also stops the closing, since the input would otherwise be lost with the
    // window.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?"));
    EXPECT_TRUE(d->showed("\u201EK1\u201C ist bereits vergeben")) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_EQ(eingabe("Suchname")->text(), "Neukunde");

    // K2 is free, so the same answer now saves and closes.
    tippen("OPKontoNr", "K2");
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K2' AND Suchname = 'Neukunde' AND OPKontoArt = 'K'"), 1);
    // The stored row was renamed from the proposal to K2; nothing remains under the old number.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = '" + vorschlag + "'"), 0);
}

TEST_F(Befehle, EveryCommandActsOrIsRefusedByItsRight) {
    struct Fall {
        int art;
        const char* werkzeug;
        long recht; // 0: none
    };
    // Each row names a kind, a tool and the index of the right that governs it. The same tool can
    // hang on different rights by kind: "Neu" needs 40 for articles, 34 for customers and 43 for
    // text blocks.
    const Fall fälle[] = {
        {1, "Neu", 40},       {2, "Neu", 34},       {4, "Neu", 43},      {1, "Ändern", 41},   {2, "Ändern", 35},
        {4, "Ändern", 44},    {1, "Löschen", 42},   {2, "Löschen", 36},  {4, "Löschen", 45},  {1, "Historie", 33},
        {2, "Historie", 32},  {1, "Protokoll", 33}, {2, "Protokoll", 32}, {4, "Protokoll", 33}, {1, "PreisInfo", 69},
        {2, "PreisInfo", 69}, {2, "Zahlungen", 57}, {2, "Mahnung", 39},   {2, "Briefe", 38},   {2, "Rechnung", 37},
        {2, "EMail", 0},      {2, "Kontakte", 0},   {1, "Drucken", 0},   {1, "Kopie", 0},
    };
    // The text blocks start out empty, and changing or deleting one needs a record to act on.
    ausführen("INSERT INTO Textbausteine (Nummer) VALUES ('T1')");
    StammdatenProtokollAktiv = true;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::to_string(fall.art) + " " + fall.werkzeug);
        MaskeAllgemein& w = öffnen(fall.art);
        ASSERT_TRUE(w.WerkzeugBand->tool(fall.werkzeug)) << "a tool of this kind";
        // The user management is switched on only for the click. All rights are granted and then
        // the one under test is taken away, so a refusal can come from that right alone.
        BenutzerverwaltungAktiv = true;
        AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
        if (fall.recht) AngemeldeterBenutzer.Rechte[fall.recht] = false;
        const qint64 vorher = w.Data1.RecordCount();
        d->clear();
        w.ActiveBar21_ToolClick(fall.werkzeug);
        // Compares in both directions: a tool with a right must be refused, and one without a
        // right must not be.
        EXPECT_EQ(d->showed(kVerweigert), fall.recht != 0) << d->texts().join('\n').toStdString();
        if (fall.recht) {
            EXPECT_FALSE(w.BearbeitungsModus);
            // A refused "Neu" or "Löschen" must not have changed the number of rows.
            EXPECT_EQ(w.Data1.RecordCount(), vorher);
        }
        // The signed-in user and the switch are global, so they are set back before the next round
        // opens its window.
        AngemeldeterBenutzer = {};
        BenutzerverwaltungAktiv = false;
        f.reset();
    }
}

// The list still shows a record another workstation deleted: a command on it
// says so instead of ending the program (the card print read the deleted
// record) or acting on the record shown before (the history of another article).
TEST_F(Befehle, CommandsOnARecordDeletedAtAnotherWorkstationSaySo) {
    StammdatenProtokollAktiv = true;
    for (const char* werkzeug : {"Drucken", "Kopie", "Historie", "PreisInfo", "Protokoll"}) {
        SCOPED_TRACE(werkzeug);
        MaskeAllgemein& w = öffnen(1);
        w.Data1.MoveLast();
        // The record was moved in code, so the window is told by hand to follow it.
        w.Data1_Reposition();
        ASSERT_EQ(schlüssel(), "00043");
        jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        // Deletes over a second connection, so the window's own list still shows the row.
        andere.Execute("DELETE FROM Artikel WHERE Nummer = '00043'", jet::dbFailOnError);
        andere.Close();
        d->clear();
        w.ActiveBar21_ToolClick(werkzeug);
        EXPECT_TRUE(d->showed("an einem anderen Arbeitsplatz gelöscht")) << d->texts().join('\n').toStdString();
        EXPECT_EQ(d->shown().size(), 1u);
        f.reset();
        // Puts the article back after the window has gone, so each tool starts from the same two
        // articles.
        ausführen("INSERT INTO Artikel (Nummer, Suchname) VALUES ('00043', 'Mutter')");
    }
}

// "Protokoll" hands the viewer the list, the shown key and kind; a record the
// viewer added back is in the list afterwards.
TEST_F(Befehle, ProtokollHandsTheViewerTheListAndReReadsItAfterAnUndo) {
    StammdatenProtokollAktiv = true;
    QStringList gesehen;
    BefehlRegistrieren(ProtokollBefehl, [&](const Befehlsaufruf& befehl) {
        // The payload is a pointer to the call record. any_cast gives null for another type, so
        // both the cast and the pointer inside it are checked.
        auto* const* aufruf = std::any_cast<ProtokollAufruf*>(&befehl.nutzlast);
        ASSERT_TRUE(aufruf && *aufruf);
        gesehen << (*aufruf)->SuchVorgabe + "|" + (*aufruf)->Suchfeld + "|" + QString::number((*aufruf)->Art) + "|" +
                       QString::number((*aufruf)->Daten.RecordCount());
        // Plays an undo in the viewer: a record comes back and the flag reports it, whereupon the
        // window has to read its list again and count 3 instead of 2.
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Zwei')");
        (*aufruf)->LöschAktion = true;
    });
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Protokoll");
    // The parts are the shown key, the key field, the kind and the number of rows in the list
    // handed over.
    EXPECT_EQ(gesehen, QStringList{"K1|OPKontoNr|2|2"});
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

// "EMail" hands the composer the shown account, its address from the mask's
// e-mail input and the call kind of persons' accounts.
TEST_F(Befehle, EMailCallsTheComposerWithTheShownAccountAndItsAddress) {
    // BTX is the column from which the mask's e-mail input takes the address.
    ausführen("UPDATE Kunden SET BTX = 'drei@example.com' WHERE OPKontoNr = 'K3'");
    QList<EmailAufruf> aufrufe;
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, [&aufrufe](const EmailAufruf& a) {
        aufrufe << a;
        return true;
    });
    MaskeAllgemein& w = öffnen(2);
    // Goes down the list until K3 is shown and ends at the last row at the latest; the check after
    // it catches the case that K3 was not found.
    for (qint64 zeile = 0; zeile < w.Data1.RecordCount() && schlüssel() != "K3"; ++zeile) w.TDBGrid1->setCurrentRow(zeile);
    ASSERT_EQ(schlüssel(), "K3");
    w.ActiveBar21_ToolClick("EMail");
    // The handler refers to a local list, so it is taken out before the test can return.
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, {});
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe[0].Email, "drei@example.com");
    EXPECT_EQ(aufrufe[0].Art, 2);
    EXPECT_EQ(aufrufe[0].Daten.value("OPKontoNr").toString(), "K3");
    EXPECT_FALSE(aufrufe[0].Serie);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

TEST_F(Befehle, HiddenOrDisabledToolsDoNothingWhoeverCallsThem) {
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    // In an edit these tools are not available, and the last name belongs to no tool. Called
    // directly, past the toolbar, they still must neither act nor show a box.
    for (const char* werkzeug : {"Löschen", "Historie", "Rechnung", "Kopie", "Unbekannt"}) w.ActiveBar21_ToolClick(werkzeug);
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_TRUE(d->shown().empty());
    w.ActiveBar21_ToolClick("Schließen");
    // Back in browse mode the tool is enabled again, but nothing is registered for it, so the
    // window says that the function is not available.
    w.ActiveBar21_ToolClick("Rechnung");
    EXPECT_TRUE(d->showed(NichtVerfügbarText("Rechnung"))) << d->texts().join('\n').toStdString();
}

TEST_F(Befehle, KeysActInBrowseModeOnly) {
    // The number stands only in the second phone field, so the search has to look beyond the
    // first.
    ausführen("UPDATE Kunden SET Telefon2 = '0221 12' WHERE OPKontoNr = 'K3'");
    MaskeAllgemein& w = öffnen(2);
    // Phone search: a number of the second field, then one nobody has.
    d->answerText(QString("0221 12"));
    taste(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(schlüssel(), "K3");
    // The apostrophe has to be treated as text in the search condition. Nobody has this number, so
    // the list stays on K3.
    d->answerText(QString("0'0"));
    taste(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(schlüssel(), "K3");
    taste(Qt::Key_F8);
    EXPECT_TRUE(w.Volltextsuche->hasFocus());
    taste(Qt::Key_F7);
    EXPECT_TRUE(w.PosSuche->hasFocus());

    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    // In an edit both keys must do nothing: a search would leave the record, and a copy would
    // start a second edit.
    taste(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, eingabe("Suchname"));
    taste(Qt::Key_F9, Qt::ShiftModifier, eingabe("Suchname"));
    EXPECT_FALSE(w.NeuAlsKopie);
    EXPECT_FALSE(w.NeuerDatensatz);
    // Esc in an input discards the edit.
    taste(Qt::Key_Escape, Qt::NoModifier, eingabe("Suchname"));
    EXPECT_FALSE(w.BearbeitungsModus);
    // Exactly the two queued answers were used, so the key pressed during the edit asked for no
    // number.
    EXPECT_EQ(d->pendingReplies(), 0u);
}

// F2 in an input of a record in edit: "Übernehmen" types the calculator's
// result into that input once the calculator has gone; a number keeps it when
// the window is active again, and F9 at once saves what arrived.
TEST_F(Befehle, CalculatorResultGoesIntoTheInputItWasOpenedFrom) {
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    for (const char* feld : {"Telefon1", "KreditLimit"}) {
        SCOPED_TRACE(feld);
        QLineEdit* eingabefeld = eingabe(feld);
        ASSERT_TRUE(eingabefeld);
        // The input may lie on another tab page, so the pages are brought forward one by one until
        // it shows. Click is emitted by hand to run what follows a change of page.
        for (int seite = 0; !eingabefeld->isVisible() && seite < w.Maskenfläche->C1Tab1()->tabCount(); ++seite) {
            w.Maskenfläche->C1Tab1()->setCurrentTab(seite);
            emit w.Maskenfläche->C1Tab1()->Click();
        }
        ASSERT_TRUE(eingabefeld->isVisible());
        // The calculator is modal, so what happens inside it has to be arranged before F2 opens
        // it.
        test::WennModal<Rechner>([](Rechner* rechner) {
            QTest::keyClicks(rechner->Text1, "3*4");
            rechner->commask[1]->click();
        });
        taste(Qt::Key_F2, Qt::NoModifier, eingabefeld);
        // The result is typed only after the calculator has closed, through events still waiting
        // at this point.
        QApplication::processEvents();
        QApplication::processEvents();
        // The window manager gives the window back after the result has been typed.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The product of 3 and 4 arrives formatted with two decimals, in the phone field too, as
        // it is entered as text.
        EXPECT_EQ(eingabefeld->text(), "12,00");
    }
    // Read before the save, to find the same customer in the table afterwards.
    const QString kunde = schlüssel();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus);
    jet::Recordset gespeichert = HauptDatenbank.OpenRecordset(
        "SELECT Telefon1, KreditLimit FROM Kunden WHERE OPKontoNr = '" + kunde + "'", jet::dbOpenSnapshot);
    EXPECT_EQ(gespeichert.value("Telefon1").toString(), "12,00");
    EXPECT_DOUBLE_EQ(gespeichert.value("KreditLimit").toDouble(), 12);
}

// A combo shows the shown record's own value, Null as empty, whatever record
// came before: browsing, after "Neu", a copy and "Abbruch"; what it shows is stored.
TEST_F(Befehle, ACombosValueIsAlwaysTheShownRecordsOwn) {
    const QString einmalig = "1-Einmaliger Einzug (Basis)";
    ausführen("UPDATE Kunden SET SEPALastschriftMandatArt = '" + einmalig + "' WHERE OPKontoNr = 'K1'");
    // With K5 added the rows are K1, K3 and K5, at 0, 1 and 2: a listed value, an empty one and
    // one that the combo's list does not contain.
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, SEPALastschriftMandatArt) VALUES ('K5', 'Fünf', 'alte Art')");
    MaskeAllgemein& w = öffnen(2);
    grid::TDBCombo* art = w.Maskenfläche->MskCB(6);
    ASSERT_TRUE(art);
    // Selects a row and lets the window follow before the combo is read.
    const auto gehe = [&w](int zeile) {
        w.TDBGrid1->setCurrentRow(zeile);
        QApplication::processEvents();
    };
    EXPECT_EQ(art->text(), einmalig);
    gehe(2);
    ASSERT_EQ(schlüssel(), "K5");
    EXPECT_EQ(art->text(), "alte Art") << "a value the list lacks shows as it is";
    gehe(1);
    ASSERT_EQ(schlüssel(), "K3");
    EXPECT_EQ(art->text(), "");
    // Null and not an empty text, so that saving does not turn a missing value into an empty one.
    EXPECT_TRUE(art->BoundText().isNull());
    gehe(0);
    ASSERT_EQ(art->text(), einmalig);
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    // K1's value was on display just before, so one carried over would show here.
    EXPECT_EQ(art->text(), "") << "a new record starts without the value shown before";
    w.ActiveBar21_ToolClick("Schließen");
    ASSERT_FALSE(w.BearbeitungsModus);
    EXPECT_EQ(art->text(), einmalig);
    // A copy shows and stores the copied value; a new record stores what it shows.
    taste(Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_TRUE(w.BearbeitungsModus);
    EXPECT_EQ(art->text(), einmalig);
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_FALSE(w.BearbeitungsModus) << d->texts().join('\n').toStdString();
    // One is K1 itself and the other the copy, so the value was stored and not merely displayed.
    EXPECT_EQ(anzahl("Kunden", "SEPALastschriftMandatArt = '" + einmalig + "'"), 2);
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.BearbeitungsModus);
    const QString nummer = w.AktuellerSchlüssel.toString();
    EXPECT_EQ(art->text(), "");
    w.ActiveBar21_ToolClick("Neu");
    // The record before this one was the copy with a value; the new row must not have taken it
    // over.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = '" + nummer + "' AND SEPALastschriftMandatArt Is Null"), 1);
}

// Every save stamps the record, also one whose only change came from the
// bank-data derivation, which leaves the inputs as the edit holds them.
TEST_F(Befehle, SavingAfterTheBankDataDerivationStampsTheRecord) {
    // Stands in for the conversion dialog and puts the IBAN together from fixed digits, bank code
    // and account: DE89, 37040044 and 0532013000 give DE89370400440532013000.
    IbanUmrechnungsDialogSetzen([](const QString& blz, const QString& konto) {
        return std::optional<IbanUmrechnung>(IbanUmrechnung{"COBADEFFXXX", "DE89" + blz + konto, "0 - ok"});
    });
    // An old stamp with another name lets the check after the save tell a fresh one from what was
    // there before.
    ausführen("UPDATE Kunden SET BankBLZ = '37040044', BankKontoNr = '0532013000', Geändert_am = #01-02-2020#, "
              "Geändert_durch = 'Früher' WHERE OPKontoNr = 'K1'");
    MaskeAllgemein& w = öffnen(2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    // The key goes to an input because the record is being edited; the derived data then land in
    // the inputs and not in the table.
    taste(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, eingabe("Suchname"));
    ASSERT_EQ(w.EingabetextLesen("BankIBAN"), "DE89370400440532013000");
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_FALSE(w.BearbeitungsModus) << d->texts().join('\n').toStdString();
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND BankIBAN = 'DE89370400440532013000' AND Geändert_am > #01-02-2020# "
                               "AND Geändert_durch <> 'Früher'"),
              1);
    // The replacement is global and is taken out again for the tests that follow.
    IbanUmrechnungsDialogSetzen({});
}

TEST_F(Befehle, IbanDerivationInBrowseModeNeedsTheChangeRightAndStampsTheRecord) {
    IbanUmrechnungsDialogSetzen([](const QString& blz, const QString& konto) {
        return std::optional<IbanUmrechnung>(IbanUmrechnung{"COBADEFFXXX", "DE89" + blz + konto, "0 - ok"});
    });
    ausführen("UPDATE Kunden SET BankBLZ = '37040044', BankKontoNr = '0532013000' WHERE OPKontoNr = 'K1'");
    MaskeAllgemein& w = öffnen(2);
    BenutzerverwaltungAktiv = true;
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    // 35 is the right to change customers, the same one that the table of commands checks for
    // "Ändern".
    AngemeldeterBenutzer.Rechte[35] = false;
    taste(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(d->showed(kVerweigert));
    EXPECT_EQ(anzahl("Kunden", "BankIBAN Is Not Null"), 0);
    AngemeldeterBenutzer.Rechte[35] = true;
    // Switched on so that the derivation in browse mode, which writes straight to the table, has
    // to leave a log row too.
    StammdatenProtokollAktiv = true;
    taste(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND BankIBAN = 'DE89370400440532013000' AND BankBIC = 'COBADEFFXXX' "
                               "AND Geändert_am Is Not Null"),
              1);
    // The log keeps the state from before the change, hence without an IBAN.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K1' AND BankIBAN Is Null"), 1);
    EXPECT_FALSE(w.BearbeitungsModus);

    // While the record is edited the derived bank data go into the inputs and are stored with the save.
    ausführen("UPDATE Kunden SET BankBLZ = '10020030', BankKontoNr = '1234567890' WHERE OPKontoNr = 'K1'");
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    tippen("Suchname", "Eins & Söhne");
    taste(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, eingabe("Suchname"));
    EXPECT_EQ(w.EingabetextLesen("BankIBAN"), "DE89100200301234567890");
    EXPECT_EQ(eingabe("Suchname")->text(), "Eins & Söhne") << "what was typed before stays";
    // Until the save the new IBAN stands only in the input.
    EXPECT_EQ(anzahl("Kunden", "BankIBAN = 'DE89100200301234567890'"), 0);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.BearbeitungsModus) << d->texts().join('\n').toStdString();
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND BankIBAN = 'DE89100200301234567890' AND Suchname = 'Eins & Söhne'"),
              1);
    IbanUmrechnungsDialogSetzen({});
}

// "Briefe" for the customer shown: the letter carries that customer's address
// and number, as the serial letter of a list does.
TEST_F(Befehle, BriefAnDenGezeigtenKundenTrägtSeineAnschriftUndNummer) {
    ausführen("UPDATE Kunden SET Adresse1 = 'Drei & Co', Adresse2 = 'Lindenweg 4', Adresse3 = '12345 Musterstadt', "
              "Briefanrede = 'Sehr geehrter Herr Drei,' WHERE OPKontoNr = 'K3'");
    ReportOrdner = dir.path() + "/";
    DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(test::testStandardreports()));
    DruckjobÖffnen();
    // The two dialogs on the way to the letter are replaced by handlers that confirm at once, so
    // the whole print run goes through without a user.
    BefehlRegistrieren("Brieftexte", [](const Befehlsaufruf&) { DruckAusgabeParameter.DialogAktion = 1; });
    // The second handler fills in what the print dialog would return: the report file, one copy,
    // and a PDF in the test's own folder.
    BefehlRegistrieren("DruckdialogListe", [this](const Befehlsaufruf&) {
        TDruckAusgabeParameter& p = DruckAusgabeParameter;
        p.DialogAktion = 1;
        p.ReportDatei = ReportOrdner + "KundenBrief1.CRD";
        p.ReportProjektArt = 3;
        p.AusgabeZiel = 8;
        p.KopienAnzahl = 1;
        p.ExportFormat = "PDF";
        p.ExportOrdner = dir.path() + "/";
        p.ExportDateiname = "brief.pdf";
    });
    MaskeAllgemein& w = öffnen(2);
    // The last customer is chosen so that a letter made for the first in the list would be
    // noticed.
    w.Data1.MoveLast();
    w.Data1_Reposition();
    ASSERT_EQ(schlüssel(), "K3");
    w.ActiveBar21_ToolClick("Briefe");
    // Both handlers are taken out and the print job is closed before the finished file is read.
    BefehlRegistrieren("Brieftexte", {});
    BefehlRegistrieren("DruckdialogListe", {});
    DruckjobSchließen();
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    // Text taken from a PDF can be broken up by line ends and runs of spaces; simplified reduces
    // them to single spaces so that the search below finds each part.
    const QString text = test::PdfText(dir.file("brief.pdf")).simplified();
    for (const char* teil : {"Drei & Co", "Lindenweg 4", "12345 Musterstadt", "Kundennummer:", "K3", "Sehr geehrter Herr Drei,"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
    // K1 is named "Eins"; its name would show that the letter was printed for the whole list.
    EXPECT_FALSE(text.contains("Eins")) << "only the customer shown";
}

} // namespace
} // namespace zarfin
