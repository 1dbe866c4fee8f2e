/*
 * Exercises the bar model on its own, with no window built: bands and tools are filled in, opened
 * and clicked by name and position, and the outcome is read back from the model or from its
 * signals. Most tests start from the same small bar and then change its tools in place. The
 * lambdas on the signals run inside the call that emits them, so results are compared right after
 * a click without an event loop. The layout tests also read the shared error log and expect an
 * exact number of entries in it.
 */
#include "platform/bars/Bar.h"
#include "platform/bars/BarLayoutFile.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"
#include "support/Riesendatei.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::bars;

namespace {
// The tests below address tools by position, so the order of the add calls matters: in "miDatei"
// position 0 is "miÖffnen", 1 the separator and 2 "miEnde"; in "mitb" 0 is "Neu" and 1 "Löschen".
// A tool inserted in between shifts what they click.
void sample(Bar& bar) {
    Band& menu = bar.addBand("Menu Bar", BandKind::MenuBar);
    Tool& datei = menu.add(100, "miDatei");
    datei.caption = "&Datei";
    // The link to the popup is by name: this must equal the name of the band added next.
    datei.subBand = "miDatei";
    Band& popup = bar.addBand("miDatei", BandKind::Popup);
    popup.add(110, "miÖffnen").caption = "&Öffnen";
    popup.add(4, "miSeparator").kind = ToolKind::Separator;
    Tool& ende = popup.add(199, "miEnde");
    ende.caption = "&Ende";
    ende.shortcuts = {"Control+Shift+E"};
    Band& leiste = bar.addBand("mitb", BandKind::Toolbar);
    leiste.caption = "Funktionsleiste";
    leiste.flags = FlagToolsRemovable;
    leiste.add(1, "Neu").caption = "Neu";
    leiste.add(2, "Löschen").caption = "Löschen";
    // Same id and name as the popup's entry, but an entry of the library; only this one gets the
    // category that the round trip checks.
    Tool& lib = bar.library().add(110, "miÖffnen");
    lib.category = "Datei";
}
} // namespace

TEST(BarLayoutFile, WholeLayoutAndChangesSurviveSaveAndLoad) {
    test::TempDir dir;
    Bar bar;
    sample(bar);
    // A hidden tool and a control are added before saving, so that the round trip covers more than
    // default values.
    bar.band("mitb")->tool("Löschen")->visible = false;
    bar.band("mitb")->add(3, "Einstellungen").kind = ToolKind::Control;
    ASSERT_TRUE(saveLayout(bar, dir.file("ZarfinMenu.cb2")));

    Bar loaded;
    // Loading replaces the bands instead of merging into them: this one must be gone afterwards,
    // leaving the three from the file.
    loaded.addBand("alt", BandKind::Toolbar);
    ASSERT_TRUE(loadLayout(loaded, dir.file("ZarfinMenu.cb2")));
    EXPECT_EQ(loaded.band("alt"), nullptr);
    ASSERT_EQ(loaded.bands().size(), 3u);
    EXPECT_EQ(loaded.band("Menu Bar")->kind, BandKind::MenuBar);
    EXPECT_EQ(loaded.band("miDatei")->tool("miEnde")->shortcuts, QStringList{"Control+Shift+E"});
    EXPECT_EQ(loaded.band("miDatei")->toolAt(1)->kind, ToolKind::Separator);
    EXPECT_FALSE(loaded.band("mitb")->tool("Löschen")->visible);
    EXPECT_EQ(loaded.band("mitb")->tool("Einstellungen")->kind, ToolKind::Control);
    EXPECT_EQ(loaded.band("mitb")->flags, FlagToolsRemovable);
    EXPECT_EQ(loaded.library().tool("miÖffnen")->category, "Datei");

    // The caption is changed in the loaded bar only, while the first bar still says "Neu". The new
    // text can therefore reach the first bar only through the changes file.
    loaded.band("mitb")->tool("Neu")->caption = "Neuer Satz";
    ASSERT_TRUE(saveChanges(loaded, dir.file("ZarfinMenu.chg")));
    ASSERT_TRUE(loadChanges(bar, dir.file("ZarfinMenu.chg")));
    EXPECT_EQ(bar.band("mitb")->tool("Neu")->caption, "Neuer Satz");
}

