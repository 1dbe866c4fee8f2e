// The sales comparison window driven offscreen: stored inputs, the article
// cells (typed, refused, picked), the customer search, the grid it builds and
// what its tools do after an empty or a filled table.
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/windows/Suchdialoge.h"
#include "core/ZahlenFormate.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "shell/windows/MDIForm1.h"
#include "statistics/windows/Grafik1.h"
#include "statistics/windows/StatistikFenster.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "statistics/windows/Umsatzvergleich.h"
#include "ui/Befehlsregister.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FreieWerkzeuge.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace zarfin {
namespace {

using test::J;

// Three bookings for two customers feed the tests, and the expected figures follow from them: K1
// has 100 on A1 in March of year J, K2 has -20 on A1 in April of J and 5 on A2 in April of the
// year before. A test that needs other inputs writes the stored row before it calls öffnen(),
// since the window reads it on opening. Results are read from the grid, the article array and
// Berechnungen, which shows whether an input led to a new calculation. The last test opens its
// windows by command and leaves f empty.
struct Vergleich : test::OffeneFirma {
    std::unique_ptr<Umsatzvergleich> f;
    int zeile = 0;

    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    void buchen(int nr, const char* kunde, int jahr, int monat, const char* artikel, double netto) {
        sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Vorgangsdatum) VALUES "
                    "(%1, 'R', 'R-%1', '%2', #%3-10-%4#)").arg(nr).arg(kunde).arg(monat).arg(jahr));
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, GesamtPreisNetto) "
                               "VALUES (?, ?, 'A', ?, ?)", jet::dbFailOnError, {nr, ++zeile, artikel, netto});
    }
    void SetUp() override {
        OffeneFirma::SetUp();
        ZahlenformateEinrichten();
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker')");
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Zimmerei')");
        sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A1', 'Schraube')");
        sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A2', 'Mutter')");
        buchen(1, "K1", J, 3, "A1", 100);
        buchen(2, "K2", J, 4, "A1", -20);
        buchen(3, "K2", J - 1, 4, "A2", 5);
    }
    void TearDown() override {
        // The window goes first, while the company's database is still open.
        f.reset();
        // The hooks are emptied because the tests' lambdas refer to local variables that are gone
        // once the test body has returned.
        SuchDialogSetzen({});
        SuchlisteSetzen({});
        OffeneFirma::TearDown();
    }
    // A second call builds the new window before the old one is destroyed, and references from the
    // earlier call then dangle. A test that wants the old window gone first calls f.reset().
    Umsatzvergleich& öffnen() {
        f = std::make_unique<Umsatzvergleich>();
        f->resize(1200, 700);
        f->show();
        return *f;
    }
    QStringList frei() const { return test::FreieWerkzeuge(*f->WerkzeugBand); }
    // Types into an article cell as a user does and leaves it.
    void tippen(int spalte, const QString& text) {
        // spalte counts grid columns from 0, while ArtikelArray lies one higher: column 1 ends up
        // in Value(0, 2).
        grid::TDBGrid* g = f->TDBGrid2;
        g->setCurrentRow(0);
        g->setCurrentColumn(spalte);
        g->setEditActive(true);
        auto* editor = qobject_cast<QLineEdit*>(g->view()->indexWidget(g->view()->currentIndex()));
        // A failed ASSERT leaves only this helper; the calling test runs on with nothing typed.
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, text);
        g->update();
    }
    // Gives the formatted text, so tests compare "100,00" and not 100; row and column count from
    // 0.
    QString zelle(qint64 z, int c) const { return f->TDBGrid1->model()->displayText(z, c); }
};

