// The master-data window driven offscreen: loading a kind, browsing, the list
// with its order, full-text and position search, edit mode with its toolbar,
// the F3 search hook, an empty list, closing, and the main window's command.
#include "StammFenster.h"

#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Workspace.h"
#include "platform/report/Engine.h"
#include "shell/Druckjob.h"
#include "shell/windows/MDIForm1.h"
#include "support/GehalteneTaste.h"
#include "support/PopupKlick.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace zarfin {
namespace {

// Four articles stand in the table before a test opens a window. Their numbers are text, so the
// key order is 100, 1000, 20, 300 and not the numeric one; the tests count on this order, for
// example on 1000 following 100 directly. The inserts use dbFailOnError, so a failing one does not
// pass unnoticed.
struct Fenster : test::StammFenster {
    void SetUp() override {
        StammFenster::SetUp();
        const char* artikel[][2] = {{"100", "Schraube"}, {"1000", "Mutter"}, {"20", "Dübel"}, {"300", "Winkel"}};
        for (auto& a : artikel)
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES (?, ?)", jet::dbFailOnError,
                                   {QString(a[0]), QString(a[1])});
    }
    // Reads the key from the record Data1 stands on, not from AktuellerSchlüssel, so a test can
    // check the two against each other.
    QString schlüssel() const { return f->Data1.value(f->Schlüsselfeld).toString(); }
    // Goes by enabled alone and ignores visibility, so its result can differ from sichtbar().
    // Separators are left out because they offer nothing to click.
    QStringList frei() const {
        QStringList s;
        for (const bars::Tool& t : f->WerkzeugBand->tools)
            if (t.enabled && t.kind != bars::ToolKind::Separator) s << t.name;
        return s;
    }
    // Takes the way of a user's click, so that the navigator, the recordset, the caption and the
    // inputs are tested as they work together. Moving Data1 directly would bypass the navigator.
    void navigieren(input::RecordNavigator::Part teil) { f->SSDBData1->button(teil)->click(); }
    // The article window opened from the main window's menu, the main window active; nullptr if not.
    static MaskeAllgemein* artikelfenster(MDIForm1& haupt) {
        // The commands have to be set up before the menu entry can be called by name.
        test::HauptfensterMitBefehlen(haupt);
        test::Menübefehl(haupt, "miArtikelbearbeiten");
        const QList<QMdiSubWindow*> offen = haupt.mdiArea()->subWindowList();
        // Key events and focus changes behave as for a user only in an active window, so a main
        // window that does not become active in time counts as a failure, just like a window count
        // other than one.
        QApplication::setActiveWindow(&haupt);
        if (offen.size() != 1 || !QTest::qWaitForWindowActive(&haupt)) return nullptr;
        // Also yields nullptr when the one window is of another class, so callers need a single
        // ASSERT_TRUE.
        return qobject_cast<MaskeAllgemein*>(offen.first()->widget());
    }
};

// Compares four views of the current record after a move: the recordset, the navigator's caption,
// the bound inputs and the remembered key. They have to agree, since edit and delete work on what
// the user sees here.
TEST_F(Fenster, LoadsTheKindAndBrowsesTheListInKeyOrder) {
    MaskeAllgemein& w = öffnen(1);
    EXPECT_EQ(w.windowTitle(), "Artikel bearbeiten");
    EXPECT_TRUE(w.FensterAktiviert);
    EXPECT_EQ(w.Data1.RecordCount(), 4);
    EXPECT_EQ(w.TDBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(schlüssel(), "100");
    EXPECT_EQ(w.AktuellerSchlüssel.toString(), "100");
    EXPECT_EQ(w.SSDBData1->caption(), "Schraube");
    QLineEdit* suchname = eingabe("Suchname");
    ASSERT_TRUE(suchname);
    EXPECT_EQ(suchname->text(), "Schraube");
    // Inputs stay locked while browsing; the edit mode is what opens them.
    EXPECT_FALSE(suchname->isEnabled());
    // Last lands on 300, because as text "300" sorts behind "20" and "1000".
    navigieren(input::RecordNavigator::Last);
    EXPECT_EQ(schlüssel(), "300");
    EXPECT_EQ(w.SSDBData1->caption(), "Winkel");
    EXPECT_EQ(suchname->text(), "Winkel");
    EXPECT_EQ(eingabe("Nummer")->text(), "300");
    navigieren(input::RecordNavigator::Previous);
    EXPECT_EQ(schlüssel(), "20");
    navigieren(input::RecordNavigator::First);
    // From 100 the next key is 1000, not 20: the texts share "100" and the longer one follows.
    navigieren(input::RecordNavigator::Next);
    EXPECT_EQ(schlüssel(), "1000");
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Ändern", "Löschen", "Suchen", "Drucken", "PreisInfo", "Historie", "Protokoll",
                                       "Kopie", "Schließen"}));
    EXPECT_TRUE(d->shown().empty());
}

