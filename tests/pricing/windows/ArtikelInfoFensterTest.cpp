// The window "Artikel-Info" as a user meets it: the price page with its
// calculator, taking a price, backorders or a serial number back, closing
// without a result, the list width in ZARFIN.INI, and a list query the engine
// refuses. Numbers hold apostrophes throughout.
#include "core/Ini.h"
#include "core/Ordner.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "pricing/windows/ArtikelInfo.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/Belege.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridLayout.h"

#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Drives the article information window through clicks, keys and tool names and checks what it
// shows and hands back. SetUp stores two customers, two articles, a special price, three documents
// with undelivered lines and a serial number; öffnen then builds a window over that data, so
// records the first queries should find have to exist before it. The helpers seite, markieren,
// feld and preisliste act on the window held in fenster. A take-over or a close hides that window
// while the object lives on, which lets the tests read its results afterwards.
struct ArtikelInfoFenster : Belege {
    void SetUp() override {
        Belege::SetUp();
        GlobalerOrdner = dir.path() + "/";
        for (const char* konto : {"K'1", "K2"}) einfügen("Kunden", {{"OPKontoNr", konto}, {"Suchname", konto}});
        // With 100 against a purchase price of 80 the calculator has to show a profit of 20 and a
        // markup of 20 / 80 = 25 %. The stock of 4 enters the delivery information.
        einfügen("Artikel", {{"Nummer", "A'1"}, {"Suchname", "Kabel"}, {"Mengeneinheit", "m"}, {"Preis", 100},
                             {"EK", 80}, {"Bestand", 4}});
        // A purchase price of 0 leaves no purchase row in the price list and nothing to compute a
        // markup from.
        einfügen("Artikel", {{"Nummer", "B2"}, {"Suchname", "Stecker"}, {"Preis", 5}, {"EK", 0}});
        // Tied to K'1, so the row appears when the window is opened for that customer and is
        // absent without one.
        einfügen("Sonderpreise", {{"OPKontoNr", "K'1"}, {"Nummer", "A'1"}, {"Bemerkung", "Rahmenvertrag"}, {"Preis", 85}});
        // The dates rise with the document numbers, so a list sorted newest first shows the
        // documents as 3, 2, 1. The row numbers passed to markieren rest on this.
        vorgang(1, "B", "B-1", {{"VorgangsDatum", QDate(2026, 10, 1)}});
        vorgang(2, "B", "B-2", {{"VorgangsDatum", QDate(2026, 11, 1)}});
        vorgang(3, "A", "A-1", {{"KundenNr", "K'1"}, {"VorgangsDatum", QDate(2026, 12, 1)}});
        // Nothing of the three lines is delivered, which makes each of them a backorder: 10 and 5
        // on the B documents, 3 on the A document.
        artikelzeile(1, 1, "A'1", 10, 0, 80);
        artikelzeile(2, 1, "A'1", 5, 0, 79);
        artikelzeile(3, 1, "A'1", 3, 0, 100);
        einfügen("SerienNummern", {{"ArtikelNr", "A'1"}, {"SerienNr", "S-1"}, {"KundenNr", "K2"}});
    }
    // The first argument says whether the window is opened from a transaction; with false the
    // take-over stays locked. A second call replaces the window before it, so results have to be
    // read first.
    void öffnen(bool rückgabe, const QString& kdnr, const QString& nr) {
        fenster = std::make_unique<ArtikelInfo>();
        fenster->SuchArtikel(rückgabe, QFont(), kdnr, nr);
        // A fixed size gives the tests on column and list widths the same room on each run.
        fenster->resize(900, 600);
        fenster->show();
        // Showing leaves layout and focus events pending; they have to run before a test measures
        // or clicks.
        QCoreApplication::processEvents();
    }
    // Reads the formatted text and not the raw value, so the expected rows also pin the two
    // decimals and the decimal comma.
    QStringList preisliste() const {
        QStringList zeilen;
        const grid::GridModel* m = fenster->TDBList1[0]->model();
        for (int r = 0; r < m->rowCount(); ++r) zeilen << m->displayText(r, 0) + ";" + m->displayText(r, 1);
        return zeilen;
    }
    // In the calculator, index 5 is the price, 4 the profit and 3 the markup in per cent; index 2
    // takes the target markup.
    QString feld(int i) const { return fenster->MskZahl[i]->text(); }
    // The page number is also the index of that page's entry in TDBList1 and Listenüberschrift for
    // the list pages used here.
    void seite(int s) {
        fenster->VSIndexTab1->setCurrentIndex(s);
        QCoreApplication::processEvents();
    }
    // A real click in the first column, so the grid's own selection rules apply: a plain click
    // marks the row, one with Ctrl adds or removes it. The row has to be scrolled into view, as
    // visualRect returns viewport coordinates.
    void markieren(int s, int zeile, Qt::KeyboardModifiers tasten = Qt::NoModifier) {
        QTableView* v = fenster->TDBList1[s]->view();
        const QRect zelle = v->visualRect(v->model()->index(zeile, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, tasten, zelle.center());
    }
    bool übernahmeFrei() const { return fenster->ÜbernahmeMöglich(); }
    std::unique_ptr<ArtikelInfo> fenster;
};

TEST_F(ArtikelInfoFenster, PreisseiteUndRechnerMitÜbernahme) {
    öffnen(true, "K'1", "A'1");
    EXPECT_EQ(fenster->windowTitle(), "Artikel-Info");
    EXPECT_EQ(fenster->C1Label1[0]->text(), "A'1");
    EXPECT_EQ(fenster->C1Label1[2]->text(), "m");
    // The special price shows its remark as the label, followed by a line break and its kind, and
    // stands between normal and purchase price.
    EXPECT_EQ(preisliste(), (QStringList{"Normalpreis;100,00", "Rahmenvertrag\r\n(Kundensonderpreis);85,00",
                                         "Einkaufspreis;80,00"}));
    EXPECT_EQ(feld(5), "100,00");
    EXPECT_EQ(feld(4), "20,00");
    EXPECT_EQ(feld(3), "25,00 %");
    EXPECT_TRUE(fenster->MskZahl[2]->isEnabled());
    // The purchase price row: no profit.
    markieren(0, 2);
    EXPECT_EQ(feld(5), "80,00");
    EXPECT_EQ(feld(4), "0,00");
    EXPECT_EQ(feld(3), "0,00 %");
    // A target markup computes the price; leaving the field shows 0 and keeps the price.
    fenster->MskZahl[2]->setFocus();
    // 80 × 1,125 = 90: the markup is added to the purchase price, whichever price stood in the
    // field before.
    QTest::keyClicks(fenster->MskZahl[2], "12,5");
    EXPECT_EQ(feld(5), "90,00");
    // Moving the focus away is what resets the markup input; the pending events have to run before
    // its value is read.
    fenster->MskZahl[5]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(fenster->MskZahl[2]->value(), 0.0);
    EXPECT_EQ(feld(5), "90,00");
    // A typed price of 0 disables the take-over on this page.
    fenster->MskZahl[5]->clear();
    QTest::keyClicks(fenster->MskZahl[5], "0");
    EXPECT_FALSE(übernahmeFrei());
    fenster->MskZahl[5]->clear();
    QTest::keyClicks(fenster->MskZahl[5], "87,125");
    // 87,125 − 80 = 7,125, shown rounded to 7,13. The rounding belongs to the display, for the
    // price handed back below is still 87.125.
    EXPECT_EQ(feld(4), "7,13");
    ASSERT_TRUE(übernahmeFrei());
    fenster->ActiveBar21_ToolClick("Daten übernehmen");
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_DOUBLE_EQ(fenster->RückgabePreis().value(), 87.125);
    EXPECT_EQ(fenster->RückgabeArtikelNr(), "A'1");
    // A take-over fills the result of the page it was made on, so a price comes back without
    // backorders.
    EXPECT_TRUE(fenster->RückgabeRückstände().isEmpty());
}

TEST_F(ArtikelInfoFenster, OhneEKUndOhneKundeNurNormalpreis) {
    öffnen(false, "", "B2");
    EXPECT_EQ(preisliste(), (QStringList{"Normalpreis;5,00"}));
    EXPECT_FALSE(fenster->MskZahl[2]->isEnabled());
    // With a purchase price of 0 there is no base to divide by, and the field stays empty instead
    // of showing 0,00 %.
    EXPECT_EQ(feld(3), "");
    // Not from a transaction: nothing can be taken over.
    EXPECT_FALSE(übernahmeFrei());
}

TEST_F(ArtikelInfoFenster, UnbekannteNummerStartetAufDerErstenZeile) {
    öffnen(true, "", "gibt's nicht");
    // The number matches no article, so the first row of the list becomes the current article.
    EXPECT_EQ(fenster->RückgabeArtikelNr(), "A'1");
    fenster->ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(fenster->RückgabePreis());
}

TEST_F(ArtikelInfoFenster, RückständeMarkierenUndÜbernehmen) {
    öffnen(true, "", "A'1");
    seite(1);
    EXPECT_EQ(fenster->Listenüberschrift[1]->text(), "Liefer-Rückstände für alle Kunden");
    ASSERT_EQ(fenster->TDBList1[1]->model()->rowCount(), 3);
    // No row is marked yet. On this page the current row alone is not enough for a take-over.
    EXPECT_FALSE(übernahmeFrei());
    QTest::keyClick(fenster->TDBList1[1]->view(), Qt::Key_Return);
    EXPECT_TRUE(fenster->isVisible()) << "Enter with the tool disabled does nothing";
    // The lower row is marked first on purpose: the result has to follow the order of marking, not
    // that of the list. Each entry is a document number and a line number, so row 2 gives 1,1 and
    // row 0 gives 3,1.
    markieren(1, 2);
    markieren(1, 0, Qt::ControlModifier);
    EXPECT_TRUE(übernahmeFrei());
    QTest::keyClick(fenster->TDBList1[1]->view(), Qt::Key_Return);
    EXPECT_FALSE(fenster->isVisible());
    // Newest first: A-1 (3), B-2 (2), B-1 (1); marked B-1, then A-1.
    EXPECT_EQ(fenster->RückgabeRückstände(), "1,1;3,1");
    EXPECT_FALSE(fenster->RückgabePreis());
}

TEST_F(ArtikelInfoFenster, NichtsMarkiertGibtDieMeldung) {
    öffnen(true, "", "A'1");
    seite(1);
    markieren(1, 0);
    // Ctrl on a marked row takes the mark off again, which leaves a current row with nothing
    // selected.
    markieren(1, 0, Qt::ControlModifier);
    EXPECT_TRUE(fenster->TDBList1[1]->selectedBookmarks().isEmpty());
    // The tool handler is called directly, without the key, so the message has to come from the
    // handler's own check for marked rows.
    fenster->ActiveBar21_ToolClick("Daten übernehmen");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Bitte markieren Sie zuerst die zu übernehmenden Rückstandszeilen!");
    EXPECT_TRUE(fenster->isVisible());
    // Without "Nur für den aktuellen Artikel ermitteln" every article's backorders.
    artikelzeile(2, 2, "B2", 7, 1, 5);
    // The line for B2, 7 ordered and 1 delivered, was stored after the list had been read. It
    // turns up as the fourth row because the click on the box runs the query anew.
    fenster->Check1->click();
    EXPECT_EQ(fenster->TDBList1[1]->model()->rowCount(), 4);
}

TEST_F(ArtikelInfoFenster, LieferauskunftUndSeriennummer) {
    öffnen(true, "K2", "A'1");
    seite(3);
    // 10 + 5 from the B documents less 3 from the A document gives 12; the stock of 4 makes it 16
    // in the next field.
    EXPECT_EQ(fenster->MskZahl[9]->value(), 12.0);
    EXPECT_EQ(fenster->MskZahl[10]->value(), 16.0);
    // The delivery information holds no row to choose, so there is nothing to take over on this
    // page.
    EXPECT_FALSE(übernahmeFrei());
    seite(5);
    // From a transaction every customer's serial numbers are listed.
    EXPECT_EQ(fenster->Listenüberschrift[5]->text(), "Seriennummern ");
    markieren(5, 0);
    fenster->ActiveBar21_ToolClick("Daten übernehmen");
    EXPECT_EQ(fenster->RückgabeSerienNr(), "S-1");
    EXPECT_FALSE(fenster->RückgabePreis());
}

TEST_F(ArtikelInfoFenster, SpaltenTeilenSichDieBreiteDerGezeigtenSeite) {
    öffnen(false, "K'1", "A'1");
    // Each page is brought to the front before it is measured, since the expected width is taken
    // from the viewport the page really shows.
    for (int s : {1, 2, 4}) {
        seite(s);
        const grid::TDBGrid* liste = fenster->TDBList1[s];
        const int breite = liste->view()->viewport()->width();
        // The first column is a quarter (the first of page 1 three tenths) of the width the page shows.
        const int erste = liste->view()->horizontalHeader()->sectionSize(0);
        // For a viewport of 600 pixels this expects 180 on page 1 and 150 on the others. The 3
        // pixels of tolerance absorb whole-number division.
        EXPECT_NEAR(erste, breite * (s == 1 ? 30 : 25) / 100, 3) << "Seite " << s << ", Breite " << breite;
    }
}

TEST_F(ArtikelInfoFenster, EscSchließenUndSchließfeldOhneErgebnis) {
    for (int weg = 0; weg < 3; ++weg) {
        öffnen(true, "K'1", "A'1");
        // Marking a price first gives each way of leaving something it could wrongly hand back.
        markieren(0, 1);
        if (weg == 0) QTest::keyClick(fenster.get(), Qt::Key_Escape);
        else if (weg == 1) fenster->ActiveBar21_ToolClick("Schließen");
        else fenster->close();
        EXPECT_FALSE(fenster->isVisible()) << weg;
        EXPECT_FALSE(fenster->RückgabePreis()) << weg;
        EXPECT_TRUE(fenster->RückgabeRückstände().isEmpty()) << weg;
        EXPECT_TRUE(fenster->RückgabeSerienNr().isEmpty()) << weg;
    }
}

TEST_F(ArtikelInfoFenster, ListenbreiteImIniGespeichertUndGelesen) {
    öffnen(false, "", "A'1");
    fenster->ActiveBar21_ToolClick("Schließen");
    // Closing without having moved the divider writes no entry, so the default passed in comes
    // back.
    EXPECT_EQ(IniLesen("ArtikelInfo", "Suchlistebreite", "fehlt"), "fehlt");
    öffnen(false, "", "A'1");
    const int breite = fenster->C1Elastic1->width();
    fenster->C1Elastic1->setSizes({breite / 4, breite - breite / 4});
    // QSplitter reports splitterMoved when a user drags the handle, not after setSizes, so the
    // signal is sent by hand. Without it the window would take the width as untouched.
    emit fenster->C1Elastic1->splitterMoved(breite / 4, 1);
    fenster->ActiveBar21_ToolClick("Schließen");
    QFile ini(IniDatei());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The width is stored as a percentage with a decimal point, unlike the decimal comma used on
    // screen.
    const QRegularExpressionMatch gespeichert =
        QRegularExpression("Suchlistebreite= (\\d+\\.\\d+)\r?\n").match(QString::fromLatin1(ini.readAll()));
    ASSERT_TRUE(gespeichert.hasMatch());
    const double prozent = gespeichert.captured(1).toDouble();
    EXPECT_NEAR(prozent, 25, 2);
    öffnen(false, "", "A'1");
    // Compared with the stored percentage and not with 25, because the splitter handle and
    // rounding shift the real share a little.
    EXPECT_NEAR(100.0 * fenster->TDBGrid1->width() / fenster->C1Elastic1->width(), prozent, 2);
}

TEST_F(ArtikelInfoFenster, AbgelehnteAbfrageMeldetEinmalUndZeigtAlleArtikel) {
    // A saved layout sorts by an expression the engine cannot evaluate.
    {
        grid::TDBGrid vorlage;
        QString feld = "Nummer", richtung = "ASC";
        bool neu = false;
        // Ties the grid to the name under which the window looks up its layout; layoutsAdd below
        // takes no name of its own, so this call comes first.
        GridLayoutLaden(&vorlage, "StammListeArtikelInfo", feld, richtung, neu);
        grid::ColumnSet spalten = grid::plainColumns({"Nummer", "Suchname"});
        spalten.ensureStyle("Aufsteigend", "Heading");
        // The default value carries the sort expression and the heading style marks the column
        // sorted by. An unknown function with an unclosed bracket is sure to be refused.
        spalten.columns[1].defaultValue = "Unbekannt(Suchname";
        spalten.columns[1].headingStyle = "Aufsteigend";
        vorlage.setColumnSet(spalten);
        ASSERT_TRUE(vorlage.layoutsAdd());
    }
    // Announced before the window opens, because the refused query writes its log entry during
    // öffnen.
    ErwarteteFehlerprotokollEinträge(1);
    öffnen(false, "", "B2");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei der Datenermittlung!\r\rFehler: ")) << d->shown()[0].text.toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains("\rBeschreibung: "));
    // Both articles are listed in spite of the refused sort, and the search for B2 still finds its
    // row.
    EXPECT_EQ(fenster->TDBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(fenster->RückgabeArtikelNr(), "B2");
}

// The window of the command, once its modal showing runs; looked for until it shows.
void imFenster(std::function<void(ArtikelInfo*)> schritte) {
    // The command blocks in its modal window, so the steps have to be scheduled beforehand and run
    // from a timer inside that window's event loop.
    auto* uhr = new QTimer;
    // Shared, because this function returns long before the timer stops counting.
    auto versuche = std::make_shared<int>(0);
    QObject::connect(uhr, &QTimer::timeout, [uhr, versuche, schritte] {
        // Being visible is not enough: the window also has to be the active modal one before it
        // can take input.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<ArtikelInfo*>(w); f && f->isVisible() && QApplication::activeModalWidget() == f) {
                uhr->deleteLater();
                // Stopped before the steps run, as they may process events and would otherwise be
                // started a second time.
                uhr->stop();
                return schritte(f);
            }
        // 200 tries at 50 ms are about ten seconds. Closing whatever modal window is open then
        // lets the blocked command return, so the test fails instead of hanging.
        if (++*versuche > 200) {
            uhr->stop();
            uhr->deleteLater();
            ADD_FAILURE() << "no window";
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    uhr->start(50);
}

TEST_F(ArtikelInfoFenster, BefehlFürStammdatenUndVorgang) {
    ArtikelInfoBefehleRegistrieren();
    QString gesehen;
    // Capturing by reference holds because the command returns after the window has closed, while
    // gesehen is still alive.
    imFenster([&](ArtikelInfo* f) {
        gesehen = f->RückgabeArtikelNr() + "|" + f->Listenüberschrift[2]->text();
        f->ActiveBar21_ToolClick("Daten übernehmen");  // hidden from the master data: nothing
        f->ActiveBar21_ToolClick("Schließen");
    });
    EXPECT_TRUE(BefehlAusführen("ArtikelInfo", {"PreisInfo", "PreisInfo", 2, "K'1"}));
    EXPECT_EQ(gesehen, "A'1|Vorgänge für KdNr: K'1");

    // A-1 is the document SetUp gives to K'1, and its line carries the price 100 expected below.
    imFenster([](ArtikelInfo* f) {
        f->VSIndexTab1->setCurrentIndex(2);
        QTableView* v = f->TDBList1[2]->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
        f->ActiveBar21_ToolClick("Daten übernehmen");
    });
    const std::optional<ArtikelInfoergebnis> ergebnis =
        BefehlAufrufen<ArtikelInfoergebnis>(ArtikelInfoBefehl, ArtikelInfoaufruf{"K'1", "A'1", QString()});
    ASSERT_TRUE(ergebnis);
    EXPECT_DOUBLE_EQ(ergebnis->Preis.value(), 100);
    EXPECT_EQ(ergebnis->ArtikelNr, "A'1");
}

} // namespace

TEST_F(ArtikelInfoFenster, GetippteZahlenLiestDerRechnerWieJedesZahlenfeld) {
    öffnen(true, "K'1", "A'1");
    // Against the purchase price of 80, 1.000 gives 920,00 and 2,5 gives −77,50. A loss does not
    // block the take-over; an unreadable price empties the profit and does.
    struct Fall {
        const char* getippt;
        const char* gewinn;
        bool frei;
    };
    // A point is a thousands separator only before groups of three; nothing unreadable becomes a price.
    for (const Fall& f : {Fall{"1.000", "920,00", true}, Fall{"2,5", "-77,50", true}, Fall{"0.125", "", false},
                          Fall{"1e3", "", false}, Fall{"zehn", "", false}}) {
        fenster->MskZahl[5]->setFocus();
        fenster->MskZahl[5]->clear();
        QTest::keyClicks(fenster->MskZahl[5], f.getippt);
        EXPECT_EQ(feld(4), f.gewinn) << f.getippt;
        EXPECT_EQ(übernahmeFrei(), f.frei) << f.getippt;
    }
    // The message comes on leaving the field, not while typing, and quotes the text typed last.
    fenster->MskZahl[2]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->showed("\u201Ezehn\u201C ist keine Zahl"));
    // A target markup of "0.125" is no 125 %: the price stays.
    fenster->MskZahl[5]->clear();
    QTest::keyClicks(fenster->MskZahl[5], "100");
    QTest::keyClicks(fenster->MskZahl[2], "0.125");
    // Read as 125 % the markup would have made the price 80 × 2,25 = 180,00. The text is still the
    // one typed, without the decimals a computed price gets.
    EXPECT_EQ(feld(5), "100");
}
