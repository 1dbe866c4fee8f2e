// The transaction window driven offscreen: loading the overview, the filters,
// the tool states per mode, new with cancel, change under another
// workstation's lock, delete of posted and vanished rows, the later commands
// and the main window's command, the composer called with the customer's address,
// and the keys of the line grid's cells against the window's own.
#include "banking/Lastschriftaufruf.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/SystemAbfragen.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/EmailAufruf.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/report/windows/RtfEditor.h"
#include "platform/jet/Workspace.h"
#include "shell/Programmstart.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"
#include "shell/windows/StartHinweiseAnzeigen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FreieWerkzeuge.h"
#include "support/Mehrfachklick.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "support/PopupKlick.h"
#include "support/VollerDatenträger.h"
#include "support/Zellentaste.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "transactions/ERgAufruf.h"
#include "transactions/Provisionsaufruf.h"
#include "transactions/Zeilenmitnahme.h"
#include "transactions/VorgangDaten.h"
#include "transactions/Vorgangsaufruf.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace zarfin {
namespace {

// Drives the transaction window against a freshly opened company database and checks both sides,
// the window's public state and the rows it leaves behind. The fixture stores three transactions,
// shows the window and offers helpers that read the overview, move it to a transaction and count
// stored rows. Tests act through the calls the user's input would reach (tool clicks, keys, combo
// signals) and read the messages shown from the recorder d. Answers to questions are queued before
// the action that asks. Windows opened by öffnen belong to f, those opened through the main window
// belong to that window.
struct Fenster : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;

    // The base comes first because the inserts need HauptDatenbank open. The overview lists these
    // rows by their IdentNr as N-1, R-1, R-2, so row 0 is transaction 2, row 1 is the posted
    // transaction 3 and row 2 is transaction 1. Tests that use setCurrentRow, or that act without
    // choosing a row, rely on this order.
    void SetUp() override {
        OffeneFirma::SetUp();
        SperrModus = 2;
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker Müller')",
                               jet::dbFailOnError);
        vorgang(1, "R", "R-2", false, "K1");
        vorgang(2, "N", "N-1", false, "");
        vorgang(3, "R", "R-1", true, "K1");
    }
    // The window goes before the base tears the company down, because it still holds recordsets
    // such as Data1 and Data1Vorgang on that database.
    void TearDown() override {
        f.reset();
        OffeneFirma::TearDown();
    }
    // The five arguments fill the placeholders in the order of the column list; every row is
    // active and carries the same date. The date literal puts the month first, so #12-01-2026# is
    // the first of December and appears as 01.12.2026 in the window's caption. dbFailOnError turns
    // a rejected insert into an error instead of a silently missing row.
    void vorgang(int nummer, const char* art, const char* ident, bool verbucht, const char* kunde) {
        HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Verbucht, KundenNr, Aktiv, "
                               "VorgangsDatum) VALUES (?, ?, ?, ?, ?, True, #12-01-2026#)",
                               jet::dbFailOnError, {nummer, art, ident, verbucht, kunde});
    }
    // Takes a window prepared by the caller or builds a new one. The default argument is evaluated
    // before the assignment, so on a second call the new window is constructed while the old one
    // still exists, and only then is the old one destroyed. References from an earlier call dangle
    // from that point. A test that needs the old window gone first has to reset f itself.
    Vorgangsmaske& öffnen(std::unique_ptr<Vorgangsmaske> fenster = std::make_unique<Vorgangsmaske>()) {
        f = std::move(fenster);
        f->resize(1000, 600);
        f->show();
        return *f;
    }
    // Walks a clone, so the window's own current row does not move while the list is read. The
    // empty case returns early because MoveFirst needs at least one row. The result keeps the
    // order of the overview, which the tests compare as well.
    QStringList idents() const {
        QStringList s;
        jet::Recordset rs = f->Data1.Clone();
        if (rs.RecordCount() == 0) return s;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) s << rs.value("IdentNr").toString();
        return s;
    }
    QStringList frei() const { return test::FreieWerkzeuge(*f->WerkzeugBand); }
    // The transaction window the shown main window's command opens; nullptr when none.
    static Vorgangsmaske* vorgangsfenster(MDIForm1& haupt) {
        // The main window must be shown and reported as loaded, and both command sets registered,
        // before the menu click, since the click finds the transaction window through those
        // commands. A count other than one subwindow, or a subwindow of another type, gives
        // nullptr, so callers assert the pointer before using it. The window belongs to the main
        // window and f stays empty.
        haupt.show();
        FensterGeladen(&haupt);
        ShellBefehleRegistrieren();
        VorgangBefehleRegistrieren();
        bars::Tool vorgang;
        vorgang.name = "miBearbeiten";
        haupt.ActiveBar21_ToolClick(vorgang);
        if (haupt.mdiArea()->subWindowList().size() != 1) return nullptr;
        return qobject_cast<Vorgangsmaske*>(haupt.mdiArea()->subWindowList().first()->widget());
    }
    // That window on document 1 in change mode, its first line current.
    static Vorgangsmaske* ersterVorgangInÄnderung(MDIForm1& haupt) {
        Vorgangsmaske* w = vorgangsfenster(haupt);
        if (!w) return nullptr;
        aufNummer(*w, 1);
        w->ActiveBar21_ToolClick("Ändern");
        // A fatal assertion inside aufNummer leaves only that helper, not this one. The number is
        // therefore checked again here, so that a window standing on another transaction comes
        // back as nullptr instead of being edited by the test.
        if (!w->VorgangInBearbeitung || w->Data1Vorgang.value("Nummer").toInt() != 1) return nullptr;
        w->TDBGrid2->setCurrentRow(0);
        return w;
    }
    // The overview on the transaction with that number.
    static void aufNummer(Vorgangsmaske& w, int nummer) {
        // Searches in a clone and hands its bookmark to the grid; bookmarks are interchangeable
        // between a recordset and its clone. The header recordset Data1Vorgang follows the
        // overview once the pending events have run, hence processEvents before the check.
        jet::Recordset liste = w.Data1.Clone();
        liste.FindFirst("Nummer = " + QString::number(nummer));
        w.TDBGrid1->setBookmark(liste.Bookmark());
        QApplication::processEvents();
        ASSERT_EQ(w.Data1Vorgang.value("Nummer").toInt(), nummer);
    }
    // Counts in the database and not in the window, so it also sees rows the overview filters out
    // or has not read again. The condition "True" counts every transaction.
    int anzahl(const QString& bedingung) {
        jet::Recordset rs =
            HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Vorgang WHERE " + bedingung, jet::dbOpenSnapshot);
        return rs.value(0).toInt();
    }
};

TEST_F(Fenster, LädtDieÜbersichtMitFilternTitelUndWerkzeugen) {
    Vorgangsmaske& w = öffnen();
    EXPECT_EQ(w.windowTitle(), "Vorgänge bearbeiten");
    EXPECT_TRUE(w.EreignisseAktiv);
    // The transactions were stored as 1, 2, 3 but are listed as 2, 3, 1, which shows the ordering
    // by IdentNr. N-1 is thus the current row after loading, and the caption below describes it
    // with an empty customer.
    EXPECT_EQ(idents(), (QStringList{"N-1", "R-1", "R-2"}));
    EXPECT_EQ(w.Combo1[0]->count(), 7);
    EXPECT_EQ(w.Combo1[0]->itemText(1), "Rechnung");
    EXPECT_EQ(w.Combo1[1]->count(), 14);
    EXPECT_EQ(w.NrSuchvorlage->currentText(), "Keine Suchanfrage ausgewählt");
    EXPECT_EQ(w.SSDBData1->caption(), "Angebot  N-1  vom: 01.12.2026\r\nKunde:  ");
    EXPECT_FALSE(frei().contains("Kopieren"));
    EXPECT_TRUE(frei().contains("Ändern"));

    // Kind filter, then a full-text word on top of it; clearing the text requeries at once.
    w.Combo1[0]->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user.
    // The test emits it itself, because the window requeries on that signal.
    emit w.Combo1[0]->activated(1);
    EXPECT_EQ(idents(), (QStringList{"R-1", "R-2"}));
    // The typed word takes effect when the field loses the focus, so the handler is called
    // directly. Both invoices stay listed because they share customer K1, whose search name
    // contains the word; the transactions themselves do not hold it.
    w.Volltextsuche->setText("Müller");
    w.Volltextsuche_LostFocus();
    EXPECT_EQ(idents(), (QStringList{"R-1", "R-2"}));
    // The apostrophe has to survive being put into the search criterion: the query must run and
    // find nothing, not fail on a broken string literal. The tools left free below are those that
    // work without a current transaction.
    w.Volltextsuche->setText("O'Brien");
    w.Volltextsuche_LostFocus();
    EXPECT_TRUE(idents().isEmpty());
    EXPECT_EQ(frei(), (QStringList{"Neu", "Suchen", "SammelRg", "SerienRg", "Kunden", "Schließen"}));
    w.Volltextsuche->clear();
    EXPECT_EQ(idents(), (QStringList{"R-1", "R-2"}));

    // With selective marking switched on, only the tools that act on a set of marked rows, and the
    // one that closes, remain free. "Neu" and "Ändern" are not among them.
    w.MskCheck2->setChecked(true);
    EXPECT_EQ(frei(), (QStringList{"Löschen", "Drucken", "Schließen"}));
}