// Edit mode has no tools of its own. "Neu" and "Schließen" keep their names but change caption and
// meaning to save and cancel, so code that calls a tool by name gets a different action depending
// on BearbeitungsModus.
TEST_F(Fenster, EditModeLocksTheListAndCancelReturnsToBrowsing) {
    MaskeAllgemein& w = öffnen(1);
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_TRUE(w.BearbeitungsModus);
    EXPECT_FALSE(w.NeuerDatensatz);
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Schließen"}));
    EXPECT_EQ(w.WerkzeugBand->tool("Neu")->caption, "Speichern<F9>");
    EXPECT_EQ(w.WerkzeugBand->tool("Schließen")->caption, "Abbruch");
    // The ways to another record are locked together, as a move during the edit would take the
    // record away from under the inputs.
    EXPECT_FALSE(w.TDBGrid1->isEnabled());
    EXPECT_FALSE(w.Volltextsuche->isEnabled());
    EXPECT_FALSE(w.PosSuche->isEnabled());
    EXPECT_FALSE(w.SSDBData1->isEnabled());
    EXPECT_EQ(w.SSDBData1->caption(), "Vorhandenen Datensatz ändern");
    EXPECT_TRUE(eingabe("Suchname")->isEnabled());
    // A hidden tool does nothing, whatever calls it.
    w.ActiveBar21_ToolClick("Suchen");
    // The same tool twice: the first call ends the edit and leaves the window open, the second,
    // now in browsing, closes it.
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.BearbeitungsModus);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sichtbar().size(), 10);
    EXPECT_TRUE(w.TDBGrid1->isEnabled());
    EXPECT_EQ(w.SSDBData1->caption(), "Schraube");
    EXPECT_FALSE(eingabe("Suchname")->isEnabled());
    w.ActiveBar21_ToolClick("Schließen");
    EXPECT_FALSE(w.isVisible());
}

// The two searches exclude each other. The full-text search waits until it is left, while the
// position search follows each typed character and clears the full-text search first.
TEST_F(Fenster, FullTextQueriesOnLeavingAndEmptyingThePositionSearchFindsTheExactKey) {
    MaskeAllgemein& w = öffnen(1);
    w.Volltextsuche->setFocus();
    QTest::keyClicks(w.Volltextsuche, "schr");
    EXPECT_EQ(w.Data1.RecordCount(), 4) << "typing does not query";
    // The handler is called directly, so this test needs no active window; the real change of
    // focus has its own test below.
    w.Volltextsuche_LostFocus();
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    // Emptying the field restores the list at once, without leaving it.
    w.Volltextsuche->clear();
    EXPECT_EQ(w.Data1.RecordCount(), 4);

    w.Volltextsuche->setText("winkel");
    w.Volltextsuche_LostFocus();
    // The list holds just 300 at this point, so key 100 can be found only because the first typed
    // character has already brought back the four records.
    QTest::keyClicks(w.PosSuche, "100");
    EXPECT_TRUE(w.Volltextsuche->text().isEmpty());
    EXPECT_EQ(w.Data1.RecordCount(), 4);
    EXPECT_EQ(schlüssel(), "100");
    EXPECT_EQ(w.TDBGrid1->currentRow(), 0);
    // The text grows from "100" to "1000", and the position moves on to the exact match in row 1.
    // A search for the beginning alone would be content with row 0.
    QTest::keyClicks(w.PosSuche, "0");
    EXPECT_EQ(schlüssel(), "1000");
    EXPECT_EQ(w.TDBGrid1->currentRow(), 1);
    // The apostrophes belong to the search text and must not end it. Taken as part of a condition,
    // '1'='1' would be true for every record; here no key equals the text, so the position stays
    // at 1000 and no error is shown.
    w.PosSuche->setText("1' OR '1'='1");
    EXPECT_EQ(schlüssel(), "1000");
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Fenster, ShiftTabOutOfTheChangedFullTextSearchQueriesAndGoesToTheListsLastFilterCell) {
    MaskeAllgemein& w = öffnen(1);
    // Without an active window there is no real focus, and Shift+Tab would neither leave the field
    // nor reach the list.
    aktivieren();
    w.Volltextsuche->setFocus();
    QTest::keyClicks(w.Volltextsuche, "schr");
    // Here the query comes from the focus event itself, not from a direct call of the handler.
    QTest::keyClick(w.Volltextsuche, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.Data1.RecordCount(), 1);
    QWidget* fokus = QApplication::focusWidget();
    bool inZelle = false;
    // The focused widget is compared with the filter cell of each column, so focus on the grid's
    // rows or on the navigator would not count.
    for (int c = 0; c < w.TDBGrid1->columnSet().columns.size(); ++c) inZelle = inZelle || fokus == w.TDBGrid1->filterCell(c);
    EXPECT_TRUE(inZelle);
}