TEST_F(Vergleich, NewWindowStoredRowAndClosing) {
    Umsatzvergleich& w = öffnen();
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_TRUE(w.Option1[2]->isChecked());
    EXPECT_EQ(w.Vorjahr[0]->value(), J);
    EXPECT_EQ(w.Vorjahr[1]->value(), 1);
    EXPECT_EQ(w.Berechnungen, 1);
    // Without an article the one calculation on opening leaves a single column, and closing is the
    // only free tool.
    EXPECT_EQ(w.TDBGrid1->columnSet().columns.size(), 1);
    EXPECT_EQ(frei(), QStringList{"Schließen"});
    f.reset();

    // The row holds two option choices, the number of previous years, nine article cells and two
    // check boxes: 3 + 9 + 2 = 14 fields. The second article is empty, so A3 must land in array
    // column 3 and not move up to 2.
    EinstellungSchreiben("UmsatzvergleichVorgaben", "1;1;0;A1;;A3;;;;;;;1;1");
    Umsatzvergleich& g = öffnen();
    EXPECT_TRUE(g.Option1[1]->isChecked());
    EXPECT_TRUE(g.Option1[3]->isChecked());
    EXPECT_EQ(g.Vorjahr[1]->value(), 0);
    EXPECT_EQ(g.ArtikelArray.Value(0, 1).toString(), "A1");
    EXPECT_EQ(g.ArtikelArray.Value(0, 3).toString(), "A3");
    EXPECT_TRUE(g.ArtikelalsMenge->isChecked());
    EXPECT_TRUE(g.Spaltensummen->isChecked());
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Umsatzvergleich Kundensummen %1").arg(J));
    EXPECT_EQ(frei(), QStringList({"DruckenTabelle", "Suchen", "Grafik", "Export", "Schließen"}));
    g.Option1[0]->click();
    g.Vorjahr[1]->setValue(2);
    g.close();
    // Just the first field (1 to 0) and the third (0 to 2) differ from the row read above. It is
    // read while f still holds the window, so saving must not wait for the destructor.
    EXPECT_EQ(EinstellungLesen("UmsatzvergleichVorgaben"), "0;1;2;A1;;A3;;;;;;;1;1");
}

TEST_F(Vergleich, ArticleCellsAreCheckedTrimmedAndPicked) {
    Umsatzvergleich& w = öffnen();
    const int vorher = w.Berechnungen;
    tippen(1, "XX9");
    EXPECT_TRUE(d->showed("Der Artikel XX9 ist leider nicht vorhanden."));
    EXPECT_EQ(w.Berechnungen, vorher);
    EXPECT_TRUE(w.ArtikelArray.Value(0, 2).toString().isEmpty());
    // Drops the refused entry, so that the next tippen() starts without it.
    w.TDBGrid2->cancelUpdate();

    // The blanks go but the lower case stays, and the lookup still finds A1. Both customers have
    // A1 in year J, hence two rows.
    tippen(1, " a1 ");
    EXPECT_EQ(w.ArtikelArray.Value(0, 2).toString(), "a1");
    EXPECT_EQ(w.Berechnungen, vorher + 1);
    ASSERT_EQ(w.Ergebnis.Tabelle.Count(1), 2);
    EXPECT_EQ(w.TDBGrid1->columnSet().caption, QStringLiteral("Umsatzvergleich Einzelkunden %1 - %2").arg(J - 1).arg(J));
    EXPECT_EQ(w.TDBGrid1->fixedColumns(), 1);
    // The record "A1" lands in the column typed "a1"; the negative cell shows its sign.
    const int märz = VergleichArtikelSpalte(false, 1, 1, 3, 0);
    // The two 1s match one article and one previous year; the totals test passes 1 and 0, as its
    // stored row asks for no previous year.
    const int april = VergleichArtikelSpalte(false, 1, 1, 4, 0);
    EXPECT_EQ(zelle(0, 0), "K1 Dachdecker");
    EXPECT_EQ(zelle(0, märz), "100,00");
    EXPECT_EQ(zelle(1, april), "-20,00");
    EXPECT_EQ(w.TDBGrid1->columnSet().columns.at(april).caption, QStringLiteral("April %1\r\na1").arg(J));

    // Blanks alone trim to an empty cell, which clears the article instead of being refused as
    // unknown. The result is calculated again and the table's tools go away.
    tippen(1, "   ");
    EXPECT_EQ(w.ArtikelArray.Value(0, 2).toString(), "");
    EXPECT_EQ(w.Berechnungen, vorher + 2);
    EXPECT_EQ(frei(), QStringList{"Schließen"});

    // F5: a cancelled list changes nothing; a pick fills the cell and recomputes.
    std::optional<QByteArray> antwort;
    QString vorgabe;
    // Stands in for the list dialog. It looks only at whether antwort holds a value: none means
    // cancelled, any value picks A2 by its bookmark. antwort is captured by reference, so setting
    // it later changes the next answer.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) {
        vorgabe = a.SQLText;
        if (!antwort) return std::optional<QByteArray>();
        jet::Recordset rs = a.RecSet;
        rs.FindFirst("Nummer = 'A2'");
        return std::optional<QByteArray>(rs.Bookmark());
    });
    w.TDBGrid2->setCurrentColumn(4);
    w.TDBGrid2->view()->setFocus();
    QTest::keyClick(w.TDBGrid2->view(), Qt::Key_F5);
    EXPECT_EQ(vorgabe, "SELECT * FROM Artikel");
    EXPECT_EQ(w.Berechnungen, vorher + 2);
    // An empty byte array still counts as an answer, because the optional now has a value.
    antwort = QByteArray();
    QTest::keyClick(w.TDBGrid2->view(), Qt::Key_F4);
    EXPECT_EQ(w.ArtikelArray.Value(0, 5).toString(), "A2");
    EXPECT_EQ(w.Berechnungen, vorher + 3);
    // The cell's button opens the same list.
    w.TDBGrid2->setCurrentColumn(6);
    const QRect knopf = w.TDBGrid2->dropDownButton();
    ASSERT_FALSE(knopf.isEmpty());
    QTest::mouseClick(w.TDBGrid2->view()->viewport(), Qt::LeftButton, {}, knopf.center());
    EXPECT_EQ(w.ArtikelArray.Value(0, 7).toString(), "A2");
    // The four calculations since vorher are the typed a1, the blanks, the F4 pick and this one.
    // A2 already stands in array column 5, so the same article may fill two cells.
    EXPECT_EQ(w.Berechnungen, vorher + 4);
}

