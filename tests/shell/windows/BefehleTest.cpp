/*
 * Tests the path from a clicked menu tool to its target: the command table finds the row by the
 * tool's name, a right or guard check decides, and the registered command runs or a message box
 * tells why not. The fixture sends clicks straight to the main window's handler, while scripted
 * dialogs record each box shown and supply the answers. Later tests open real work windows in the
 * MDI area and check size, focus, closing and placement. Much of the state is global (user,
 * rights, options, registered commands), so tests set it before the click and put back what they
 * changed where it matters.
 */
#include "core/ArbeitsplatzOptionen.h"
#include "core/Benutzer.h"
#include "core/Passwort.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/PasswortEingabe.h"
#include "database/DatenbankZustand.h"
#include "shell/Befehlstabelle.h"
#include "support/OffeneFirma.h"
#include "shell/Programmstart.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "support/ScriptedDialogs.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

using namespace zarfin;

namespace {
// The tool carries nothing but its name, so the handler has to find text, right and argument
// through the command table.
bars::Tool werkzeug(const QString& name) {
    bars::Tool t;
    t.name = name;
    return t;
}

// Commands the shell registers itself; every other one announces that it is missing.
const std::set<QString> kEigene = {"NächstesFenster", "Schriftart", "Ende", "Überlappend", "Untereinander",
                                   "Nebeneinander", "SymboleAnordnen", "AlleSchließen", "MenüAnpassen",
                                   "MenüPersonalisiert", "Benutzeranmeldung", "Symbolgröße", "Textanzeige",
                                   "TexteÄndern", "Info", "Grundeinstellung", "EinstellungenKopieren",
                                   "DateiSuche", "DatenbankDialog", "Reparieren", "Datensicherung",
                                   "Datenrücksicherung", "Sicherheitskonzept", "WebUpdate", "Hilfethemen",
                                   "HilfeSuchen", "Direkthilfe"};

// A window an area registers under its name: records its calls, gone with the test.
struct Fenster {
    explicit Fenster(const QString& name) : name(name) {
        // The lambda keeps this pointer, so the object has to stay where it is while the name is
        // registered. The destructor registers an empty function under the same name, which takes
        // the pointer out of use.
        BefehlRegistrieren(name, [this](const Befehlsaufruf& aufruf) { aufrufe << aufruf; });
    }
    ~Fenster() { BefehlRegistrieren(name, {}); }
    QString name;
    QList<Befehlsaufruf> aufrufe;
};

const QString kVerweigert = "Diese Aktion ist über die Benutzerverwaltung";

class Befehle : public ::testing::Test {
protected:
    void SetUp() override { ShellBefehleRegistrieren(); }
    // Calls the handler directly instead of clicking on the bar; what the bar itself does with a
    // click, such as the direct help, is bypassed.
    void klick(const QString& name) { haupt.ActiveBar21_ToolClick(werkzeug(name)); }

    MDIForm1 haupt;
    test::ScriptedDialogs& d() { return *dialoge; }
    test::ScriptedDialogsScope dialoge;
};
} // namespace