// The installed function stands in for the search dialog and reads antwort by reference, so the
// test can change the next reply without installing it again.
TEST_F(Fenster, SearchHookNarrowsTheListAndAFailingConditionFallsBack) {
    int aufrufe = 0;
    QString antwort = "Suchname LIKE 'W*' OR Suchname LIKE 'M*'";
    SuchDialogSetzen([&](const SuchDialogAnfrage&) {
        ++aufrufe;
        SuchDialogAntwort a;
        a.SuchArt = 1;
        a.suchsql = antwort;
        return a;
    });
    MaskeAllgemein& w = öffnen(1);
    // Winkel and Mutter meet the search, but only 300 meets the filter as well, which leaves one
    // record. Since AND binds tighter than OR, "filter AND W* OR M*" without parentheses would let
    // Mutter through too and give two.
    w.FilterText = "Nummer LIKE '3*'";
    w.ActiveBar21_ToolClick("Suchen");
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(w.Data1.RecordCount(), 1) << "the OR stays inside the search's parentheses";
    EXPECT_EQ(schlüssel(), "300");

    // An unfinished condition that the database engine has to reject when the list is queried.
    antwort = "Suchname LIKE";
    w.ActiveBar21_ToolClick("Suchen");
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler bei der Datenermittlung!"));
    // The fallback is the whole list: four records, where the filter on '3*' alone would leave
    // one.
    EXPECT_EQ(w.Data1.RecordCount(), 4);
    // The rejected condition remains in the window's search state even though the list no longer
    // follows it.
    EXPECT_EQ(w.SuchZustandFenster.suchsql, "Suchname LIKE");
    // The function refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    SuchDialogSetzen({});
}

// The fixture fills articles only, so kind 4 opens with no record and a null key. Tools that need
// a record are then disabled, and calling one by name must not start an edit.
TEST_F(Fenster, EmptyListDisablesTheRecordToolsAndClosingShowsThemAll) {
    MaskeAllgemein& w = öffnen(4);
    EXPECT_EQ(w.windowTitle(), "Textbaustein bearbeiten");
    EXPECT_TRUE(w.AktuellerSchlüssel.isNull());
    EXPECT_EQ(frei(), (QStringList{"Neu", "Suchen", "Schließen"}));
    w.ActiveBar21_ToolClick("Ändern");
    EXPECT_FALSE(w.BearbeitungsModus);
    w.close();
    // Closing enables the tools again, so the count rises from three to eight although the list is
    // still empty.
    EXPECT_EQ(frei().size(), 8);
    // List settings are written on closing, under names that end in the kind's number; the 4 here
    // is the argument of öffnen(4).
    EXPECT_EQ(EinstellungLesen("MaskeSuchlisteBreite4"), "30");
    EXPECT_EQ(EinstellungLesen("MaskeSuchlisteMitVolltextsuche4"), "-1");
}

TEST_F(Fenster, PanelFollowsTheSettings) {
    // Has to be written before the window is opened, since loading the kind reads it.
    EinstellungSchreiben("MaskeSuchlisteAnzeige2", "2");
    MaskeAllgemein& w = öffnen(2);
    EXPECT_FALSE(w.TDBGrid1->isVisible());
    EXPECT_FALSE(w.Volltextsuche->isVisible());
    // Hiding the list is not enough: its pane must give up its width as well, or an empty strip
    // would stay beside the form.
    EXPECT_EQ(w.C1Elastic1->sizes().value(0), 0);
    w.SuchlisteAnzeige = 1;
    w.SuchlisteBreite = 40;
    w.SuchlisteMitVolltextsuche = false;
    // Setting the fields does not rearrange anything yet; this call applies the three together.
    w.SuchlistenBereichAnordnen();
    EXPECT_TRUE(w.TDBGrid1->isVisible());
    EXPECT_FALSE(w.Volltextsuche->isVisible());
    const QList<int> größen = w.C1Elastic1->sizes();
    // The width is a percentage, so 40 means a share of 0.4. The tolerance allows for sizes in
    // whole pixels.
    EXPECT_NEAR(double(größen[0]) / (größen[0] + größen[1]), 0.4, 0.02);
}

