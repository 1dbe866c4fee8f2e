// The line grid of the transaction window driven offscreen: lines of every
// kind typed into the real grid with the stock warning and the header totals
// after each store, the presets from the popup with their row colours, the
// line commands by key, line breaks in the description, the formatted text by
// F12, and cancelling, which gives back the lines as they were.
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "platform/report/windows/RtfEditor.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Lesefehler.h"
#include "support/ModalAntwort.h"
#include "support/OffeneFirma.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "transactions/Beleg.h"
#include "transactions/Belegfaelle.h"
#include "transactions/Kalkulationsaufruf.h"
#include "transactions/VorgangBerechnenRecSet.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"
#include "ui/GridGrundeinstellung.h"
#include "ui/windows/GridDropDownListe.h"
#include "ui/windows/GridLayout.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace zarfin {
namespace {

// Drives the transaction window by simulated keys and clicks and compares what the grid shows with
// what the database holds. The base fixture opens a company, SetUp fills in customers, articles
// and a text block, and the tests open the window through öffnen or a method built on it. Keys
// travel through the grid's view or the focused cell editor, speichern commits the row, and
// gespeicherteZeilen and gespeicherteSummen then read the table independently of the window. The
// derived fixtures add document cases, a transaction with five stored lines, and failing reads.
// Windows and dialogs opened by a key appear only after the key is done, so events have to be
// processed before their effects are checked.
struct Zeilengrid : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;

    // The base SetUp has to run first, because it opens the company the inserts go into. The three
    // articles differ on purpose: A1 keeps no stock, L1 is a stock article with 4 pieces, and A2
    // carries VAT key 2 where the others carry 1.
    void SetUp() override {
        OffeneFirma::SetUp();
        // The expected texts such as "10,00%" and "12,00" depend on the German decimal comma, so
        // the locale is fixed whatever the machine uses.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig) VALUES ('K1', 'Müller', True)");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, Lagerartikel, Bestand, "
                  "StücklisteBenutzen) VALUES ('A1', 'Schraube', 10, 1, False, 0, False)");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, Lagerartikel, Bestand, "
                  "StücklisteBenutzen) VALUES ('L1', 'Dübel', 2.5, 1, True, 4, False)");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, StücklisteBenutzen) "
                  "VALUES ('A2', 'Mutter', 3, 2, False)");
        ausführen("INSERT INTO Textbausteine (Nummer, Text) VALUES ('TB1', 'Vielen Dank')");
        // Switches on the stock booking that the warning for L1 depends on.
        BestandsVerbuchungAktiv = true;
    }
    // The window goes before the base fixture tears down. The search list hook is emptied because
    // tests install lambdas that refer to their own local variables, which are gone by now.
    void TearDown() override {
        f.reset();
        SuchlisteSetzen({});
        OffeneFirma::TearDown();
    }
    void ausführen(const QString& sql, const QVariantList& werte = {}) {
        HauptDatenbank.Execute(sql, jet::dbFailOnError, werte);
    }
    // Assigning to f builds the new window before it destroys an old one, so a test that opens
    // several in turn resets f in between. The window is made active because the focus widget, to
    // which most keys are sent, is that of the active window.
    Vorgangsmaske& öffnen() {
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1100, 650);
        f->show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    // A new invoice for K1 in edit, the line grid focused.
    Vorgangsmaske& neueRechnung(int vorgabeUSt = 1, const QVariant& vorgabeProvision = {}) {
        Vorgangsmaske& w = öffnen();
        // "Neu" has two roles: with no edit running it starts a new transaction, and during an
        // edit it saves the one in hand, as later tests use it.
        w.ActiveBar21_ToolClick("Neu");
        EXPECT_TRUE(w.VorgangInBearbeitung);
        // Kind and customer go straight into the document's header values, past the input fields;
        // a test that needs the effects of typing a customer goes through the KundenNr editor
        // instead.
        w.BelegInArbeit.kopf.insert("Vorgangsart", "R");
        w.BelegInArbeit.kopf.insert("KundenNr", "K1");
        // Field 11 holds the default VAT key, which a new line takes before any article is
        // entered; field 10 holds the default commission.
        w.MskZahl[11]->setVariantValue(vorgabeUSt);
        w.MskZahl[10]->setVariantValue(vorgabeProvision);
        w.TDBGrid2->view()->setFocus();
        return w;
    }
    QTableView* sicht() const { return f->TDBGrid2->view(); }
    int spalte(const char* feld) const { return f->TDBGrid2->columnSet().indexOf(feld); }
    void zelle(const char* feld) { f->TDBGrid2->setCurrentColumn(spalte(feld)); }
    // Types into the focused control and leaves the cell with Tab.
    void tippen(const QString& text) {
        // The text must not be empty. The first key goes to the view and opens the cell editor,
        // which then has the focus, so the focus widget is looked up again for each further key.
        // With "10 Stk" the view gets "1" and the editor gets "0 Stk".
        QTest::keyClick(sicht(), text[0].toLatin1());
        for (QChar c : text.mid(1)) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Starts the next line in the empty row with its kind.
    void neueZeile(char art) {
        // The last row of the model is the empty one for a new line, so a row begun earlier should
        // be stored before this is called again.
        f->TDBGrid2->setCurrentRow(f->TDBGrid2->model()->rowCount() - 1);
        zelle("Zeilenart");
        QTest::keyClick(sicht(), art);
        QApplication::processEvents(); // the Tab the kind sends on
    }
    // The window active again, as after a modal window the window manager makes it.
    void wiederAktiv() {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Stores the row in edit, as leaving it does.
    void speichern() { EXPECT_EQ(f->TDBGrid2->update(), grid::Outcome::Done); }
    QVariant wert(const char* feld) const { return f->TDBGrid2->columnValue(spalte(feld)); }
    // The engine's totals over the stored lines of the transaction in edit.
    Vorgangssummen gespeicherteSummen() {
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgangszeilen WHERE VorgangNr = " + f->Data1Vorgang.value("Nummer").toString() +
                " ORDER BY ZeilenNr",
            jet::dbOpenDynaset);
        std::vector<Vorgangszeile> gelesen;
        const Zeilenleser leser(zeilen);
        for (; !zeilen.Eof(); zeilen.MoveNext()) gelesen.push_back(leser.lesen(zeilen));
        return zarfin::VorgangBerechnen(gelesen, BelegVersandangaben(f->BelegInArbeit), AktuelleBerechnungseinstellungen())
            .summen;
    }
    // Checks three places against the stored lines: the window's totals, its net amounts per VAT
    // key, and the gross total in the header values of the document in edit. The step name appears
    // in the failure message.
    void summenGleich(const char* schritt) {
        SCOPED_TRACE(schritt);
        const Vorgangssummen s = gespeicherteSummen();
        EXPECT_EQ(f->Summen.GesamtNetto, s.GesamtNetto);
        EXPECT_EQ(f->Summen.GesamtBrutto, s.GesamtBrutto);
        EXPECT_EQ(f->Summen.Netto, s.Netto);
        EXPECT_DOUBLE_EQ(f->BelegInArbeit.kopf.value("GesamtBrutto").toDouble(), s.GesamtBrutto.toDouble());
    }
    // Gives one string per stored line in line order, the fields joined by "|". A Null becomes an
    // empty part, so a text line without amount and quantity reads "5|T|||1".
    QStringList gespeicherteZeilen(const QString& felder) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT " + felder + " FROM Vorgangszeilen WHERE VorgangNr = " + f->Data1Vorgang.value("Nummer").toString() +
                " ORDER BY ZeilenNr",
            jet::dbOpenSnapshot);
        QStringList zeilen;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList teile;
            for (int i = 0; i < rs.Fields().Count(); ++i) teile << rs.value(i).toString();
            zeilen << teile.join('|');
        }
        return zeilen;
    }
};

