// The list window's tools and keys: heading click, filter row and extended
// sort, the commission switches, the journal delete with its right and marks,
// the related windows with their rights, F5, Ctrl+R, the popup and Escape;
// the serial-letter list's "Serien-Email" and its mail through the composer.
#include "core/DateiHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "correspondence/EmailAufruf.h"
#include "correspondence/windows/EmailVersand.h"
#include "exchange/windows/AustauschBefehle.h"
#include "exchange/windows/Datenexport.h"
#include "reports/DruckAusgabeParameter.h"
#include "lists/windows/Listenfenster.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/Rechner.h"
#include "support/ModalAntwort.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace zarfin {
namespace {

using test::Liste;

// Follows one saved order through its states: on when the list opens, off after a heading click,
// on again after a click on the panel. The filter row is tried last, on top of it.
TEST_F(Liste, KopfklickFilterzeileUndErweiterteSortierung) {
    // The leading 1 means switched on and the rest is the order itself. It is stored before the
    // window opens because the first query already uses it.
    EinstellungSchreiben("ErweiterteSortierungArtikel-Liste", "1Suchname DESC", true);
    StammTabellen& w = öffnen(1);
    EXPECT_TRUE(w.z.ListenSQL.endsWith(" ORDER BY Suchname DESC"));
    EXPECT_TRUE(w.SortErweiterung->text().startsWith("Erweiterte Sortierung: Ein"));
    const int spalte = w.TDBGrid1->columnSet().indexOf("Bestand");
    ASSERT_GE(spalte, 0);
    // Sends the grid's own signal instead of aiming a mouse click at the heading.
    emit w.TDBGrid1->HeadClick(spalte);
    EXPECT_TRUE(w.z.ListenSQL.endsWith(" ORDER BY Bestand ASC")) << w.z.ListenSQL.toStdString();
    EXPECT_FALSE(w.z.ZusatzSortierungAktiv);
    // The digit alone changed from 1 to 0. The order is kept, which is what lets the panel switch
    // it on again.
    EXPECT_EQ(EinstellungLesen("ErweiterteSortierungArtikel-Liste", QString(), true), "0Suchname DESC");
    EXPECT_EQ(w.TDBGrid1->columnSet().columns[spalte].headingStyle, "Aufsteigend");

    // A left click on the panel with an order defined switches it on again.
    QTest::mouseClick(w.SortErweiterung, Qt::LeftButton);
    EXPECT_TRUE(w.z.ListenSQL.endsWith(" ORDER BY Suchname DESC"));

    // Setting the text does not filter yet; that takes the signal and a round of the event loop.
    w.TDBGrid1->setFilterText(w.TDBGrid1->columnSet().indexOf("Suchname"), "Z");
    emit w.TDBGrid1->FilterChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    EXPECT_FALSE(w.z.FilterBedingung.isEmpty());
}

TEST_F(Liste, ProvisionsschalterWechselnAnweisungTitelUndSpalten) {
    StammTabellen& w = öffnen(6);
    EXPECT_TRUE(w.Vertreter2->isVisibleTo(&w));
    w.Vertreter2->click();
    EXPECT_EQ(w.z.NrVonBisFeld, "Vorgang.VertreterNr2");
    EXPECT_EQ(w.z.Druckkontext, "Provision2Liste");
    // No transaction in the test data has a second representative, so the list is empty after the
    // switch.
    EXPECT_EQ(w.Data1.RecordCount(), 0);
    // Switched back first, since the control list is checked here for the first representative.
    w.Vertreter2->click();
    w.ProvisionKontrolle->click();
    // The switch also sets a variable outside the window, so its state outlasts the window unless
    // it is reset.
    EXPECT_TRUE(ProvisionKontrollListe);
    EXPECT_EQ(w.windowTitle(), "Povisionskontrolle");
    EXPECT_EQ(w.z.Druckkontext, "ProvisionVertreter1Kontrolle");
    // The control list shows three rows where the statement shows two.
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_GE(w.TDBGrid1->columnSet().indexOf("VertreterVariofeld7"), 0);
    EXPECT_TRUE(w.z.ListenSQL.endsWith("ORDER BY Vorgang.VertreterNr ASC, Vorgang.Nummer ASC, Vorgang.VorgangsDatum ASC"));
    w.ProvisionKontrolle->click();
    EXPECT_FALSE(ProvisionKontrollListe);
    EXPECT_EQ(w.windowTitle(), "Povisionsabrechnung");
}

// A commission list opens with "Kontroll-Liste" unticked and shows, sums and
// prints the statement, also after another window showed the control list.
TEST_F(Liste, ProvisionslisteNachDerKontrollListeEinesGeschlossenenFensters) {
    öffnen(6).ProvisionKontrolle->click();
    ASSERT_TRUE(ProvisionKontrollListe);
    // Destroys the window while the global variable is still true, which is the state the next
    // window has to cope with.
    f.reset();
    StammTabellen& w = öffnen(6);
    EXPECT_FALSE(w.ProvisionKontrolle->isChecked());
    const grid::ColumnSet& spalten = w.TDBGrid1->columnSet();
    for (const char* feld : {"Vorgang.VertreterNr", "Vorgang.VertreterNr2"}) {
        const grid::Column* c = spalten.column(feld);
        ASSERT_TRUE(c) << feld;
        EXPECT_TRUE(c->visible) << feld;
    }
    // The sum of the statement. A total formed from the control list's state would show that the
    // old setting was still at work.
    EXPECT_EQ(spalten.column("GesamtProvision")->footerText, "5,00");
    bool vorgangKundenFelder = false;
    // Stands in for the print dialog and notes the parameter at the moment the dialog would read
    // it. It refers to a local variable and is removed straight after the click.
    BefehlRegistrieren("DruckdialogListe", [&](const Befehlsaufruf&) {
        vorgangKundenFelder = DruckAusgabeParameter.VorgangKundenFelder;
    });
    w.ActiveBar21_ToolClick("Drucken");
    BefehlRegistrieren("DruckdialogListe", {});
    EXPECT_TRUE(vorgangKundenFelder);
}

TEST_F(Liste, JournalLöschenMitRechtUndMarken) {
    StammTabellen& w = öffnen(201);
    // The first entry lifts the restriction to open rows, which brings the third invoice into the
    // list.
    wählen(1, 0);
    ASSERT_EQ(w.Data1.RecordCount(), 3);
    // Withdraws right 56, which the line further down gives back; until then the delete may only
    // lead to a message.
    rechte({56});
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung"));
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    d->clear();
    AngemeldeterBenutzer.Rechte[56] = true;
    // Without marks the current row goes, asked first when the workstation wants it.
    LöschAbfrageAktiv = true;
    d->answer(dialogs::Answer::Yes);
    // Noted before the delete, because the row can no longer be asked afterwards.
    const QString erste = w.Data1.value("IdentNr").toString();
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_TRUE(d->showed("Möchten Sie die markierten Rechnungen jetzt löschen?"));
    // Checked in the table itself: exactly the current row is gone and the two others are still
    // there.
    jet::Recordset rest = HauptDatenbank.OpenRecordset("SELECT IdentNr FROM Rechnungsbuch ORDER BY IdentNr");
    QStringList übrig;
    for (; !rest.Eof(); rest.MoveNext()) übrig << rest.value(0).toString();
    EXPECT_FALSE(übrig.contains(erste));
    EXPECT_EQ(übrig.size(), 2);
    // Marked rows all go, without a question when the workstation does not ask.
    LöschAbfrageAktiv = false;
    w.TDBGrid1->clearSelectedRows();
    w.Data1.MoveFirst();
    // Marks are kept as bookmarks of the records and not as row numbers, so the recordset is moved
    // and its position marked.
    w.TDBGrid1->addSelectedRow(w.Data1.Bookmark());
    w.Data1.MoveNext();
    w.TDBGrid1->addSelectedRow(w.Data1.Bookmark());
    w.ActiveBar21_ToolClick("Löschen");
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT * FROM Rechnungsbuch").RecordCount(), 0);
    // The emptied journal keeps one tool more than the article list does: payments can still be
    // opened.
    EXPECT_EQ(werkzeuge(true), (QStringList{"Suchen", "Zahlungen", "Schließen"}));
}

TEST_F(Liste, VerwandteFensterMitRechten) {
    QList<Befehlsaufruf> aufrufe;
    QStringList fenster;
    for (const char* name : {"ArtikelInfo", "KdHistorie", "Vorgangsmaske", "Zahlungen", "Kontakte"})
        BefehlRegistrieren(name, [&aufrufe, &fenster, name](const Befehlsaufruf& a) {
            // Each handler just notes its call and its name. The lists are local, so the handlers
            // are taken out again at the end.
            aufrufe << a;
            fenster << name;
        });
    StammTabellen& w = öffnen(2);
    w.TDBGrid1->setCurrentRow(1);
    ASSERT_EQ(w.Data1.value("OPKontoNr").toString(), "K2");
    // Tools and commands are named differently in part: "PreisInfo" leads to ArtikelInfo,
    // "Historie" to KdHistorie and "Rechnung" to Vorgangsmaske.
    for (const char* werkzeug : {"PreisInfo", "Historie", "Rechnung", "Zahlungen", "Kontakte"})
        w.ActiveBar21_ToolClick(werkzeug);
    // Stops the test when a call is missing, because the lines below reach into the list by index.
    ASSERT_EQ(fenster, (QStringList{"ArtikelInfo", "KdHistorie", "Vorgangsmaske", "Zahlungen", "Kontakte"}));
    EXPECT_EQ(aufrufe[1].argument, 2);
    EXPECT_EQ(aufrufe[1].suche, "K2");
    EXPECT_EQ(aufrufe[2].suche, "K2");
    // The payments window is given more than the account number: a further text follows it after a
    // blank.
    EXPECT_EQ(aufrufe[3].suche, "K2 Zimmerei");

    aufrufe.clear();
    // Two rights are withdrawn and two tools clicked: each gives a message, and neither reaches
    // its command.
    rechte({54, 32});
    w.ActiveBar21_ToolClick("Rechnung");
    w.ActiveBar21_ToolClick("Historie");
    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_EQ(d->shown().size(), 2u);
    for (const char* name : {"ArtikelInfo", "KdHistorie", "Vorgangsmaske", "Zahlungen", "Kontakte"})
        BefehlRegistrieren(name, {});
}

TEST_F(Liste, DieHistorieBehältDenFokus) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ListenBefehleRegistrieren();
    QWidget* historie = nullptr;
    BefehlRegistrieren("KdHistorie", [&historie](const Befehlsaufruf&) {
        // A plain input takes the place of the history window; it is shown the same way, as a work
        // window in the frame.
        historie = new QLineEdit;
        ArbeitsfensterZeigen(historie, [] {});
    });
    ASSERT_TRUE(BefehlAusführen("StammTabellen", {"Kunden", "Kunden", 2, ""}));
    auto* w = qobject_cast<StammTabellen*>(haupt.mdiArea()->subWindowList().value(0)->widget());
    ASSERT_TRUE(w);
    w->ActiveBar21_ToolClick("Historie");
    // Whatever the list still has queued runs first. If it fetched the focus back, the history
    // would no longer be in front.
    QCoreApplication::processEvents();
    ASSERT_TRUE(historie);
    EXPECT_EQ(haupt.mdiArea()->activeSubWindow()->widget(), historie) << "the history comes to the front";
    BefehlRegistrieren("KdHistorie", {});
    haupt.mdiArea()->closeAllSubWindows();
}