// Checks three combinations of price and cost basis against worked numbers. The displays follow
// the typing; the target percentage acts when its input is left.
TEST_F(Fenster, TypingInThePriceBlockFillsItsDisplays) {
    struct Fall {
        bool brutto, ekNetto;
        double preis, ek, ziel;
        double anzeige, betrag, prozent, zielpreis;
    };
    // At 19 percent: net price 100 shows 119, profit is 100 - 80 = 20 or 25 percent of the cost,
    // and a target of 50 gives 80 * 1.5 = 120. With gross price and gross cost, 119 shows 100,
    // profit is 39 or 48.75 percent, and a target of 25 gives 100. With gross price and net cost,
    // profit is 100 - 80 = 20, and a target of 25 gives 100 net, so 119.
    const Fall fälle[] = {
        {false, false, 100, 80, 50, 119, 20, 25, 120},
        {true, false, 119, 80, 25, 100, 39, 48.75, 100},
        {true, true, 119, 80, 25, 100, 20, 25, 119},
    };
    // The articles refer to tax key 1, and the next line sets the rate for that key. Both must
    // stand before the window loads the record.
    HauptDatenbank.Execute("UPDATE Artikel SET UStSchlüssel = 1");
    UStSätze[1] = 19;
    for (const Fall& c : fälle) {
        // Gives the three cases the numbers 0, 2 and 3 in a failure message.
        SCOPED_TRACE(c.brutto * 2 + c.ekNetto);
        BruttoModus = c.brutto;
        ArtikelEKNettoAktiv = c.ekNetto;
        MaskeAllgemein& w = öffnen(1);
        // The form's layout decides which number input plays which part, so the indexes come from
        // the loaded form and are not fixed here.
        const SonderelementZustand& s = w.Masken.Sonderelemente;
        auto zahl = [&](int i) { return qobject_cast<input::TDBNumber*>(w.Maskenfläche->Steuerelement(Steuerelement::MskZahl, i)); };
        ASSERT_TRUE(zahl(s.PreisIndex) && zahl(s.EKIndex) && zahl(s.VKPreisanzeigeIndex) && zahl(s.GewinnAlsBetragIndex) &&
                    zahl(s.GewinnAlsProzentIndex) && zahl(s.ZielGewinnProzentIndex));
        w.ActiveBar21_ToolClick("Ändern");
        zahl(s.EKIndex)->setValue(c.ek);
        zahl(s.PreisIndex)->setValue(c.preis);
        // An empty input has no value and is read as -1, which none of the expected results
        // equals, so a display left empty fails.
        EXPECT_NEAR(zahl(s.VKPreisanzeigeIndex)->value().value_or(-1), c.anzeige, 1e-9);
        EXPECT_NEAR(zahl(s.GewinnAlsBetragIndex)->value().value_or(-1), c.betrag, 1e-9);
        EXPECT_NEAR(zahl(s.GewinnAlsProzentIndex)->value().value_or(-1), c.prozent, 1e-9);
        zahl(s.ZielGewinnProzentIndex)->setValue(c.ziel);
        w.MskZahl_LostFocus(s.ZielGewinnProzentIndex);
        EXPECT_NEAR(zahl(s.PreisIndex)->value().value_or(-1), c.zielpreis, 1e-9);
        // The target is used up once it has set the price; left standing, it could contradict a
        // price typed later.
        EXPECT_FALSE(zahl(s.ZielGewinnProzentIndex)->value());
        // Cancels the edit, so the next case starts from the stored article and not from this
        // one's prices.
        w.ActiveBar21_ToolClick("Schließen");
        EXPECT_FALSE(zahl(s.ZielGewinnProzentIndex)->isEnabled());
    }
}

// Both names begin with M, and Müller belongs to the earlier key. This makes visible that the
// completion takes the first match in the list's order, not the alphabetically first one.
TEST_F(Fenster, InputHelpCompletesFromTheListAndTheFocusedInputTakesTheInputColour) {
    HauptDatenbank.Execute("UPDATE Artikel SET Suchname = 'Müller' WHERE Nummer = '100'");
    HauptDatenbank.Execute("UPDATE Artikel SET Suchname = 'Maier' WHERE Nummer = '1000'");
    MaskeAllgemein& w = öffnen(1);
    QLineEdit* suchname = eingabe("Suchname");
    ASSERT_TRUE(suchname);
    const int k = w.Maskenfläche->MaskenElementSuchen(suchname);
    // Index 0 counts as not found.
    ASSERT_GT(k, 0);
    w.Maske.MaskenElemente[k].Eingabehilfe = 1;
    w.Maske.MaskenKopf.FarbeEingabe = 0x00FFFF; // yellow, as Windows writes it
    const QColor vorher = suchname->palette().color(QPalette::Active, QPalette::Base);
    w.ActiveBar21_ToolClick("Ändern");
    // The events are sent straight to the input, so the colour change does not depend on the
    // window being active.
    QFocusEvent hinein(QEvent::FocusIn), hinaus(QEvent::FocusOut);
    QApplication::sendEvent(suchname, &hinein);
    // Windows keeps red in the lowest byte, so 0x00FFFF is red 255, green 255, blue 0. Read as RGB
    // it would come out as cyan.
    EXPECT_EQ(suchname->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
    suchname->clear();
    // The small "m" matches regardless of case and the entry's spelling replaces it. The added
    // rest is selected, so the next character overwrites it.
    QTest::keyClicks(suchname, "m");
    EXPECT_EQ(suchname->text(), "Müller");
    EXPECT_EQ(suchname->selectedText(), "üller");
    EXPECT_EQ(suchname->cursorPosition(), 1);
    // "a" replaces the selected "üller", which leaves "Ma" and makes Maier the match.
    QTest::keyClicks(suchname, "a");
    EXPECT_EQ(suchname->text(), "Maier");
    EXPECT_EQ(suchname->selectedText(), "ier");
    // No entry begins with "Max", so the text stays as typed. The apostrophe after it must not
    // break the lookup either, hence the check for no messages at the end.
    QTest::keyClicks(suchname, "x");
    EXPECT_EQ(suchname->text(), "Max");
    QTest::keyClicks(suchname, "'");
    EXPECT_EQ(suchname->text(), "Max'");
    QApplication::sendEvent(suchname, &hinaus);
    EXPECT_EQ(suchname->palette().color(QPalette::Active, QPalette::Base), vorher);
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Fenster, F5OffersTheTextBlocksOfTheCombosKindAndCutsTheChosenText) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10000', 'Meier')");
    int aufrufe = 0;
    QString bedingung;
    // Plays a user who picks the last row. It moves a clone, so the caller's recordset keeps its
    // position, and hands back a bookmark, which is valid in both.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        ++aufrufe;
        bedingung = a.AufrufSuchVorgabe;
        jet::Recordset satz = a.RecSet.Clone();
        satz.MoveLast();
        return satz.Bookmark();
    });
    MaskeAllgemein& w = öffnen(2);
    grid::TDBCombo* zahlung = w.Maskenfläche->MskCB(1);
    ASSERT_TRUE(zahlung);
    // With no matching text block there is nothing to choose from, so the search list must not
    // open at all.
    w.MskCB_Textbausteine(1);
    EXPECT_EQ(aufrufe, 0) << "no text block of kind A";
    // Blocks 1 and 3 are of kind A, so the last row is block 3 with its 300 characters. Block 2 is
    // there to be filtered out.
    for (const QStringList& block : {QStringList{"1", "A", "bar"}, {"2", "V", "Post"}, {"3", "A", QString(300, 'x')}})
        HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES (?, ?, ?)", jet::dbFailOnError,
                               {block[0], block[1], block[2]});
    w.MskCB_Textbausteine(1);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(bedingung, "Textart = 'A'");
    // The length comes from the table definition, so the test follows a change of the column as
    // long as it stays below the block's 300 characters.
    const long größe = HauptDatenbank.TableDefs()["Kunden"].Fields()["Zahlung"].Size();
    EXPECT_EQ(zahlung->text(), QString(int(größe), 'x'));
    SuchlisteSetzen({});
}

