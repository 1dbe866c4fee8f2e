/*
 * Drives the frame of the settings dialog with real clicks and keys: building and loading its
 * pages, checking and saving at OK, discarding at cancel, and its status help, size and tool tips.
 * The dialog loads in its constructor and is shown afterwards by zeigen(). What it leaves behind
 * sits in settings and global variables that outlive it, so the tests look there once it has
 * closed. Questions are answered through d, and the answer must be set before the click that asks.
 */
#include "admin/windows/OptAllgFixture.h"

#include "admin/InfoTabelle.h"
#include "admin/OptAllgSeiten.h"
#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/Programmstart.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace zarfin::test {
namespace {

// A page that records the steps the frame runs it through.
struct Rekorder : OptAllgSeite {
    // Keeps a reference to the caller's list, so the list must be declared before the dialog that
    // owns this page, as the test below does.
    explicit Rekorder(QStringList& protokoll) : protokoll(protokoll) {}
    void aufbauen(OptAllg&) override { protokoll << "aufbauen"; }
    void laden(OptAllg&, Ladeschritt s) override { protokoll << QString("L%1").arg(int(s)); }
    bool prüfen(OptAllg&) override {
        protokoll << "prüfen";
        return true;
    }
    void speichern(OptAllg&, Speicherschritt s) override { protokoll << QString("S%1").arg(int(s)); }
    QStringList& protokoll;
};

using Rahmen = OptAllgFixture;

// The constructor builds the page and then runs load steps 1 to 21. OK calls the check once, ahead
// of save steps 1 to 20, so a page can refuse before anything has been stored.
TEST_F(Rahmen, LoadAndOkRunThePagesStepsInOrder) {
    QStringList protokoll;
    OptAllgSeiten extra;
    extra.push_back(std::make_unique<Rekorder>(protokoll));
    OptAllg f(haupt.get(), std::move(extra));
    QStringList erwartet = {"aufbauen"};
    for (int n = 1; n <= 21; ++n) erwartet << QString("L%1").arg(n);
    EXPECT_EQ(protokoll, erwartet);
    EXPECT_EQ(haupt->Hilfe(), "Allgemeine Einstellungen bearbeiten");

    // Drops the load steps, so what follows comes from showing the dialog and clicking OK.
    protokoll.clear();
    zeigen(f);
    f.Commask(1)->click();
    erwartet = {"prüfen"};
    for (int n = 1; n <= 20; ++n) erwartet << QString("S%1").arg(n);
    EXPECT_EQ(protokoll, erwartet);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(haupt->Hilfe(), "Bereit") << "closing clears the status help";
}

// Cancel throws away the switches, but two things remain: the log reset, which works at once as a
// tool, and the number of the page last open.
TEST_F(Rahmen, CancelChangesNothingButWhatToolsDidAndStillStoresThePage) {
    // Gives the reset a row to delete, otherwise the count of 0 below would prove nothing.
    HauptDatenbank.Execute("INSERT INTO ProtokollKunden (OPKontoNr) VALUES ('10001')", jet::dbFailOnError);
    const bool schrift = VariableSchriftgröße;
    const bool protokoll = StammdatenProtokollAktiv;
    OptAllg f(haupt.get());
    zeigen(f);
    // Clicked and not merely set, so handlers that react to a user's click run too and still must
    // not reach the variables.
    for (const char* name : {"Check1_22", "Check1_53", "Check1_58", "Check1_16"}) kind<QCheckBox>(f, name)->click();
    d->answer(dialogs::Answer::Yes);
    f.Commask(15)->click();
    f.VSIndexTab1->setCurrentIndex(7);
    f.Commask(0)->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(VariableSchriftgröße, schrift);
    EXPECT_EQ(StammdatenProtokollAktiv, protokoll);
    EXPECT_FALSE(GlobaleFunktionenSperre);
    EXPECT_EQ(EinstellungLesen("StammdatenProtokollFunktion"), "");
    EXPECT_EQ(EinstellungLesen("ERgZusatzdateiXMLbeiPDFExport"), "");
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT Count(*) FROM ProtokollKunden").value(0).toInt(), 0)
        << "the audit reset acted at once";
    EXPECT_EQ(EinstellungLesen("AllgemeineEinstellungenLetzteSeite"), "7");
}

// Numbers up to 9 open their page and 10 still lands on page 9. 11, -1 and text that is no number
// fall back to page 0. Closing stores the page really shown, so a stored "11" turns into "0".
TEST_F(Rahmen, TheStoredPageOpensAndIsStoredAtEveryClose) {
    const std::pair<const char*, int> fälle[] = {{"3", 3}, {"9", 9}, {"10", 9}, {"11", 0}, {"-1", 0}, {"neun", 0}};
    for (const auto& [gespeichert, seite] : fälle) {
        EinstellungSchreiben("AllgemeineEinstellungenLetzteSeite", QString::fromUtf8(gespeichert));
        OptAllg f(haupt.get());
        zeigen(f);
        EXPECT_EQ(f.AktuelleSeite(), seite) << gespeichert;
        EXPECT_EQ(QApplication::focusWidget(), f.VSIndexTab1->tabBar());
        f.Commask(1)->click();
        EXPECT_EQ(EinstellungLesen("AllgemeineEinstellungenLetzteSeite"), QString::number(seite));
    }
}

// The columns are table name, last change and row count. The grid must list as many tables as
// InfoTabelleLesen reports, and its caption doubles as the status help when it gets the focus.
TEST_F(Rahmen, InfoListsTheTablesWithLastChangeAndCountUnderTheDatabasePath) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('1')", jet::dbFailOnError);
    OptAllg f(haupt.get());
    auto* tabelle = kind<grid::TDBGrid>(f, "TDBGrid1_1");
    EXPECT_EQ(tabelle->columnSet().caption, "Datenbank " + DatenbankPfad);
    const QList<InfoZeile> info = InfoTabelleLesen(HauptDatenbank);
    QAbstractItemModel* model = tabelle->view()->model();
    ASSERT_EQ(model->rowCount(), info.size());
    // The row is looked up by name because its position depends on which other tables the database
    // holds; -1 means not found.
    int kunden = -1;
    for (int z = 0; z < model->rowCount(); ++z)
        if (model->index(z, 0).data().toString() == "Kunden") kunden = z;
    ASSERT_GE(kunden, 0);
    EXPECT_EQ(model->index(kunden, 2).data().toString(), "1");
    EXPECT_TRUE(model->index(kunden, 1).data().toString().contains(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} ")));

    zeigen(f);
    f.VSIndexTab1->setCurrentIndex(SeiteInfo);
    tabelle->view()->setFocus();
    EXPECT_EQ(haupt->Hilfe(), "Datenbank " + DatenbankPfad);
    f.reject();
}

// One dialog is taken through its keys in sequence, and Escape closes it, so Enter on OK needs a
// second one.
TEST_F(Rahmen, KeysSizeAndStatusHelp) {
    HilfeDatei = "Zarfin.CHM";
    QList<int> hilfe;
    // Takes the place of the real help call and notes command and topic, so nothing opens during
    // the test.
    HilfeAnzeigeZiel = [&hilfe](const QString&, int befehl, int kontext) { hilfe << befehl << kontext; };
    OptAllg f(haupt.get());
    // A pixel is 15 twips at 96 dpi: 1.4 x 9670 is 13538 twips or 902.5 pixels, and 1.35 x 6730 is
    // 9085.5 twips or 605.7 pixels, both rounded up here.
    EXPECT_EQ(f.size(), QSize(903, 606)) << "1.4 x 9670 and 1.35 x 6730 twips";
    zeigen(f);
    EXPECT_EQ(haupt->Hilfe(), "Auswahl der gewünschten Einstellungsgruppe");

    struct Fokus {
        const char* name;
        const char* hilfe;
    };
    // Controls without a help text of their own, such as Combo1, must put back "Bereit" and not
    // leave the text of the control before.
    const Fokus fälle[] = {
        {"Check1_22", "Variable Schriftgrößen ein/aus"},
        {"Check1_56", "Beim Start Geburtstage prüfen ein/aus"},
        {"Commask_15", "Protokoll-Daten zurücksetzen"},
        {"Commask_1", "Einstellungen speichern"},
        {"Commask_11", "Bereit"},
        {"MskText_3", "Hauptpasswort (Aktivieren der Zarfin-Datenbank)"},
        {"MskText_4", "Optionspasswort (Aufruf der Funktion Datei / Allgemeine Einstellungen)"},
        {"Reportdatum", "Welches Reportdatum soll bei Ausdrucken verwendet werden?"},
        {"Combo1", "Bereit"},
    };
    for (const Fokus& fall : fälle) {
        QWidget* w = kind<QWidget>(f, fall.name);
        w->setFocus();
        EXPECT_EQ(haupt->Hilfe(), QString::fromUtf8(fall.hilfe)) << fall.name;
    }

    QCheckBox* schrift = kind<QCheckBox>(f, "Check1_22");
    schrift->setFocus();
    QTest::keyClick(schrift, Qt::Key_Return);
    // Lets a focus change that the key has merely queued take place before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), schrift) << "Enter moves on like Tab";
    EXPECT_FALSE(schrift->isChecked());
    EXPECT_TRUE(f.isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Two numbers in the list mean one single call, with topic 150.
    EXPECT_EQ(hilfe, QList<int>({HilfeThema, 150}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());

    OptAllg zweites(haupt.get());
    zeigen(zweites);
    // Starts from false, so the true at the end can come from nothing but the save.
    VariableSchriftgröße = false;
    kind<QCheckBox>(zweites, "Check1_22")->setChecked(true);
    zweites.Commask(1)->setFocus();
    QTest::keyClick(zweites.Commask(1), Qt::Key_Return);
    EXPECT_EQ(zweites.result(), QDialog::Accepted) << "Enter on OK saves";
    EXPECT_TRUE(VariableSchriftgröße);
}

// Asks for a window 200 pixels wider and 300 higher than the free screen area and shifted into it
// as well. The frame is compared, not just the contents, because the title bar takes up room too.
TEST_F(Rahmen, StretchedPastTheScreenTheButtonRowStaysInSight) {
    OptAllg f(haupt.get());
    zeigen(f);
    const QRect frei = f.screen()->availableGeometry();
    f.setGeometry(frei.left() + 40, frei.top() + 60, frei.width() + 200, frei.height() + 300);
    EXPECT_TRUE(frei.contains(f.frameGeometry())) << "the whole window within the free screen area";
    const QPushButton* ok = f.Commask(1);
    // A button's own position is relative to its parent, so it is mapped to the screen before the
    // comparison.
    const QRect knopf(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(frei.contains(knopf)) << "OK stays visible";
}

TEST_F(Rahmen, NotesAttachToTheirControlsWithTheirTitles) {
    OptAllg f(haupt.get());
    int angehängt = 0;
    for (const Hinweis& h : Hinweise()) {
        QWidget* ziel = f.findChild<QWidget*>(Objektname(h.steuerelement));
        // A note without a control is skipped here and caught by the count after the loop, so one
        // gap does not hide the results for the others.
        if (!ziel) continue;
        ++angehängt;
        const QString tip = ziel->toolTip();
        EXPECT_TRUE(tip.startsWith("<b>" + h.titel.toHtmlEscaped() + "</b>")) << h.slot;
        // The note's text is split at its carriage returns and just the first line is looked for,
        // in its escaped form because the tool tip is HTML.
        EXPECT_TRUE(tip.contains(h.text.split(u'\r').first().toHtmlEscaped())) << h.slot;
    }
    EXPECT_EQ(angehängt, Hinweise().size()) << "every note finds its control";
    // The passwords carry their tool tips, not a note.
    EXPECT_EQ(kind<QWidget>(f, "MskText_3")->toolTip(), "Hauptpasswort (Aktivieren der Zarfin-Datenbank)");
}

} // namespace
} // namespace zarfin::test