// Builds one document from eight lines of different kinds and compares the totals after nearly
// each store. Later lines rest on earlier ones, so the order of the steps is part of the test.
TEST_F(Zeilengrid, ZeilenAllerArtenMitBestandswarnungUndKopfsummen) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    EXPECT_EQ(wert("Zeilenart"), "A");
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("ArtikelNr")) << "the kind moves on to the next column";
    EXPECT_EQ(wert("ZeilenNr"), 1);
    // No article is entered yet, so this 1 is the transaction's default VAT key given by
    // neueRechnung.
    EXPECT_EQ(wert("UStSchlüssel"), 1);
    tippen("A1");
    EXPECT_EQ(wert("Bezeichnung"), "Schraube");
    zelle("Liefermenge");
    tippen("2");
    EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), 20);
    speichern();
    summenGleich("A1");
    // 2 x 10 gives 20 net; with VAT key 1 at 19 percent that is 23.80 gross.
    EXPECT_DOUBLE_EQ(w.Summen.GesamtBrutto.toDouble(), 23.8);

    neueZeile('A');
    tippen("L1");
    zelle("Liefermenge");
    // The quantity is read from the front of the text and the unit is dropped. 10 is more than the
    // 4 in stock, so the warning comes and 4 is entered instead, which gives 4 x 2.5 = 10.
    tippen("10 Stk");
    // Stops the test if no message came, because the next check reads the first entry.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Achtung! Die Bestandsverbuchung ist eingeschaltet und ein\r"
                                  "vorhandener Artikel weist einen zu geringen Bestand auf!\r\r"
                                  "Der Lagerbestand ist kleiner als die Liefermenge!\r"
                                  "Der Lagerbestand wird daher als Liefermenge eingesetzt.");
    EXPECT_DOUBLE_EQ(wert("Liefermenge").toDouble(), 4);
    EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), 10);
    speichern();
    summenGleich("L1");

    // Stands in for the user choosing A2 in the article list. The search runs on a clone so that
    // the position of the list's own recordset stays put, and the clone's bookmark is valid in the
    // original.
    SuchlisteSetzen([](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        jet::Recordset satz = a.RecSet.Clone();
        satz.FindFirst("Nummer = 'A2'");
        return satz.Bookmark();
    });
    neueZeile('A');
    QTest::keyClick(sicht(), Qt::Key_F5);
    QApplication::processEvents(); // the list opens once the key is done
    EXPECT_EQ(wert("ArtikelNr"), "A2");
    EXPECT_EQ(wert("Bezeichnung"), "Mutter");
    EXPECT_EQ(wert("UStSchlüssel"), 2);
    zelle("Liefermenge");
    tippen("1");
    speichern();
    summenGleich("A2 from the list");
    // The quantity of this kind is a percentage: 5 percent of the A2 line's 3 is 0.15, entered as
    // -0.15 with that line's VAT key 2.
    neueZeile('-');
    zelle("Liefermenge");
    tippen("5");
    speichern();
    summenGleich("-");

    // In a text line the article column takes the number of a text block, whose text becomes the
    // description.
    neueZeile('t');
    tippen("TB1");
    EXPECT_EQ(wert("Bezeichnung"), "Vielen Dank");
    speichern();
    neueZeile('z');
    EXPECT_EQ(wert("Bezeichnung"), "Zwischensumme");
    speichern();
    summenGleich("Z");
    neueZeile('+');
    zelle("Liefermenge");
    tippen("10");
    EXPECT_EQ(w.TDBGrid2->columnText(spalte("Liefermenge")), "10,00%");
    speichern();
    summenGleich("+");
    neueZeile('s');
    speichern();
    summenGleich("S");
    // This row never becomes a line, so the listing below ends with number 8.
    neueZeile('x');
    EXPECT_TRUE(wert("Zeilenart").isNull()) << "a key that is no line kind changes nothing";

    // A percentage line takes the VAT key of the line it is computed from; a subtotal sums its key.
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Zeilenart, GesamtPreisNetto, Liefermenge, UStSchlüssel").join(" / ").toStdString(),
              "1|A|20|2|1 / 2|A|10|4|1 / 3|A|3|1|2 / 4|-|-0.15|5|2 / 5|T|||1 / 6|Z|30||1 / 7|+|3|10|1 / 8|S|33||1");
}

// Leaving a changed line by Down, Up or a click on another row writes that line
// once, completed with its transaction and number; the cursor is already on the
// other row then, which the completion must leave alone.
// The customer typed into the header prices the next pass of a line, not the
// one the transaction had when its edit began.
TEST_F(Zeilengrid, NachKundenwechselRechnetDieZeileMitDemRabattDesNeuenKunden) {
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, ArtikelRabatt) VALUES ('K10', 'Rabattkunde', 10)");
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, ArtikelRabatt) VALUES ('K0', 'Ohne Rabatt', 0)");
    Vorgangsmaske& w = neueRechnung();
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
    // make the window take the customer. The focus then returns to the grid, where the next keys
    // belong.
    const auto kundeTippen = [&](const char* nummer) {
        w.KundenNr->editor()->setText(nummer);
        emit w.KundenNr->editor()->editingFinished();
        w.TDBGrid2->view()->setFocus();
    };
    kundeTippen("K10");
    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge");
    tippen("1");
    // The customer's 10 percent is taken off the price of 10.
    EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), 9);
    speichern();

    kundeTippen("K0");
    // The line is already stored with the first customer's discount; typing a new quantity is what
    // prices it again.
    w.TDBGrid2->setCurrentRow(0);
    zelle("Liefermenge");
    tippen("2");
    // 2 x 10 without discount. Had the line kept the 10 percent of K10, this would be 18.
    EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), 20);
    // No discount may show up either as Null or as empty text.
    EXPECT_TRUE(wert("Rabatt").isNull() || wert("Rabatt").toString().isEmpty()) << wert("Rabatt").toString().toStdString();
    speichern();
    EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), 20);
}

// A discount typed into a line stays with it through later quantities, also
// after the line was stored, after a change of customer and after the lines
// were read again; a new line takes the customer's again.
TEST_F(Zeilengrid, GetippterRabattBleibtDerZeileBeiDerNächstenMenge) {
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, ArtikelRabatt) VALUES ('K10', 'Rabattkunde', 10)");
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, ArtikelRabatt) VALUES ('K0', 'Ohne Rabatt', 0)");
    Vorgangsmaske& w = neueRechnung();
    ASSERT_GE(spalte("Rabatt"), 0);
    const auto kundeTippen = [&](const char* nummer) {
        w.KundenNr->editor()->setText(nummer);
        emit w.KundenNr->editor()->editingFinished();
        w.TDBGrid2->view()->setFocus();
    };
    // Going back to a stored row and typing a quantity starts a new pricing pass, the step in
    // which a typed discount could be lost.
    const auto mengeTippen = [&](int zeile, const char* menge) {
        w.TDBGrid2->setCurrentRow(zeile);
        zelle("Liefermenge");
        tippen(menge);
    };
    const auto neueZeileA1 = [&] {
        neueZeile('a');
        tippen("A1");
        zelle("Liefermenge");
        tippen("1");
    };
    // The row's total checked, then the row stored as leaving it does.
    const auto gespeichert = [&](double gesamt) {
        EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), gesamt);
        speichern();
    };
    kundeTippen("K10");
    neueZeileA1();
    // The line first gets the customer's 10 percent; the typed 5 replaces it, so the total rises
    // from 9 to 9.50.
    zelle("Rabatt");
    tippen("5");
    gespeichert(9.5);
    mengeTippen(0, "2");
    EXPECT_DOUBLE_EQ(wert("Rabatt").toDouble(), 5);
    // 2 x 10 less 5 percent is 19; the customer's 10 percent would give 18.
    gespeichert(19);
    kundeTippen("K0");
    mengeTippen(0, "3");
    // 3 x 10 less the typed 5 percent is 28.50, although the new customer K0 has no discount.
    gespeichert(28.5);
    neueZeileA1();
    gespeichert(10);
    mengeTippen(1, "2");
    gespeichert(20);
    // 28.50 from the first line and 20 from the second.
    EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), 48.5);
    kundeTippen("K10");
    // Reading the lines again drops what the grid held, so the difference between a typed and a
    // customer's discount has to survive that.
    w.VorgangszeilenLaden();
    mengeTippen(0, "4");
    // The first line keeps its typed 5 percent: 40 less 2. The second, whose discount was never
    // typed, follows the customer back to K10: 30 less 10 percent is 27.
    gespeichert(38);
    mengeTippen(1, "3");
    gespeichert(27);
}