// The footers sum the listed transactions and follow the filter.
TEST_F(Fenster, SpaltensummenÜberDieGelistetenVorgänge) {
    IniSchreiben("Vorgangsmaske", "ZeilenSummierung", "1");
    HauptDatenbank.Execute("UPDATE Vorgang SET GesamtNetto = 100 WHERE Nummer = 1");
    HauptDatenbank.Execute("UPDATE Vorgang SET GesamtNetto = 10 WHERE Nummer = 2");
    // The footer of GesamtNetto adds the plain amounts: 100 + 10 + 50.25 = 160.25. The
    // home-currency column converts this row at rate 2 to 100.50, while the other two count as
    // they are, so it shows 210.50. Filtered to invoices, transaction 2 drops out and 150.25
    // remains.
    HauptDatenbank.Execute("UPDATE Vorgang SET GesamtNetto = 50.25, Währungkurs = 2, Währungseinheit = 1 WHERE Nummer = 3");
    f = std::make_unique<Vorgangsmaske>();
    f->Form_Activate(); // the main window activates the frame before the window's first show
    Vorgangsmaske& w = öffnen(std::move(f));
    // Gives a readable marker when the column does not exist, so a missing column fails the
    // comparison with a telling message and is not dereferenced.
    auto fuß = [&w](const char* feld = "GesamtNetto") {
        const grid::Column* spalte = w.TDBGrid1->columnSet().column(feld);
        return spalte ? spalte->footerText : QString("(keine Spalte)");
    };
    EXPECT_TRUE(fuß().contains("160,25")) << fuß().toStdString();
    EXPECT_TRUE(fuß("HWGesamtNetto").contains("210,50")) << "the computed home-currency column: " << fuß("HWGesamtNetto").toStdString();
    w.Combo1[0]->setCurrentIndex(1);
    emit w.Combo1[0]->activated(1);
    EXPECT_TRUE(fuß().contains("150,25")) << fuß().toStdString();
}

TEST_F(Fenster, EigenerAnzeigetextEinerArtUndLeererTextGibtDenNamen) {
    // Both settings are written before the window is built, as the kind list is filled while it
    // opens. A text of its own replaces the name of kind R; the empty text of kind N counts as not
    // set, so that entry keeps "Angebot".
    EinstellungSchreiben("VorgangsartAnzeigetextR:", "Faktura");
    EinstellungSchreiben("VorgangsartAnzeigetextN:", "");
    Vorgangsmaske& w = öffnen();
    QStringList texte;
    for (int i = 0; i < w.Combo1[0]->count(); ++i) texte << w.Combo1[0]->itemText(i);
    EXPECT_EQ(texte, (QStringList{"Alle", "Faktura", "Angebot", "Auftrag", "Lieferschein", "Gutschrift", "Bestellung"}));
}

TEST_F(Fenster, GespeicherteSuchanfrageUndIhrLöschenPerEntf) {
    // A stored search is a bare condition that the window adds to its own query. Entry 0 of the
    // combo means that no search is chosen, so the only stored one is entry 1, and its condition
    // leaves just the posted R-1.
    HauptDatenbank.Execute("INSERT INTO Filtervorlagen (Tabelle, Suchname, SQLBefehl) VALUES "
                           "('Vorgang', 'Verbuchte', 'Vorgang.Verbucht = True')",
                           jet::dbFailOnError);
    Vorgangsmaske& w = öffnen();
    w.NrSuchvorlage->setCurrentIndex(1);
    emit w.NrSuchvorlage->activated(1);
    EXPECT_EQ(idents(), QStringList{"R-1"});
    w.NrSuchvorlage->setFocus();
    // The key goes to the combo while the stored search is selected. The combo then falls back to
    // its first entry and the overview is queried again without the condition, which brings all
    // three transactions back.
    QTest::keyClick(w.NrSuchvorlage, Qt::Key_Delete);
    EXPECT_EQ(w.NrSuchvorlage->currentText(), "Keine Suchanfrage ausgewählt");
    EXPECT_EQ(idents().size(), 3);
}

TEST_F(Fenster, NeuVergibtEineFrischeNummerUndAbbruchNimmtSieZurück) {
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.VorgangInBearbeitung) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(w.VorgangNeu);
    EXPECT_EQ(anzahl("Nummer = 4"), 1) << "stored at once with the highest number plus one";
    // While a transaction is being edited, the tool "Neu" is the save tool and "Schließen" is the
    // cancel tool; only their captions change. Every later click on these names therefore means
    // save or cancel when VorgangInBearbeitung is set, and new or close when it is not.
    EXPECT_EQ(w.WerkzeugBand->tool("Neu")->caption, "Speichern<F9>");
    EXPECT_EQ(frei(), (QStringList{"Neu", "Einfügen LS", "ArtikelImport", "Kopieren", "Kalkulieren", "Schließen"}));
    EXPECT_EQ(w.C1Tab1->currentIndex(), 1);
    // The first tab stays disabled for the length of the edit and comes back when the edit ends,
    // as the last check of this test shows.
    EXPECT_FALSE(w.C1Tab1->isTabEnabled(0));
    EXPECT_TRUE(w.SSDBData1->caption().startsWith("Neu > "));

    // In edit mode this cancels. For a new transaction, cancelling also deletes the row stored at
    // "Neu", so number 4 is gone, and the tools of browsing replace those of editing.
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_EQ(anzahl("Nummer = 4"), 0);
    EXPECT_EQ(w.WerkzeugBand->tool("Schließen")->caption, "Schließen");
    EXPECT_FALSE(w.WerkzeugBand->tool("Kopieren")->visible);
    EXPECT_TRUE(w.WerkzeugBand->tool("Umwandeln")->visible);
    EXPECT_TRUE(w.C1Tab1->isTabEnabled(0));
}

// On a full disk the save names the disk at once, not a colleague holding the
// number counter, and stores nothing; "Abbruch" cannot take the row stored at
// "Neu" away again and says so; the window's next opening removes it.
TEST_F(Fenster, AufVollerPlatteNenntDasSpeichernDiePlatteUndAbbruchDenZurückbleibendenVorgang) {
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    // The number is taken while the edit is open, since the value being edited is no longer
    // available after the cancel. It is needed to find the row that stays behind.
    const QString nummer = QString::number(w.BelegInArbeit.Nummer());
    w.MskCB[1]->setBoundText("N");
    d->clear();
    {
        // The disk counts as full only inside this block. Both the save and the cancel run in it;
        // the reopening further down has space again and can delete the row.
        const test::VollerDatenträger voll;
        QElapsedTimer uhr;
        // The time limit catches a save that waits and tries again, as would suit a counter locked
        // by a colleague. A full disk does not clear by waiting, so the message has to come at
        // once.
        uhr.start();
        w.ActiveBar21_ToolClick("Neu");
        EXPECT_LT(uhr.elapsed(), 2000);
        EXPECT_TRUE(w.VorgangInBearbeitung);
        // Asserted and not merely expected, because the next check reads the first entry. The
        // record is cleared before the cancel, so the second message is counted on its own.
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text, "Fehler beim Speichern des neuen Datensatzes!\r\rNr: 3026\r"
                                      "Beschreibung: Nicht genügend Speicherplatz auf dem Datenträger.");
        d->clear();
        w.ActiveBar21_ToolClick("Schließen");
        EXPECT_FALSE(w.VorgangInBearbeitung);
    }
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Der neue Vorgang wurde nicht gespeichert, konnte aber nicht wieder entfernt "
                                  "werden!\r\rNr: 3026\rBeschreibung: Nicht genügend Speicherplatz auf dem "
                                  "Datenträger.\r\rEr bleibt als leerer Vorgang in der Datenbank, bis die "
                                  "Vorgangsbearbeitung an diesem Arbeitsplatz wieder geöffnet wird; dann wird "
                                  "er entfernt.");
    // The row left over is the one "Neu" wrote: its IdentNr still reads "Automatisch" and its kind
    // is Null, although kind N was chosen in the window before the save. Nothing of the failed
    // save has reached the table.
    EXPECT_EQ(anzahl("Nummer = " + nummer + " AND IdentNr = 'Automatisch' AND Vorgangsart Is Null"), 1);
    // Reset explicitly, because öffnen builds the new window before it releases the old one. Here
    // the first window has to be gone before the next opening looks for rows left unsaved.
    f.reset();
    öffnen();
    EXPECT_EQ(anzahl("Nummer = " + nummer), 0);
    test::ErwarteteFehlerprotokollEinträge(2);
}

