/*
 * Runs the dialog that edits a toolbar's captions and tool tips on a band of three tools, and
 * checks that each edit reaches the tool at once, without a save step.
 */
#include "ui/windows/TexteSymbolleiste.h"
#include "platform/bars/Bar.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::bars;

TEST(TexteSymbolleiste, ListsCaptionsAndEditsTheToolDirectly) {
    Bar bar;
    Band& mitb = bar.addBand("mitb", BandKind::Toolbar);
    mitb.add(1, "PreisInfo").caption = "&Preisinfo";
    mitb.tool("PreisInfo")->toolTip = "Preise";
    // A separator gets no row, so three tools make two list entries.
    mitb.add(2, "Trennlinie").kind = ToolKind::Separator;
    mitb.add(3, "Schließen").caption = "Schließen";

    const Tool& info = *mitb.tool("PreisInfo");
    TexteSymbolleiste dialog;
    dialog.Datenband(bar, "mitb");
    ASSERT_EQ(dialog.List1->count(), 2);
    EXPECT_EQ(dialog.List1->item(0)->text(), "Preisinfo");
    EXPECT_EQ(dialog.MskInp[0]->text(), "&Preisinfo");
    EXPECT_EQ(dialog.MskInp[1]->text(), "Preise");

    dialog.MskInp[0]->setText("");
    dialog.MskInp[1]->setText("Preise anzeigen");
    EXPECT_EQ(info.caption, "");
    EXPECT_EQ(info.toolTip, "Preise anzeigen");
    // With the caption emptied, the list falls back to the tool's name.
    EXPECT_EQ(dialog.List1->item(0)->text(), "PreisInfo");

    // Changing the row refills the fields; that must not write the new texts into the tool left
    // behind.
    dialog.List1->setCurrentRow(1);
    EXPECT_EQ(dialog.MskInp[0]->text(), "Schließen");
    EXPECT_EQ(info.caption, "");
    EXPECT_EQ(mitb.tool("Schließen")->caption, "Schließen");

    dialog.show();
    EXPECT_TRUE(dialog.rect().contains(dialog.MskInp[1]->geometry())); // nothing cut off
}