// Leaves a changed row in three ways, by Down, Up and a click, and reads the table after each
// without calling speichern. The full list is compared, so a line written twice or a neighbour
// overwritten would show.
TEST_F(Zeilengrid, ZeileVerlassenPerPfeilOderKlickSchreibtSieEinmalVollständig) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge");
    tippen("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Zeilenart, ArtikelNr, Liefermenge"), QStringList{"1|A|A1|2"});
    // Down has moved the cursor to the empty row, where a key for the kind starts the second line.
    zelle("Zeilenart");
    QTest::keyClick(sicht(), 'a');
    QApplication::processEvents();
    // Proves that the row is still unsaved, so that the store found below can only come from the
    // Up key.
    ASSERT_TRUE(w.TDBGrid2->DataChanged());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(w.TDBGrid2->currentRow(), 0);
    EXPECT_FALSE(w.TDBGrid2->DataChanged());
    // The second line holds nothing but its kind, yet it is stored with its number 2; the first is
    // unchanged.
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Zeilenart, ArtikelNr, Liefermenge"), (QStringList{"1|A|A1|2", "2|A||"}));

    zelle("Liefermenge");
    tippen("3");
    // The click is aimed at the viewport, because visualRect gives coordinates relative to it and
    // not to the view with its headers.
    const QRect zweite = sicht()->visualRect(sicht()->model()->index(1, spalte("Bezeichnung")));
    QTest::mouseClick(sicht()->viewport(), Qt::LeftButton, {}, zweite.center());
    EXPECT_EQ(w.TDBGrid2->currentRow(), 1);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Zeilenart, ArtikelNr, Liefermenge"), (QStringList{"1|A|A1|3", "2|A||"}));
    summenGleich("after the click");
}

// A number that names no stored article is kept, and the status band says so;
// the help of the cell the cursor moves on to does not replace it.
TEST_F(Zeilengrid, UnbekannterArtikelWirdImStatusGenannt) {
    // The status text is read from the main window, so one is put up before the transaction window
    // opens.
    MDIForm1 haupt;
    haupt.show();
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    tippen("XYZ-999");
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Bezeichnung"));
    EXPECT_EQ(haupt.Hilfe(), "Artikel XYZ-999 ist nicht gespeichert.");
    EXPECT_EQ(wert("ArtikelNr"), "XYZ-999");
    EXPECT_TRUE(wert("Bezeichnung").toString().isEmpty());
    speichern();

    // Typed over a stored article, its description and price stay.
    neueZeile('a');
    tippen("A1");
    ASSERT_EQ(wert("Bezeichnung"), "Schraube");
    zelle("ArtikelNr");
    tippen("XYZ-998");
    EXPECT_EQ(haupt.Hilfe(), "Artikel XYZ-998 ist nicht gespeichert. Bezeichnung und Preis bleiben vom vorigen Artikel.");
    EXPECT_EQ(wert("Bezeichnung"), "Schraube");
    EXPECT_DOUBLE_EQ(wert("EinzelPreisNetto").toDouble(), 10);
}

// Works the drop-down lists by keyboard through the cell editor that F4 opens. The article list is
// entry 0 of ZeilenDropDowns and the text block list entry 1; the kind of the line decides which
// of them opens.
TEST_F(Zeilengrid, F4ÖffnetDieListeDerZeilenartUndDerGewählteArtikelWirdBerechnet) {
    Vorgangsmaske& w = neueRechnung();
    ASSERT_TRUE(w.SuchlistenGeladen);
    neueZeile('a');
    ASSERT_EQ(w.TDBGrid2->currentColumn(), spalte("ArtikelNr"));
    QTest::keyClick(sicht(), Qt::Key_F4);
    grid::TDBDropDown* artikel = w.ZeilenDropDowns[0]->MskDrop;
    ASSERT_TRUE(artikel->IsOpen());
    // While the list is open the keys go to the cell editor, which passes them on to the list.
    QWidget* editor = w.TDBGrid2->cellEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Down);
    // One Down from the top reaches A2: the list has it as its second row, although SetUp inserts
    // it last. The value in focus follows the list before anything is confirmed.
    EXPECT_EQ(w.FokusWert.toString(), "A2");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the Enter the grid sends on confirms the cell
    EXPECT_FALSE(artikel->IsOpen());
    EXPECT_EQ(wert("ArtikelNr"), "A2");
    EXPECT_EQ(wert("Bezeichnung"), "Mutter");
    EXPECT_EQ(wert("UStSchlüssel"), 2);
    zelle("Liefermenge");
    tippen("2");
    EXPECT_DOUBLE_EQ(wert("GesamtPreisNetto").toDouble(), 6);
    speichern();
    summenGleich("A2 from the drop-down list");

    // A text line offers the text blocks; Esc closes the list and cancels nothing.
    neueZeile('t');
    QTest::keyClick(sicht(), Qt::Key_F4);
    grid::TDBDropDown* texte = w.ZeilenDropDowns[1]->MskDrop;
    ASSERT_TRUE(texte->IsOpen());
    EXPECT_FALSE(artikel->IsOpen());
    // The same key pressed in the grid with no list open leads to the question whether to give up
    // the edit, so the list has to use it up.
    QTest::keyClick(w.TDBGrid2->cellEditor(), Qt::Key_Escape);
    EXPECT_FALSE(texte->IsOpen());
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(wert("ArtikelNr").toString().isEmpty());
}

// F2 in a line's open cell shows the calculator over the grid, which closes
// the cell's editor meanwhile; Esc and "Abbruch" give the focus back to the
// grid, and the line stays in edit.
TEST_F(Zeilengrid, RechnerAusEinerOffenenZelleGibtDenFokusDemGridZurück) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    // Both passes use the same line. The second can only open its cell if the first gave the focus
    // back.
    for (const bool perEsc : {true, false}) {
        SCOPED_TRACE(perEsc ? "Esc" : "Abbruch");
        QTest::keyClick(QApplication::focusWidget(), 'A');
        QWidget* editor = w.TDBGrid2->cellEditor();
        ASSERT_TRUE(editor);
        bool gezeigt = false;
        // Has to be set up before the key is sent, because the calculator is modal and the test
        // does not get control back until it has closed.
        test::WennModal<Rechner>([&gezeigt, perEsc](Rechner* rechner) {
            gezeigt = true;
            if (perEsc) QTest::keyClick(rechner->Text1, Qt::Key_Escape);
            else rechner->commask[0]->click();
        });
        QTest::keyClick(editor, Qt::Key_F2);
        QApplication::processEvents(); // the calculator opens once the cell's key is done
        ASSERT_TRUE(gezeigt);
        // The window is active again once the dialog has gone.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(w.VorgangInBearbeitung);
        // The focus may lie on the grid's view or another child, so the check is for a widget
        // inside the grid and not for the grid itself.
        EXPECT_TRUE(w.TDBGrid2->isAncestorOf(QApplication::focusWidget()));
    }
}