// The payment and shipping terms list the text blocks of their kind. A text typed
// that is not in its list is told when the user leaves it for another input (the
// save keeps only listed entries); a listed one says nothing and is stored.
TEST_F(Fenster, ATextNotInItsListIsToldWhenItIsLeft) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10000', 'Meier')");
    for (const QStringList& block : {QStringList{"1", "A", "14 Tage netto"}, {"2", "V", "Post"}})
        HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES (?, ?, ?)", jet::dbFailOnError,
                               {block[0], block[1], block[2]});
    MaskeAllgemein& w = öffnen(2);
    aktivieren();
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.BearbeitungsModus);
    // A case without gemeldet expects silence. For each list the unlisted text comes first and the
    // listed one second, so the listed text is what stands there when the record is saved.
    const struct {
        int combo;
        const char* text;
        const char* gemeldet;
    } fälle[] = {{1, "Zahlbar in 30 Tagen", "\"Zahlbar in 30 Tagen\" steht nicht in der Liste \"Zahlung\""},
                 {1, "14 tage netto", nullptr},
                 {2, "Spedition", "\"Spedition\" steht nicht in der Liste \"Versand\""},
                 {2, "Post", nullptr}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.text);
        grid::TDBCombo* liste = w.Maskenfläche->MskCB(fall.combo);
        ASSERT_TRUE(liste);
        // A list on a hidden tab cannot take the focus, so the tabs are turned until it is
        // visible.
        for (int seite = 0; !liste->isVisible() && seite < w.Maskenfläche->C1Tab1()->tabCount(); ++seite) {
            w.Maskenfläche->C1Tab1()->setCurrentTab(seite);
            emit w.Maskenfläche->C1Tab1()->Click();
        }
        liste->editor()->setFocus();
        liste->editor()->selectAll();
        QTest::keyClicks(liste->editor(), fall.text);
        // Cleared just before Tab, so that only what leaving the list brings up is judged.
        d->clear();
        QTest::keyClick(liste->editor(), Qt::Key_Tab);
        QApplication::processEvents();
        if (fall.gemeldet) EXPECT_TRUE(d->showed(fall.gemeldet)) << d->texts().join('\n').toStdString();
        else EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    }
    // The listed entries are stored as the list writes them.
    w.ActiveBar21_ToolClick("Neu");
    // In edit mode "Neu" has saved; a save that stopped would have left the window in the edit.
    ASSERT_FALSE(w.BearbeitungsModus);
    jet::Recordset kunde = HauptDatenbank.OpenRecordset("SELECT Zahlung, Versand FROM Kunden", jet::dbOpenSnapshot);
    // Typed as "14 tage netto": the match ignores case, and the entry's own spelling is stored.
    EXPECT_EQ(kunde.value("Zahlung").toString(), "14 Tage netto");
    EXPECT_EQ(kunde.value("Versand").toString(), "Post");
}

