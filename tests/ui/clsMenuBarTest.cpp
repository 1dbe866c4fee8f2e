/*
 * Lets clsMenuBar build the toolbar band "mitb" from a definition text and checks its tools,
 * icons, saved layout and customise popups. In the text "|" separates the tools and ";" the parts
 * of a tool: name, caption, tag, tip and shortcuts. The wrapper works on the bar handed to theBar,
 * so that call comes before any other. Its behaviour also depends on global workstation options,
 * which the tests set before the step that reads them.
 */
#include "ui/clsMenuBar.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/bars/Bar.h"
#include "platform/bars/BarLayoutFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::bars;

namespace {
// Workstation options at their start-up defaults, folders in a temporary folder.
class clsMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        LokalerOrdner = dir.path() + "/";
        GrafikOrdner = dir.path() + "/Grafik/";
        // The differing case is deliberate: the tool is called "Neu" and must find both files.
        // Their content does not matter, since only the path is compared.
        dir.write("Grafik/NEU32.ICO", "x");
        dir.write("Grafik/neu16.ico", "x");
        // Value 4 means captions below the icon, and is also the index of the entry ticked in
        // mpAnpassenText.
        IconFensterToolbarTextanzeige = 4;
        // While this is on, a saved layout is not loaded, so the band shows just what the
        // definition text gives. The layout test switches it off.
        IconFensterFixierenKomplett = true;
    }
    Band& mitb() { return *bar.band("mitb"); }

    test::TempDir dir;
    Bar bar;
    // Declared after the bar and so destroyed before it, as the wrapper goes on using that bar
    // after theBar.
    clsMenuBar wrapper;
};

// The count covers the whole band, while the other values describe its first tool.
struct Definition {
    const char* text;
    int count;
    const char* name;
    const char* caption;
    const char* tag;
    const char* tip;
    QStringList shortcuts;
};
} // namespace

class clsMenuBarDefinition : public clsMenuBarTest, public ::testing::WithParamInterface<Definition> {};