TEST(Befehlstabelle, EachCheckRunsWithItsRightBeforeTheTarget) {
    for (const Befehl& b : Befehlstabelle()) {
        SCOPED_TRACE(b.werkzeug.toStdString());
        for (bool erlaubt : {true, false}) {
            QList<long> rechte, wächter;
            // Both callbacks note the number they are asked about and give the same answer, so the
            // two lists show which check ran and with which value.
            const bool weiter = BefehlPrüfen(
                b, [&](long r) { rechte << r; return erlaubt; }, [&](long r) { wächter << r; return erlaubt; });
            switch (b.prüfung) {
            case Prüfung::Keine:
            case Prüfung::Innen:
                // These rows go ahead even in the round where both callbacks would refuse, because
                // neither is asked. For Innen, the target makes its own check.
                EXPECT_TRUE(weiter);
                EXPECT_TRUE(rechte.isEmpty() && wächter.isEmpty());
                break;
            case Prüfung::Recht:
                EXPECT_EQ(weiter, erlaubt);
                EXPECT_EQ(rechte, QList<long>{b.recht});
                EXPECT_TRUE(wächter.isEmpty());
                break;
            case Prüfung::Wächter:
                EXPECT_EQ(weiter, erlaubt);
                EXPECT_TRUE(rechte.isEmpty());
                EXPECT_EQ(wächter, QList<long>{b.recht});
                break;
            case Prüfung::RechtUndWächter:
                EXPECT_EQ(weiter, erlaubt);
                EXPECT_EQ(rechte, QList<long>{b.recht});
                // The right comes first and the guard is asked only once it is granted. The guard
                // then gets -1 in place of the right, which has already been checked: granted
                // gives rechte {recht} and wächter {-1}, refused gives rechte {recht} and an empty
                // wächter.
                EXPECT_EQ(wächter, erlaubt ? QList<long>{-1} : QList<long>{});
                break;
            }
        }
    }
}

TEST(Befehlstabelle, NamesCompareExactly) {
    // The two spellings differ in one capital letter, and only the exact one is found.
    EXPECT_NE(BefehlSuchen("miEnde"), nullptr);
    EXPECT_EQ(BefehlSuchen("miende"), nullptr);
    EXPECT_EQ(BefehlSuchen("miEuroassistent"), nullptr);
    EXPECT_EQ(BefehlSuchen("miDatei"), nullptr);
    EXPECT_EQ(BefehlSuchen("AktiveMDB")->befehl, "DatenbankDialog");
    // This 11 is the argument in the table; the window behind the command receives 201, as the
    // launcher test below shows.
    EXPECT_EQ(BefehlSuchen("miRechnungsbuch")->argument, 11);
    EXPECT_EQ(BefehlSuchen("miTextbausteinebearbeiten")->suche, "Textbaustein");
}

TEST_F(Befehle, EveryCommandReachesItsTargetOrIsRefusedByItsRight) {
    for (const Befehl& b : Befehlstabelle()) {
        // Commands the shell serves itself would do their work here instead of reporting that they
        // are missing.
        if (kEigene.count(b.befehl)) continue;
        SCOPED_TRACE(b.werkzeug.toStdString());
        BenutzerverwaltungAktiv = false;
        d().clear();
        klick(b.werkzeug);
        // Nothing is registered for these commands, so a click that passes the checks ends in
        // exactly one box with the text for a missing command.
        ASSERT_EQ(d().shown().size(), 1u);
        EXPECT_EQ(d().shown()[0].text, NichtVerfügbarText(b.text));

        // A user without rights: commands with a right (and the imports, right 7, and the master-data
        // windows, which check their own) end at the refusal.
        BenutzerverwaltungAktiv = true;
        AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, false);
        d().clear();
        klick(b.werkzeug);
        // A refusal is expected where the table asks for a right of 0 or more, or where the target
        // checks by itself. A guarded row with a negative right asks for no right, so it still
        // ends at the text for a missing command.
        const bool mitRecht = (b.prüfung != Prüfung::Keine && b.prüfung != Prüfung::Innen && b.recht >= 0) ||
                              b.befehl == "DatenImport" || b.befehl == "Stammdaten";
        // One box in either case: a refused command must not go on and report that it is missing
        // as well.
        ASSERT_EQ(d().shown().size(), 1u);
        EXPECT_EQ(d().showed(kVerweigert), mitRecht);
        AngemeldeterBenutzer = {};
    }
}