TEST(BarLayoutFile, DamagedOrForeignFilesChangeNothing) {
    test::TempDir dir;
    Bar bar;
    sample(bar);
    // Three ways to be wrong: text that is no JSON, a JSON object of another format, and JSON
    // whose root is an array. Both loaders must refuse each and leave the three bands in place.
    for (const QByteArray& bytes :
         {QByteArray("{kaputt"), QByteArray("{\"format\":\"anderes\",\"version\":1}"), QByteArray("[1,2]")}) {
        QString path = dir.write("ZarfinMenu.cb2", bytes);
        EXPECT_FALSE(loadLayout(bar, path));
        EXPECT_FALSE(loadChanges(bar, path));
        EXPECT_EQ(bar.bands().size(), 3u);
    }
    EXPECT_FALSE(loadLayout(bar, dir.file("fehlt.cb2")));

    // A pipe that a colleague put in the layout's place keeps the program from starting no longer.
    const QString rohrPfad = dir.file("ZarfinMenu.chg");
    // The pipe has to stay in scope while both loads run. Opening a pipe that has no writer can
    // block, hence the time limit, which covers the two loads together.
    const test::GepflanztesRohr rohr(rohrPfad);
    QElapsedTimer dauer;
    dauer.start();
    EXPECT_FALSE(loadLayout(bar, rohrPfad));
    EXPECT_FALSE(loadChanges(bar, rohrPfad));
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_EQ(bar.bands().size(), 3u);

    // Nor does a sparse file of 100 GB there: it is refused unread and named.
    const QString riesig = dir.file("Riesig.cb2");
    test::RiesendateiAnlegen(riesig);
    dauer.restart();
    EXPECT_FALSE(loadLayout(bar, riesig));
    EXPECT_FALSE(loadChanges(bar, riesig));
    EXPECT_LT(dauer.elapsed(), 1000);
    EXPECT_EQ(bar.bands().size(), 3u);
    // Eleven loads fail in this test: six on damaged bytes, one on the absent file, two on the
    // pipe and two on the huge file. Only four entries are expected, so not every refusal is
    // logged.
    ASSERT_EQ(errorlog::entries().size(), 4);
    // The size is 100 × 1024³ = 107,374,182,400 bytes, written with German thousands separators.
    EXPECT_TRUE(errorlog::entries().last().text.startsWith("Die Datei " + riesig + " kann nicht gelesen werden: Sie ist "
                                                           "mit 107.374.182.400 Bytes größer"));
    test::ErwarteteFehlerprotokollEinträge(4);
}

TEST(Bar, CustomisePopupShowsAndHidesToolsAndResetsBands) {
    Bar bar;
    sample(bar);
    // Must come before any change, since this is the state a reset goes back to.
    bar.keepAsOriginal();
    int opened = 0;
    QObject::connect(&bar, &Bar::bandOpen, [&opened](const QString&, bool&) { ++opened; });
    int resets = 0;
    QObject::connect(&bar, &Bar::reset, [&resets](const QString&) { ++resets; });

    ASSERT_TRUE(bar.openBand(SysCustomize, "mitb"));
    EXPECT_EQ(opened, 1);
    Band* custom = bar.band(SysCustomize);
    ASSERT_NE(custom, nullptr);
    // The entry shows the caption of "mitb", not its name.
    EXPECT_EQ(custom->tools.front().caption, "Funktionsleiste");
    EXPECT_EQ(custom->tools.back().name, ToolCustomize);

    // Opened without naming a band, yet it lists the tools of "mitb", the band customised just
    // before.
    ASSERT_TRUE(bar.openBand(AllToolsPopup));
    Band* all = bar.band(AllToolsPopup);
    ASSERT_EQ(all->count(), 4); // Neu, Löschen, separator, reset
    // Position 1 is "Löschen", shown so far, so the click hides it.
    bar.clickTool(AllToolsPopup, 1);
    EXPECT_FALSE(bar.band("mitb")->tool("Löschen")->visible);

    bar.band("mitb")->tool("Neu")->caption = "geändert";
    // Position 3 is the reset entry. One click undoes both changes, the caption set directly and
    // the tool hidden through the popup, and is signalled once.
    bar.clickTool(AllToolsPopup, 3);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(bar.band("mitb")->tool("Neu")->caption, "Neu");
    EXPECT_TRUE(bar.band("mitb")->tool("Löschen")->visible);
}