TEST_P(clsMenuBarDefinition, BuildsTheBandFromTheText) {
    const Definition& d = GetParam();
    wrapper.theBar("MenuTest.cb2", QString::fromUtf8(d.text), &bar);
    ASSERT_EQ(mitb().count(), d.count);
    const Tool& t = mitb().tools.front();
    EXPECT_EQ(t.id, 1);
    EXPECT_EQ(t.name, QString::fromUtf8(d.name));
    EXPECT_EQ(t.caption, QString::fromUtf8(d.caption));
    EXPECT_EQ(t.tag, QString::fromUtf8(d.tag));
    EXPECT_EQ(t.toolTip, QString::fromUtf8(d.tip));
    EXPECT_EQ(t.shortcuts, d.shortcuts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, clsMenuBarDefinition,
    ::testing::Values(
        Definition{"", 1, "Trennlinie", "", "", "", {}},
        Definition{"A;;;Tipp|", 2, "A", "A", "A", "Tipp", {}},
        Definition{"Neu;&Neu;;Neuer Satz;F9,Alt+N", 1, "Neu", "&Neu", "Neu", "Neuer Satz", {"F9", "Alt+N"}},
        Definition{" PreisInfo ; &Preisinfo ; Info ; Tipp ; Alt+P ; sechstes",
                   1,
                   "PreisInfo",
                   "&Preisinfo",
                   "Info",
                   "Tipp",
                   {"Alt+P"}}));

TEST_F(clsMenuBarTest, SeparatorsCountInTheNumbering) {
    // The empty entry between the two bars becomes a separator and uses up id 2, so Schließen gets
    // 3. Ids start at 1, toolAt at 0.
    wrapper.theBar("MenuTest.cb2", "Neu||Schließen;Schließen;Schließen;Arbeitsfenster schließen;", &bar);
    ASSERT_EQ(mitb().count(), 3);
    EXPECT_EQ(mitb().toolAt(1)->kind, ToolKind::Separator);
    EXPECT_EQ(mitb().toolAt(2)->id, 3);
    EXPECT_EQ(mitb().toolAt(2)->toolTip, "Arbeitsfenster schließen");
}

TEST_F(clsMenuBarTest, DefaultsGiveLargeIconsCaptionsBelowAndNoSavedLayout) {
    Bar saved;
    saved.addBand("mitb", BandKind::Toolbar).add(1, "Alt");
    // Written where theBar would look for it, so a band holding "Neu" instead of "Alt" shows that
    // the file was passed over.
    saveLayout(saved, dir.file("MenuTest.cb2"));
    wrapper.theBar("MenuTest.cb2", "Neu|Löschen", &bar);
    const Tool& neu = *mitb().tool("Neu");
    EXPECT_EQ(neu.picture, dir.file("Grafik/NEU32.ICO"));
    EXPECT_EQ(neu.captionPosition, CaptionBelow);
    EXPECT_EQ(neu.style, StyleIconAndCaption);
    // Without a file in the Grafik folder the icon theme steps in.
    EXPECT_TRUE(mitb().tool("Löschen")->picture.startsWith(":/icons/")) << mitb().tool("Löschen")->picture.toStdString();
    EXPECT_EQ(mitb().dockingArea, DockBottom);
    EXPECT_EQ(mitb().flags, 0);
}

TEST_F(clsMenuBarTest, SavedLayoutIsLoadedUnlessFixedAndSavedUnlessFixed) {
    IconFensterFixierenKomplett = false;
    wrapper.theBar("MenuTest.cb2", "Neu|Löschen", &bar);
    mitb().tool("Neu")->caption = "Anlegen";
    wrapper.LayoutSpeichern();

    Bar zweite;
    clsMenuBar wieder;
    // With this option the saved layout is still loaded but no longer written, so "verloren" below
    // must not reach the file. All four options have to be set before theBar.
    IconFensterFixierenAktuell = true;
    IconFensterBefehleEntfernbar = true;
    IconFensterLeisteSchliessbar = true;
    LöschSperreAktiv = true;
    wieder.theBar("MenuTest.cb2", "Neu|Löschen", &zweite);
    EXPECT_EQ(zweite.band("mitb")->tool("Neu")->caption, "Anlegen");
    EXPECT_FALSE(zweite.band("mitb")->tool("Löschen")->visible);
    EXPECT_EQ(zweite.band("mitb")->flags, FlagToolsRemovable | FlagClosable | FlagCloseButton);
    ASSERT_NE(zweite.band("mpAnpassenText"), nullptr);

    zweite.band("mitb")->tool("Neu")->caption = "verloren";
    wieder.LayoutSpeichern();
    Bar dritte;
    ASSERT_TRUE(loadLayout(dritte, dir.file("MenuTest.cb2")));
    EXPECT_EQ(dritte.band("mitb")->tool("Neu")->caption, "Anlegen");
}

TEST_F(clsMenuBarTest, CustomisePopupGetsItsEntriesAndTheLockCancelsEveryPopup) {
    wrapper.theBar("MenuTest.cb2", "Neu|Löschen", &bar);
    ASSERT_TRUE(bar.openBand(SysCustomize, "mitb"));
    Band& popup = *bar.band(SysCustomize);
    ASSERT_GE(popup.count(), 4);
    // The fourth tool from the end. The check above keeps the index from going negative, which the
    // cast to size_t would turn into a huge number.
    const Tool& letzter = popup.tools[size_t(popup.count() - 4)];
    EXPECT_FALSE(letzter.visible);
    EXPECT_EQ(popup.tool("Textanzeige")->subBand, "mpAnpassenText");
    EXPECT_EQ(popup.tool("Symbolgröße")->id, 8002);
    EXPECT_EQ(popup.tool("mTextanpassen")->caption, "Texte ändern...");
    EXPECT_TRUE(bar.band("mpAnpassenText")->toolAt(4)->checked);

    wrapper.ÄndernSperre(true);
    EXPECT_FALSE(bar.openBand(SysCustomize, "mitb"));
    EXPECT_FALSE(bar.openBand(AllToolsPopup, "mitb"));
}

TEST_F(clsMenuBarTest, CaptionPositionIconSizeAndReset) {
    wrapper.theBar("MenuTest.cb2", "Neu|Löschen|Kopieren", &bar);
    bar.clickTool("mpAnpassenText", 1);
    EXPECT_EQ(mitb().tool("Neu")->captionPosition, CaptionLeft);
    EXPECT_EQ(mitb().tool("Neu")->style, StyleIconAndCaption);
    bar.clickTool("mpAnpassenText", 0);
    EXPECT_EQ(mitb().tool("Kopieren")->style, StyleIcon);
    bar.clickTool("mpAnpassenGröße", 0);
    EXPECT_EQ(mitb().tool("Neu")->picture, dir.file("Grafik/neu16.ico"));

    // Set after the band was built: the reset picks it up and hides Löschen.
    LöschSperreAktiv = true;
    // The names are separated by ";" with blanks allowed, and a name with no tool, like "Fehlt",
    // does no harm.
    wrapper.AusblendenTools("Kopieren; Fehlt");
    bar.resetBand("mitb");
    EXPECT_EQ(mitb().tool("Neu")->picture, dir.file("Grafik/NEU32.ICO"));
    EXPECT_EQ(mitb().tool("Neu")->captionPosition, CaptionBelow);
    EXPECT_FALSE(mitb().tool("Löschen")->visible);
    EXPECT_FALSE(mitb().tool("Kopieren")->visible);

    // Stands for a user ticking the tools again; closing the popup hides them once more.
    mitb().tool("Löschen")->visible = true;
    mitb().tool("Kopieren")->visible = true;
    bar.closeBand(AllToolsPopup);
    EXPECT_FALSE(mitb().tool("Löschen")->visible);
    EXPECT_FALSE(mitb().tool("Kopieren")->visible);
}