// "Neu" stores the row at once. Another program of this user on this computer
// (its own session on the file) must not take it for one a crash left unsaved,
// under either locking; saving gives the row free.
TEST_F(Fenster, EinNeuerVorgangIstFürEinAnderesProgrammKeinLiegengebliebener) {
    for (std::int16_t sperre : {2, 3}) {
        SCOPED_TRACE(sperre);
        SperrModus = sperre;
        Vorgangsmaske& w = öffnen();
        w.ActiveBar21_ToolClick("Neu");
        ASSERT_TRUE(w.VorgangInBearbeitung);
        const int nummer = w.BelegInArbeit.Nummer();
        // A second database object on the same file stands for the other program. The clean-up is
        // then called with this computer's and this user's names, the combination under which the
        // row looks like the caller's own leftover. It must remove 0 rows because the window
        // editing the row still holds it.
        jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        EXPECT_EQ(UngespeicherteVorgängeEntfernen(andere, {{}, ComputerName(), WindowsBenutzername(), {}}), 0);
        EXPECT_EQ(anzahl("Nummer = " + QString::number(nummer)), 1);

        w.MskCB[1]->setBoundText("N");
        w.ActiveBar21_ToolClick("Neu");
        ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('\n').toStdString();
        // A table-type recordset needs its index set before Seek. With pessimistic locking, Edit
        // takes the lock at once and not at the update, so a lock left over from the save would
        // make it throw here.
        jet::Recordset danach = andere.OpenRecordset("Vorgang", jet::dbOpenTable, 0, jet::dbPessimistic);
        danach.setIndex("PrimaryKey");
        danach.Seek("=", {nummer});
        EXPECT_NO_THROW(danach.Edit()) << "the saved row is still held";
        danach.Close();
        andere.Close();
        // The window of this round goes before the next round changes SperrModus and opens a new
        // one.
        f.reset();
    }
    test::ErwarteteFehlerprotokollEinträge(2); // the held row is noted each time
}

TEST_F(Fenster, ÄndernEinesAnAnderemArbeitsplatzGesperrtenVorgangsMeldetDieSperre) {
    Vorgangsmaske& w = öffnen();
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    // Pessimistic locking makes the Edit below hold the row until CancelUpdate. No row is chosen
    // in the window, because transaction 2 is the first in the overview and so already current.
    jet::Recordset fremd = andere.OpenRecordset("Vorgang", jet::dbOpenDynaset, 0, jet::dbPessimistic);
    fremd.FindFirst("Nummer = 2");
    fremd.Edit();
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(d->showed("Fehler beim Versuch, die Daten zu ändern!")) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(d->showed("Nr: 3260"));
    EXPECT_FALSE(w.VorgangInBearbeitung);
    // Once the lock is released, the same click succeeds. The refused attempt must therefore leave
    // the window in a state from which editing can still start.
    fremd.CancelUpdate();

    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(w.SSDBData1->caption().startsWith("Ändern > Angebot"));
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.VorgangInBearbeitung);
}

// A second workstation that saved while this one only showed the transaction:
// changing it here starts from what was saved, so saving writes nothing back
// that this window read before.
TEST_F(Fenster, ÄndernZeigtWasEinAndererArbeitsplatzGespeichertHat) {
    Vorgangsmaske& w = öffnen();
    aufNummer(w, 2);
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    // Runs after the window has read transaction 2, so the header it holds is now outdated.
    // "Ändern" has to read the row again, and the check on header text 2, the Betreff, shows that
    // it did.
    andere.Execute("UPDATE Vorgang SET Betreff = 'vom anderen Platz' WHERE Nummer = 2", jet::dbFailOnError);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(w.KopfText(2), "vom anderen Platz");
    // Only Zahlung is changed here. If the save wrote the whole header from an old reading,
    // Betreff would lose the other workstation's text; the combined value checked below shows both
    // changes side by side.
    w.KopfTextSetzen(4, "14 Tage netto");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung) << d->texts().join('\n').toStdString();
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Betreff, Zahlung FROM Vorgang WHERE Nummer = 2",
                                                     jet::dbOpenSnapshot);
    EXPECT_EQ(rs.value(0).toString() + "|" + rs.value(1).toString(), "vom anderen Platz|14 Tage netto");
    andere.Close();
}

// Closing the window during an edit asks as the own cancel does: stay, save or discard.
TEST_F(Fenster, SchließenWährendDerBearbeitungFragtSpeichernVerwerfenOderBleiben) {
    Vorgangsmaske& w = öffnen();
    aufNummer(w, 2);
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    const int nummer = 2;
    // Reads the stored text and not the window's, to tell a saved change from one that is merely
    // shown.
    const auto betreff = [&] {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Betreff FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                                         jet::dbOpenSnapshot);
        return rs.value(0).toString();
    };
    w.KopfTextSetzen(2, "erster Stand");
    // The answer is queued first because close asks in a modal dialog and returns only after it.
    // Cancel makes close return false, and the edit goes on with the typed text; Yes then saves
    // and closes.
    d->answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(d->showed("Der Vorgang wird gerade bearbeitet.\r\rSollen die Änderungen gespeichert werden?"));
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(w.KopfText(2), "erster Stand");
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(betreff(), "erster Stand");

    Vorgangsmaske& zweites = öffnen();
    aufNummer(zweites, 2);
    zweites.ActiveBar21_ToolClick("Ändern");
    zweites.KopfTextSetzen(2, "verworfen");
    // No closes without saving. The table keeps "erster Stand" from the first window, which shows
    // that "verworfen" was never stored.
    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(zweites.close());
    EXPECT_EQ(betreff(), "erster Stand");
}

// A double or triple click on a tool acts once, whatever the first click put
// under the pointer: "Abbruch" gives way to the browse tools with "Löschen",
// "Neu" and "Ändern" to "Speichern" and "Abbruch"; "Löschen" clicked twice
// deletes one transaction, the delete question off as by default.
TEST_F(Fenster, EinDoppelklickAufEinWerkzeugWirktEinmal) {
    LöschAbfrageAktiv = false;
    // A second unposted transaction beside N-1. If the double click on "Löschen" acted twice, the
    // second delete would find a row it may take; with a posted neighbour it would be refused and
    // the mistake would go unnoticed.
    vorgang(4, "N", "N-2", false, "");
    Vorgangsmaske& w = öffnen();
    // Looks the button up anew on each call, since the tools on show change with the mode. It
    // clicks the real widget, because the handling of multiple clicks would be bypassed by calling
    // ActiveBar21_ToolClick. The assertion leaves only this lambda.
    const auto klicken = [&w](const char* werkzeug, int klicks) {
        QWidget* knopf = test::Werkzeugknopf(&w, werkzeug);
        ASSERT_TRUE(knopf) << werkzeug;
        test::Mehrfachklick(knopf, klicks);
    };
    const int vorher = anzahl("True");
    for (int klicks : {2, 3}) {
        aufNummer(w, 2);
        w.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(w.VorgangInBearbeitung);
        klicken("Schließen", klicks);
        EXPECT_FALSE(w.VorgangInBearbeitung);
        // A further click that acted after the cancel would hit a browse tool. The window still
        // being visible rules out a close, and the unchanged count rules out a delete.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(anzahl("True"), vorher);
    }
    klicken("Ändern", 2);
    // The first click starts the edit and puts "Speichern" in reach. Had the second click acted as
    // well, the edit would be over here.
    EXPECT_TRUE(w.VorgangInBearbeitung);
    w.ActiveBar21_ToolClick("Schließen");
    klicken("Neu", 2);
    EXPECT_TRUE(w.VorgangInBearbeitung && w.VorgangNeu);
    EXPECT_EQ(anzahl("True"), vorher + 1) << "the new transaction, stored at once";
    klicken("Schließen", 2);
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_EQ(anzahl("True"), vorher);
    aufNummer(w, 2);
    klicken("Löschen", 2);
    EXPECT_EQ(anzahl("True"), vorher - 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
}

// "Neu" stores the transaction at once: closed with nothing entered it goes
// again without a question; a change with nothing entered ends as quietly.
TEST_F(Fenster, SchließenOhneEingabeFragtNichtsUndHinterlässtKeinenVorgang) {
    // This lambda hides the fixture's helper of the same name and counts all transactions. The
    // expected figures are the three from SetUp, and four while the new one exists.
    const auto anzahl = [] {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Vorgang", jet::dbOpenSnapshot);
        return rs.value(0).toInt();
    };
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    ASSERT_EQ(anzahl(), 4);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(anzahl(), 3);

    Vorgangsmaske& zweites = öffnen();
    aufNummer(zweites, 2);
    zweites.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(zweites.VorgangInBearbeitung);
    EXPECT_TRUE(zweites.close());
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();

    // A number typed but not yet taken over counts as entered.
    Vorgangsmaske& drittes = öffnen();
    drittes.ActiveBar21_ToolClick("Neu");
    // Key events reach an editor only in an active window with the focus, so activation is
    // requested and awaited before anything is typed.
    drittes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&drittes));
    input::TDBNumber* getippt = drittes.MskZahl[11];
    getippt->setFocus();
    // The field keeps the focus, so the digit is still text in the editor and not yet part of the
    // transaction. The close has to notice it all the same and ask. Answering No then drops the
    // transaction, and the count returns to three.
    QTest::keyClicks(getippt, "7");
    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(drittes.close());
    EXPECT_TRUE(d->showed("Der Vorgang wird gerade bearbeitet."));
    EXPECT_EQ(anzahl(), 3);
}