// F1 that no work window took and "Hilfethemen" open the contents, "Suchen in der Hilfe..." the index,
// "Direkthilfe" the topic of the next tool clicked instead of its command; without a help file each
// says that help is not available.
TEST_F(Befehle, HelpOpensContentsAndIndexOfTheHelpFile) {
    QList<QList<int>> aufrufe;
    // Takes the place of the real help display and notes command and context of each call, so the
    // order of the calls can be compared at the end.
    HilfeAnzeigeZiel = [&](const QString& datei, int befehl, int kontext) {
        EXPECT_EQ(datei, "/opt/zarfin/Zarfin.CHM");
        aufrufe.append({befehl, kontext});
    };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&haupt, &f1);
    klick("miHilfethemen");
    klick("miSucheninderHilfe");
    klick("miDirekthilfe");
    // Without a help file, all four ways in stop at their message: nothing reaches the display,
    // and the direct help does not leave the bar waiting for a click.
    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_FALSE(haupt.ActiveBar21.whatsThisMode());
    ASSERT_EQ(d().shown().size(), 4u);
    for (const auto& box : d().shown())
        EXPECT_EQ(box.text, "Die Hilfe ist nicht verfügbar: im Programmordner fehlt die Hilfedatei Zarfin.CHM.");
    d().clear();

    HilfeDatei = "/opt/zarfin/Zarfin.CHM";
    QApplication::sendEvent(&haupt, &f1);
    klick("miHilfethemen");
    klick("miSucheninderHilfe");
    int befehle = 0;
    // Counts the clicks that the bar passes on as commands. It has to stay at 0, since the one
    // click made on the bar below belongs to the direct help.
    QObject::connect(&haupt.ActiveBar21, &bars::Bar::toolClick, [&befehle] { ++befehle; });
    klick("miDirekthilfe");
    bars::Band* datei = haupt.ActiveBar21.band("miDatei");
    ASSERT_NE(datei, nullptr);
    const auto ende = std::find_if(datei->tools.begin(), datei->tools.end(), [](const bars::Tool& t) { return t.name == "miEnde"; });
    ASSERT_NE(ende, datei->tools.end());
    // This click has to go through the bar, because the bar holds the direct-help mode. It takes
    // the tool's position in the band, which is the distance of the iterator from the start.
    haupt.ActiveBar21.clickTool("miDatei", int(ende - datei->tools.begin()));
    // The pairs follow the order of the actions: F1 and "miHilfethemen" give {1, 0}, the index
    // gives {2, 0}, and the direct help gives 15 with the id of the clicked tool as context.
    EXPECT_EQ(aufrufe, (QList<QList<int>>{{1, 0}, {1, 0}, {2, 0}, {15, ende->id}}));
    EXPECT_EQ(befehle, 0);
    EXPECT_FALSE(haupt.ActiveBar21.whatsThisMode());
    EXPECT_TRUE(d().shown().empty());
}

TEST_F(Befehle, TheGuardAsksBeforeACommandThatNeedsAllWindowsClosed) {
    haupt.mdiArea()->addSubWindow(new QWidget)->show();
    // The answer has to be in place before the click, because the guard's question is asked during
    // it. After No, the open window must still be there.
    d().answer(dialogs::Answer::No);
    klick("miGlobalesÄndern");
    ASSERT_EQ(d().shown().size(), 1u);
    EXPECT_TRUE(d().showed("wenn alle Fenster geschlossen sind"));
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
}

TEST_F(Befehle, ToolbarCaptionsAndIconSizeAreStored) {
    klick("mpTextaus");
    EXPECT_EQ(IconHauptToolbarTextanzeige, 0);
    const bars::Tool& erstes = haupt.ActiveBar21.band("mtbHauptleiste")->tools.front();
    EXPECT_EQ(erstes.style, bars::StyleIcon);
    // The tick moves with the choice: set on "mpTextaus" now, and gone again after "mpTextunten"
    // below.
    EXPECT_TRUE(haupt.ActiveBar21.band("mpAnpassenText")->tool("mpTextaus")->checked);
    klick("mpTextunten");
    EXPECT_EQ(IconHauptToolbarTextanzeige, 4);
    EXPECT_EQ(haupt.ActiveBar21.band("mtbHauptleiste")->tools.front().captionPosition, bars::CaptionBelow);
    EXPECT_FALSE(haupt.ActiveBar21.band("mpAnpassenText")->tool("mpTextaus")->checked);

    klick("mpklein");
    EXPECT_TRUE(IconHauptToolbarKlein);
    klick("mpgross");
    EXPECT_FALSE(IconHauptToolbarKlein);
    EXPECT_TRUE(haupt.ActiveBar21.band("mpAnpassenGröße")->tool("mpgross")->checked);
    EXPECT_TRUE(d().shown().empty());
}

