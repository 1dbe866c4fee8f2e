#include "platform/bars/windows/BarView.h"
#include "platform/bars/Bar.h"
#include "platform/system/windows/HeldKeys.h"
#include "support/GehalteneTaste.h"
#include "support/Mehrfachklick.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarfin::bars;

namespace {
// The menu bar with its menu "&Datei", whose band is returned for its entries.
Band& dateimenü(Bar& bar) {
    Tool& datei = bar.addBand("Menu Bar", BandKind::MenuBar).add(100, "miDatei");
    datei.caption = "&Datei";
    datei.subBand = "miDatei";
    return bar.addBand("miDatei", BandKind::Popup);
}
// A bar's window with a focused input; a work window sits inside the main window.
struct Tastenfenster {
    QMainWindow haupt;
    QMainWindow* fenster;
    QLineEdit* feld = new QLineEdit;
    Bar bar;
    BarView view;

    explicit Tastenfenster(bool arbeitsfenster) : fenster(innen(haupt, arbeitsfenster)), view(bar, *fenster) {
        fenster->setCentralWidget(feld);
    }
    static QMainWindow* innen(QMainWindow& haupt, bool arbeitsfenster) {
        auto* rahmen = new QWidget(&haupt);
        haupt.setCentralWidget(rahmen);
        if (!arbeitsfenster) return &haupt;
        auto* fenster = new QMainWindow(rahmen);
        fenster->setWindowFlags(Qt::Widget);
        (new QVBoxLayout(rahmen))->addWidget(fenster);
        return fenster;
    }
    // The tool on the band "mitb" with that key; shown, the input focused.
    Tool& werkzeug(const char* name, const char* titel, const QString& taste) {
        Tool& tool = bar.addBand("mitb", BandKind::Toolbar).add(1, name);
        tool.caption = titel;
        tool.shortcuts = {taste};
        view.rebuild();
        haupt.show();
        haupt.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&haupt));
        feld->setFocus();
        return tool;
    }
};
} // namespace

TEST(BarView, ShowsBandsAndReportsClicksByName) {
    QMainWindow window;
    Bar bar;
    BarView view(bar, window);
    dateimenü(bar).add(199, "miEnde").caption = "&Ende";
    Band& leiste = bar.addBand("mitb", BandKind::Toolbar);
    leiste.add(1, "Neu").caption = "Neu";
    leiste.add(2, "Trennlinie").kind = ToolKind::Separator;
    Tool& versteckt = leiste.add(3, "Löschen");
    versteckt.visible = false;
    Band& status = bar.addBand("msb", BandKind::Status);
    status.add(69, "Hilfstext").caption = "Bereit";
    bar.recalcLayout();

    std::vector<Tool> clicks;
    QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks.push_back(t); });
    QToolBar* tb = view.toolBar("mitb");
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->actions().size(), 3);
    EXPECT_FALSE(tb->actions()[2]->isVisible());
    tb->actions()[0]->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(int(clicks.size()), 1);
    EXPECT_EQ(clicks[0].name, "Neu");

    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    QMenu* menuDatei = window.menuBar()->actions()[0]->menu();
    ASSERT_NE(menuDatei, nullptr);
    emit menuDatei->aboutToShow();
    ASSERT_EQ(menuDatei->actions().size(), 1);
    menuDatei->actions()[0]->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.back().name, "miEnde");

    bar.band("msb")->tool("Hilfstext")->caption = "Suchen";
    bar.refreshBand("msb");
    EXPECT_EQ(qobject_cast<QToolButton*>(view.statusPanel("Hilfstext"))->text(), "Suchen");
}

TEST(BarView, PopupReturnsAfterAClick) {
    QMainWindow window;
    Bar bar;
    BarView view(bar, window);
    Band& popup = bar.addBand("miPopup", BandKind::Popup);
    popup.add(0, "Eins").caption = "Eins";
    popup.add(1, "Zwei").caption = "Zwei";
    std::vector<Tool> clicks;
    QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks.push_back(t); });
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions()[1]->trigger();
        menu->close();
    });
    view.popup("miPopup", QPoint(10, 10));
    ASSERT_EQ(int(clicks.size()), 1);
    EXPECT_EQ(clicks[0].id, 1);
}