// The serial-letter list hands the composer its list: one person, the whole
// list ("Serien-Email", which keeps to the persons with an address), or the
// marked rows in marking order under "Selektiv-Druck".
TEST_F(Liste, SerienbriefeSchreibenEinzelUndSerienEmails) {
    // Two of the three persons get an address, so "Serien-Email" has one row to leave out.
    sql("UPDATE Kunden SET BTX = 'dach@example.com' WHERE OPKontoNr = 'K1'");
    sql("UPDATE Kunden SET BTX = 'nord@example.com' WHERE OPKontoNr = 'V1'");
    QList<EmailAufruf> aufrufe;
    // Takes the composer's place and collects what the list would hand to it.
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, [&aufrufe](const EmailAufruf& a) {
        aufrufe << a;
        return true;
    });
    StammTabellen& w = öffnen(600);
    EXPECT_TRUE(w.SerienEmail->isVisible());
    EXPECT_EQ(einträge(w.Combo1[1]).size(), 6) << "the customers' selections without the birthdays";
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    // Searches in a clone, so the window's current record stays where it is; the bookmark found
    // there is valid for the original too.
    const auto zeile = [&w](const char* konto) {
        jet::Recordset suche = w.Data1.Clone();
        suche.FindFirst(QStringLiteral("OPKontoNr = '%1'").arg(konto));
        return suche.Bookmark();
    };
    w.TDBGrid1->setBookmark(zeile("V1"));
    w.ActiveBar21_ToolClick("EMail");
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe[0].Email, "nord@example.com");
    EXPECT_EQ(aufrufe[0].Daten.value("OPKontoNr").toString(), "V1");
    EXPECT_EQ(aufrufe[0].Art, 600);
    // Without the switches one person is written to: neither series nor selection, and no marks
    // handed over.
    EXPECT_FALSE(aufrufe[0].Serie || aufrufe[0].Selektiv || !aufrufe[0].Bookmarks.isEmpty());

    QString status;
    StatushilfeZiel = [&status](const QString& text) { status = text; };
    w.SerienEmail->setFocus();
    EXPECT_EQ(status, "Serien-Email per BCC durchführen ein/aus");
    // The switch queries the list anew, and the person without an address drops out.
    w.SerienEmail->click();
    EXPECT_EQ(w.Data1.RecordCount(), 2) << "only persons with an address";
    w.ActiveBar21_ToolClick("EMail");
    EXPECT_TRUE(aufrufe[1].Serie);
    EXPECT_TRUE(aufrufe[1].Bookmarks.isEmpty()) << "the whole list";

    w.SelektivDruck->click();
    w.TDBGrid1->clearSelectedRows();
    w.ActiveBar21_ToolClick("EMail");
    EXPECT_TRUE(aufrufe[2].Selektiv);
    EXPECT_TRUE(aufrufe[2].Bookmarks.isEmpty()) << "nothing marked";
    // The collector goes before the real command is registered below, and with it the reference to
    // the local list.
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, {});

    // Through the composer itself: its serial addresses are the marked rows in marking order.
    KorrespondenzBefehleRegistrieren();
    // V1 is marked before K1, against the order of the account numbers; the addresses can only
    // come out this way round if the marking order is kept.
    w.TDBGrid1->addSelectedRow(zeile("V1"));
    w.TDBGrid1->addSelectedRow(zeile("K1"));
    QString adressen;
    // Started before the click, because the composer is modal and the click does not return while
    // it is open. The timer fires inside its event loop, reads the addresses and presses a button
    // to end it.
    QTimer::singleShot(0, [&adressen] {
        auto* verfasser = qobject_cast<EmailVersand*>(QApplication::activeModalWidget());
        if (!verfasser) return;
        adressen = verfasser->MskText0->text();
        verfasser->Command1[0]->click();
    });
    w.ActiveBar21_ToolClick("EMail");
    BefehlRegistrieren<bool, EmailAufruf>(EmailVersandBefehl, {});
    EXPECT_EQ(adressen, "nord@example.com,dach@example.com");
    w.SerienEmail->click();
    EXPECT_EQ(w.Data1.RecordCount(), 3);
}