// A text typed into a list that none of its entries shows, saved at once
// without leaving it (F9, the toolbar's button, closing with "Ja"), is told as
// leaving it tells; the save stops at the list, which keeps the text, and
// nothing is stored. A listed text typed so is stored as the list writes it.
// The customer's payment, shipping and warning lists and the article's
// calculation list alike; a chosen entry whose value differs from its text
// ("ohne") is no text of its own. Leaving the list after the save told it
// does not tell it again.
TEST_F(Fenster, ATextNotInItsListStopsTheSave) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10000', 'Meier')");
    for (const QStringList& block : {QStringList{"1", "A", "14 Tage netto"}, {"2", "V", "Post"}, {"3", "W", "Vorkasse"}})
        HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES (?, ?, ?)", jet::dbFailOnError,
                               {block[0], block[1], block[2]});
    // Three ways to save while the focus is still in the list, so that the check on leaving it has
    // not run yet.
    enum Weg { F9, Knopf, SchließenMitJa };
    // The list can show one text and store another value: "lohn" matches its entry regardless of
    // case and is stored as "L". The column gespeichert is compared only where liste is empty.
    const struct {
        int art, combo;
        const char* text;
        Weg weg;
        const char* liste; // told as not in this list; none for a listed text
        const char* feld;
        const char* gespeichert;
    } fälle[] = {
        {2, 1, "Bar sofort", F9, "Zahlung", "Zahlung", nullptr},
        {2, 2, "Spedition", Knopf, "Versand", "Versand", nullptr},
        {2, 5, "Nur gegen Vorkasse", SchließenMitJa, "Hinweis bei einem neuen Vorgang", "WarnhinweisVorgangNeu", nullptr},
        {2, 1, "14 tage netto", F9, nullptr, "Zahlung", "14 Tage netto"},
        {1, 4, "Akkord", F9, "Kalkulationsart", "Kalkulationsart", nullptr},
        {1, 4, "ohne", F9, nullptr, "Kalkulationsart", ""},
        {1, 4, "lohn", Knopf, nullptr, "Kalkulationsart", "L"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(std::string(fall.text) + " " + std::to_string(fall.weg));
        MaskeAllgemein& w = öffnen(fall.art);
        aktivieren();
        w.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(w.BearbeitungsModus);
        // Kept for the query after the save, which must read the same record whatever the window
        // stands on by then.
        const QString nr = schlüssel();
        grid::TDBCombo* liste = w.Maskenfläche->MskCB(fall.combo);
        ASSERT_TRUE(liste);
        for (int seite = 0; !liste->isVisible() && seite < w.Maskenfläche->C1Tab1()->tabCount(); ++seite)
            w.Maskenfläche->C1Tab1()->setCurrentTab(seite);
        liste->editor()->setFocus();
        liste->editor()->selectAll();
        QTest::keyClicks(liste->editor(), fall.text);
        d->clear();
        switch (fall.weg) {
        case F9: QTest::keyClick(liste->editor(), Qt::Key_F9); break;
        // A click from code does not move the focus, so the list is still being edited when the
        // save starts. The button is found by the caption that "Neu" carries in edit mode.
        case Knopf:
            for (QToolButton* k : w.findChildren<QToolButton*>())
                if (k->isVisible() && k->text() == "Speichern<F9>") {
                    k->click();
                    break;
                }
            break;
        case SchließenMitJa:
            // The reply has to be ready beforehand, as close() asks its question before it
            // returns.
            d->answer(dialogs::Answer::Yes);
            w.close();
            EXPECT_TRUE(d->showed("Sollen die Änderungen gespeichert werden?"));
            break;
        }
        QApplication::processEvents();
        const QString tabelle = fall.art == 2 ? "Kunden" : "Artikel";
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            "SELECT " + QString(fall.feld) + " FROM " + tabelle + " WHERE " + w.Schlüsselfeld + " = '" + nr + "'",
            jet::dbOpenSnapshot);
        if (fall.liste) {
            EXPECT_TRUE(d->showed("\"" + QString::fromUtf8(fall.text) + "\" steht nicht in der Liste \"" +
                                  QString::fromUtf8(fall.liste) + "\" und wird so nicht gespeichert."))
                << d->texts().join('\n').toStdString();
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.BearbeitungsModus);
            EXPECT_EQ(liste->text(), QString::fromUtf8(fall.text));
            // The focus stays in the list, so the user can correct the text right where the save
            // stopped.
            EXPECT_EQ(QApplication::focusWidget(), liste->editor());
            // Null shows that the save stored nothing for this column, not even an empty text.
            EXPECT_TRUE(satz.value(0).isNull()) << satz.value(0).toString().toStdString();
            // Leaving the list then, for "Abbruch", says it no second time.
            d->clear();
            QTest::keyClick(liste->editor(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
            w.ActiveBar21_ToolClick("Schließen");
        } else {
            EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
            EXPECT_FALSE(w.BearbeitungsModus);
            EXPECT_EQ(satz.value(0).toString(), QString::fromUtf8(fall.gespeichert));
        }
        satz.Close();
        // Two cases share the column Zahlung and three share Kalkulationsart, so each has to find
        // it Null again; otherwise an earlier result could pass for its own.
        HauptDatenbank.Execute("UPDATE " + tabelle + " SET " + fall.feld + " = Null", jet::dbFailOnError);
        // Discards the window, so the next case opens a fresh one. The references w and liste are
        // no longer valid after this.
        f.reset();
    }
}