TEST(BarView, HostedWidgetStaysInItsToolAcrossRebuildsAndHasNoShortcut) {
    QMainWindow window;
    Bar bar;
    BarView view(bar, window);
    Band& leiste = bar.addBand("mitb", BandKind::Toolbar);
    leiste.add(1, "Drucken").caption = "Drucken";
    Tool& panel = leiste.add(2, "Einstellungen");
    panel.kind = ToolKind::Control;
    panel.shortcuts = {"F9"};
    auto* schalter = new QWidget(&window);
    view.hostWidget("Einstellungen", schalter);
    window.show();

    for (int runde = 0; runde < 2; ++runde) {
        QToolBar* tb = view.toolBar("mitb");
        ASSERT_NE(tb, nullptr);
        ASSERT_EQ(tb->actions().size(), 2) << runde;
        EXPECT_TRUE(tb->widgetForAction(tb->actions()[1])->isAncestorOf(schalter)) << runde;
        EXPECT_TRUE(schalter->isVisible()) << runde;
        // The old toolbar is deleted later; the widget must outlive it.
        view.rebuild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.findChildren<QAction*>().size() >= 1);
    for (QAction* a : window.findChildren<QAction*>()) EXPECT_NE(a->shortcut(), QKeySequence("F9"));

    bar.band("mitb")->tool("Einstellungen")->visible = false;
    view.rebuild();
    EXPECT_FALSE(schalter->isVisible());
}

// A work window's toolbar inside the main window: a tool's key clicks the
// tool once, also where the key is its caption's mnemonic and the main menu's.
TEST(BarView, WorkWindowsToolKeyClicksItsToolOnce) {
    const struct {
        const char* werkzeug;
        const char* titel;
        const char* taste;
        Qt::Key key;
        bool hauptmenü;  // with a main menu "&Datei"
    } fälle[] = {
        {"Grafik", "&Grafik", "Alt+G", Qt::Key_G, false},
        {"Drucken", "&Drucken", "Alt+D", Qt::Key_D, true},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.werkzeug);
        QMainWindow haupt;
        QMenu* datei = f.hauptmenü ? haupt.menuBar()->addMenu("&Datei") : nullptr;
        if (datei) datei->addAction("Ende");
        auto* rahmen = new QWidget(&haupt);
        haupt.setCentralWidget(rahmen);
        auto* hülle = new QMainWindow(rahmen);
        hülle->setWindowFlags(Qt::Widget);
        (new QVBoxLayout(rahmen))->addWidget(hülle);
        auto* feld = new QLineEdit(hülle);
        hülle->setCentralWidget(feld);
        Bar bar;
        BarView view(bar, *hülle);
        Tool& tool = bar.addBand("mitb", BandKind::Toolbar).add(1, f.werkzeug);
        tool.caption = f.titel;
        tool.shortcuts = {f.taste};
        view.rebuild();
        std::vector<QString> clicks;
        QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks.push_back(t.name); });
        haupt.show();
        haupt.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
        feld->setFocus();
        QTest::keyClick(feld, f.key, Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_EQ(clicks, std::vector<QString>{f.werkzeug});
        EXPECT_TRUE(!datei || !datei->isVisible());
    }
}

// A tool's key acts while the tool is enabled and shown: hidden or disabled, the
// key goes to the focused input (F3 in a grid cell while "Suchen" is hidden
// during an edit). Pressed twice before the program gets to it, the tool runs once.
TEST(BarView, ToolKeyActsOnceAndOnlyForAShownEnabledTool) {
    struct Tastenzähler : QObject {
        int gesehen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) ++gesehen;
            return false;
        }
    };
    const struct {
        const char* name;
        bool arbeitsfenster; // the bar's window inside another one, as a work window in the main window
        bool sichtbar, frei;
        int klicks, imFeld;
    } fälle[] = {
        {"window, tool shown", false, true, true, 1, 0},   {"window, tool hidden", false, false, true, 0, 2},
        {"window, tool disabled", false, true, false, 0, 2}, {"work window, tool shown", true, true, true, 1, 0},
        {"work window, tool hidden", true, false, true, 0, 2}, {"work window, tool disabled", true, true, false, 0, 2},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        Tastenfenster t(f.arbeitsfenster);
        Tastenzähler zähler;
        t.feld->installEventFilter(&zähler);
        Tool& tool = t.werkzeug("Suchen", "Suche<F3>", "F3");
        int klicks = 0;
        QObject::connect(&t.bar, &Bar::toolClick, [&klicks](const Tool&) { ++klicks; });
        QLineEdit* feld = t.feld;
        // Changed after the last rebuild, as windows change their tools.
        tool.visible = f.sichtbar;
        tool.enabled = f.frei;
        QTest::keyClick(feld, Qt::Key_F3);
        QTest::keyClick(feld, Qt::Key_F3);
        QTest::qWait(50);
        EXPECT_EQ(klicks, f.klicks);
        EXPECT_EQ(zähler.gesehen, f.imFeld);
        // Shown and enabled again, the key is the tool's again.
        tool.visible = tool.enabled = true;
        QTest::keyClick(feld, Qt::Key_F3);
        QTest::qWait(50);
        EXPECT_EQ(klicks, f.klicks + 1);
    }
}