// A window opened by a key in an open cell (F7 the article information, F2 the
// calculator, F5 the article list) comes once the cell's key is done: the cell
// editor, closed meanwhile, is gone without taking the key along; the line and
// the transaction stay in edit with what was typed.
TEST_F(Zeilengrid, FensterAusEinerOffenenZelleÖffnenNachDerTaste) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    tippen("A1");
    int infos = 0;
    // Replaces the article information with a real modal dialog, so that focus and key events are
    // disturbed just as by the actual window. Its Esc must reach the dialog alone and not cancel
    // the transaction.
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, [&infos](const ArtikelInfoaufruf& a) {
        EXPECT_EQ(a.ArtikelNr, "A1");
        ++infos;
        QDialog fenster;
        test::WennModal<QDialog>([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        fenster.exec();
        return ArtikelInfoergebnis{};
    });
    // An empty result means that the list was cancelled.
    SuchlisteSetzen([](const SuchlisteAnfrage&) -> std::optional<QByteArray> { return std::nullopt; });
    // The count runs on through the cases: the first F7 makes it 1, F2 and F5 leave it there, and
    // the second F7 makes it 2.
    const struct {
        Qt::Key taste;
        int infos;
    } fälle[] = {{Qt::Key_F7, 1}, {Qt::Key_F2, 1}, {Qt::Key_F5, 1}, {Qt::Key_F7, 2}};
    // The loop variable hides the fixture's window pointer of the same name, so the body reaches
    // the window through w.
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.taste);
        wiederAktiv();
        zelle("Liefermenge");
        QTest::keyClick(sicht(), '4');
        // The editor may be destroyed while the key is being handled; a QPointer turns null then
        // instead of dangling.
        QPointer<QWidget> editor = w.TDBGrid2->cellEditor();
        ASSERT_TRUE(editor);
        if (f.taste == Qt::Key_F2)
            test::WennModal<Rechner>([](Rechner* rechner) { QTest::keyClick(rechner->Text1, Qt::Key_Escape); });
        QTest::keyClick(editor, f.taste);
        QApplication::processEvents();
        EXPECT_EQ(infos, f.infos);
        EXPECT_TRUE(w.VorgangInBearbeitung);
        EXPECT_EQ(wert("ArtikelNr"), "A1");
        // The 4 was still in the open editor when the key came, so it has to be taken into the row
        // before the editor closes.
        EXPECT_DOUBLE_EQ(wert("Liefermenge").toDouble(), 4);
    }
    // The handler refers to the local counter, and the registry outlives the test, so it is
    // emptied again.
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, {});
    speichern();
    EXPECT_EQ(gespeicherteZeilen("ArtikelNr, Liefermenge"), QStringList{"A1|4"});
}

// "Übernehmen" types the calculator's result into the input that had the focus
// when it opened: a line's open cell, a header text, or the down payment, which
// keeps it when the window is active again and saves it.
TEST_F(Zeilengrid, RechnerErgebnisKommtInDieZelleOderDasFeldAusDemErGeöffnetWurde) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    tippen("A1");
    // Opens the calculator from the given input, enters 3*4 and takes the result over with button
    // 1. The answer is set up before the key for the same reason as in the Esc test.
    const auto rechnen = [](QWidget* feld) {
        test::WennModal<Rechner>([](Rechner* rechner) {
            QTest::keyClicks(rechner->Text1, "3*4");
            rechner->commask[1]->click();
        });
        QTest::keyClick(feld, Qt::Key_F2);
        // The window comes back before the result is typed, as after any modal window.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    zelle("Liefermenge");
    QTest::keyClick(sicht(), '7');
    ASSERT_TRUE(w.TDBGrid2->cellEditor());
    rechnen(w.TDBGrid2->cellEditor());
    // From here on the name zelle means this editor and hides the fixture's method that selects a
    // column.
    auto* zelle = qobject_cast<QLineEdit*>(w.TDBGrid2->cellEditor());
    ASSERT_TRUE(zelle);
    // The result replaces the 7 typed before and is written with two decimals; it stays in the
    // open editor until speichern stores it as 12.
    EXPECT_EQ(zelle->text(), "12,00");
    speichern();
    EXPECT_EQ(gespeicherteZeilen("ArtikelNr, Liefermenge"), QStringList{"A1|12"});

    wiederAktiv();
    auto* kopf = qobject_cast<QLineEdit*>(w.MskText[1]);
    ASSERT_TRUE(kopf);
    kopf->setFocus();
    kopf->clear();
    rechnen(kopf);
    EXPECT_EQ(kopf->text(), "12,00");

    wiederAktiv();
    input::TDBNumber* anzahlung = w.MskZahl[8];
    anzahlung->setFocus();
    rechnen(anzahlung);
    wiederAktiv();
    EXPECT_EQ(anzahlung->text(), "12,00");
    // With an edit running, this saves the transaction, so the down payment can be read back from
    // the table and from the field.
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_FALSE(w.VorgangInBearbeitung);
    const QString nummer = w.Data1Vorgang.value("Nummer").toString();
    jet::Recordset gespeichert =
        HauptDatenbank.OpenRecordset("SELECT Anzahlung FROM Vorgang WHERE Nummer = " + nummer, jet::dbOpenSnapshot);
    EXPECT_DOUBLE_EQ(gespeichert.value("Anzahlung").toDouble(), 12);
    EXPECT_EQ(anzahlung->text(), "12,00");
}