// Ending the program asks each work window that is editing; staying keeps the program open.
TEST_F(Fenster, ProgrammEndeWährendDerBearbeitungFragtUndBleibtAufWunschOffen) {
    MDIForm1 haupt;
    Vorgangsmaske* fenster = vorgangsfenster(haupt);
    ASSERT_TRUE(fenster);
    fenster->ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(fenster->VorgangInBearbeitung);
    fenster->KopfTextSetzen(2, "Angebot Dach");
    // Cancel must stop the whole shutdown: the main window stays visible, the edit stays open and
    // the database is not closed. No discards the edit and lets the same close go through.
    d->answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(haupt.close());
    EXPECT_TRUE(haupt.isVisible());
    EXPECT_TRUE(fenster->VorgangInBearbeitung);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(haupt.close());
    // Both queued answers were used, so each attempt to close asked its question.
    EXPECT_EQ(d->pendingReplies(), 0u);
}

// The line button of an article line opens the article information through the
// command registry; the back orders marked there come back and are appended,
// priced for what they deliver now, and their sources owe nothing more. A
// take-over in a change that is dropped is undone with it.
TEST_F(Fenster, ArtikelinfoKnopfÜbernimmtDieMarkiertenRückstände) {
    const auto zeile = [](int vorgang, int nr, double bestellt, double geliefert, double preis) {
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bestellmenge, "
                               "Liefermenge, EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel) "
                               "VALUES (?, ?, 'A', 'A1', ?, ?, ?, ?, 1)",
                               jet::dbFailOnError, {vorgang, nr, bestellt, geliefert, preis, geliefert * preis});
    };
    // Transaction 1 owes nothing, transaction 2 owes 10 - 4 = 6 pieces and transaction 3 owes 3 -
    // 1 = 2. Transaction 1 is the one being edited; the other two are the sources.
    zeile(1, 1, 1, 1, 5);
    zeile(2, 1, 10, 4, 5);
    zeile(3, 1, 3, 1, 5);
    const auto quelle = [](int vorgang) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            QString("SELECT Bestellmenge, Liefermenge FROM Vorgangszeilen WHERE VorgangNr = %1").arg(vorgang), jet::dbOpenSnapshot);
        return QString("%1|%2").arg(rs.value(0).toDouble()).arg(rs.value(1).toDouble());
    };
    MDIForm1 haupt;
    Vorgangsmaske* w = ersterVorgangInÄnderung(haupt);
    ASSERT_TRUE(w);
    QString gefragt;
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl,
                                                               [&gefragt](const ArtikelInfoaufruf& aufruf) {
                                                                   gefragt = aufruf.ArtikelNr;
                                                                   ArtikelInfoergebnis ergebnis;
                                                                   ergebnis.Rückstände = "2,1";
                                                                   return ergebnis;
                                                               });
    w->Command1_Click(4);
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, {});
    EXPECT_EQ(gefragt, "A1");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT ZeilenNr, Bestellmenge, Liefermenge, GesamtPreisNetto FROM Vorgangszeilen WHERE VorgangNr = 1 ORDER BY ZeilenNr",
        jet::dbOpenSnapshot);
    QStringList zeilen;
    for (; !rs.Eof(); rs.MoveNext())
        zeilen << QString("%1|%2|%3|%4").arg(rs.value(0).toInt()).arg(rs.value(1).toDouble()).arg(rs.value(2).toDouble()).arg(rs.value(3).toDouble());
    EXPECT_EQ(zeilen, (QStringList{"1|1|1|5", "2|6|6|30"}));
    EXPECT_EQ(w->TDBGrid2->model()->recordCount(), 2);
    EXPECT_TRUE(w->ZeilenGeändert);
    // The source line keeps its figures of 10 ordered and 4 delivered, yet nothing is open any
    // more. What was taken over is thus recorded apart from these two quantities, and code that
    // computes the open amount from them alone would get 6.
    EXPECT_EQ(quelle(2), "10|4");
    EXPECT_DOUBLE_EQ(OffenerRückstand(2, 1), 0);
    w->ActiveBar21_ToolClick("Neu");
    EXPECT_DOUBLE_EQ(w->Data1Vorgang.value("GesamtNetto").toDouble(), 35);

    w->ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w->VorgangInBearbeitung);
    w->RückständeÜbernehmen("3,1");
    EXPECT_DOUBLE_EQ(OffenerRückstand(3, 1), 0);
    EXPECT_EQ(w->TDBGrid2->model()->recordCount(), 3);
    // Discarding has to take back the appended line and the settlement of its source: transaction
    // 3 owes 2 again and the grid returns to two lines. The take-over saved earlier is untouched,
    // so transaction 2 still owes nothing.
    w->BearbeitungVerwerfen();
    EXPECT_EQ(quelle(3), "3|1");
    EXPECT_DOUBLE_EQ(OffenerRückstand(3, 1), 2);
    EXPECT_DOUBLE_EQ(OffenerRückstand(2, 1), 0);
    EXPECT_EQ(w->TDBGrid2->model()->recordCount(), 2);
}

// The line button "Provisionsschlüssel" and F5 in a key column hand the keys
// the commission windows return to the line and their agents to the header;
// the stored document's commission follows the new key.
TEST_F(Fenster, ProvisionsfensterSetzenSchlüsselUndVertreter) {
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bestellmenge, "
                           "Liefermenge, EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel, Provision, Provision2) "
                           "VALUES (1, 1, 'A', 'A1', 2, 2, 50, 100, 1, 0, 0)",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt) VALUES ('V1', 'Maier', 'V')", jet::dbFailOnError);
    // Key 3 pays 10 percent and key 7 pays nothing. With a line total of 100, the first commission
    // becomes 10 and the second 0 once the transaction is saved.
    ProvisionsSätze[3] = 10;
    ProvisionsSätze[7] = 0;
    MDIForm1 haupt;
    Vorgangsmaske* w = ersterVorgangInÄnderung(haupt);
    ASSERT_TRUE(w);
    // The result carries the two keys followed by the two agents. Key 3 goes into the first
    // column, -1 leaves the second as it is, and V1 becomes the first agent in header text 7.
    BefehlRegistrieren<ProvSchlüsselergebnis, ProvSchlüsselaufruf>(ProvSchlüsselDialogBefehl, [](const ProvSchlüsselaufruf&) {
        return ProvSchlüsselergebnis{true, 3, -1, "V1", ""};
    });
    w->Command1_Click(5);
    BefehlRegistrieren<ProvSchlüsselergebnis, ProvSchlüsselaufruf>(ProvSchlüsselDialogBefehl, {});
    grid::TDBGrid* zeilen = w->TDBGrid2;
    const int erster = zeilen->columnSet().indexOf("Provision"), zweiter = zeilen->columnSet().indexOf("Provision2");
    ASSERT_GE(erster, 0);
    ASSERT_GE(zweiter, 0);
    EXPECT_EQ(zeilen->columnValue(erster).toInt(), 3);
    EXPECT_EQ(zeilen->columnValue(zweiter).toInt(), 0) << "-1 leaves the second key alone";
    EXPECT_EQ(w->KopfText(7), "V1");

    // F5 in the second key column: the picker unfiltered, its key into that column, its agent second.
    QString gesucht = "nicht gefragt";
    // gesucht starts with a text of its own, because the expected filter is empty. An empty start
    // value could not tell an unfiltered call from no call at all.
    BefehlRegistrieren<ProvisionsAuswahlergebnis, ProvisionsAuswahlaufruf>(
        ProvisionsAuswahlBefehl, [&gesucht](const ProvisionsAuswahlaufruf& aufruf) {
            gesucht = aufruf.VertreterName;
            // The empty first agent must not overwrite V1, which the button set before. Only V2 is
            // new and goes into header text 8.
            return ProvisionsAuswahlergebnis{true, 7, "", "V2"};
        });
    zeilen->setCurrentColumn(zweiter);
    QTest::keyClick(zeilen->view(), Qt::Key_F5);
    QApplication::processEvents(); // the picker opens once the key is done
    BefehlRegistrieren<ProvisionsAuswahlergebnis, ProvisionsAuswahlaufruf>(ProvisionsAuswahlBefehl, {});
    EXPECT_EQ(gesucht, "");
    EXPECT_EQ(zeilen->columnValue(zweiter).toInt(), 7);
    EXPECT_EQ(w->KopfText(7), "V1");
    EXPECT_EQ(w->KopfText(8), "V2");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();

    w->ActiveBar21_ToolClick("Neu");
    jet::Recordset zeile = HauptDatenbank.OpenRecordset(
        "SELECT Provision, Provision2, GesamtPreisNetto FROM Vorgangszeilen WHERE VorgangNr = 1", jet::dbOpenSnapshot);
    ASSERT_FALSE(zeile.Eof());
    EXPECT_EQ(zeile.value(0).toInt(), 3);
    EXPECT_EQ(zeile.value(1).toInt(), 7);
    jet::Recordset kopf = HauptDatenbank.OpenRecordset(
        "SELECT GesamtProvision, GesamtProvision2, VertreterNr, VertreterNr2 FROM Vorgang WHERE Nummer = 1", jet::dbOpenSnapshot);
    // Compared with a tenth of the stored line total and not with a fixed 10, so the check follows
    // the amount the save really wrote.
    EXPECT_DOUBLE_EQ(kopf.value(0).toDouble(), zeile.value(2).toDouble() / 10);
    EXPECT_DOUBLE_EQ(kopf.value(1).toDouble(), 0);
    EXPECT_EQ(kopf.value(2).toString(), "V1");
    EXPECT_EQ(kopf.value(3).toString(), "V2");
}