// The work window's system menu offers what its state allows; its own tools become
// commands on the window, a tool a window added is a click like any other.
TEST(Bar, WindowMenuFollowsTheWindowStateAndTurnsClicksIntoCommands) {
    Bar bar;
    struct Fall {
        bool minimized, maximized;
        std::vector<bool> enabled; // positions 0..4 and 6
    };
    // Position 0 restores, 1 moves, 3 minimizes, 4 maximizes and 6 closes. A normal window thus
    // offers everything but restoring, a maximized one only 0, 3 and 6, a minimized one only 0, 4
    // and 6.
    for (const Fall& f : {Fall{false, false, {false, true, true, true, true, true}},
                          Fall{false, true, {true, false, false, true, false, true}},
                          Fall{true, false, {true, false, false, false, true, true}}}) {
        SCOPED_TRACE(QString("min %1 max %2").arg(f.minimized).arg(f.maximized).toStdString());
        ASSERT_TRUE(bar.openWindowMenu(f.minimized, f.maximized));
        Band* menu = bar.band(WindowMenu);
        ASSERT_NE(menu, nullptr);
        // The same bar opens the menu three times; a constant seven shows that it is filled anew
        // rather than appended to.
        ASSERT_EQ(menu->count(), 7);
        EXPECT_EQ(menu->toolAt(5)->kind, ToolKind::Separator);
        std::vector<bool> enabled;
        // Position 5 is the separator and is skipped, so the last element of the list stands for
        // position 6.
        for (int i : {0, 1, 2, 3, 4, 6})
            enabled.push_back(menu->toolAt(i)->enabled);
        EXPECT_EQ(enabled, f.enabled);
    }
    Band* menu = bar.band(WindowMenu);
    EXPECT_EQ(menu->toolAt(6)->caption, "Schließen");
    EXPECT_EQ(menu->toolAt(6)->shortcuts, QStringList{"Control+F4"});

    QList<WindowCommand> commands;
    QObject::connect(&bar, &Bar::windowCommand, [&commands](WindowCommand c) { commands << c; });
    QStringList clicks;
    QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks << t.name; });
    // Lands at position 7, the last one clicked below. It alone arrives as a tool click; the
    // menu's own entries arrive as window commands only.
    menu->add(8003, "Nächstes Fenster");
    for (int i : {0, 1, 3, 4, 5, 6, 7})
        bar.clickTool(WindowMenu, i);
    // Last opened for a minimized window: move and minimize are off, the separator does nothing.
    EXPECT_EQ(commands,
              (QList<WindowCommand>{WindowCommand::Restore, WindowCommand::Maximize, WindowCommand::Close}));
    EXPECT_EQ(clicks, QStringList{"Nächstes Fenster"});
}

