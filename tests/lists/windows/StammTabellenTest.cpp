// The list window driven offscreen: the standard kinds with caption, tools,
// panel and rows; the journal's payment inputs and bound inputs; the menu's list
// codes, the single kinds, the birthday and dunning calls; a failing saved query;
// choices and ranges down to an empty list.
#include "lists/windows/Listenfenster.h"
#include "platform/input/windows/TDBDate.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>

namespace zarfin {
namespace {

using test::Liste;

// Runs one table over the standard kinds. Each row opens its window, compares caption, tool count,
// second entry of the first choice and row count, and closes it before the next kind is opened.
TEST_F(Liste, StandardartenZeigenTitelWerkzeugePanelUndZeilen) {
    const struct {
        int art;
        const char* titel;
        int werkzeuge;
        const char* liste0;
        int zeilen;
    } fälle[] = {
        {1, "Artikel-Liste", 8, "Bestandsartikel", 3},   {2, "Kunden-Liste", 11, "Kunden", 3},
        {3, "Vorgangs-Liste", 5, "Rechnung", 3},         {4, "Textbausteine-Liste", 5, "Zahlung", 1},
        {5, "Rechnungs-Liste", 5, "Noch nicht exportiert", 3}, {6, "Povisionsabrechnung", 5, "", 2},
        {201, "Rechnungsbuch", 6, "Noch nicht exportiert", 2},
    };
    for (const auto& c : fälle) {
        StammTabellen& w = öffnen(c.art);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.titel));
        EXPECT_EQ(werkzeuge(false).size(), c.werkzeuge) << c.art;
        // An index past the end gives an empty string, so the empty text expected for kind 6 also
        // fits a choice with fewer than two entries.
        EXPECT_EQ(einträge(w.Combo1[0]).value(1), QString::fromUtf8(c.liste0)) << c.art;
        // The journal has three rows in the test data; two are expected because it opens on the
        // open ones.
        EXPECT_EQ(w.Data1.RecordCount(), c.zeilen) << c.art << w.z.ListenSQL.toStdString();
        EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
        w.close();
    }
}

// Assistive tools read the panel's controls by what the screen shows: an
// input by its label, a switch by its text, never by its object name.
TEST_F(Liste, PanelWirdMitDenGezeigtenBeschriftungenVorgelesen) {
    StammTabellen& w = öffnen(3);
    const std::pair<QWidget*, const char*> fälle[] = {
        {w.VonBisDatum[0], "Von-Datum"},        {w.VonBisDatum[1], "Bis-Datum"},
        {w.Combo1[0], "Allg. Selektion"},       {w.NrSuchvorlage, "Gespeicherte Suchanfrage"},
        {w.ProvisionKontrolle, "Kontroll-Liste"}, {w.SerienEmail, "Serien-Email"},
        {w.SelektivDruck, "Selektiv-Druck"},     {w.Combo1[2], "Währung"},
    };
    // A drop-down list is read by its value here and named by its label through the relation.
    for (const auto& [eingabe, name] : fälle) {
        // Asks the interface Qt hands to screen readers instead of the widget's own properties, so
        // a name that reaches the input through its label counts too.
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(eingabe);
        ASSERT_TRUE(zugang) << name;
        const QString gelesen =
            qobject_cast<QComboBox*>(eingabe) ? eingabe->accessibleName() : zugang->text(QAccessible::Name);
        EXPECT_EQ(gelesen, QString::fromUtf8(name)) << eingabe->objectName().toStdString();
    }
}

TEST_F(Liste, JournalZeigtZahlungseingabeUndOffenePosten) {
    StammTabellen& w = öffnen(201);
    // The list starts on the open rows without a choice being made.
    EXPECT_EQ(w.Combo1[1]->currentText(), "Noch offen");
    EXPECT_EQ(w.C1Elastic2->title(), "Allgemeine Optionen / Eingabe der Zahlungsdaten");
    EXPECT_TRUE(w.Zahlung->isVisibleTo(&w));
    EXPECT_FALSE(w.NrVonBis->isVisibleTo(&w));
    EXPECT_FALSE(w.NrSuchvorlage->isVisibleTo(&w));
    EXPECT_EQ(einträge(w.Combo1[2]).value(1), "EUR");
    EXPECT_EQ(w.Combo1[2]->currentText(), "EUR");
    EXPECT_TRUE(w.TDBGrid1->columnSet().multiSelect);
    EXPECT_FALSE(w.TDBGrid1->columnSet().column("Rest")->footerText.isEmpty());
    // Without an amount there is nothing to book. A value set by code has to free the button just
    // as typing does.
    EXPECT_FALSE(w.ZahlungBuchen->isEnabled());
    w.Zahlung->setValue(5.0);
    EXPECT_TRUE(w.ZahlungBuchen->isEnabled());
}