TEST_F(Fenster, LöschenVerweigertVerbuchteUndÜberspringtVerschwundene) {
    Vorgangsmaske& w = öffnen();
    // Selective mode: mark all three, one posted, one gone meanwhile.
    w.MskCheck2->setChecked(true);
    // Marks every row by its bookmark. Transaction 1 is then deleted behind the window's back, so
    // the overview still lists and marks a row that no longer exists.
    jet::Recordset rs = w.Data1.Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) w.TDBGrid1->addSelectedRow(rs.Bookmark());
    HauptDatenbank.Execute("DELETE FROM Vorgang WHERE Nummer = 1", jet::dbFailOnError);
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Löschen");
    // The three marked rows end differently: transaction 3 is refused as posted, transaction 1 is
    // reported as gone and transaction 2 is deleted. A problem with one row must not stop the
    // others, so exactly one row remains, the posted one.
    EXPECT_TRUE(d->showed("Der Vorgang ist verbucht und kann nicht gelöscht werden!"));
    EXPECT_TRUE(d->showed("nicht mehr vorhanden"));
    EXPECT_EQ(anzahl("True"), 1);
    EXPECT_EQ(anzahl("Nummer = 3"), 1);

    d->clear();
    // Back in normal mode the tool acts on the current row. Only the posted transaction is left,
    // and it is refused here too.
    w.MskCheck2->setChecked(false);
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->showed("verbucht"));
    EXPECT_EQ(anzahl("True"), 1);
}

TEST_F(Fenster, ErweiterteArtauswahlFasstRechnungUndGutschriftZusammenUndMerktSichDieArt) {
    vorgang(4, "G", "G-1", false, "");
    EinstellungSchreiben("VorgangsartAnzeigetext1:", "Faktura");
    // Entry 7 exists only with the extended selection. While that option is off, the window must
    // neither apply the stored value nor overwrite it when it closes, which is why the setting is
    // read again after the first close.
    EinstellungSchreiben("VorgangsmaskeSelektionVorgangsart", "7");
    öffnen();
    EXPECT_EQ(f->Combo1[0]->count(), 7);
    EXPECT_EQ(f->Combo1[0]->currentIndex(), 0);
    f->close();
    EXPECT_EQ(EinstellungLesen("VorgangsmaskeSelektionVorgangsart"), "7") << "without the option neither read nor written";

    ErweiterteVorgangsartAuswahl = true;
    Vorgangsmaske& w = öffnen();
    EXPECT_EQ(w.Combo1[0]->itemText(7), "Faktura + Gutschrift");
    EXPECT_EQ(w.Combo1[0]->currentIndex(), 7);
    EXPECT_EQ(idents(), (QStringList{"G-1", "R-1", "R-2"}));
    // Entry 4 is the delivery note, counting from "Alle" as 0. The new transaction therefore
    // starts as kind L, with number 5 after the highest existing number 4.
    w.Combo1[0]->setCurrentIndex(4);
    emit w.Combo1[0]->activated(4);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(anzahl("Nummer = 5 AND Vorgangsart = 'L'"), 1) << "a new transaction takes the filtered kind";
    // This click cancels the new transaction, so the following close has no edit to ask about and
    // can store the chosen entry 4.
    w.ActiveBar21_ToolClick("Schließen");
    w.close();
    EXPECT_EQ(EinstellungLesen("VorgangsmaskeSelektionVorgangsart"), "4");
}

TEST_F(Fenster, SperreVerbuchterVorgängeUndAbfrageVorDemLöschen) {
    VorgangSperreAktiv = true;
    LöschAbfrageAktiv = true;
    Vorgangsmaske& w = öffnen();
    // Row 1 is the posted R-1 and row 2, used further down, is the unposted R-2 with number 1. The
    // lock refuses to edit the first; the delete question is then tried on the second, where No
    // keeps the row and Yes removes it.
    w.TDBGrid1->setCurrentRow(1);
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(d->showed("Die Änderung eines verbuchten Vorgangs\rist durch die allgemeinen Einstellungen gesperrt!"))
        << d->texts().join('\n').toStdString();
    EXPECT_FALSE(w.VorgangInBearbeitung);

    w.TDBGrid1->setCurrentRow(2);
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->showed("Möchten Sie den Vorgang löschen?\r\n\r\nRechnung  R-2"));
    EXPECT_EQ(d->shown().back().title, "Zarfin Vorgänge bearbeiten");
    EXPECT_EQ(anzahl("Nummer = 1"), 1);
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(anzahl("Nummer = 1"), 0);
}

TEST_F(Fenster, F1ZeigtDasThemaDesFenstersUndHinweiseStehenInDenTipps) {
    QList<QList<int>> aufrufe;
    // Help calls are sent to this collector and not to a viewer, so the test can compare command
    // and context. F1 must reach it exactly once, and the return value true says the key was dealt
    // with.
    HilfeAnzeigeZiel = [&](const QString&, int befehl, int kontext) { aufrufe.append({befehl, kontext}); };
    HilfeDatei = "Zarfin.CHM";
    Vorgangsmaske& w = öffnen();
    EXPECT_TRUE(w.TasteBehandeln(Qt::Key_F1, Qt::NoModifier, false));
    EXPECT_EQ(aufrufe, (QList<QList<int>>{{15, 310}}));
    EXPECT_TRUE(w.Combo1[1]->toolTip().startsWith("<b>Hinweis:</b><br>Eingrenzung der anzuzeigenden Vorgänge nach diversen "
                                                  "vordefinierten<br>Kriterien."));
    EXPECT_EQ(w.Combo1[1]->statusTip(), "Eingrenzung der anzuzeigenden Vorgänge nach diversen Kriterien");
}

// "ERg" opens the e-invoice dialog for an invoice or credit note only, with
// the customer's address and search name, and posts exactly that transaction
// when the dialog asks.
TEST_F(Fenster, ERechnungFürRechnungenUndVerbuchenDanach) {
    HauptDatenbank.Execute("UPDATE Kunden SET BTX = 'mueller@example.com' WHERE OPKontoNr = 'K1'", jet::dbFailOnError);
    // A second unposted invoice of the same customer. It must stay unposted when transaction 1 is
    // posted, which a posting by customer or by filter would not leave so.
    vorgang(4, "R", "R-3", false, "K1");
    struct Aufruf {
        int nummer;
        QString email, suchname;
        int art;
        bool operator==(const Aufruf&) const = default;
    };
    QList<Aufruf> aufrufe;
    bool verbuchen = false;
    // verbuchen is captured by reference, so setting it later changes the answer of the handler
    // already registered. The same click is thus tried once with and once without a request to
    // post.
    BefehlRegistrieren<ERgErgebnis, ERgAufruf>(ERgBefehl, [&](const ERgAufruf& a) {
        aufrufe.append({a.Vorgang, a.Email, a.KundenSuchname, a.Art});
        return ERgErgebnis{verbuchen};
    });
    Vorgangsmaske& w = öffnen();
    aufNummer(w, 2);
    w.ActiveBar21_ToolClick("ERg");
    EXPECT_TRUE(d->showed("Die E-Rechnung steht nur für eine Rechnung oder\reine Gutschrift zur Verfügung!"));
    EXPECT_TRUE(aufrufe.isEmpty());
    aufNummer(w, 1);
    w.ActiveBar21_ToolClick("ERg");
    EXPECT_EQ(anzahl("Verbucht"), 1) << "closed without output: nothing posted";
    verbuchen = true;
    w.ActiveBar21_ToolClick("ERg");
    // Unregistered here so that the last click finds no dialog and has to tell the user. This also
    // ends the handler's references to local variables.
    BefehlRegistrieren<ERgErgebnis, ERgAufruf>(ERgBefehl, {});
    EXPECT_EQ(aufrufe, (QList<Aufruf>{{1, "mueller@example.com", "Dachdecker Müller", 3},
                                      {1, "mueller@example.com", "Dachdecker Müller", 3}}));
    EXPECT_EQ(anzahl("Verbucht AND Nummer = 1"), 1);
    EXPECT_EQ(anzahl("Verbucht AND Nummer = 4"), 0) << "only the current transaction";
    EXPECT_TRUE(w.MskCheck1->isChecked()) << "the header shows the posting";
    // Posting changes the row and makes the window read it again. The overview must end up on
    // transaction 1 and not jump back to the first row.
    EXPECT_EQ(w.Data1.value("Nummer").toInt(), 1) << "the overview stays on the transaction";
    d->clear();
    w.ActiveBar21_ToolClick("ERg");
    EXPECT_TRUE(d->showed("E-Rg")) << "without the dialog the user is told";
}

// "Kunden" brings the customer window and moves it to the transaction's
// customer; without a customer number only the window comes.
TEST_F(Fenster, KundenZeigtDenKundenDesVorgangs) {
    QList<Befehlsaufruf> aufrufe;
    BefehlRegistrieren("StammsatzZeigen", [&](const Befehlsaufruf& a) { aufrufe << a; });
    Vorgangsmaske& w = öffnen();
    aufNummer(w, 1);
    w.ActiveBar21_ToolClick("Kunden");
    aufNummer(w, 2);
    w.ActiveBar21_ToolClick("Kunden");
    BefehlRegistrieren("StammsatzZeigen", {});
    // Two clicks but one call: transaction 2 has no customer number, so no search is sent for it.
    // An empty criterion would otherwise look for a customer with an empty number.
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe[0].werkzeug, "Kunden");
    EXPECT_EQ(aufrufe[0].suche, "OPKontoNr = 'K1'");
    EXPECT_TRUE(d->shown().empty());
}