TEST_F(Befehle, ReducedMenusSwitchBackOnTheSecondClick) {
    const bool vorher = haupt.ActiveBar21.personalizedMenus;
    klick("OptionenMenupersonalisiert");
    EXPECT_NE(haupt.ActiveBar21.personalizedMenus, vorher);
    klick("OptionenMenupersonalisiert");
    // Two clicks lead back to the starting value, whatever it was, so the test does not depend on
    // the default.
    EXPECT_EQ(haupt.ActiveBar21.personalizedMenus, vorher);
}

TEST_F(Befehle, LoginWhileUserManagementIsOffOnlyTellsSo) {
    haupt.mdiArea()->addSubWindow(new QWidget)->show();
    klick("Benutzeranmeldung");
    ASSERT_EQ(d().shown().size(), 1u);
    EXPECT_TRUE(d().showed("Die Benutzeranmeldung ist momentan ausgeschaltet."));
    // The window opened above is still there: while user management is off, the login stops at its
    // message and closes nothing.
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
}

TEST_F(Befehle, CloseAllClosesEveryWorkWindow) {
    for (int i = 0; i < 3; ++i) haupt.mdiArea()->addSubWindow(new QWidget)->show();
    klick("miAlleschließen");
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(d().shown().empty());
}

TEST_F(Befehle, TheFontDialogGetsWholePointsAndCancelKeepsTheFont) {
    // The half point makes the cancel case tell something: a size rounded to whole points and
    // written back would no longer equal 10.5.
    BildschirmSchrift = {"Arial", 10.5, false};
    // An empty answer stands for a cancelled dialog.
    d().answerFont(std::nullopt);
    klick("miSchriftart");
    EXPECT_EQ(BildschirmSchrift.name, "Arial");
    EXPECT_EQ(BildschirmSchrift.punkte, 10.5);

    d().answerFont(dialogs::FontChoice{"Courier", 12, false, false});
    klick("miSchriftart");
    EXPECT_EQ(BildschirmSchrift.name, "Courier");
    EXPECT_EQ(BildschirmSchrift.punkte, 12);
}

TEST_F(Befehle, ARegisteredCommandRunsAfterItsCheckWithTheTablesArgument) {
    struct Fall {
        const char* werkzeug;
        const char* befehl;
        int argument;
    };
    // The argument is what the window finally receives, which need not be the number in the table:
    // "miRechnungsbuch" has 11 there, and its launcher turns that into 201 for "StammTabellen".
    const Fall fälle[] = {
        {"miArtikel-Historie", "ArtikelHistorie", 0},
        // The launchers hand the window the master-data kind, the list kind or the format.
        {"miArtikelbearbeiten", "MaskeAllgemein", 1},
        {"miRechnungsbuch", "StammTabellen", 201},
        {"miKunden-Sonderlisten", "StammTabellen", 700},
        {"miausDatanormVersion5", "ImpDatanorm5", 6},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.werkzeug);
        // Registered for this round only. At the end of the loop body the destructor removes it,
        // so the next case starts with its own window and an empty call list.
        Fenster fenster(f.befehl);
        d().clear();
        klick(f.werkzeug);
        EXPECT_TRUE(d().shown().empty());
        ASSERT_EQ(fenster.aufrufe.size(), 1);
        EXPECT_EQ(fenster.aufrufe[0].argument, f.argument);

        // The same click again, now by a user without any right. The count staying at 1 shows that
        // the check comes before the window is called.
        BenutzerverwaltungAktiv = true;
        AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, false);
        klick(f.werkzeug);
        EXPECT_EQ(fenster.aufrufe.size(), 1) << "refused by the right";
        EXPECT_TRUE(d().showed(kVerweigert));
        BenutzerverwaltungAktiv = false;
        AngemeldeterBenutzer = {};
    }
}