TEST_F(Liste, RechnungslisteSummiertNurGezeigteSpalten) {
    // Gives the hidden column something to add up; with zeros or Nulls an empty footer would prove
    // little.
    sql("UPDATE Vorgang SET USt1 = 1.9");
    StammTabellen& w = öffnen(5);
    const grid::ColumnSet& spalten = w.TDBGrid1->columnSet();
    // The column has to exist and be hidden. If it were missing altogether, the footer check below
    // would have nothing to look at.
    ASSERT_TRUE(spalten.column("USt1") && !spalten.column("USt1")->visible);
    EXPECT_TRUE(spalten.column("GesamtBrutto")->footerText.startsWith("26")) << spalten.column("GesamtBrutto")->footerText.toStdString();
    EXPECT_EQ(spalten.column("USt1")->footerText, "") << "a hidden column is not summed";
}

TEST_F(Liste, GebundeneEingabeSchreibtVorDemZeilenwechsel) {
    StammTabellen& w = öffnen(201);
    ASSERT_EQ(w.Data1.RecordCount(), 2);
    // Noted before the row changes, because afterwards Data1 stands on another record.
    const QString erste = w.Data1.value("IdentNr").toString();
    w.Mahnsperre->click();
    w.Zahlung->setValue(3.0);
    w.TDBGrid1->setCurrentRow(1);
    // The amount belongs to the row just left and must not be carried over to the next one.
    EXPECT_TRUE(w.Zahlung->text().isEmpty());
    // Read through a recordset of its own, so the tick must have reached the database and not just
    // the window.
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT Mahnsperre FROM Rechnungsbuch WHERE IdentNr = '" + erste + "'");
    EXPECT_TRUE(satz.value(0).toBool());
}

TEST_F(Liste, MenüÖffnetJedeListeUndEinzelneNurEinmal) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ListenBefehleRegistrieren();
    // Codes 0 to 12 make thirteen windows.
    for (int code = 0; code <= 12; ++code) ListenAufruf(code);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 13);
    // Lists 11 and 8 are open already and are not opened a second time, so the count stays at 13.
    // Code 1 gets a further window each time and makes it 14.
    ListenAufruf(11);
    ListenAufruf(8);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 13);
    ListenAufruf(1);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 14);
    // Looks for a word that a refusal would contain instead of demanding that no dialog was shown
    // at all.
    EXPECT_FALSE(d->showed("nicht")) << d->texts().join('\n').toStdString();
    // The lists are closed while the frame still exists; it is a local variable and goes at the
    // end of the test.
    haupt.mdiArea()->closeAllSubWindows();
}

TEST_F(Liste, ErstesFensterImRahmenBekommtSeineGrundeinstellung) {
    // The frame reports the first window's activation before the window is shown.
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ListenBefehleRegistrieren();
    ASSERT_TRUE(BefehlAusführen("StammTabellen", {"Kunden", "Kunden", 2, ""}));
    const QList<QMdiSubWindow*> fenster = haupt.mdiArea()->subWindowList();
    ASSERT_EQ(fenster.size(), 1);
    auto* w = qobject_cast<StammTabellen*>(fenster[0]->widget());
    ASSERT_TRUE(w);
    const grid::Column* art = w->TDBGrid1->columnSet().column("OPKontoArt");
    ASSERT_TRUE(art);
    // A caption that differs from the field name shows that the default layout was applied; a
    // column without it would be headed OPKontoArt.
    EXPECT_EQ(art->caption, "Art");
    EXPECT_TRUE(w->TDBGrid1->columnSet().column("Mahnsperre")->checkBox);
    haupt.mdiArea()->closeAllSubWindows();
}

TEST_F(Liste, GeburtstagUndMahnungÖffnenIhreListen) {
    MDIForm1 haupt;
    haupt.show();
    FensterGeladen(&haupt);
    ListenBefehleRegistrieren();
    ASSERT_TRUE(BefehlAusführen("Geburtstagsliste", {}));
    ASSERT_TRUE(BefehlAusführen("StammTabellen", {"Mahnung", "Mahnung", 601, "K1"}));
    // The sub-windows come in the order of their creation, so the birthday list is first and the
    // dunning list second.
    const QList<QMdiSubWindow*> fenster = haupt.mdiArea()->subWindowList();
    ASSERT_EQ(fenster.size(), 2);
    auto* kunden = qobject_cast<StammTabellen*>(fenster[0]->widget());
    auto* mahnung = qobject_cast<StammTabellen*>(fenster[1]->widget());
    ASSERT_TRUE(kunden && mahnung);
    EXPECT_EQ(kunden->Combo1[1]->currentText(), "Geburtstage heute");
    EXPECT_EQ(kunden->Data1.RecordCount(), 1);
    EXPECT_EQ(kunden->Data1.value("OPKontoNr").toString(), "K2");
    EXPECT_EQ(mahnung->windowTitle(), "Kunden-Mahnwesen");
    // The customer number given with the command has to arrive in the window's state.
    EXPECT_EQ(mahnung->z.VorgabeKundenNr, "K1");
    haupt.mdiArea()->closeAllSubWindows();
}