// F5 on a search text typed into the article cell opens the list on it; the list
// cancelled, the cell is as before: the text was only the search.
TEST_F(Zeilengrid, AbgebrocheneArtikelsucheLässtDieZelleWieSieWar) {
    Vorgangsmaske& w = neueRechnung();
    neueZeile('a');
    tippen("A1");
    QString vorgabe;
    // Keeps the search text the list was opened with, then cancels.
    SuchlisteSetzen([&vorgabe](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        vorgabe = a.VorgabeSuchRec.toString();
        return std::nullopt;
    });
    zelle("ArtikelNr");
    // The first key opens the editor and the others go to it, so the list should be given "AKKU"
    // as a whole.
    QTest::keyClick(sicht(), 'A');
    QTest::keyClicks(QApplication::focusWidget(), "KKU");
    ASSERT_TRUE(w.TDBGrid2->cellEditor());
    QTest::keyClick(w.TDBGrid2->cellEditor(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(vorgabe, "AKKU");
    EXPECT_FALSE(w.TDBGrid2->cellEditor());
    EXPECT_EQ(wert("ArtikelNr"), "A1");
    EXPECT_EQ(wert("Bezeichnung"), "Schraube");
    // Storing afterwards shows that the search text did not linger in the row.
    speichern();
    EXPECT_EQ(gespeicherteZeilen("ArtikelNr, Bezeichnung"), QStringList{"A1|Schraube"});
}

// A key pressed twice before the program gets to it opens its window once:
// the article information, the calculator, the article list, the formatted
// text, and the question before a new document with four lines is given up.
TEST_F(Zeilengrid, ZweimalGedrückteTasteÖffnetIhrFensterEinmal) {
    Vorgangsmaske& w = neueRechnung();
    // Four lines are needed for the last step: a new document with fewer is given up without a
    // question.
    for (int i = 0; i < 4; ++i) {
        neueZeile('a');
        tippen("A1");
        speichern();
    }
    int infos = 0, suchen = 0;
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, [&infos](const ArtikelInfoaufruf&) {
        ++infos;
        QDialog fenster;
        test::WennModal<QDialog>([](QDialog* d) { d->reject(); });
        fenster.exec();
        return ArtikelInfoergebnis{};
    });
    SuchlisteSetzen([&suchen](const SuchlisteAnfrage&) -> std::optional<QByteArray> {
        ++suchen;
        return std::nullopt;
    });
    // These answer each window of their kind and count it, so a second opening would be counted
    // and would not leave the test hanging in a modal dialog.
    test::JedesModal<Rechner> rechner([](Rechner* r) { r->reject(); });
    test::JedesModal<report::RtfEditor> texte([](report::RtfEditor* e) { e->reject(); });
    // The counter is given as a function because it has to be read before and after the keys. F5
    // and F3 share one, so the check is for an increase of one and not for a total.
    const struct {
        const char* feld;
        Qt::Key taste;
        std::function<int()> geöffnet;
    } fälle[] = {
        {"Liefermenge", Qt::Key_F7, [&] { return infos; }},
        {"Liefermenge", Qt::Key_F2, [&] { return rechner.anzahl(); }},
        {"ArtikelNr", Qt::Key_F5, [&] { return suchen; }},
        {"ArtikelNr", Qt::Key_F3, [&] { return suchen; }},
        {"Liefermenge", Qt::Key_F12, [&] { return texte.anzahl(); }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.taste);
        wiederAktiv();
        w.TDBGrid2->setCurrentRow(0);
        zelle(fall.feld);
        QTest::keyClick(sicht(), '4');
        ASSERT_TRUE(w.TDBGrid2->cellEditor());
        const int vorher = fall.geöffnet();
        // Both presses are sent before events are processed, so the second arrives while the
        // window asked for by the first is still pending.
        QTest::keyClick(QApplication::focusWidget(), fall.taste);
        QTest::keyClick(QApplication::focusWidget(), fall.taste);
        QApplication::processEvents();
        QTest::qWait(50); // the windows are answered by their timers
        EXPECT_EQ(fall.geöffnet(), vorher + 1);
        EXPECT_TRUE(w.VorgangInBearbeitung);
        // Throws away the 4 typed above, so that the next case starts from the stored row.
        w.TDBGrid2->cancelUpdate();
    }
    // Esc twice: one question, and "Nein" goes on with the entry.
    wiederAktiv();
    w.TDBGrid2->setCurrentRow(0);
    zelle("Liefermenge");
    // Provides the one answer for the question; a second question would also be counted below.
    d->answer(dialogs::Answer::No);
    QTest::keyClick(sicht(), Qt::Key_Escape);
    QTest::keyClick(sicht(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(d->texts().filter("Soll die Bearbeitung abgebrochen werden?").size(), 1);
    EXPECT_TRUE(w.VorgangInBearbeitung);
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, {});
}

// An article number typed into a line without kind and confirmed by Return
// takes the article; so does a click on a row of the open list, and a list
// closed by Esc leaves the line as the user made it.
TEST_F(Zeilengrid, ArtikelnummerOhneZeilenartPerReturnUndMausauswahlAusDerListe) {
    Vorgangsmaske& w = neueRechnung();
    w.TDBGrid2->setCurrentRow(w.TDBGrid2->model()->rowCount() - 1);
    zelle("ArtikelNr");
    QTest::keyClick(sicht(), 'a');
    QTest::keyClick(QApplication::focusWidget(), '1');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(wert("Zeilenart"), "A");
    EXPECT_EQ(wert("ArtikelNr"), "A1");
    EXPECT_EQ(wert("Bezeichnung"), "Schraube");
    EXPECT_DOUBLE_EQ(wert("EinzelPreisNetto").toDouble(), 10);
    // Enter moves on one column to the right, as the user types a line from left to right.
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Bezeichnung"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // Return in an unchanged cell just moves on and leaves the description alone.
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Bestellmenge"));
    EXPECT_EQ(wert("Bezeichnung"), "Schraube");
    speichern();

    neueZeile('a');
    ASSERT_EQ(w.TDBGrid2->currentColumn(), spalte("ArtikelNr"));
    QTest::keyClick(sicht(), Qt::Key_F4);
    grid::TDBDropDown* artikel = w.ZeilenDropDowns[0]->MskDrop;
    ASSERT_TRUE(artikel->IsOpen());
    QTableView* liste = artikel->view();
    // Picks a column that is really on view, found at the middle of the list; a hidden column
    // would have no rectangle to click on.
    const int sichtbar = liste->columnAt(liste->viewport()->width() / 2);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(1, sichtbar)).center());
    EXPECT_FALSE(artikel->IsOpen());
    EXPECT_EQ(wert("ArtikelNr"), "A2");
    EXPECT_EQ(wert("Bezeichnung"), "Mutter");
    EXPECT_EQ(wert("UStSchlüssel"), 2);

    // The description now differs from the article's. Had Esc taken the article once more,
    // "Mutter" would be back.
    w.TDBGrid2->setColumnValue(spalte("Bezeichnung"), QString("Mutter, verzinkt"));
    QTest::keyClick(sicht(), Qt::Key_F4);
    ASSERT_TRUE(artikel->IsOpen());
    QTest::keyClick(w.TDBGrid2->cellEditor(), Qt::Key_Escape);
    EXPECT_FALSE(artikel->IsOpen());
    EXPECT_EQ(wert("Bezeichnung"), "Mutter, verzinkt");
}

// Chooses the eight column presets one after another from the grid's popup and checks visible
// columns, row colours and number formats under each. The lines are written straight to the
// tables, because a lower case kind could not be typed in: the grid turns it into a capital.
TEST_F(Zeilengrid, VorgabenAusDemPopupMitSpaltenUndZeilenfarben) {
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-1', 'K1')");
    const char* arten[] = {"A", "Z", "-", "a"};
    for (int i = 0; i < 4; ++i)
        ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Liefermenge, Rabatt) VALUES (1, ?, ?, 5, 12.5)",
                  {i + 1, QString(arten[i])});
    int wahl = 0;
    QStringList einträge;
    // Takes the place of the popup menu: it records the entries offered and returns the choice set
    // in wahl.
    GridPopupAuswahlZiel = [&](const QStringList& e, const QString& titel) {
        einträge = e;
        EXPECT_EQ(titel, "Tabellen-Funktionen");
        return wahl;
    };
    Vorgangsmaske& w = öffnen();
    w.C1Tab1->setCurrentIndex(1);
    // Goes through the columns in display order, which can differ from their index, and lists the
    // visible ones.
    const auto sichtbar = [&] {
        QStringList felder;
        for (int i : w.TDBGrid2->columnSet().displayOrder())
            if (w.TDBGrid2->columnSet().columns[i].visible) felder << w.TDBGrid2->columnSet().columns[i].dataField;
        return felder;
    };
    const QStringList kompakt{"ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "Bestellmenge", "Liefermenge", "UStSchlüssel"};
    const QStringList ende{"EinzelPreisNetto", "GesamtPreisNetto"};
    const QStringList maximal{"ZeilenNr", "Zeilenart",     "ArtikelNr", "Bezeichnung", "SerienNr",    "Bestellmenge",
                              "Liefermenge", "Mengeneinheit", "PreisProMenge", "Formel", "UStSchlüssel"};
    QStringList maximal7 = maximal;
    // The last preset equals the third, except that position 4 shows Warengruppe instead of
    // SerienNr.
    maximal7[4] = "Warengruppe";
    // The position in this list is the preset's number, as ZeilenSpaltenVorgabe holds it.
    const QList<QStringList> vorgaben{
        QStringList{"ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "Liefermenge"} + ende,
        kompakt + ende,
        maximal + ende,
        kompakt + QStringList{"Rabatt"} + ende,
        kompakt + QStringList{"EbeneNr"} + ende,
        QStringList{"ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "Bestellmenge", "Liefermenge", "Formel",
                    "UStSchlüssel"} + ende,
        QStringList{"ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "Liefermenge", "ArtikelEinzelGewicht",
                    "ArtikelGesamtGewicht"} + ende,
        maximal7 + ende};
    for (int vorgabe = 0; vorgabe < 8; ++vorgabe) {
        SCOPED_TRACE(vorgabe);
        // The choice counts from 1, and the presets are choices 5 to 12: preset 0 is choice 5 and
        // stands at index 4 of the entries, preset 7 is choice 12 at index 11.
        wahl = vorgabe + 5;
        QTest::mouseClick(sicht()->viewport(), Qt::RightButton, {}, sicht()->visualRect(sicht()->model()->index(0, 1)).center());
        ASSERT_EQ(einträge.size(), 16);
        EXPECT_EQ(ZeilenSpaltenVorgabe, vorgabe);
        QStringList erwartet = vorgaben[vorgabe];
        EXPECT_EQ(sichtbar(), erwartet);
        EXPECT_EQ(w.TDBGrid2->columnSet().column("RTFText")->visible, false);
        QAbstractItemModel* m = sicht()->model();
        EXPECT_FALSE(m->index(0, spalte("Bezeichnung")).data(grid::ForeColorRole).isValid());
        // The subtotal row and the deduction row have colours of their own; the article row and
        // the one with the unknown kind have none.
        EXPECT_EQ(m->index(1, spalte("Bezeichnung")).data(grid::ForeColorRole).toLongLong(), 0x0000FF);
        EXPECT_EQ(m->index(2, spalte("Bezeichnung")).data(grid::ForeColorRole).toLongLong(), 0xFF0000);
        EXPECT_FALSE(m->index(3, spalte("Bezeichnung")).data(grid::ForeColorRole).isValid()) << "lower case is no kind";
        // The same stored 5 is shown as a percentage in the deduction row and as a quantity with
        // the set number of decimals in the article row.
        EXPECT_EQ(m->index(2, spalte("Liefermenge")).data().toString(), "5,00%");
        EXPECT_EQ(m->index(0, spalte("Liefermenge")).data().toString(), QLocale().toString(5.0, 'f', MengenDezimalstellen));
    }
    // The entries are those of the last popup, opened to choose preset 7 while preset 6 was still
    // in force; preset 6 stands at index 6 + 4 = 10.
    EXPECT_TRUE(einträge[10].endsWith(";1")) << "the preset in force is ticked";
    w.close();
    // The chosen preset outlives the window that set it.
    EXPECT_EQ(ZeilenSpaltenVorgabe, 7);
}

// The document cases typed into the grid as a user types them: the window shows
// and saves the totals the document value computes for the same lines.
struct Belegfallgrid : Zeilengrid {
    // Calls the base fixture directly and skips Zeilengrid's SetUp, so its customers and articles
    // are not inserted and stock booking is not switched on; the master data comes from the
    // document cases.
    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        AktuelleHauptwährung = "EUR";
        test::BelegStammdatenAnlegen();
    }
};