// F8 and the tool hand only invoices to the direct-debit export of the route,
// asking first when the invoice went there already.
TEST_F(Fenster, LastschriftexportNurFürRechnungenMitNachfrageUndNachDerOption) {
    QList<QPair<int, bool>> aufrufe;
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, [&](const Lastschriftaufruf& aufruf) {
        const int nummer = aufruf.vorgang;
        aufrufe.append({nummer, aufruf.sepa});
        // The handler sets the export mark in the table itself. The window has to read the header
        // again afterwards, because both Kopfwert and the question before a repeated export depend
        // on that mark.
        HauptDatenbank.Execute("UPDATE Vorgang SET TolvuExport = True WHERE Nummer = ?", jet::dbFailOnError, {nummer});
        return true;
    });
    SEPAVerwendenStattDTA = true;
    Vorgangsmaske& w = öffnen();
    aufNummer(w, 2);
    // The export runs once the key is done.
    EXPECT_TRUE(w.TasteBehandeln(Qt::Key_F8, Qt::NoModifier, true));
    QApplication::processEvents();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Der Export nach Pelmox ist nur für eine Rechnung möglich!");
    EXPECT_TRUE(aufrufe.isEmpty());

    d->clear();
    aufNummer(w, 1);
    w.TasteBehandeln(Qt::Key_F8, Qt::NoModifier, true);
    QApplication::processEvents();
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(aufrufe, (QList<QPair<int, bool>>{{1, true}}));
    EXPECT_TRUE(w.Kopfwert("TolvuExport").toBool());

    // Exported already: Ja stops, Nein exports again; the tool does the same.
    d->answer(dialogs::Answer::Yes);
    w.ActiveBar21_ToolClick("SEPAExport");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Rechnung ist bereits nach Pelmox exportiert worden!\r"
                                  "Durch einen erneuten Export kann ein Doppeleinzug in Pelmox entstehen.\r\r"
                                  "Möchten Sie den Export abbrechen?");
    EXPECT_EQ(aufrufe.size(), 1);
    // The question is whether to stop, so the answers work the other way round from a usual
    // confirmation: Yes left the list at one call, and No adds the second.
    d->answer(dialogs::Answer::No);
    w.TasteBehandeln(Qt::Key_F8, Qt::NoModifier, true);
    QApplication::processEvents();
    EXPECT_EQ(aufrufe.size(), 2);

    // Without the SEPA option the messages name Tolvu and the DTA dialog opens.
    SEPAVerwendenStattDTA = false;
    d->clear();
    d->answer(dialogs::Answer::No);
    w.TasteBehandeln(Qt::Key_F8, Qt::NoModifier, true);
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Die Rechnung ist bereits nach Tolvu exportiert worden!"));
    EXPECT_EQ(aufrufe.last(), (QPair<int, bool>{1, false}));
    aufNummer(w, 2);
    w.ActiveBar21_ToolClick("SEPAExport");
    EXPECT_TRUE(d->showed("Der Export nach Tolvu ist nur für eine Rechnung möglich!"));
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, {});
}

// The context menu's export entry takes the road of the key F8, let go.
TEST_F(Fenster, LastschriftexportAusDemKontextmenü) {
    QList<int> aufrufe;
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, [&](const Lastschriftaufruf& aufruf) {
        aufrufe.append(aufruf.vorgang);
        return true;
    });
    SEPAVerwendenStattDTA = true;
    MDIForm1 haupt;
    Vorgangsmaske* fenster = vorgangsfenster(haupt);
    ASSERT_TRUE(fenster);
    aufNummer(*fenster, 1);
    QStringList angeboten;
    // The choice is arranged before the menu opens, because showing a popup blocks until something
    // is picked. The offered entries are collected along the way for the check. The export itself
    // runs only when the events are processed afterwards.
    test::ImPopupWählen("Export nach Pelmox...", angeboten);
    fenster->KontextmenüZeigen(false);
    QApplication::processEvents();
    EXPECT_TRUE(angeboten.contains("Export nach Pelmox...")) << angeboten.join('|').toStdString();
    EXPECT_EQ(aufrufe, QList<int>{1});
    BefehlRegistrieren<bool, Lastschriftaufruf>(LastschriftBefehl, {});
}

// "EMail" hands the overview's row (with the customer's search name) and the
// customer's address to the composer, and leaves KundenSatz on the customer
// for the mail's placeholders; without a customer, or with one not found, the
// recipient stays empty.
TEST_F(Fenster, EMailÖffnetDenVerfasserMitDerAdresseDesKunden) {
    HauptDatenbank.Execute("UPDATE Kunden SET BTX = 'mueller@example.com' WHERE OPKontoNr = 'K1'", jet::dbFailOnError);
    // K9 has no row in Kunden. Together with transaction 2, which has no customer number, this
    // covers both ways to an empty recipient; in either case the mail window must still open.
    vorgang(4, "R", "R-3", false, "K9");
    struct Aufruf {
        int nummer;
        QString suchname, email;
        int art;
        bool operator==(const Aufruf&) const = default;
    };
    QList<Aufruf> aufrufe;
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, [&](const EmailAufruf& a) {
        aufrufe.append({a.Daten.value("Nummer").toInt(), a.Daten.value("Suchname").toString(), a.Email, a.Art});
        return true;
    });
    Vorgangsmaske& w = öffnen();
    for (int nummer : {1, 2, 4}) {
        aufNummer(w, nummer);
        w.ActiveBar21_ToolClick("EMail");
        if (nummer == 1) {
            // Checked within the loop, since the following transactions have no customer to be
            // found and KundenSatz need not stay on K1.
            EXPECT_EQ(KundenSatz.value("OPKontoNr").toString(), "K1");
        }
    }
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, {});
    EXPECT_EQ(aufrufe, (QList<Aufruf>{{1, "Dachdecker Müller", "mueller@example.com", 3}, {2, "", "", 3}, {4, "", "", 3}}));
    EXPECT_TRUE(d->shown().empty());
    w.ActiveBar21_ToolClick("EMail");
    EXPECT_TRUE(d->showed("E-Mail")) << "without the composer the user is told";
}

TEST_F(Fenster, HauptmenüÖffnetDasFensterEinmal) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ShellBefehleRegistrieren();
    VorgangBefehleRegistrieren();
    bars::Tool vorgang;
    vorgang.name = "miBearbeiten";
    haupt.ActiveBar21_ToolClick(vorgang);
    // The second click must find the window already open and not add another one.
    haupt.ActiveBar21_ToolClick(vorgang);
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    auto* fenster = qobject_cast<Vorgangsmaske*>(haupt.mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(fenster);
    EXPECT_EQ(fenster->Data1.RecordCount(), 3);
    EXPECT_TRUE(d->shown().empty());
    haupt.mdiArea()->closeAllSubWindows();
}

// Without right 26 the transaction window opens on no way: the menu, a list's or a
// customer's "Rechnung" (a customer number handed over), a history's document,
// the start-up's follow-ups. Its "Kunden" button needs right 52 and, as the
// customer window does from anywhere, right 11.
TEST_F(Fenster, JederWegInsFensterBrauchtSeinRecht) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ShellBefehleRegistrieren();
    VorgangBefehleRegistrieren();
    BenutzerverwaltungAktiv = true;
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    AngemeldeterBenutzer.Rechte[26] = false;
    // True only if the refusal was shown and was the only message. It clears the record each time,
    // so every way into the window is judged by its own message.
    const auto verweigert = [this] {
        const bool ja = d->showed("Diese Aktion ist über die Benutzerverwaltung") && d->shown().size() == 1;
        d->clear();
        return ja;
    };
    bars::Tool menü;
    menü.name = "miBearbeiten";
    haupt.ActiveBar21_ToolClick(menü);
    EXPECT_TRUE(verweigert()) << "menu";
    EXPECT_TRUE(BefehlAusführen(VorgangsmaskeBefehl, {"Rechnung", "Rechnung", 0, "K1"}));
    EXPECT_TRUE(verweigert()) << "Rechnung";
    // The command exists and answers false. An empty optional would mean something else, that no
    // answer was given, so the two are told apart here.
    EXPECT_EQ(BefehlAufrufen<bool>(VorgangsmaskeBefehl, Vorgangsaufruf{1}), std::optional<bool>(false));
    EXPECT_TRUE(verweigert()) << "history";
    EXPECT_TRUE(BefehlAusführen("Wiedervorlage", {}));
    EXPECT_TRUE(verweigert()) << "follow-ups";
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());

    AngemeldeterBenutzer.Rechte[26] = true;
    AngemeldeterBenutzer.Rechte[11] = false;
    haupt.ActiveBar21_ToolClick(menü);
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    auto* w = qobject_cast<Vorgangsmaske*>(haupt.mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(w);
    int kundenfenster = 0;
    // Counts how often the customer window is asked for. With right 26 granted and right 11
    // withdrawn, the transaction window opens but its button is refused, and the count has to stay
    // 0.
    BefehlRegistrieren("MaskeAllgemein", [&kundenfenster](const Befehlsaufruf&) { ++kundenfenster; });
    w->ActiveBar21_ToolClick("Kunden");
    EXPECT_TRUE(verweigert()) << "Kunden";
    EXPECT_EQ(kundenfenster, 0);
    BefehlRegistrieren("MaskeAllgemein", {});
    // User administration and the logged-in user are global, so they are put back before the
    // windows close and the next test starts.
    BenutzerverwaltungAktiv = false;
    AngemeldeterBenutzer = {};
    haupt.mdiArea()->closeAllSubWindows();
}