TEST_F(Liste, FehlerhafteSuchanfrageMeldetUndBehältDieZeilen) {
    // The doubled equals sign makes the condition invalid SQL; saving accepts it and the error
    // appears when the list is queried.
    SuchanfrageSpeichern("Artikel", "kaputt", "Nummer = = 1");
    test::ErwarteteFehlerprotokollEinträge(1);
    StammTabellen& w = öffnen(1);
    ASSERT_EQ(w.NrSuchvorlage->count(), 2);
    w.NrSuchvorlage->setCurrentIndex(1);
    emit w.NrSuchvorlage->activated(1);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler beim Ermitteln der Daten!\rNr: "));
    // The message carries the whole statement, with the saved condition in brackets and the list's
    // own order behind it.
    EXPECT_TRUE(d->shown()[0].text.endsWith("\r\rSELECT * FROM Artikel WHERE (Nummer = = 1) ORDER BY Nummer ASC"))
        << d->shown()[0].text.toStdString();
    // The failed query must not replace the rows already shown, and so the tools stay free as
    // well.
    EXPECT_EQ(w.Data1.RecordCount(), 3);
    EXPECT_EQ(werkzeuge(true).size(), 8);
}

TEST_F(Liste, AuswahlBereichUndLeereListe) {
    StammTabellen& w = öffnen(1);
    wählen(0, 3);
    EXPECT_EQ(w.Data1.RecordCount(), 2);
    w.NrVonBis->setFocus();
    w.NrVonBis->setText("300");
    // The range is taken over when the input loses the focus; setText alone starts no query.
    // Moving to the grid stands for the user's Tab or click.
    w.TDBGrid1->view()->setFocus();
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    // A single number becomes a comparison for equality, added to the choice made above: 300 is
    // one of its two rows.
    EXPECT_TRUE(w.z.ListenSQL.contains("(Artikel.Nummer = '300')"));
    w.NrVonBis->setFocus();
    w.NrVonBis->setText("999");
    w.TDBGrid1->view()->setFocus();
    EXPECT_EQ(w.Data1.RecordCount(), 0);
    // With no row left the tools that need one are locked; searching and closing remain possible.
    EXPECT_EQ(werkzeuge(true), (QStringList{"Suchen", "Schließen"}));
    EXPECT_TRUE(d->shown().empty());
    // Closing an empty list enables and shows every tool before its layout is saved.
    w.close();
    // The window is closed but still held by the fixture, so its tools can be read.
    EXPECT_EQ(werkzeuge(true).size(), 8);
}

// A "Von-Datum" outside its range is told once, whichever way it is left, though the
// window takes the input as the focus leaves it too; it stays to correct.
TEST_F(Liste, EinVonDatumAußerhalbDesBereichsWirdEinmalGemeldet) {
    StammTabellen& w = öffnen(3);
    // Focus changes reach a window only while it is active; without waiting, leaving the input
    // might go unnoticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    input::TDBDate* von = w.VonBisDatum[0];
    enum Weg { Tab, Return, Klick };
    for (const Weg weg : {Tab, Return, Klick}) {
        SCOPED_TRACE(int(weg));
        d->clear();
        von->setFocus();
        von->selectAll();
        QTest::keyClicks(von, "1.1.0050");
        switch (weg) {
        case Tab: QTest::keyClick(von, Qt::Key_Tab); break;
        case Return: QTest::keyClick(von, Qt::Key_Return); break;
        // Clicking the other date moves the focus by mouse, without a key that the input could
        // handle itself.
        case Klick: QTest::mouseClick(w.VonBisDatum[1], Qt::LeftButton); break;
        }
        // Several rounds, because handling one event can queue another; a second message would
        // then arrive later than the first.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
        EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datumseingabe ist außerhalb des zugelassenen Bereichs!"))
            << d->shown()[0].text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), von);
        EXPECT_EQ(von->text(), "1.1.0050");
        // Emptied and left, the input is valid again, so the next way of leaving does not start
        // with the old error.
        von->selectAll();
        QTest::keyClick(von, Qt::Key_Delete);
        QTest::keyClick(von, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace zarfin