// Each case gets a window and a transaction of its own. The totals are checked twice, first in the
// window while it is in edit and then in the table after saving.
TEST_F(Belegfallgrid, GetippteFälleZeigenUndSpeichernDieSummenDesBelegs) {
    for (const test::Belegfall& fall : test::Belegfälle()) {
        SCOPED_TRACE(fall.name);
        Vorgangsmaske& w = neueRechnung();
        for (const test::Belegfallzeile& z : fall.zeilen) {
            neueZeile(z.zeilenart[0]);
            // An article line is begun by its number, a text line takes its text directly in the
            // description, and the remaining kinds need nothing but the quantity. Article lines go
            // on to the quantity below as well.
            if (*z.zeilenart == 'A') tippen(z.eingabe);
            if (*z.zeilenart == 'T') {
                zelle("Bezeichnung");
                tippen(z.eingabe);
            } else {
                zelle("Liefermenge");
                tippen(QString::number(z.menge));
            }
            speichern();
        }
        EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), fall.netto);
        EXPECT_DOUBLE_EQ(w.Summen.GesamtUSt.toDouble(), fall.ust);
        EXPECT_DOUBLE_EQ(w.Summen.Netto[1].toDouble(), fall.netto1);
        EXPECT_DOUBLE_EQ(w.Summen.Netto[2].toDouble(), fall.netto2);
        EXPECT_DOUBLE_EQ(w.MskZahl[1]->value().value_or(0), fall.brutto);

        w.ActiveBar21_ToolClick("Neu");
        ASSERT_FALSE(w.VorgangInBearbeitung);
        const QString nummer = w.Data1Vorgang.value("Nummer").toString();
        jet::Recordset kopf = HauptDatenbank.OpenRecordset(
            "SELECT GesamtNetto, GesamtUSt, GesamtBrutto, Rest FROM Vorgang WHERE Nummer = " + nummer, jet::dbOpenSnapshot);
        EXPECT_DOUBLE_EQ(kopf.value("GesamtNetto").toDouble(), fall.netto);
        EXPECT_DOUBLE_EQ(kopf.value("GesamtUSt").toDouble(), fall.ust);
        EXPECT_DOUBLE_EQ(kopf.value("GesamtBrutto").toDouble(), fall.brutto);
        // No down payment was entered, so the open amount equals the gross total.
        EXPECT_DOUBLE_EQ(kopf.value("Rest").toDouble(), fall.brutto);
        EXPECT_EQ(gespeicherteZeilen("Zeilenart").size(), qsizetype(fall.zeilen.size()));
        EXPECT_EQ(w.MskZahl[1]->text(), QLocale().toString(fall.brutto, 'f', 2));
        // Destroys this window before the next case builds its own; a plain assignment would have
        // both alive for a moment.
        f.reset();
    }
}

// Supplies lines that already exist in the table, so that commands acting on stored lines can be
// tested without typing them first.
struct Zeilenbefehle : Zeilengrid {
    // A transaction with five lines, opened for change with default keys 2 and 5.
    Vorgangsmaske& fünfZeilen() {
        // The default VAT key 2 differs from the key 1 of the lines, which tells an inserted line
        // from those already there. The header gets no totals.
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgabeUSt, VorgabeProvision, Aktiv) "
                  "VALUES (1, 'R', 'R-1', 'K1', 2, 5, True)");
        // Line n is named Zn and has quantity 1 at n x 10 net, so the lines add up to 150 and a
        // moved or missing one is easy to recognise.
        for (int nr = 1; nr <= 5; ++nr)
            ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Bezeichnung, Liefermenge, "
                      "EinzelPreisNetto, GesamtPreisNetto, GesamtPreisBrutto, UStSchlüssel) VALUES (1, ?, 'A', ?, 1, ?, ?, ?, 1)",
                      {nr, QString("Z%1").arg(nr), nr * 10, nr * 10, nr * 11.9});
        Vorgangsmaske& w = öffnen();
        w.ActiveBar21_ToolClick("Ändern");
        EXPECT_TRUE(w.VorgangInBearbeitung);
        w.TDBGrid2->view()->setFocus();
        return w;
    }
};