TEST_F(Befehle, AnOpenTransactionWindowComesToTheFrontInsteadOfASecond) {
    Fenster vorgangsmaske("Vorgangsmaske");
    QWidget offen;
    // The open window carries the command's name as its object name; that is how it can be told
    // apart from the main window, which is reported as loaded too.
    offen.setObjectName("Vorgangsmaske");
    FensterGeladen(&haupt);
    FensterGeladen(&offen);
    klick("miBearbeiten");
    EXPECT_TRUE(vorgangsmaske.aufrufe.isEmpty());
    // The widget was not shown before the click, so being visible now proves that the click
    // brought it up, while the registered command was not called.
    EXPECT_TRUE(offen.isVisible());
    EXPECT_EQ(haupt.Hilfe(), "Bitte warten! Programmteil wird geladen...");
    EXPECT_TRUE(d().shown().empty());
}

// Each master-data kind has one window: chosen again, the open one comes to the
// front. Ctrl+F4 closes the active work window.
TEST_F(Befehle, OneMasterDataWindowPerKindAndCtrlF4ClosesTheActiveOne) {
    QStringList geöffnet;
    // Both kinds get the same object name, as one command opens them; they differ in the title,
    // which is taken from the text of the call.
    BefehlRegistrieren("MaskeAllgemein", [&geöffnet](const Befehlsaufruf& aufruf) {
        auto* fenster = new QWidget;
        fenster->setObjectName("MaskeAllgemein");
        fenster->setWindowTitle(aufruf.text);
        geöffnet << aufruf.text;
        ArbeitsfensterZeigen(fenster, [] {});
    });
    haupt.show();
    haupt.activateWindow();
    // Focus, the active subwindow and key presses depend on the main window being active, which
    // the window system grants with a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    klick("miKundenbearbeiten");
    klick("miArtikelbearbeiten");
    klick("miKundenbearbeiten");
    // Three clicks but two openings: the third click finds the customers window open and activates
    // it, so it is also the one that Ctrl+F4 closes below.
    EXPECT_EQ(geöffnet, (QStringList{"Kunden bearbeiten", "Artikel bearbeiten"}));
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 2);
    QMdiSubWindow* aktiv = haupt.mdiArea()->activeSubWindow();
    ASSERT_NE(aktiv, nullptr);
    EXPECT_EQ(aktiv->widget()->windowTitle(), "Kunden bearbeiten");

    QTest::keyClick(aktiv->widget(), Qt::Key_F4, Qt::ControlModifier);
    // No event loop is running here that would carry out pending deletions, so they are run by
    // hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(haupt.mdiArea()->subWindowList()[0]->widget()->windowTitle(), "Artikel bearbeiten");
    // The registered lambda refers to the local list, so it has to go before the list does.
    BefehlRegistrieren("MaskeAllgemein", {});
}