// A tool clicked twice before the program gets to it (a busy program) runs once,
// and while the window it opened is open, its button, its menu entry and its key
// do nothing; once it has run, each starts it again.
TEST(BarView, AToolRunsOnceWhileItsClickIsPendingOrItsWindowOpen) {
    QMainWindow window;
    auto* feld = new QLineEdit;
    window.setCentralWidget(feld);
    Bar bar;
    BarView view(bar, window);
    dateimenü(bar).add(101, "Optionen").caption = "Optionen";
    Tool& tool = bar.addBand("mitb", BandKind::Toolbar).add(1, "Optionen");
    tool.caption = "Optionen";
    tool.shortcuts = {"F5"};
    bar.recalcLayout();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    feld->setFocus();
    QToolBar* leiste = view.toolBar("mitb");
    auto* knopf = qobject_cast<QToolButton*>(leiste->widgetForAction(leiste->actions()[0]));
    ASSERT_TRUE(knopf);
    QMenu* menuDatei = window.menuBar()->actions()[0]->menu();
    emit menuDatei->aboutToShow();
    QAction* eintrag = menuDatei->actions()[0];

    int läufe = 0;
    QObject::connect(&bar, &Bar::toolClick, [&](const Tool&) {
        if (++läufe > 1) return;
        // The tool's window is open: everything that would start it again meanwhile does nothing.
        QTest::mouseClick(knopf, Qt::LeftButton);
        eintrag->trigger();
        QTest::keyClick(feld, Qt::Key_F5);
        QTest::qWait(20);
    });
    QTest::mouseClick(knopf, Qt::LeftButton);
    QTest::mouseClick(knopf, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(läufe, 1);
    läufe = 10;
    eintrag->trigger();
    QTest::qWait(20);
    QTest::keyClick(feld, Qt::Key_F5);
    QTest::qWait(20);
    QTest::mouseClick(knopf, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(läufe, 13);
}

// A window's toolbar whose tools change with its mode, as the master-data,
// transaction and list windows do: "Ändern" shows only "Speichern" and "Abbruch",
// "Abbruch" brings the others back, "Löschen" changes nothing. A double or
// triple click is one click, whatever tool lies under the pointer after the
// first; clicks farther apart in time or place are clicks of their own.
TEST(BarView, ASequenceOfClicksOnAToolbarActsOnce) {
    const struct {
        const char* name;
        const char* werkzeug;
        bool bearbeiten; // the toolbar in edit mode first
        int klicks, abstand;
        const char* erwartet;
    } fälle[] = {
        {"double click on Abbruch", "Schließen", true, 2, 80, "Schließen"},
        {"double click on Abbruch, 300 ms", "Schließen", true, 2, 300, "Schließen"},
        {"double click on Ändern", "Ändern", false, 2, 80, "Ändern"},
        {"double click on Löschen", "Löschen", false, 2, 80, "Löschen"},
        {"triple click on Löschen", "Löschen", false, 3, 80, "Löschen"},
        {"two clicks on Löschen, 1 s apart", "Löschen", false, 2, 1000, "Löschen,Löschen"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        QMainWindow window;
        window.setCentralWidget(new QLineEdit);
        Bar bar;
        BarView view(bar, window);
        Band& leiste = bar.addBand("mitb", BandKind::Toolbar);
        for (const char* name : {"Neu", "Ändern", "Löschen", "Schließen"}) leiste.add(leiste.count() + 1, name).caption = name;
        const auto modus = [&bar, &leiste](bool bearbeiten) {
            for (Tool& t : leiste.tools) {
                if (t.name == "Neu") t.caption = bearbeiten ? "Speichern<F9>" : "&Neu<F9>";
                else if (t.name == "Schließen") t.caption = bearbeiten ? "Abbruch" : "Schließen";
                else t.visible = !bearbeiten;
            }
            bar.recalcLayout();
        };
        modus(f.bearbeiten);
        QStringList klicks;
        QObject::connect(&bar, &Bar::toolClick, [&](const Tool& t) {
            klicks << t.name;
            if (t.name == "Ändern") modus(true);
            if (t.name == "Schließen") modus(false);
        });
        window.resize(600, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QToolBar* tb = view.toolBar("mitb");
        QAction* werkzeug = nullptr;
        for (QAction* a : tb->actions())
            if (a->objectName() == f.werkzeug) werkzeug = a;
        ASSERT_TRUE(werkzeug);
        zarfin::test::Mehrfachklick(tb->widgetForAction(werkzeug), f.klicks, f.abstand);
        QTest::qWait(20);
        EXPECT_EQ(klicks.join(',').toStdString(), f.erwartet);
    }
}

// A tool's key held down: the window system repeats it, marked by Qt or not, the
// tool runs once, and the repeats do not reach the focused input either.
TEST(BarView, AHeldToolKeyRunsItsToolOnce) {
    const struct {
        const char* name;
        bool arbeitsfenster;
        const char* taste;
        Qt::Key key;
        Qt::KeyboardModifiers mod;
    } fälle[] = {
        {"window, F9", false, "F9", Qt::Key_F9, Qt::NoModifier},
        {"window, Alt+L", false, "Alt+L", Qt::Key_L, Qt::AltModifier},
        {"work window, F9", true, "F9", Qt::Key_F9, Qt::NoModifier},
        {"work window, Alt+L", true, "Alt+L", Qt::Key_L, Qt::AltModifier},
    };
    // As the main window does: repeats that Qt leaves unmarked are known too.
    zarfin::system::actOnceOnHeldKeys();
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        Tastenfenster t(f.arbeitsfenster);
        t.werkzeug("Löschen", "Löschen", f.taste);
        int klicks = 0;
        QObject::connect(&t.bar, &Bar::toolClick, [&klicks](const Tool&) { ++klicks; });
        zarfin::test::TasteHalten(f.key, 5, f.mod);
        QTest::qWait(20);
        EXPECT_EQ(klicks, 1);
        EXPECT_EQ(t.feld->text(), "");
    }
}

// A sequence begun on another window's button, which closes that window: the
// next click of it lands on a tool of the window below and does not click it.
TEST(BarView, ADoubleClickThatClosesADialogDoesNotClickTheToolBelow) {
    QMainWindow window;
    window.setCentralWidget(new QLineEdit);
    Bar bar;
    BarView view(bar, window);
    bar.addBand("mitb", BandKind::Toolbar).add(1, "Löschen").caption = "Löschen";
    bar.recalcLayout();
    int klicks = 0;
    QObject::connect(&bar, &Bar::toolClick, [&klicks](const Tool&) { ++klicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* werkzeug = view.toolBar("mitb")->widgetForAction(view.toolBar("mitb")->actions()[0]);
    const QPoint stelle = werkzeug->mapToGlobal(werkzeug->rect().center());

    QDialog dialog(&window);
    auto* abbruch = new QPushButton("Abbruch", &dialog);
    QObject::connect(abbruch, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(dialog.pos() + stelle - abbruch->mapToGlobal(abbruch->rect().center()));
    ASSERT_EQ(abbruch->mapToGlobal(abbruch->rect().center()), stelle);

    zarfin::test::Klickfolge folge(stelle);
    folge.klick(abbruch);
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog.isVisible());
    folge.klick(werkzeug);
    QTest::qWait(20);
    EXPECT_EQ(klicks, 0);
    // A click of its own acts.
    zarfin::test::Klickfolge(stelle).klick(werkzeug);
    QTest::qWait(20);
    EXPECT_EQ(klicks, 1);
}

// A tool whose click opens a popup under the pointer, as "Neu" of the accounts
// window asks customer or supplier: the second click of a double click lands
// on its first entry and does not choose it; the user's own click then does.
TEST(BarView, TheSecondClickOfADoubleClickDoesNotChooseInThePopupTheFirstOpened) {
    QMainWindow window;
    window.setCentralWidget(new QLineEdit);
    Bar bar;
    BarView view(bar, window);
    bar.addBand("mitb", BandKind::Toolbar).add(1, "Neu").caption = "Neu";
    Band& frage = bar.addBand("miNeu", BandKind::Popup);
    frage.add(0, "Kunde").caption = "Neuen Kunden anlegen";
    frage.add(1, "Lieferant").caption = "Neuen Lieferanten anlegen";
    bar.recalcLayout();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* neu = view.toolBar("mitb")->widgetForAction(view.toolBar("mitb")->actions()[0]);
    const QPoint stelle = neu->mapToGlobal(neu->rect().center());
    zarfin::test::Klickfolge folge(stelle);
    QStringList gewählt;
    bool nochOffen = false;
    QObject::connect(&bar, &Bar::toolClick, [&](const Tool& t) {
        gewählt << t.name;
        if (t.name != "Neu") return;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            // The entry under the pointer, as a popup opened there has it.
            menu->move(menu->pos() + stelle - menu->mapToGlobal(menu->actionGeometry(menu->actions()[0]).center()));
            folge.klick(menu);
            QCoreApplication::processEvents();
            nochOffen = menu->isVisible();
            const QPoint zweiter = menu->mapToGlobal(menu->actionGeometry(menu->actions()[1]).center());
            QTest::mouseMove(menu, menu->mapFromGlobal(zweiter));
            zarfin::test::Klickfolge(zweiter).klick(menu);
            if (menu->isVisible()) menu->close();
        });
        view.popup("miNeu", stelle);
    });
    folge.klick(neu);
    QTest::qWait(20);
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(gewählt.join(',').toStdString(), "Neu,Lieferant");
}