// The new line takes the place of the current one: inserted at Z3 it becomes number 3, and Z3 to
// Z5 move up to 4 to 6. The cursor keeps its row and column and so stands on the new line.
TEST_F(Zeilenbefehle, StrgEinfgFügtEineLeereZeileMitDenVorgabenEin) {
    Vorgangsmaske& w = fünfZeilen();
    w.TDBGrid2->setCurrentRow(2);
    zelle("Bezeichnung");
    QTest::keyClick(sicht(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Bezeichnung, UStSchlüssel, Provision, Zeilenart"),
              (QStringList{"1|Z1|1||A", "2|Z2|1||A", "3||2|5|", "4|Z3|1||A", "5|Z4|1||A", "6|Z5|1||A"}));
    EXPECT_EQ(w.TDBGrid2->currentRow(), 2);
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Bezeichnung"));
    EXPECT_TRUE(w.ZeilenGeändert);
}

// Deletes and moves lines by key and reads the numbers back after each step; they have to run on
// from 1 without a gap. The cursor follows a moved line and keeps its column.
TEST_F(Zeilenbefehle, StrgEntfUndStrgPfeileLöschenUndVerschieben) {
    Vorgangsmaske& w = fünfZeilen();
    w.TDBGrid2->setCurrentRow(1);
    QTest::keyClick(sicht(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Bezeichnung"), (QStringList{"1|Z1", "2|Z3", "3|Z4", "4|Z5"}));
    summenGleich("after the delete");
    // The five lines add up to 150, and Z2 took 20 with it.
    EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), 130);

    w.TDBGrid2->setCurrentRow(0);
    zelle("Liefermenge");
    QTest::keyClick(sicht(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Bezeichnung"), (QStringList{"1|Z3", "2|Z1", "3|Z4", "4|Z5"}));
    EXPECT_EQ(w.TDBGrid2->currentRow(), 1);
    EXPECT_EQ(w.TDBGrid2->currentColumn(), spalte("Liefermenge"));
    // Two moves up are sent for a line in the second row; the first brings it to the top, and the
    // other finds no line above it.
    QTest::keyClick(sicht(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(sicht(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr, Bezeichnung"), (QStringList{"1|Z1", "2|Z3", "3|Z4", "4|Z5"}))
        << "the first line moves no further up";

    w.TDBGrid2->setCurrentRow(w.TDBGrid2->model()->rowCount() - 1);
    QTest::keyClick(sicht(), Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(sicht(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen("ZeilenNr").size(), 4) << "nothing in the empty new-line row";
}

// Runs the calculation with a registered handler in place of its dialog: taken over, not taken
// over, failing while storing, and with no handler registered.
TEST_F(Zeilenbefehle, KalkulierenBepreistDieZeilenNeuNurWennDieKalkulationÜbernahm) {
    Vorgangsmaske& w = fünfZeilen();
    QStringList aufrufe;
    bool übernommen = true;
    // Makes a handler for each of the two commands. The name is copied because the parameter ends
    // with the call, while the flag is held by reference, so changing it later changes how the
    // registered handlers behave.
    const auto kalkulation = [&](const QString& name) {
        return [&, name](const Kalkulationsaufruf& aufruf) {
            aufrufe << name + ": " + aufruf.Hinweistext.section(u'\r', 0, 0);
            EXPECT_EQ(aufruf.beleg->Nummer(), 1);
            EXPECT_EQ(aufruf.beleg->zeilen.size(), 5u);
            // The dialog changes unit prices only; the amounts and the store are the window's.
            for (Vorgangszeile& zeile : aufruf.beleg->zeilen)
                if (übernommen) zeile.EinzelPreisNetto = *zeile.EinzelPreisNetto * 2;
            // The result's flag is set when nothing was taken over, hence the negation.
            return Kalkulationsergebnis{!übernommen};
        };
    };
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(KalkulationBefehl, kalkulation("klein"));
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(KalkulationsblattBefehl, kalkulation("Blatt"));
    w.ActiveBar21_ToolClick("Kalkulieren");
    EXPECT_EQ(gespeicherteZeilen("EinzelPreisNetto").join(" "), "20 40 60 80 100");
    // With quantity 1 the line amounts equal the doubled unit prices; the window has to compute
    // them, since the handler changes nothing but the unit price.
    EXPECT_EQ(gespeicherteZeilen("GesamtPreisNetto").join(" "), "20 40 60 80 100");
    summenGleich("after the sheet");
    EXPECT_DOUBLE_EQ(w.Summen.GesamtNetto.toDouble(), 300);
    EXPECT_TRUE(w.ZeilenGeändert);

    // Nothing taken over: the amounts stay as they were.
    übernommen = false;
    // Selects the small calculation instead of the sheet, which the second entry in aufrufe
    // confirms.
    KalkulationKleinAktiv = true;
    w.ActiveBar21_ToolClick("Kalkulieren");
    EXPECT_EQ(gespeicherteZeilen("GesamtPreisNetto").join(" "), "20 40 60 80 100");
    ASSERT_EQ(aufrufe.size(), 2);
    EXPECT_TRUE(aufrufe[0].startsWith("Blatt: Ändern > ")) << aufrufe[0].toStdString();
    EXPECT_TRUE(aufrufe[1].startsWith("klein: ")) << aufrufe[1].toStdString();

    // A line that cannot be stored keeps every line as it was, with the message.
    übernommen = true;
    test::ändernScheitertBei(firma, "Vorgangszeilen", "NEW.ZeilenNr = 3");
    test::ErwarteteFehlerprotokollEinträge(1);
    w.ActiveBar21_ToolClick("Kalkulieren");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler beim Aktualisieren der Einzelzeilen!\rNr: "))
        << d->shown()[0].text.toStdString();
    EXPECT_EQ(gespeicherteZeilen("EinzelPreisNetto").join(" "), "20 40 60 80 100");
    EXPECT_EQ(gespeicherteZeilen("GesamtPreisNetto").join(" "), "20 40 60 80 100");
    summenGleich("after the failed store");

    // With both commands empty the window can only say that the function is not there, and its
    // message names the command.
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(KalkulationBefehl, {});
    BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(KalkulationsblattBefehl, {});
    w.ActiveBar21_ToolClick("Kalkulieren");
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.contains("Kalkulieren")) << d->shown()[1].text.toStdString();
}

TEST_F(Zeilenbefehle, F12BearbeitetDenFormatiertenTextDerZeile) {
    Vorgangsmaske& w = fünfZeilen();
    w.TDBGrid2->setCurrentRow(0);
    // The editor opens once the key is done.
    const auto bearbeiten = [&](const std::function<void(QTextEdit*)>& tun, bool ok) {
        bool offen = false;
        test::WennModal<report::RtfEditor>([&](report::RtfEditor* editor) {
            offen = true;
            tun(editor->editor());
            ok ? editor->accept() : editor->reject();
        });
        QTest::keyClick(sicht(), Qt::Key_F12);
        QApplication::processEvents();
        EXPECT_TRUE(offen);
    };
    bearbeiten(
        [](QTextEdit* text) {
            // Set before typing, because it applies to the characters entered from then on.
            text->setFontWeight(QFont::Bold);
            QTest::keyClicks(text, "Fett");
        },
        true);
    const QString rtf = wert("RTFText").toString();
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b")) << rtf.toStdString();
    speichern();
    EXPECT_EQ(gespeicherteZeilen("RTFText")[0], rtf);
    w.TDBGrid2->setCurrentRow(0);
    bearbeiten(
        [](QTextEdit* text) {
            EXPECT_EQ(text->toPlainText(), "Fett");
            QTextCursor c(text->document());
            // A cursor's character format is that of the character before it, so it is moved
            // behind the first letter to read how that one is set.
            c.movePosition(QTextCursor::NextCharacter);
            EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
            QTest::keyClicks(text, "weg");
        },
        false);
    EXPECT_EQ(wert("RTFText").toString(), rtf) << "cancelling keeps the text";
}

// Takes one document through both sides of the limit: with four lines the window asks, and after
// one is deleted it closes without asking.
TEST_F(Zeilengrid, AbbruchEinerNeuenRechnungFragtErstAbVierZeilen) {
    Vorgangsmaske& w = neueRechnung();
    for (int i = 0; i < 4; ++i) {
        neueZeile('z');
        speichern();
    }
    // Read while the transaction is still current, because it is gone after cancelling and its
    // lines are looked up by this number.
    const QString nummer = w.Data1Vorgang.value("Nummer").toString();
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_TRUE(d->showed("Soll die Bearbeitung abgebrochen werden?"));
    ASSERT_TRUE(w.VorgangInBearbeitung) << "No goes on with the entry";
    w.TDBGrid2->setCurrentRow(0);
    QTest::keyClick(sicht(), Qt::Key_Delete, Qt::ControlModifier);
    // Forgets the first question, so that an empty list at the end speaks for the second attempt
    // alone.
    d->clear();
    // Three lines: cancelled without a question (the scripted seam fails on one).
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->shown().empty());
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = " + nummer, jet::dbOpenSnapshot);
    EXPECT_EQ(rs.value(0).toInt(), 0) << "the new transaction's lines go with it";
}

// Deletes, changes and inserts a line, each stored at once, and then cancels. The whole table
// content is compared with the state before the edit.
TEST_F(Zeilenbefehle, AbbruchDerÄnderungGibtDieZeilenZurückWieSieWaren) {
    Vorgangsmaske& w = fünfZeilen();
    const QString felder = "ZeilenNr, Zeilenart, Bezeichnung, Liefermenge, GesamtPreisNetto, UStSchlüssel";
    const QStringList vorher = gespeicherteZeilen(felder);
    w.TDBGrid2->setCurrentRow(1);
    QTest::keyClick(sicht(), Qt::Key_Delete, Qt::ControlModifier);
    w.TDBGrid2->setCurrentRow(0);
    zelle("Liefermenge");
    tippen("7");
    speichern();
    w.TDBGrid2->setCurrentRow(2);
    QTest::keyClick(sicht(), Qt::Key_Insert, Qt::ControlModifier);
    // Makes sure that the changes really reached the table; otherwise the comparison after
    // cancelling would hold without anything having been restored.
    ASSERT_NE(gespeicherteZeilen(felder), vorher);

    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->shown().empty()) << "cancelling a change never asks";
    EXPECT_EQ(gespeicherteZeilen(felder), vorher);
    // The grid itself has to show the restored lines as well.
    EXPECT_EQ(w.TDBGrid2->model()->recordCount(), 5);
    EXPECT_DOUBLE_EQ(w.Data1Vorgang.value("GesamtNetto").toDouble(), 0) << "the stored header stays as it was";
}

// Under optimistic locking another workstation saves the transaction while its
// lines are changed here: a line typed, deleted, inserted or moved here after
// that is refused with a message, and cancelling leaves that save as it is.
TEST_F(Zeilenbefehle, NachDemSpeichernAnAnderemArbeitsplatzWirdHierKeineZeileMehrGeschrieben) {
    // Set before the window opens the transaction, so that the edit begins under this locking
    // mode.
    SperrModus = 3;
    Vorgangsmaske& w = fünfZeilen();
    {
        jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        andere.Execute("UPDATE Vorgang SET Betreff = 'anderer Platz' WHERE Nummer = 1", jet::dbFailOnError);
        andere.Execute("UPDATE Vorgangszeilen SET Liefermenge = 3 WHERE VorgangNr = 1 AND ZeilenNr = 5", jet::dbFailOnError);
        andere.Close();
    }
    const QString felder = "ZeilenNr, Bezeichnung, Liefermenge";
    // Taken after the other save, so this is the state that has to survive everything that
    // follows.
    const QStringList gespeichert = gespeicherteZeilen(felder);

    w.TDBGrid2->setCurrentRow(0);
    zelle("Liefermenge");
    tippen("7");
    // Calls update() directly, since speichern would expect success.
    EXPECT_EQ(w.TDBGrid2->update(), grid::Outcome::Cancelled);
    // Drops the refused quantity; the row would otherwise still be waiting to be stored when the
    // cursor leaves it.
    w.TDBGrid2->cancelUpdate();
    w.TDBGrid2->setCurrentRow(1);
    for (Qt::Key taste : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Up})
        QTest::keyClick(sicht(), taste, Qt::ControlModifier);
    EXPECT_EQ(gespeicherteZeilen(felder), gespeichert);
    // One message for the typed line and one for each of the three key commands.
    EXPECT_EQ(d->texts().filter("Nr: 3197").size(), 4) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(d->showed("an einem anderen Arbeitsplatz geändert"));

    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_EQ(gespeicherteZeilen(felder), gespeichert) << "cancelling put the lines back over the other save";
    EXPECT_EQ(w.Data1Vorgang.value("Betreff").toString(), "anderer Platz");
}

struct Lesefehlergrid : Zeilenbefehle {
    // Makes reads of a table fail after a given number of rows.
    test::Lesefehler lesefehler;
};

// Saving and "Kalkulieren" read the lines back from the table. A read that
// fails on the first line or part way refuses the command with the engine's
// message: no line is deleted or rewritten, and the transaction stays in edit.
TEST_F(Lesefehlergrid, EinScheiternderLesevorgangLässtDieZeilenWieSieSind) {
    Vorgangsmaske& w = fünfZeilen();
    int kalkuliert = 0;
    // Both calculation commands count their calls, so it does not matter which of them the setting
    // selects.
    for (const QString& befehl : {KalkulationBefehl, KalkulationsblattBefehl})
        BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(befehl, [&](const Kalkulationsaufruf& a) {
            ++kalkuliert;
            for (Vorgangszeile& zeile : a.beleg->zeilen) zeile.EinzelPreisNetto = *zeile.EinzelPreisNetto * 2;
            return Kalkulationsergebnis{false};
        });
    const QString felder = "ZeilenNr, Zeilenart, Bezeichnung, Liefermenge, EinzelPreisNetto, GesamtPreisNetto";
    const QStringList vorher = gespeicherteZeilen(felder);
    // One case: the command to run, how many lines are read before the failure, and how its
    // message begins.
    struct Fall {
        const char* werkzeug;
        int gelungen;
        const char* meldung;
    };
    const Fall fälle[] = {{"Neu", 0, "Fehler beim Speichern des neuen Datensatzes!\r\rNr: "},
                          {"Neu", 2, "Fehler beim Speichern des neuen Datensatzes!\r\rNr: "},
                          {"Kalkulieren", 0, "Fehler beim Aktualisieren der Einzelzeilen!\rNr: "},
                          {"Kalkulieren", 3, "Fehler beim Aktualisieren der Einzelzeilen!\rNr: "}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string(fall.werkzeug) + " after " + std::to_string(fall.gelungen) + " lines");
        d->clear();
        // The failure is used up by the command: the listing two steps later reads the same table
        // without trouble.
        lesefehler.scheitertNach("Vorgangszeilen", fall.gelungen);
        w.ActiveBar21_ToolClick(fall.werkzeug);
        // Shows that the command really ran into the failure and did not refuse for another
        // reason.
        EXPECT_TRUE(lesefehler.eingetreten());
        EXPECT_EQ(gespeicherteZeilen(felder), vorher);
        ASSERT_TRUE(w.VorgangInBearbeitung);
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->shown()[0].text.startsWith(fall.meldung)) << d->shown()[0].text.toStdString();
    }
    // Four cases, each leaving one entry in the error log.
    test::ErwarteteFehlerprotokollEinträge(4);
    EXPECT_EQ(kalkuliert, 0) << "the sheet never saw part of the lines";

    // Once the lines can be read, the save keeps all of them.
    d->clear();
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(gespeicherteZeilen(felder), vorher);
    for (const QString& befehl : {KalkulationBefehl, KalkulationsblattBefehl})
        BefehlRegistrieren<Kalkulationsergebnis, Kalkulationsaufruf>(befehl, {});
}

// Ctrl+Enter opens the description and breaks the line, Shift+Enter breaks it within the open
// editor, and in a quantity the same key merely confirms. The border style of the current cell
// changes with the column.
TEST_F(Zeilenbefehle, StrgUndUmschaltEnterBrechenNurDieBezeichnungUm) {
    Vorgangsmaske& w = fünfZeilen();
    using M = grid::TDBGrid::Marquee;
    w.TDBGrid2->setCurrentRow(0);
    zelle("Bezeichnung");
    EXPECT_EQ(w.TDBGrid2->marqueeStyle(), M::SolidCellBorder);
    QTest::keyClick(sicht(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(w.TDBGrid2->editActive());
    QTest::keyClicks(QApplication::focusWidget(), "Kopf");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(w.TDBGrid2->editActive()) << "the cell stays in editing";
    QTest::keyClicks(QApplication::focusWidget(), "Fuss");
    speichern();
    // The first break was added after the existing text "Z1", so opening the cell by Ctrl+Enter
    // does not replace its content. Breaks are stored as carriage return and line feed.
    EXPECT_EQ(gespeicherteZeilen("Bezeichnung")[0], "Z1\r\nKopf\r\nFuss");

    zelle("Liefermenge");
    EXPECT_EQ(w.TDBGrid2->marqueeStyle(), M::FloatingEditor);
    QTest::keyClick(sicht(), '3');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(w.TDBGrid2->editActive()) << "elsewhere it is a plain Enter";
    EXPECT_DOUBLE_EQ(wert("Liefermenge").toDouble(), 3);
}

} // namespace
} // namespace zarfin