TEST_F(Vergleich, CustomerSearchNarrowsRecomputesOnlyOnChangeAndSwitchesOff) {
    // The row may end early: these five fields are enough to open with two articles and one
    // previous year.
    EinstellungSchreiben("UmsatzvergleichVorgaben", "0;0;1;A1;A2");
    Umsatzvergleich& w = öffnen();
    ASSERT_EQ(w.Ergebnis.Tabelle.Count(1), 2);
    SuchDialogAntwort antwort;
    SuchDialogSetzen([&](const SuchDialogAnfrage&) { return antwort; });
    // SuchArt 0 applies the condition, -1 switches the search off and -2 cancels. The answer is
    // set before the tool runs, because the hook hands out a copy at that moment.
    auto suchen = [&](std::int16_t art, const QString& bedingung) {
        antwort.SuchArt = art;
        antwort.suchsql = bedingung;
        w.ActiveBar21_ToolClick("Suchen");
    };
    int n = w.Berechnungen;
    suchen(0, "OPKontoNr = 'K2'");
    EXPECT_EQ(w.KundenListe, QStringList{"K2"});
    EXPECT_EQ(w.Berechnungen, ++n);
    ASSERT_EQ(w.Ergebnis.Tabelle.Count(1), 1);
    EXPECT_EQ(zelle(0, 0), "K2 Zimmerei");

    suchen(0, "OPKontoNr = 'K2'");
    EXPECT_EQ(w.Berechnungen, n);
    suchen(-2, "");
    EXPECT_EQ(w.Berechnungen, n);
    EXPECT_EQ(w.KundenListe, QStringList{"K2"});

    suchen(0, "OPKontoNr = 'K9'");
    EXPECT_TRUE(d->showed("Es konnten keine Kundendaten für die Suchangaben ermittelt werden!\r\n"
                          "Die Suche wird daher wieder ausgeschaltet."));
    // Without a hit the condition is wiped and the table grows from one row back to two, which
    // costs one calculation.
    EXPECT_EQ(w.Suchzustand.suchsql, "");
    EXPECT_EQ(w.Berechnungen, ++n);
    EXPECT_EQ(w.Ergebnis.Tabelle.Count(1), 2);

    suchen(0, "OPKontoNr = 'K1'");
    EXPECT_EQ(w.Ergebnis.Tabelle.Count(1), 1);
    suchen(-1, "");
    EXPECT_TRUE(w.KundenListe.isEmpty());
    EXPECT_EQ(w.Ergebnis.Tabelle.Count(1), 2);
    // The count is taken afresh, since the two searches above were not counted along in n.
    n = w.Berechnungen;

    // A condition the engine refuses: the message, then all customers; the search stays set.
    d->clear();
    test::ErwarteteFehlerprotokollEinträge(1);
    suchen(0, "Unbekannt((");
    EXPECT_TRUE(d->showed("Fehler beim Ermitteln der Kundendaten.\rNr: "));
    EXPECT_EQ(w.Suchzustand.suchsql, "Unbekannt((");
    // The window calculates again although two customers are shown before and after.
    EXPECT_EQ(w.Berechnungen, n + 1);
    EXPECT_EQ(w.Ergebnis.Tabelle.Count(1), 2);
}