TEST_F(Liste, TastenUndPopup) {
    StammTabellen& w = öffnen(2);
    std::optional<QByteArray> gewählt;
    // Answers the selection list like a user who picks the last entry: the bookmark returned tells
    // the window which row to go to.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        jet::Recordset satz = a.RecSet;
        satz.MoveLast();
        gewählt = satz.Bookmark();
        return gewählt;
    });
    w.TDBGrid1->view()->setFocus();
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_F5);
    QApplication::processEvents(); // the list opens once the key is done
    ASSERT_TRUE(gewählt);
    EXPECT_EQ(w.Data1.value("OPKontoNr").toString(), "V1");
    SuchlisteSetzen({});

    // Written past the window, so its rows are out of date until Ctrl+R reads them again.
    sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K4', 'Neu')");
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.Data1.RecordCount(), 4);

    // Picks an entry only if the menu has exactly four; with a different number it returns 0 and
    // the toolbar check below would show it.
    GridPopupAuswahlZiel = [](const QStringList& e, const QString&) { return e.size() == 4 ? 2 : 0; };
    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(w.Werkzeugband->visible);

    QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// A key pressed twice before the program gets to it opens its window once: the
// selection list (F5), the calculator (F2) and the toolbar's search (F3).
TEST_F(Liste, ZweimalGedrückteTasteÖffnetIhrFensterEinmal) {
    StammTabellen& w = öffnen(2);
    int listen = 0, suchen = 0;
    SuchlisteSetzen([&listen](const SuchlisteAnfrage&) -> std::optional<QByteArray> {
        ++listen;
        return std::nullopt;
    });
    SuchDialogSetzen([&suchen](const SuchDialogAnfrage&) {
        ++suchen;
        return SuchDialogAntwort{};
    });
    test::JedesModal<Rechner> rechner([](Rechner* r) { r->reject(); });
    // The counts are functions so that they are read when checked; plain numbers would keep the
    // value from before the keys.
    const struct {
        Qt::Key taste;
        std::function<int()> geöffnet;
    } fälle[] = {{Qt::Key_F5, [&] { return listen; }},
                 {Qt::Key_F2, [&] { return rechner.anzahl(); }},
                 {Qt::Key_F3, [&] { return suchen; }}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.taste);
        // The window opened by the previous key may have taken the activation, and without it the
        // keys would not arrive as from a user.
        QApplication::setActiveWindow(&w);
        w.TDBGrid1->view()->setFocus();
        QTest::keyClick(w.TDBGrid1->view(), fall.taste);
        // Follows the first press without a round of the event loop between them, as when the
        // program is busy and both keys are waiting.
        QTest::keyClick(w.TDBGrid1->view(), fall.taste);
        QApplication::processEvents();
        QTest::qWait(50); // the calculator is answered by its timer
        // Each key has a counter of its own, so 1 is right in every pass although nothing is
        // reset.
        EXPECT_EQ(fall.geöffnet(), 1);
    }
    SuchlisteSetzen({});
    SuchDialogSetzen({});
}