// The second call for articles must not add a window, which is why three commands give two titles.
TEST_F(Fenster, MainMenuOpensOneWindowPerKind) {
    MDIForm1 haupt;
    test::HauptfensterMitBefehlen(haupt);
    test::Menübefehl(haupt, "miArtikelbearbeiten");
    test::Menübefehl(haupt, "miArtikelbearbeiten");
    test::Menübefehl(haupt, "miKundenbearbeiten");
    QStringList titel;
    for (QMdiSubWindow* s : haupt.mdiArea()->subWindowList()) titel << s->widget()->windowTitle();
    EXPECT_EQ(titel, (QStringList{"Artikel bearbeiten", "Kunden bearbeiten"}));
    EXPECT_TRUE(d->shown().empty());
    haupt.mdiArea()->closeAllSubWindows();
}

// Ctrl+Shift+F12 resets the menus at the main window when it goes down; its
// release in the article window then edits no formatted text, as F12 alone does.
TEST_F(Fenster, AKeyThatActedOnItsPressElsewhereDoesNotActOnItsRelease) {
    // Counts the calls in place of a real editor and returns false without touching the text, so
    // no article is changed.
    struct Texteditor final : report::EngineUi {
        int geöffnet = 0;
        bool rtfEditor(QWidget*, QString&) override { return ++geöffnet, false; }
    };
    auto eigene = std::make_unique<Texteditor>();
    // Ownership passes on with the next line; this pointer stays valid until the former interface
    // is installed again at the end of the test.
    Texteditor* texte = eigene.get();
    auto vorher = report::installEngineUi(std::move(eigene));
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A1', 'Schraube')", jet::dbFailOnError);
    MDIForm1 haupt;
    test::HauptfensterMitBefehlen(haupt);
    LLJobHandle = report::LlJobOpen(1);
    test::Menübefehl(haupt, "miArtikelbearbeiten");
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    auto* w = qobject_cast<MaskeAllgemein*>(haupt.mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    w->TDBGrid1->view()->setFocus();
    d->answer(dialogs::Answer::No);
    // keyClick sends press and release. The press brings up the question, answered with "Nein",
    // and the release then arrives at the article window.
    QTest::keyClick(w->TDBGrid1->view(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Möchten Sie die gespeicherten Daten für das Menüsystem")) << d->texts().join('\n').toStdString();
    EXPECT_EQ(texte->geöffnet, 0);
    // The counter-check: F12 alone does open the editor, so the zero above is not due to a missing
    // connection.
    QTest::keyClick(w->TDBGrid1->view(), Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_EQ(texte->geöffnet, 1);
    haupt.mdiArea()->closeAllSubWindows();
    report::LlJobClose(LLJobHandle);
    // The handle is global, so it must not go on naming a closed job.
    LLJobHandle = 0;
    report::installEngineUi(std::move(vorher));
}

// Esc held down with three windows open, the customer window in front in an
// edit and a stored quote behind it in a change: the key ends the customer's
// edit and no more; the quote's change is then asked for by every way that
// closes its window, and "Abbrechen" keeps it.
TEST_F(Fenster, AHeldEscEndsTheFrontWindowsEditAndNoOtherWindowLosesItsChange) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'N', 'N-1', 'K1')",
                           jet::dbFailOnError);
    MDIForm1 haupt;
    test::HauptfensterMitBefehlen(haupt);
    VorgangBefehleRegistrieren();
    for (const char* name : {"miBearbeiten", "miArtikelbearbeiten", "miKundenbearbeiten"}) test::Menübefehl(haupt, name);
    // In creation order the positions stay fixed whichever window is in front: 0 is the quote, 1
    // the articles, 2 the customers.
    const QList<QMdiSubWindow*> fenster = haupt.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(fenster.size(), 3);
    auto* vorgang = qobject_cast<Vorgangsmaske*>(fenster[0]->widget());
    auto* kunden = qobject_cast<MaskeAllgemein*>(fenster[2]->widget());
    ASSERT_TRUE(vorgang && kunden);
    vorgang->ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(vorgang->VorgangInBearbeitung);
    vorgang->KopfTextSetzen(2, "Dach, zweiter Stand");
    // The quote window gets the focus on its grid once before the customer window comes to the
    // front. It is then ready to take keys, which is the situation in which further repeats of Esc
    // could reach it.
    haupt.mdiArea()->setActiveSubWindow(fenster[0]);
    vorgang->TDBGrid2->view()->setFocus();
    haupt.mdiArea()->setActiveSubWindow(fenster[2]);
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    kunden->ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(kunden->BearbeitungsModus);
    ASSERT_TRUE(kunden->isAncestorOf(QApplication::focusWidget()));

    test::TasteHalten(Qt::Key_Escape, 20);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 3);
    EXPECT_FALSE(kunden->BearbeitungsModus);
    // An assertion, because the ways of closing tested below have nothing to ask about once this
    // edit has ended.
    ASSERT_TRUE(vorgang->VorgangInBearbeitung);
    EXPECT_EQ(vorgang->KopfText(2), "Dach, zweiter Stand");
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();

    const QString frage = "Der Vorgang wird gerade bearbeitet.\r\rSollen die Änderungen gespeichert werden?";
    // Each way must lead to the same question. At program end "Abbrechen" also has to stop the
    // main window from closing, hence the false result.
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"close button", [&] { fenster[0]->close(); }},
        {"Fenster, Alle schließen", [&] { test::Menübefehl(haupt, "miAlleschließen"); }},
        {"program end", [&] { EXPECT_FALSE(haupt.close()); }},
    };
    for (const auto& [weg, schließen] : wege) {
        SCOPED_TRACE(weg);
        d->clear();
        d->answer(dialogs::Answer::Cancel);
        schließen();
        EXPECT_TRUE(d->showed(frage)) << d->texts().join('\n').toStdString();
        EXPECT_TRUE(haupt.mdiArea()->subWindowList().contains(fenster[0]));
        EXPECT_TRUE(vorgang->VorgangInBearbeitung);
        EXPECT_EQ(vorgang->KopfText(2), "Dach, zweiter Stand");
    }
    // With "Nein" the change is given up and nothing holds the main window open any longer.
    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(haupt.close());
}