// A master-data window checks its right whoever opens it: the menu, or another
// window's button (a list's "Kunden", the transaction window's "Kunden").
TEST_F(Befehle, AMasterDataWindowChecksItsRightWhoeverOpensIt) {
    Fenster maske("MaskeAllgemein");
    const struct {
        int art;
        const char* suche;
        int recht;
    } fälle[] = {{1, "Artikel", 16}, {2, "Kunden", 11}, {4, "Textbaustein", 21}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.suche);
        BenutzerverwaltungAktiv = true;
        AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
        // Every right is granted except the one for this kind, so a refusal can come from no other
        // right. For kind 1 that is right 16; setting it back to true has to be enough to let the
        // window open.
        AngemeldeterBenutzer.Rechte[f.recht] = false;
        d().clear();
        // Called directly, past the menu and the command table, as a button in another window
        // would do it.
        haupt.StammdatenLaden(f.art, f.suche);
        EXPECT_TRUE(maske.aufrufe.isEmpty());
        EXPECT_TRUE(d().showed(kVerweigert));
        AngemeldeterBenutzer.Rechte[f.recht] = true;
        haupt.StammdatenLaden(f.art, f.suche);
        ASSERT_EQ(maske.aufrufe.size(), 1);
        EXPECT_EQ(maske.aufrufe[0].argument, f.art);
        // Emptied for the next kind, which again expects no call at first and then exactly one.
        maske.aufrufe.clear();
    }
    BenutzerverwaltungAktiv = false;
    AngemeldeterBenutzer = {};
}

namespace {
// A work window that notes its width when it is first shown, where windows load.
struct Breitenfenster : QWidget {
    int geladen = -1;
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The starting value -1 means not shown yet. Only the first show is recorded; later ones,
        // with the final size, must not cover up a window that loaded too narrow.
        if (geladen < 0) geladen = width();
    }
};
} // namespace

TEST_F(Befehle, AMaximizedWorkWindowLoadsNearlyAtTheSizeOfTheArea) {
    const bool vorher = KindFensterMaximiert;
    KindFensterMaximiert = true;
    haupt.resize(1000, 700);
    haupt.show();
    FensterGeladen(&haupt);
    auto* fenster = new Breitenfenster;
    ASSERT_TRUE(ArbeitsfensterZeigen(fenster, [] {}));
    QCoreApplication::processEvents();
    // Not at the few pixels of its size hint: its columns are sized when it loads.
    EXPECT_GT(fenster->geladen, haupt.mdiArea()->viewport()->width() * 3 / 4);
    KindFensterMaximiert = vorher;
    haupt.mdiArea()->closeAllSubWindows();
}

namespace {
// A work window that focuses its list when it is first shown, where windows load.
struct Listenfenster : QWidget {
    QLineEdit* liste = new QLineEdit(this);
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Set during the show event, so anything the opening code does with the focus afterwards
        // could take it away again.
        liste->setFocus();
    }
};
} // namespace

// Keys typed right after opening reach the control the window chose while loading.
TEST_F(Befehle, AWorkWindowKeepsTheFocusItGaveWhileLoading) {
    haupt.show();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    auto* fenster = new Listenfenster;
    ASSERT_TRUE(ArbeitsfensterZeigen(fenster, [] {}));
    QCoreApplication::processEvents();
    // The focus has to be on the list itself, not on the window or the frame around it.
    EXPECT_EQ(QApplication::focusWidget(), fenster->liste);
    haupt.mdiArea()->closeAllSubWindows();
}

// A work window's own "Schließen" closes the window, not only what it holds.
TEST_F(Befehle, AWorkWindowClosingItselfTakesItsFrameAlong) {
    haupt.show();
    for (const bool maximiert : {false, true}) {
        const bool vorher = KindFensterMaximiert;
        KindFensterMaximiert = maximiert;
        // QPointer turns null when the widget is deleted, so the test can ask about it after
        // closing without touching freed memory.
        QPointer<QWidget> fenster = new QWidget;
        ASSERT_TRUE(ArbeitsfensterZeigen(fenster, [] {}));
        // The option matters while the window is being opened; it is put back before the checks,
        // so a failed one does not leave it changed.
        KindFensterMaximiert = vorher;
        ASSERT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
        fenster->close();
        // Deleting the window can queue further events, among them the deletion of its frame. The
        // second round carries out what the first one queued.
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_TRUE(fenster.isNull());
        EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty()) << "maximized " << maximiert;
        haupt.mdiArea()->closeAllSubWindows();
    }
}

