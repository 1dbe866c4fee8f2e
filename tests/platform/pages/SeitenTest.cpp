/*
 * Tests the geometry of pages: where a caption lies beside its control, how large a panel must be,
 * how ElasticPanel scales its children and how TabStrip arranges tabs and switches pages. The
 * caption functions are plain calculations checked with fixed numbers, while the widgets are
 * resized and often shown, with processEvents where the result may depend on pending events.
 * ElasticPanel keeps a place for each child as fractions of its own size, and that place can
 * differ from the child's actual geometry.
 */
#include "platform/pages/Beschriftungslage.h"
#include "platform/pages/windows/ElasticPanel.h"
#include "platform/pages/windows/TabStrip.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarfin::pages;

namespace {

TEST(Beschriftungslage, CaptionsSitBesideAboveOrBelowAndAlignWithTheControl) {
    // With a gap of 3 the text starts at 100 - 3 - 30 = 67 on the left and 100 + 80 + 3 = 183 on
    // the right; its top is 50 - 3 - 10 = 37 above and 50 + 20 + 3 = 73 below.
    const QRectF control(100, 50, 80, 20);
    const QSizeF text(30, 10);
    struct Fall {
        int position;
        int alignment;
        QRectF erwartet;
    };
    // The alignment reads as 3 * column + row: 7 is the right column, middle row. Beside the
    // control the row sets the height, so 7 and 1 both give top 55; above or below it the column
    // sets the left edge.
    const Fall fälle[] = {
        {CaptionLeft, 7, {67, 55, 30, 10}},   // right-aligned, vertically centred
        {CaptionLeft, 6, {67, 50, 30, 10}},   // top row
        {CaptionLeft, 8, {67, 60, 30, 10}},   // bottom row
        {CaptionAbove, 2, {100, 37, 30, 10}}, // left column
        {CaptionAbove, 5, {125, 37, 30, 10}}, // centre column
        {CaptionAbove, 8, {150, 37, 30, 10}}, // right column
        {CaptionRight, 1, {183, 55, 30, 10}},
        {CaptionBelow, 0, {100, 73, 30, 10}},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(captionRect(control, text, f.position, f.alignment, 3), f.erwartet)
            << f.position << " " << f.alignment;
}

// The least panel size gives every input its text height and every caption
// the room between its control and the neighbour on that side.
TEST(Beschriftungslage, TheNeededSizeGivesInputsTheirHeightAndCaptionsTheirRoom) {
    // A width of 0 asks for no least width, so in these cases the panel's width comes from the
    // captions alone.
    const QSizeF zeile(0, 20);
    // Two inputs of a row, each 10 % high, captions left in 20 % of room.
    const QList<PlacedChild> links = {{{0.2, 0.1, 0.3, 0.1}, zeile, {60, 15}}, {{0.7, 0.1, 0.3, 0.1}, zeile, {40, 15}}};
    // The first caption needs 60 + 5 in 20 %, so 65 / 0.2 = 325; the second needs only 45 / 0.2 =
    // 225. The height is 20 / 0.1 = 200.
    EXPECT_EQ(neededPanelSize(links, CaptionLeft, 5), QSizeF(325, 200)) << "65 px in 20 % of the width";
    // Captions above: 5 % of height between the rows, the width of the row's next control.
    const QList<PlacedChild> oben = {{{0.0, 0.0, 0.5, 0.1}, zeile, {}}, {{0.0, 0.15, 0.2, 0.1}, zeile, {100, 15}},
                                     {{0.25, 0.15, 0.2, 0.1}, zeile, {}}};
    // The caption has the 25 % up to the next control: (100 + 5) / 0.25 = 420. Its height must fit
    // into 5 %: (15 + 5) / 0.05 = 400, more than the 200 for the inputs.
    EXPECT_EQ(neededPanelSize(oben, CaptionAbove, 5), QSizeF(420, 400));
    // A caption the mask put under another element is left to the mask.
    const QList<PlacedChild> verdeckt = {{{0.0, 0.0, 0.5, 0.1}, zeile, {}}, {{0.0, 0.11, 0.5, 0.1}, zeile, {40, 15}}};
    // The 1 % between the rows would demand 20 / 0.01 = 2000 px, so this caption is left out and
    // only the inputs count.
    EXPECT_EQ(neededPanelSize(verdeckt, CaptionAbove, 5), QSizeF(0, 200));
}

TEST(ElasticPanel, OneLineChildrenStayOneLineHighAndCentred) {
    ElasticPanel panel;
    panel.resize(400, 400);
    panel.show();
    auto* eingabe = new QLineEdit(&panel);
    auto* feld = new QWidget(&panel);
    panel.place(eingabe, QRectF(10, 100, 200, 100));
    panel.place(feld, QRectF(10, 200, 200, 100));
    const int zeile = eingabe->sizeHint().height();
    EXPECT_EQ(eingabe->height(), zeile);
    // The place reaches from 100 to 200, so its middle is 150; one pixel is allowed for
    // whole-number rounding.
    EXPECT_NEAR(eingabe->geometry().center().y(), 150, 1);
    EXPECT_EQ(feld->height(), 100) << "a widget of free height fills its place";
    EXPECT_EQ(panel.placeOf(eingabe), QRect(10, 100, 200, 100)) << "the place itself is kept";
    // The place shrinks to a tenth, 10 px high, which is less than a line of text needs.
    panel.resize(400, 40);
    EXPECT_EQ(eingabe->height(), zeile) << "never below its text height";
}

TEST(ElasticPanel, ChildrenKeepTheirProportionsAndPlacesWhileSizingIsOff) {
    ElasticPanel panel;
    panel.resize(400, 200);
    auto* a = new QLineEdit;
    panel.place(a, QRectF(40, 20, 100, 30));
    EXPECT_EQ(a->parentWidget(), &panel);
    // 40 / 400, 20 / 200, 100 / 400 and 30 / 200. These fractions applied to 800 x 600 give the
    // 80, 60, 200, 90 expected below.
    EXPECT_EQ(panel.fractionsOf(a), QRectF(0.1, 0.1, 0.25, 0.15));
    QSignalSpy resized(&panel, &ElasticPanel::ResizeChildren);
    QSignalSpy realigned(&panel, &ElasticPanel::RealignFrame);
    panel.show();
    panel.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(panel.placeOf(a), QRect(80, 60, 200, 90));
    // A lower bound, since showing and resizing may each emit the signal.
    EXPECT_GE(resized.count(), 1);
    EXPECT_GE(realigned.count(), 1);
    // Sizing off: the child keeps its pixels and its fractions follow.
    panel.setAutoSizeChildren(false);
    panel.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(panel.placeOf(a), QRect(80, 60, 200, 90));
    // The pixels stay, so the fractions are taken anew from the smaller panel: 80 / 400, 60 / 300,
    // 200 / 400, 90 / 300.
    EXPECT_EQ(panel.fractionsOf(a), QRectF(0.2, 0.2, 0.5, 0.3));
    // A child that leaves the panel is no longer placed.
    a->setParent(nullptr);
    EXPECT_TRUE(panel.fractionsOf(a).isNull());
    // Without a parent no other widget deletes it.
    delete a;
}

TEST(ElasticPanel, DrawsTheTagOfEachVisibleChildByThePagesSettings) {
    ElasticPanel panel;
    panel.resize(400, 200);
    auto* a = new QLineEdit;
    panel.place(a, QRectF(150, 50, 100, 20));
    EXPECT_TRUE(panel.childCaptionRect(a).isEmpty());
    a->setProperty("Tag", "&Nummer");
    // The panel is not shown in this test, so isVisible is false for the child too; its caption
    // must not depend on that, only on the child not being hidden.
    const QRect links = panel.childCaptionRect(a);
    EXPECT_LE(links.right(), 150);
    EXPECT_GE(links.top(), 50);
    panel.setCaptionPosition(CaptionAbove);
    panel.setCaptionAlignment(1);
    const QRect oben = panel.childCaptionRect(a);
    EXPECT_LE(oben.bottom(), 50);
    // Alignment 1 is the left column, so the caption starts at the control's left edge.
    EXPECT_EQ(oben.left(), 150);
    panel.setCaptionPosition(CaptionBelow);
    EXPECT_GE(panel.childCaptionRect(a).top(), 70);
    a->hide();
    EXPECT_TRUE(panel.childCaptionRect(a).isEmpty());
}

TEST(ElasticPanel, FontScalesWithTheHeightWhenAsked) {
    ElasticPanel panel;
    panel.resize(400, 200);
    QFont f = panel.font();
    f.setPointSizeF(10);
    panel.setBaseFont(f);
    EXPECT_EQ(panel.font().pointSizeF(), 10);
    panel.resize(400, 400);
    EXPECT_EQ(panel.font().pointSizeF(), 10);
    // Scaling starts from the height at this moment, 400, not from the 200 at setBaseFont: 800
    // then doubles 10 points to 20, where 200 as the base would give 40.
    panel.setFontScaling(true);
    panel.show();
    panel.resize(400, 800);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(panel.font().pointSizeF(), 20);
}

TEST(TabStrip, TabsFromTheCaptionInOneOrSeveralRows) {
    TabStrip tabs;
    tabs.resize(600, 400);
    tabs.setCaption("&1-Allgemeines|&2-Tel/Bank|&3-Sonderpreise|&4-Serien-Nr/Vario|&5-Anschrift|&6-Sonstiges");
    EXPECT_EQ(tabs.tabCount(), 6);
    EXPECT_EQ(tabs.rowCount(), 1);
    // At most three tabs per row, so six tabs make two rows.
    tabs.setMultiRow(true, 3);
    EXPECT_EQ(tabs.rowCount(), 2);
    // The row of the current tab touches the pages; the tabs of a row share the width.
    EXPECT_EQ(tabs.tabRect(0).top(), tabs.tabRect(1).top());
    // Tab 0 is the current one, so its row lies lower, next to the pages. Choosing tab 4 below
    // swaps the two rows.
    EXPECT_GT(tabs.tabRect(0).top(), tabs.tabRect(3).top());
    // QRect::right is left + width - 1, so 599 is the last pixel of 600.
    EXPECT_EQ(tabs.tabRect(2).right(), 599);
    EXPECT_GE(tabs.clientRect().top(), tabs.tabRect(0).bottom());
    tabs.setCurrentTab(4);
    EXPECT_GT(tabs.tabRect(3).top(), tabs.tabRect(0).top());
    // Zero tabs per row means no limit, and without multi-row the number is ignored; both end in
    // one row.
    tabs.setMultiRow(true, 0);
    EXPECT_EQ(tabs.rowCount(), 1);
    tabs.setMultiRow(false, 3);
    EXPECT_EQ(tabs.rowCount(), 1);
    // One row of tabs narrower than their texts shrinks them to fit.
    tabs.resize(200, 300);
    EXPECT_LE(tabs.tabRect(5).right(), 200);
}

TEST(TabStrip, EachTabShowsItsPageAndAChangeIsReported) {
    TabStrip tabs;
    tabs.resize(500, 300);
    tabs.setCaption("A|B|C");
    QWidget seiten[3];
    for (int i = 0; i < 3; ++i) tabs.setPage(i, &seiten[i]);
    tabs.show();
    // The spy starts after the pages are set, so it counts only the changes made below.
    QSignalSpy klick(&tabs, &TabStrip::Click);
    EXPECT_TRUE(seiten[0].isVisible());
    EXPECT_EQ(seiten[0].geometry(), tabs.clientRect());
    tabs.setCurrentTab(2);
    EXPECT_EQ(klick.count(), 1);
    EXPECT_FALSE(seiten[0].isVisible());
    EXPECT_TRUE(seiten[2].isVisible());
    // Neither choosing the current tab again nor an index beyond the three tabs may report a
    // click.
    tabs.setCurrentTab(2);
    tabs.setCurrentTab(7);
    EXPECT_EQ(klick.count(), 1);
    EXPECT_EQ(tabs.tabAt(tabs.tabRect(1).center()), 1);
    // Tab 2 no longer exists after this, so the current tab falls back to one that does.
    tabs.setCaption("A");
    EXPECT_EQ(tabs.currentTab(), 0);
    // A Qt parent deletes its children, and these stand on the stack, so they are detached before
    // the scope ends.
    for (auto& s : seiten) s.setParent(nullptr);
}

TEST(TabStrip, AltWithATitlesAccessKeyChoosesTheTabAndTypesNothing) {
    QWidget fenster;
    auto* tabs = new TabStrip(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(tabs);
    tabs->setCaption("&1-Allgemeines|&2-Tel/Bank|Ohne");
    QLineEdit* felder[3];
    for (int i = 0; i < 3; ++i) {
        auto* seite = new QWidget;
        felder[i] = new QLineEdit(seite);
        tabs->setPage(i, seite);
    }
    fenster.resize(500, 300);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    // Shortcuts and keyboard focus depend on the active window, so the key presses below mean
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    felder[0]->setFocus();
    QTest::keyClick(felder[0], Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(tabs->currentTab(), 1);
    EXPECT_TRUE(felder[0]->text().isEmpty());
    // Choosing a tab by key also moves the focus into its page, so typing goes on there.
    EXPECT_TRUE(felder[1]->hasFocus());
    // A new caption brings its own keys; the old ones no longer choose a tab.
    tabs->setCaption("&A|&B|&C");
    QTest::keyClick(felder[1], Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(tabs->currentTab(), 0);
    // Alt+2 belonged to the former caption and must do nothing now.
    QTest::keyClick(felder[0], Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(tabs->currentTab(), 0);
}

} // namespace
