// The history window driven offscreen: views, sums and tool states, the
// article history's reduced choices, a failing saved query, the stored view,
// the double click into the transaction window, and the export of the rows.
#include "masterdata/windows/KdHistorie.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/windows/FensterPosition.h"
#include "exchange/windows/AustauschBefehle.h"
#include "exchange/windows/Datenexport.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "search/Suchanfragen.h"
#include "shell/windows/MDIForm1.h"
#include "support/FreieWerkzeuge.h"
#include "support/OffeneFirma.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace zarfin {
namespace {

// Fixture for the history window. SetUp fills the company database with two customers, one
// article, two transactions and one open item. öffnen then builds and shows a window for one
// number, and the tests drive its public controls and read back record counts, query text, footers
// and tool states. The window is held in f, so opening another one ends the one before.
struct Historie : test::OffeneFirma {
    std::unique_ptr<KdHistorie> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker')");
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Zimmerei')");
        sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('100', 'Ziegel')");
        // Both transactions belong to K1 and carry today's date; K2 gets none, which is what makes
        // its history empty in the first test.
        for (const char* v : {"1, 'R', 'R-1'", "2, 'L', 'L-1'"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, Aktiv) VALUES "
                        "(%1, 'K1', Date(), True)").arg(v));
        // Two lines lie on transaction 1 and one on transaction 2. K1's line view therefore counts
        // 3 rows, the view by transaction 2, and the history of article 100 counts 2, because
        // article 200 is not part of it.
        for (const char* z : {"1, 'A', '100', 2", "1, 'A', '200', 3", "2, 'A', '100', 4"})
            sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, Zeilenart, ArtikelNr, Liefermenge) VALUES (%1)").arg(z));
        sql("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, VorgangsDatum, Rest) VALUES "
            "(1, 'K1', 'R-1', Date(), 5)");
    }
    void TearDown() override {
        // The window goes first, since its Data1 reads from the database that the base fixture
        // closes down.
        f.reset();
        OffeneFirma::TearDown();
    }
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // The number is handed over before show, through artnr or kdnr, and that choice also fixes the
    // kind of history. The returned reference is valid only until the next call.
    KdHistorie& öffnen(int art, const QString& nummer) {
        f = std::make_unique<KdHistorie>();
        if (art == ArtikelHistorie) f->artnr(nummer);
        else f->kdnr(nummer);
        f->resize(1000, 600);
        f->show();
        return *f;
    }
    QStringList frei() const { return test::FreieWerkzeuge(*f->WerkzeugBand); }
    // Reads the footer as displayed, so the expected text has German decimals. An absent column
    // yields a placeholder that fails the comparison readably instead of following a null pointer.
    QString summe(const QString& feld) const {
        const grid::Column* spalte = f->TDBGrid1->columnSet().column(feld);
        return spalte ? spalte->footerText : QString("(keine Spalte)");
    }
};

TEST_F(Historie, CustomerViewsShowTheirRowsSumsAndTools) {
    KdHistorie& w = öffnen(KundenHistorie, "K1");
    EXPECT_EQ(w.windowTitle(), "Historie für Kunden-Nr: K1");
    EXPECT_EQ(w.NrSuchvorlage->currentText(), "Keine Suchanfrage ausgewählt");
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_TRUE(w.TDBGrid1->columnSet().columnFooters);
    EXPECT_EQ(frei(), QStringList({"Drucken", "DruckenTabelle", "Suchen", "Export", "Schließen"}));

    w.Option1[1]->click();
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    EXPECT_FALSE(w.NrVonBis->isVisibleTo(&w));
    w.TDBCombo1[1]->setCurrentIndex(4); // Lieferschein
    // An index set from code does not raise activated, which Qt keeps for a choice by the user, so
    // the signal that starts the query is emitted here.
    emit w.TDBCombo1[1]->activated(4);
    // Of R-1 and L-1 only the second is left, and the next check shows that the narrowing happens
    // in the query text rather than in the grid.
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    EXPECT_TRUE(w.HistorieSQL.contains(" AND Vorgangsart = 'L'"));

    w.Option1[2]->click();
    ASSERT_EQ(w.Data1.RecordCount(), 1);
    // The only open item of K1 has a rest of 5, so the sum under the column reads 5,00.
    EXPECT_EQ(summe("Rest"), "5,00");

    // Another customer without rows leaves only the search and the close usable.
    w.NrVon->setBoundText("K2");
    w.HistorieAbfragen();
    EXPECT_EQ(w.Data1.RecordCount(), 0);
    EXPECT_EQ(frei(), QStringList({"Suchen", "Schließen"}));
    w.close();
    // Closing stores the index of the view chosen last, here Option1[2]. The digit at the end of
    // the key separates the kinds: 0 for customers, 1 for articles.
    EXPECT_EQ(EinstellungLesen("HistorieOptionen0", ""), "2");
}