TEST_F(Befehle, FurtherWorkWindowsCascadeInsideTheAreaWhenRestored) {
    const bool vorher = KindFensterMaximiert;
    haupt.resize(1000, 700);
    haupt.show();
    FensterGeladen(&haupt);
    for (bool maximiert : {true, false}) {
        SCOPED_TRACE(maximiert);
        KindFensterMaximiert = maximiert;
        // Six windows, so that the cascade has to stay inside the area over several steps and not
        // just for the first two.
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(ArbeitsfensterZeigen(new QWidget, [] {}));
        QCoreApplication::processEvents();
        const QRect fläche = haupt.mdiArea()->viewport()->rect();
        QList<QPoint> orte;
        // In creation order, so that the positions collected here follow the order of opening and
        // neighbours in the list were opened one after the other.
        for (QMdiSubWindow* rahmen : haupt.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            // Windows opened maximized show their place in the cascade only when restored; for the
            // others this changes nothing.
            rahmen->showNormal();
            EXPECT_TRUE(fläche.contains(rahmen->geometry())) << rahmen->geometry().x() << "," << rahmen->geometry().y();
            orte << rahmen->pos();
        }
        EXPECT_NE(orte.at(0), orte.at(1));
        EXPECT_NE(orte.at(1), orte.at(2));
        haupt.mdiArea()->closeAllSubWindows();
        // Removes the closed frames completely, so the second pass starts with an empty area.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KindFensterMaximiert = vorher;
}

using Firmenbefehle = test::OffeneFirma;

TEST_F(Firmenbefehle, TheOptionsPasswordComesBeforeTheGeneralSettings) {
    // This fixture opens a company database but does not derive from Befehle, so the shell's
    // commands are registered here.
    ShellBefehleRegistrieren();
    MDIForm1 haupt;
    Fenster einstellungen("AllgemeineEinstellungen");
    ASSERT_TRUE(PasswortSpeichern(2, "Opt"));
    // The two entries differ only in the capital letter: "opt" has to be refused, "Opt" opens the
    // settings.
    for (const QString& eingabe : {QString("opt"), QString("Opt")}) {
        // The click blocks while the password window is open. The timer is therefore set
        // beforehand and fires inside that window's own event loop, where it types the entry and
        // confirms it.
        QTimer::singleShot(0, [eingabe] {
            auto* fenster = qobject_cast<passwort*>(QApplication::activeModalWidget());
            ASSERT_NE(fenster, nullptr);
            QLineEdit* text = fenster->findChild<QLineEdit*>("Text1");
            QTest::keyClicks(text, eingabe);
            QTest::keyClick(text, Qt::Key_Return);
        });
        haupt.ActiveBar21_ToolClick(werkzeug("miAllgemeineEinstellungen"));
    }
    EXPECT_EQ(einstellungen.aufrufe.size(), 1) << "only after the right password";
    EXPECT_TRUE(d->showed("Leider wurde das falsche Passwort eingegeben!"));
}

using Importe = test::OffeneFirma;

TEST_F(Importe, OnlyTheGeneralImportReopensTheDatabase) {
    Fenster allgemein("AllgImp"), datanorm("ImpDatanorm3");
    int geschaltet = 0;
    // Counts how often the menus are switched, which serves here as the sign that the database was
    // opened again: once for import 4, not at all for import 5.
    Dienste().menüsSchalten = [&geschaltet](bool) { ++geschaltet; };
    DatenImportAufruf(4);
    ASSERT_EQ(allgemein.aufrufe.size(), 1);
    EXPECT_EQ(allgemein.aufrufe[0].argument, 4);
    EXPECT_EQ(geschaltet, 1) << "opened again";
    EXPECT_TRUE(HauptDatenbank.isOpen());

    geschaltet = 0;
    DatenImportAufruf(5);
    EXPECT_EQ(datanorm.aufrufe.size(), 1);
    EXPECT_EQ(geschaltet, 0);
    EXPECT_TRUE(d->shown().empty());
}