// The start-up announcement of today's follow-ups: No opens nothing; Yes opens
// the one transaction window, maximised as set, listing just what is due today.
TEST_F(Fenster, StartHinweisZeigtDieHeuteFälligenVorgänge) {
    // Taken from the clock because the window compares with the real current day. Transaction 1 is
    // due today, transaction 3 tomorrow and transaction 2 has no date, so a correct list holds R-2
    // alone.
    const QDate heute = QDate::currentDate();
    HauptDatenbank.Execute("UPDATE Vorgang SET WVDatum = ? WHERE Nummer = 1", jet::dbFailOnError, {heute});
    HauptDatenbank.Execute("UPDATE Vorgang SET WVDatum = ? WHERE Nummer = 3", jet::dbFailOnError, {heute.addDays(1)});
    WVPrüfen = true;
    // The birthday check is off, so the follow-up question is the only message the start-up can
    // show here.
    GeburtstagPrüfenProgStart = false;
    KindFensterMaximiert = true;
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ShellBefehleRegistrieren();
    VorgangBefehleRegistrieren();

    d->answer(dialogs::Answer::No);
    StartHinweiseAnzeigen();
    EXPECT_TRUE(d->showed("Es wurden Vorgänge mit dem heutigen Wiedervorlage-Termin festgestellt!"));
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());

    d->clear();
    d->answer(dialogs::Answer::Yes);
    StartHinweiseAnzeigen();
    EXPECT_EQ(d->shown().size(), 1u) << d->texts().join(" | ").toStdString();
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* rahmen = haupt.mdiArea()->subWindowList().first();
    EXPECT_TRUE(rahmen->isMaximized());
    auto* w = qobject_cast<Vorgangsmaske*>(rahmen->widget());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Combo1[1]->currentText(), "WV-Datum Heute");
    jet::Recordset liste = w->Data1.Clone();
    ASSERT_EQ(liste.RecordCount(), 1);
    EXPECT_EQ(liste.value("IdentNr").toString(), "R-2");
    EXPECT_EQ(haupt.Hilfe(), "Bereit");
    haupt.mdiArea()->closeAllSubWindows();
}

// The line grid inside the main window, in a new and in a stored document, lines
// A1 quantity 2 and A2 quantity 3, the second line current.
struct Zeilentasten : Fenster {
    MDIForm1 haupt;
    // Owned by the main window and not by this fixture. It stays nullptr when opening fails, which
    // TearDown has to allow for.
    Vorgangsmaske* w = nullptr;

    void SetUp() override {
        Fenster::SetUp();
        // Typed and shown numbers follow the default locale, so it is fixed to German and does not
        // depend on the machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* sql : {"INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel) VALUES ('A1', 'Schraube', 10, 1)",
                                "INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel) VALUES ('A2', 'Mutter', 3, 1)"})
            HauptDatenbank.Execute(sql, jet::dbFailOnError);
    }
    // The handlers go first, as they refer to local variables of a test that has already ended. An
    // open edit is discarded before the windows close, since closing would otherwise ask with no
    // answer queued. The database goes last, after the windows that use it.
    void TearDown() override {
        SuchlisteSetzen({});
        BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, {});
        if (w && w->VorgangInBearbeitung) w->BearbeitungVerwerfen();
        haupt.mdiArea()->closeAllSubWindows();
        Fenster::TearDown();
    }
    int spalte(const char* feld) const { return w->TDBGrid2->columnSet().indexOf(feld); }
    QVariant wert(const char* feld) const { return w->TDBGrid2->columnValue(spalte(feld)); }
    QTableView* sicht() const { return w->TDBGrid2->view(); }
    // Activates the main window so that keys find a focus widget, then chooses row and column and
    // gives the focus to the grid's view. No cell is open afterwards; the next key decides what
    // happens.
    void zelle(qint64 zeile, const char* feld) {
        QApplication::setActiveWindow(&haupt);
        w->TDBGrid2->setCurrentRow(zeile);
        w->TDBGrid2->setCurrentColumn(spalte(feld));
        sicht()->setFocus();
    }
    // Typed into the cell, which opens for it.
    void tippen(const QString& text) {
        // The first character goes to the view, which opens the cell's editor and moves the focus
        // there; the rest goes to that editor. The text must not be empty, and its first character
        // must exist in Latin-1.
        QTest::keyClick(sicht(), text[0].toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    // After the kind "a" the article number is typed without choosing a column, so this relies on
    // the grid moving on to the article cell by itself once the events have run. The quantity cell
    // is chosen explicitly. The final update writes the line and must report Done, or later reads
    // of the table would miss it.
    void zeileTippen(qint64 zeile, const char* artikel, const char* menge) {
        zelle(zeile, "Zeilenart");
        QTest::keyClick(sicht(), 'a');
        QApplication::processEvents();
        tippen(artikel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        zelle(zeile, "Liefermenge");
        tippen(menge);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w->TDBGrid2->update(), grid::Outcome::Done);
    }
    // A new document with both lines typed, or document 1 with them stored, in edit.
    void öffnen(bool neu) {
        // Hides the fixture's öffnen and works through the main window, since the shortcuts under
        // test compete with that window's keys. The new document gets kind and customer directly
        // in the value being edited. Both branches end in edit mode with the same two lines, so
        // one set of expectations fits both.
        if (neu) {
            w = vorgangsfenster(haupt);
            ASSERT_TRUE(w);
            w->ActiveBar21_ToolClick("Neu");
            w->BelegInArbeit.kopf.insert("Vorgangsart", "R");
            w->BelegInArbeit.kopf.insert("KundenNr", "K1");
            w->C1Tab1->setCurrentIndex(1);
            zeileTippen(0, "A1", "2");
            zeileTippen(1, "A2", "3");
        } else {
            for (const char* sql :
                 {"INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                  "EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel) VALUES (1, 1, 'A', 'A1', 'Schraube', 2, 10, 20, 1)",
                  "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                  "EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel) VALUES (1, 2, 'A', 'A2', 'Mutter', 3, 3, 9, 1)"})
                HauptDatenbank.Execute(sql, jet::dbFailOnError);
            w = ersterVorgangInÄnderung(haupt);
            ASSERT_TRUE(w);
            w->C1Tab1->setCurrentIndex(1);
        }
        ASSERT_TRUE(w->VorgangInBearbeitung);
    }
    // Reads the lines of whichever transaction is current, number 4 for a new one and 1 for the
    // stored one. Each line becomes article, text and quantity joined by bars, so a line without
    // content reads "||".
    QStringList gespeicherteZeilen() const {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT ArtikelNr, Bezeichnung, Liefermenge FROM Vorgangszeilen WHERE VorgangNr = " +
                w->Data1Vorgang.value("Nummer").toString() + " ORDER BY ZeilenNr",
            jet::dbOpenSnapshot);
        QStringList zeilen;
        for (; !rs.Eof(); rs.MoveNext()) zeilen << rs.value(0).toString() + "|" + rs.value(1).toString() + "|" + rs.value(2).toString();
        return zeilen;
    }
};

// The parameter true types the lines into a new transaction, false stores them beforehand and
// edits transaction 1. Grid state may differ between lines just typed and lines loaded, while the
// keys must behave alike.
class ZeilentastenInNeuemUndGespeichertemVorgang : public Zeilentasten, public ::testing::WithParamInterface<bool> {};