TEST_F(Historie, ArticleHistoryOffersOneViewAndNarrowsCustomers) {
    // A stored view that the article history does not offer: the window has to fall back to its
    // first option instead of following the setting.
    EinstellungSchreiben("HistorieOptionen1", "2");
    KdHistorie& w = öffnen(ArtikelHistorie, "100");
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_FALSE(w.Option1[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.TDBCombo1[2]->isVisibleTo(&w));
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    // A range with nothing after the dash has only a lower bound and becomes >= 'K2'. Both lines
    // of article 100 belong to K1, so no row is left.
    w.NrVonBis->setText("K2-");
    w.HistorieAbfragen();
    EXPECT_EQ(w.Data1.RecordCount(), 0);
    EXPECT_TRUE(w.HistorieSQL.contains(" AND Vorgang.KundenNr >= 'K2'"));
}

TEST_F(Historie, UnknownNumberShowsTheFirstAndAFailingQueryKeepsTheRows) {
    // The condition cannot be parsed, so it fails only when the query runs. It is saved before the
    // window opens so that the list can offer it at index 1, behind the entry for no query.
    SuchanfrageSpeichern("Vorgang", "kaputt", "Nummer = = 1");
    KdHistorie& w = öffnen(KundenHistorie, "K9");
    // K9 does not exist, so the window settles on the first customer and shows that customer's
    // three lines.
    EXPECT_EQ(w.NrVon->BoundText().toString(), "K1");
    ASSERT_EQ(w.Data1.RecordCount(), 3);
    w.NrSuchvorlage->setCurrentIndex(1);
    emit w.NrSuchvorlage->activated(1);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler beim Ermitteln der Historie-Daten!\nNr: "));
    // HistorieSQL already holds the failing statement, while Data1 still holds the rows of the
    // last query that worked.
    EXPECT_TRUE(d->shown()[0].text.endsWith("\n\n" + w.HistorieSQL));
    EXPECT_EQ(w.windowTitle(), "Kunden-Historie Suchanfrage: kaputt");
    EXPECT_EQ(w.Data1.RecordCount(), 3);
}

TEST_F(Historie, DoubleClickOpensTheTransactionOrSaysTheWindowIsMissing) {
    MDIForm1 haupt;
    haupt.show();
    // An empty function under this name makes the command count as missing, which leads the double
    // click to the message box.
    BefehlRegistrieren("Vorgangsmaske", {});
    KdHistorie& w = öffnen(KundenHistorie, "K1");
    w.Option1[1]->click();
    w.TDBGrid1->setCurrentRow(0); // IdentNr descending: R-1 before L-1
    w.TDBGrid1_DblClick();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Funktion \"Vorgangsmaske\" ist in dieser Version nicht verfügbar.");

    VorgangBefehleRegistrieren();
    w.TDBGrid1_DblClick();
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    auto* vorgänge = qobject_cast<Vorgangsmaske*>(haupt.mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(vorgänge);
    EXPECT_EQ(vorgänge->Data1.value("Nummer").toInt(), 1);
    EXPECT_EQ(vorgänge->C1Tab1->currentIndex(), 1);
    // The child windows are closed while the main window still exists, and the command is emptied
    // again because the registry outlives this test.
    haupt.mdiArea()->closeAllSubWindows();
    BefehlRegistrieren("Vorgangsmaske", {});
}

TEST_F(Historie, ExportWritesEveryRowOfTheViewUnderTheHistorysContext) {
    AustauschBefehleRegistrieren();
    KdHistorie& w = öffnen(KundenHistorie, "K1");
    w.Option1[1]->click();
    // Standing on the second row shows that the export starts at the first row and not at the
    // current one.
    w.TDBGrid1->setCurrentRow(1);
    QString vorgabe;
    // The export dialog is modal, so the tool click below returns only once it is closed. The
    // timer has to be set beforehand; it fires in the dialog's own event loop. The ASSERT inside
    // leaves only the lambda, not the test.
    QTimer::singleShot(0, [&vorgabe] {
        auto* dialog = qobject_cast<Datenexport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        vorgabe = dialog->Text1->text();
        dialog->Text1->setText("historie.txt");
        dialog->Commask[1]->click();
    });
    w.ActiveBar21_ToolClick("Export");
    EXPECT_EQ(vorgabe, "Export.txt");
    QStringList zeilen = DateiLesen(dir.file("historie.txt")).split("\r\n");
    ASSERT_EQ(zeilen.size(), 4); // the names, two transactions, the closing line end
    EXPECT_TRUE(zeilen[0].contains(";IdentNr;"));
    EXPECT_TRUE(zeilen[1].contains(";R-1;") && zeilen[2].contains(";L-1;"));
    // The chosen name is remembered under a key of this history, apart from the default Export.txt
    // offered at first.
    EXPECT_EQ(EinstellungLesen("ExportKundenHistorie"), "historie.txt");
    EXPECT_EQ(w.Data1.RecordCount(), 2);
}

TEST_F(Historie, OtherWindowsOpenTheHistoryOfTheirRecord) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    HistorieBefehleRegistrieren();
    // The third argument is the kind as the master-data window counts it: 1 leads to the article
    // history, 2 to that of a customer.
    ASSERT_TRUE(BefehlAusführen("KdHistorie", {"Historie", "Historie", 1, "100"}));
    ASSERT_TRUE(BefehlAusführen("KdHistorie", {"Historie", "Historie", 2, "K1"}));
    // The list comes in order of creation by default, so the article's window is at 0 and the
    // customer's at 1.
    const QList<QMdiSubWindow*> fenster = haupt.mdiArea()->subWindowList();
    ASSERT_EQ(fenster.size(), 2);
    auto* artikel = qobject_cast<KdHistorie*>(fenster[0]->widget());
    auto* kunde = qobject_cast<KdHistorie*>(fenster[1]->widget());
    ASSERT_TRUE(artikel && kunde);
    EXPECT_EQ(artikel->HistorieArt, int(ArtikelHistorie));
    EXPECT_EQ(artikel->HistorieNr, "100");
    EXPECT_EQ(kunde->HistorieArt, int(KundenHistorie));
    EXPECT_EQ(kunde->windowTitle(), "Historie für Kunden-Nr: K1");
    haupt.mdiArea()->closeAllSubWindows();
}

} // namespace
} // namespace zarfin