TEST(Bar, WindowsCancelPopupsAndSeeTheirToolClicks) {
    Bar bar;
    sample(bar);
    // The handler decides through the reference: true makes openBand return false, and every band
    // other than "miDatei" opens.
    QObject::connect(&bar, &Bar::bandOpen,
                     [](const QString& band, bool& cancel) { cancel = band == "miDatei"; });
    std::vector<Tool> clicks;
    QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks.push_back(t); });
    EXPECT_FALSE(bar.openBand("miDatei"));
    EXPECT_TRUE(bar.openBand("Menu Bar"));
    // A click is addressed by band name and position, so it works although opening this band was
    // cancelled. Of the three clicks only this one is reported; the separator and the disabled
    // tool stay silent.
    bar.clickTool("miDatei", 2);
    bar.clickTool("miDatei", 1); // separator
    bar.band("miDatei")->tool("miÖffnen")->enabled = false;
    bar.clickTool("miDatei", 0);
    ASSERT_EQ(int(clicks.size()), 1);
    EXPECT_EQ(clicks[0].name, "miEnde");
    // The layout's "Control" becomes "Ctrl", the spelling Qt's key sequences use.
    EXPECT_EQ(Bar::portableShortcut("Control+Shift+B"), "Ctrl+Shift+B");
}

// Direct help takes exactly the next click on a tool, whatever the tool does otherwise.
TEST(Bar, DirectHelpTakesTheNextToolClickInsteadOfTheCommand) {
    Bar bar;
    sample(bar);
    QStringList clicks, help;
    QList<bool> modes;
    QObject::connect(&bar, &Bar::toolClick, [&clicks](const Tool& t) { clicks << t.name; });
    QObject::connect(&bar, &Bar::whatsThisHelp,
                     [&help](const QString& band, const Tool& t) { help << band + ":" + QString::number(t.id); });
    QObject::connect(&bar, &Bar::whatsThisModeChanged, [&modes](bool on) { modes << on; });
    bar.enterWhatsThisMode();
    // Entering the mode again while it is on is not signalled: the list of modes ends up with a
    // single true.
    bar.enterWhatsThisMode();
    EXPECT_TRUE(bar.whatsThisMode());
    bar.clickTool("miDatei", 1); // a separator is no tool and leaves the mode on
    // The help signal takes this click, giving "miDatei:199" from the band and the tool's id, and
    // the mode ends. The click on "Neu" after it is therefore an ordinary one.
    bar.clickTool("miDatei", 2);
    bar.clickTool("mitb", 0);
    EXPECT_FALSE(bar.whatsThisMode());
    EXPECT_EQ(help, QStringList{"miDatei:199"});
    EXPECT_EQ(clicks, QStringList{"Neu"});
    EXPECT_EQ(modes, (QList<bool>{true, false}));
}

TEST(Band, IconFilesMatchWithoutRegardToCaseElseComeFromTheTheme) {
    test::TempDir dir;
    dir.write("Grafik/vorgang16.ico", "x");
    // A trailing backslash on the folder is accepted, and the result carries the file's spelling
    // on disk, not the one asked for.
    EXPECT_EQ(iconFile(dir.file("Grafik") + "\\", "Vorgang", "16.ICO"), dir.file("Grafik/vorgang16.ico"));
    // The folder holds only the 16 pixel file, so the theme supplies this one, in the size taken
    // from the ending.
    EXPECT_EQ(iconFile(dir.file("Grafik"), "Vorgang", "32.ICO"), ":/icons/breeze/actions/32/document-edit.svg");
    EXPECT_EQ(iconFile(dir.file("Grafik"), "dateiSPEICHERN", "16.ico"), ":/icons/breeze/actions/16/document-save.svg");
    // The calculator exists in the theme at 48 pixels only.
    for (const char* grösse : {"16.ICO", "32.ICO"})
        EXPECT_EQ(iconFile(dir.file("Grafik"), "Rechner", grösse), ":/icons/breeze/apps/48/accessories-calculator.svg");
    // With neither a file nor a theme icon for the name, or with no name at all, the path is
    // empty.
    EXPECT_TRUE(iconFile(dir.file("Grafik"), "KeinSolchesSymbol", "16.ICO").isEmpty());
    EXPECT_TRUE(iconFile(dir.file("Grafik"), "", "16.ICO").isEmpty());
}