// Each key of a line's cell does what the cell does with it, before the toolbar's
// keys (F3 "Suchen", hidden while editing), the main window's (Ctrl+F4 closes,
// Ctrl+F6 changes the window) and the window's Esc; a key the cell does not take
// in that column stays the window's. A cancelled article search leaves the line
// as it was; saving and the line commands by Ctrl keep what an open cell holds.
TEST_P(ZeilentastenInNeuemUndGespeichertemVorgang, DieZelleBekommtIhreTasten) {
    öffnen(GetParam());
    // Also shows that typed lines are in the table before any save. The list serves as the
    // baseline: none of the key cases below may change what is stored.
    const QStringList gespeichert = gespeicherteZeilen();
    ASSERT_EQ(gespeichert, (QStringList{"A1|Schraube|2", "A2|Mutter|3"}));
    QStringList suchen;
    // Returning nullopt is a cancelled search. The text passed along is kept, so a case can check
    // which search word the key handed over.
    SuchlisteSetzen([&suchen](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        suchen << a.F3SuchText;
        return std::nullopt;
    });
    int infos = 0;
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, [&infos](const ArtikelInfoaufruf&) {
        ++infos;
        return ArtikelInfoergebnis{};
    });
    // Each of these rejects its dialog as soon as it opens and counts it. Without them the modal
    // calculator or text editor would hold up the test.
    test::JedesModal<Rechner> rechner([](Rechner* r) { r->reject(); });
    test::JedesModal<report::RtfEditor> texte([](report::RtfEditor* e) { e->reject(); });
    enum Wirkung { Suche, Liste, Kopie, Info, RechnerAuf, TextAuf, Verworfen };
    // Each case names the column, the text typed first, the key with its modifiers, the expected
    // effect and, for a search, the expected word. An empty text leaves the cell closed: F3 then
    // searches for the stored "A2", while after typing it searches for "AKKU". F5 opens the list
    // without a search word even though text was typed.
    const test::Zellentaste<Wirkung> fälle[] = {
        {"ArtikelNr", "AKKU", Qt::Key_F3, Qt::NoModifier, Suche, "AKKU"},
        {"ArtikelNr", "AKKU", Qt::Key_F3, Qt::ControlModifier, Suche, "AKKU"},
        {"ArtikelNr", "AKKU", Qt::Key_F5, Qt::NoModifier, Suche},
        {"ArtikelNr", "", Qt::Key_F3, Qt::NoModifier, Suche, "A2"},
        {"ArtikelNr", "", Qt::Key_F4, Qt::NoModifier, Liste},
        {"ArtikelNr", "A", Qt::Key_F4, Qt::ControlModifier, Liste},
        {"ArtikelNr", "", Qt::Key_F4, Qt::ShiftModifier, Liste},
        {"Liefermenge", "7", Qt::Key_F6, Qt::NoModifier, Kopie},
        {"Liefermenge", "7", Qt::Key_F6, Qt::ControlModifier, Kopie},
        {"Liefermenge", "7", Qt::Key_F7, Qt::NoModifier, Info},
        {"Liefermenge", "7", Qt::Key_F7, Qt::ControlModifier, Info},
        {"Liefermenge", "7", Qt::Key_F2, Qt::NoModifier, RechnerAuf},
        {"Liefermenge", "7", Qt::Key_F12, Qt::NoModifier, TextAuf},
        {"Bezeichnung", "", Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier, TextAuf},
        {"Liefermenge", "7", Qt::Key_Escape, Qt::NoModifier, Verworfen},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name());
        zelle(1, fall.feld);
        fall.tippen(sicht());
        // Typing must have opened an editor, and no typing must have left the cell closed.
        // Otherwise the case would test the other state than the one it names.
        ASSERT_EQ(w->TDBGrid2->cellEditor() != nullptr, *fall.getippt != 0);
        // The counters run on over all cases, so each case compares with their values just before
        // its key.
        const qsizetype vorherSuchen = suchen.size();
        const int vorherInfos = infos, vorherRechner = rechner.anzahl(), vorherTexte = texte.anzahl();
        fall.drücken();
        switch (fall.wirkung) {
        case Suche:
            ASSERT_EQ(suchen.size(), vorherSuchen + 1);
            EXPECT_EQ(suchen.back(), fall.suchtext);
            EXPECT_EQ(wert("ArtikelNr"), "A2") << "the cancelled search leaves the cell";
            EXPECT_EQ(wert("Bezeichnung"), "Mutter");
            break;
        case Liste:
            EXPECT_TRUE(w->TDBGrid2->dropDownOpen());
            w->TDBGrid2->closeDropDown();
            break;
        // The cell held a typed 7 over a stored 3. F6 replaces it with the quantity of the first
        // line, 2.
        case Kopie: EXPECT_DOUBLE_EQ(wert("Liefermenge").toDouble(), 2) << "the line above's quantity"; break;
        case Info: EXPECT_EQ(infos, vorherInfos + 1); break;
        case RechnerAuf: EXPECT_EQ(rechner.anzahl(), vorherRechner + 1); break;
        case TextAuf: EXPECT_EQ(texte.anzahl(), vorherTexte + 1); break;
        case Verworfen:
            // Escape drops the typed 7 and restores the 3, but ends only the change of the line.
            // The check after the switch confirms that the transaction itself is still being
            // edited.
            EXPECT_FALSE(w->TDBGrid2->DataChanged());
            EXPECT_DOUBLE_EQ(wert("Liefermenge").toDouble(), 3);
            break;
        }
        // Ctrl+F4 and Ctrl+F6 belong to the main window when the cell does not take them. One
        // remaining subwindow shows that the cell's use of the key did not also close the window.
        EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
        ASSERT_TRUE(w->VorgangInBearbeitung);
        // Undoes what the key left in the row, so the next case starts again from A2 with quantity
        // 3.
        w->TDBGrid2->cancelUpdate();
    }
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    EXPECT_EQ(gespeicherteZeilen(), gespeichert);

    // Where the cell has no list, Ctrl+F4 closes the window as ever: it asks, and Cancel stays.
    zelle(1, "Liefermenge");
    // The quantity column has no list to drop down, so the cell leaves the key to the window. The
    // close is answered with Cancel, after which the editor must still be open with the 7 in it.
    tippen("7");
    d->answer(dialogs::Answer::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?")) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(w->VorgangInBearbeitung);
    EXPECT_EQ(w->TDBGrid2->cellEditor() ? qobject_cast<QLineEdit*>(w->TDBGrid2->cellEditor())->text() : QString("zu"), "7");
    // The line commands by Ctrl from an open cell keep what was typed.
    for (const auto& [taste, erwartet] : std::vector<std::pair<Qt::Key, const char*>>{
             {Qt::Key_Up, "A2|Mutter|5 / A1|Schraube|2"}, {Qt::Key_Insert, "|| / A2|Mutter|6 / A1|Schraube|2"}}) {
        w->TDBGrid2->cancelUpdate();
        // The rows follow from the steps before. A2 starts in row 1; Ctrl+Up stores its 5 and
        // moves it above A1. For Ctrl+Insert it is therefore in row 0, where the 6 is stored and
        // an empty line goes in before it.
        zelle(taste == Qt::Key_Up ? 1 : 0, "Liefermenge");
        tippen(taste == Qt::Key_Up ? "5" : "6");
        QTest::keyClick(QApplication::focusWidget(), taste, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(gespeicherteZeilen().join(" / ").toStdString(), erwartet);
    }
    // F9 in an open cell saves through the toolbar.
    w->TDBGrid2->cancelUpdate();
    // Row 1 is A2 once more, now behind the inserted empty line. F9 has to take over the 7 from
    // the open editor before it saves; otherwise the earlier 6 would be stored.
    zelle(1, "Liefermenge");
    tippen("7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_FALSE(w->VorgangInBearbeitung);
    EXPECT_EQ(gespeicherteZeilen().join(" / ").toStdString(), "|| / A2|Mutter|7 / A1|Schraube|2");
}

// F3 searches for what the open article cell holds left of the caret and F5 opens
// the list on it, in the empty new line as on a stored one; the chosen article
// (A1 "Schraube") comes into the line.
TEST_P(ZeilentastenInNeuemUndGespeichertemVorgang, F3UndF5NehmenDenTextDerOffenenZelle) {
    öffnen(GetParam());
    SuchlisteAnfrage gefragt;
    // Keeps the whole request for the checks and then chooses A1 by its bookmark, as a user would
    // in the list.
    SuchlisteSetzen([&gefragt](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        gefragt = a;
        jet::Recordset liste = a.RecSet;
        liste.FindFirst("Nummer = 'A1'");
        return liste.Bookmark();
    });
    struct Fall {
        qint64 zeile;
        Qt::Key taste;
        const char* suchtext;
    };
    // Row 2 is the empty line after the two existing ones and row 1 is the stored A2. Both keys
    // are tried on both, because a new line has no earlier article to fall back on.
    for (const Fall& fall : {Fall{2, Qt::Key_F3, "Schr"}, Fall{2, Qt::Key_F5, ""}, Fall{1, Qt::Key_F3, "Schr"},
                             Fall{1, Qt::Key_F5, ""}}) {
        SCOPED_TRACE(testing::Message() << "line " << fall.zeile << " key " << std::hex << fall.taste);
        // Emptied before each case, so a key that opens no search cannot pass on the request of
        // the case before.
        gefragt = {};
        zelle(fall.zeile, "ArtikelNr");
        tippen("Schr");
        QTest::keyClick(QApplication::focusWidget(), fall.taste);
        QApplication::processEvents();
        // The typed text travels in two ways. F3 passes it as the search word, F5 leaves that
        // empty; in both cases it is also the value on which the list is to be positioned.
        EXPECT_EQ(gefragt.F3SuchText, fall.suchtext);
        EXPECT_EQ(gefragt.VorgabeSuchRec.toString(), "Schr");
        EXPECT_EQ(wert("ArtikelNr"), "A1");
        EXPECT_EQ(wert("Bezeichnung"), "Schraube");
        // Gives up the chosen article, so an appended line disappears again and row 2 is still the
        // empty new line in the next case.
        w->TDBGrid2->cancelUpdate();
    }
}

// The last argument names the two runs "neu" and "gespeichert", so a failure shows in its test
// name which kind of transaction it concerns.
INSTANTIATE_TEST_SUITE_P(Vorgang, ZeilentastenInNeuemUndGespeichertemVorgang, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "neu" : "gespeichert"; });

} // namespace
} // namespace zarfin