TEST_F(Liste, ExportNimmtAlleZeilenUndDieRechnungslisteNurText) {
    AustauschBefehleRegistrieren();
    StammTabellen& w = öffnen(5);
    // Starts as true, so the check below also fails if the dialog never opened.
    bool jetFormate = true;
    // Set up before the click, since the export dialog is modal; it is filled in and confirmed
    // from inside its own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Datenexport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        jetFormate = dialog->VideoSoftIndexTab1->isTabEnabled(1);
        dialog->Text1->setText("rechnungen.txt");
        dialog->Commask[1]->click();
    });
    // The last row is made current to show that the export does not begin at the current row.
    w.TDBGrid1->setCurrentRow(2);
    w.ActiveBar21_ToolClick("Export");
    EXPECT_FALSE(jetFormate);
    const QStringList zeilen = DateiLesen(dir.file("rechnungen.txt")).split("\r\n");
    ASSERT_EQ(zeilen.size(), 5); // the names, three journal rows, the closing line end
    EXPECT_TRUE(zeilen[0].contains(";UStProzentsatz4;"));
    // The file name is remembered under the list's title, so each kind of list can keep its own.
    EXPECT_EQ(EinstellungLesen("ExportRechnungs-Liste"), "rechnungen.txt");
}

TEST_F(Liste, ExportBelvanBrauchtRecht55) {
    StammTabellen& w = öffnen(201);
    rechte({55});
    w.ActiveBar21_ToolClick("ExportBelvan");
    // The message is the one dialog shown; the export does not get as far as a question of its
    // own.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung"));
}

} // namespace
} // namespace zarfin