TEST_F(Vergleich, SumsFootersAndTheChartOfAChosenCustomer) {
    EinstellungSchreiben("UmsatzvergleichVorgaben", "0;0;0;A1;;;;;;;;;0;1");
    IniSchreiben("Window State", "GrafikMaximalDaten", "1");
    Umsatzvergleich& w = öffnen();
    const grid::ColumnSet& s = w.TDBGrid1->columnSet();
    ASSERT_TRUE(s.columnFooters);
    const int april = VergleichArtikelSpalte(false, 1, 0, 4, 0);
    EXPECT_EQ(s.columns.at(april).footerText, "-20,00");
    // K1's 100 and K2's -20 make 80; the 5 of the year before stays out because the stored row
    // asks for no previous year.
    EXPECT_EQ(s.columns.at(VergleichJahressummeSpalte(1, 0)).footerText, "80,00");
    // A month without sales has an empty footer, not "0,00".
    EXPECT_EQ(s.columns.at(VergleichArtikelSpalte(false, 1, 0, 5, 0)).footerText, "");
    EXPECT_EQ(s.columns.at(VergleichMonatssummeSpalte(1, 0, 3)).backColor, 0xFFFF00);

    // This local d hides the fixture's d, which records the messages, for the rest of the test.
    GrafikDaten d = w.GrafikDatenErmitteln();
    ASSERT_EQ(d.Werte.size(), 13u);  // twelve article months
    EXPECT_EQ(d.Werte[0].size(), 2u);  // the limit: one customer
    // The bookmark is the row number as text, counted from 0, so "1" is K2. With one chosen
    // customer the name moves into the title and the heading names the article.
    w.TDBGrid1->addSelectedRow(QByteArray("1"));
    d = w.GrafikDatenErmitteln();
    EXPECT_EQ(d.Titel, QStringLiteral("Umsatzvergleich Einzelkunden %1 (K2 Zimmerei)").arg(J));
    EXPECT_EQ(d.Werte[0][1], "A1 Schraube");
    EXPECT_EQ(d.Werte[4][1].toFloat(), -20.0f);

    w.Spaltensummen->click();
    EXPECT_FALSE(w.TDBGrid1->columnSet().columnFooters);
}

// Qt promises no order for allWidgets(), so first() on two hits may be either window.
template <class T> QList<T*> fenster() {
    QList<T*> gefunden;
    for (QWidget* kandidat : QApplication::allWidgets())
        if (auto* w = qobject_cast<T*>(kandidat)) gefunden << w;
    return gefunden;
}

TEST_F(Vergleich, EachCommandOpensAWindowAndGrafikOpensAChart) {
    EinstellungSchreiben("UmsatzvergleichVorgaben", "1;0;0;A1");
    MDIForm1 haupt;
    haupt.show();
    haupt.activateWindow();
    // Without an active window focusWidget() is null, and the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    StatistikBefehleRegistrieren();
    ASSERT_TRUE(BefehlAusführen("Umsatzvergleich", {}));
    // The second call must open another window, not bring the first one forward.
    ASSERT_TRUE(BefehlAusführen("Umsatzvergleich", {}));
    const QList<Umsatzvergleich*> vergleiche = fenster<Umsatzvergleich>();
    ASSERT_EQ(vergleiche.size(), 2);
    EXPECT_EQ(vergleiche.first()->Berechnungen, 1);
    // The window opened last has the keys at once: its tools' keys open the chart.
    auto* w = qobject_cast<Umsatzvergleich*>(haupt.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->TDBGrid1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    QCoreApplication::processEvents();
    const QList<Grafik1*> grafiken = fenster<Grafik1>();
    ASSERT_EQ(grafiken.size(), 1);
    ASSERT_NE(haupt.mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(haupt.mdiArea()->activeSubWindow()->widget(), grafiken.first()) << "the chart opens in front";
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(grafiken.first()->VtChart1)) << "where its tools' keys work";
    EXPECT_EQ(grafiken.first()->windowTitle(), QStringLiteral("Grafik: Umsatzvergleich Kundensummen %1").arg(J));
    EXPECT_EQ(grafiken.first()->Werte.Werte.size(), 13u);
    // Row 3 is March, where K1's 100 is the whole sum.
    EXPECT_EQ(grafiken.first()->Werte.Werte[3][1].toFloat(), 100.0f);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
}

} // namespace
} // namespace zarfin