// F9 held in the article window's edit saves once: its repeats start no new
// article and save none.
TEST_F(Fenster, AHeldF9SavesOnce) {
    MDIForm1 haupt;
    MaskeAllgemein* w = artikelfenster(haupt);
    ASSERT_TRUE(w);
    w->ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w->BearbeitungsModus);
    const QString nummer = w->AktuellerSchlüssel.toString();
    // The input is recognised by the column it is bound to. A Positionsrahmen is a line edit too
    // and may carry the same property, so it is passed over.
    for (QLineEdit* e : w->Maskenfläche->findChildren<QLineEdit*>())
        if (e->property("DataField").toString() == "Suchname" && !qobject_cast<Positionsrahmen*>(e)) e->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), " neu");
    test::TasteHalten(Qt::Key_F9, 10);
    EXPECT_FALSE(w->BearbeitungsModus);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Artikel", jet::dbOpenSnapshot);
    // Still the fixture's four; a repeat that started and saved a new article would make it five.
    EXPECT_EQ(rs.value(0).toInt(), 4);
    rs = HauptDatenbank.OpenRecordset("SELECT Suchname FROM Artikel WHERE Nummer = '" + nummer + "'", jet::dbOpenSnapshot);
    EXPECT_TRUE(rs.value(0).toString().endsWith(" neu")) << rs.value(0).toString().toStdString();
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    haupt.mdiArea()->closeAllSubWindows();
}

// Delete held in the article list deletes the current article and not the
// ones after it; the delete question is off, as by default.
TEST_F(Fenster, AHeldDeleteInTheListDeletesOneRecord) {
    LöschAbfrageAktiv = false;
    MDIForm1 haupt;
    MaskeAllgemein* w = artikelfenster(haupt);
    ASSERT_TRUE(w);
    w->TDBGrid1->view()->setFocus();
    // After a deletion the list moves on to another record, so repeats that counted would take the
    // following articles one after another.
    test::TasteHalten(Qt::Key_Delete, 10);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Artikel", jet::dbOpenSnapshot);
    // Four articles less one.
    EXPECT_EQ(rs.value(0).toInt(), 3);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    haupt.mdiArea()->closeAllSubWindows();
}

// Ending the program just after "Neu" in the customer and the transaction
// window, with nothing typed, asks nothing and leaves neither record behind.
TEST_F(Fenster, ProgramEndRightAfterNewLeavesNoRecordBehind) {
    MDIForm1 haupt;
    test::HauptfensterMitBefehlen(haupt);
    VorgangBefehleRegistrieren();
    for (const char* name : {"miKundenbearbeiten", "miBearbeiten"}) test::Menübefehl(haupt, name);
    const QList<QMdiSubWindow*> fenster = haupt.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(fenster.size(), 2);
    auto* kunden = qobject_cast<MaskeAllgemein*>(fenster[0]->widget());
    auto* vorgang = qobject_cast<Vorgangsmaske*>(fenster[1]->widget());
    ASSERT_TRUE(kunden && vorgang);
    QStringList angeboten;
    // The choice is arranged before "Neu" is called, because the menu has to be answered while
    // that call is still running.
    test::ImPopupWählen("Neuen &Kunden anlegen", angeboten);
    kunden->ActiveBar21_ToolClick("Neu");
    vorgang->ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(kunden->BearbeitungsModus);
    ASSERT_TRUE(vorgang->VorgangInBearbeitung);

    // True means that neither window objected, unlike an edit with a change in it, which asks
    // first.
    EXPECT_TRUE(haupt.close());
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('\n').toStdString();
    // Counts through a connection of its own after the program end, so the result shows what the
    // database really holds and not what a window remembers.
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    // This test stores no customer and no transaction itself, so a single record would be one left
    // over from "Neu".
    for (const char* tabelle : {"Kunden", "Vorgang"}) {
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + tabelle, jet::dbOpenSnapshot);
        EXPECT_EQ(rs.value(0).toInt(), 0) << tabelle;
    }
    db.Close();
}

} // namespace
} // namespace zarfin
