/*
 * Checks that window placements are written to and read back from an INI file, and that loaded
 * windows are tracked, cycled and brought to the front. FensterPosition stores when its second
 * argument is true and restores when it is false. Its section is the window's object name, with
 * Position as left;top;width;height in twips and State as a number. The tests imitate reopening by
 * building a second window of the same name.
 */
#include "core/windows/FensterPosition.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/profile/Profile.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace zarfin;

namespace {

// Puts the path together on each call, so it follows the temporary folder that SetUp assigns.
QString ini() { return LokalerOrdner + "ZARFIN.INI"; }
// The last argument is returned for a missing entry. The tests pass "-" to tell that apart from a
// stored "0".
QString IniLesen(const QString& a, const QString& k, const QString& v) { return profile::readString(ini(), a, k, v); }
void IniSchreiben(const QString& a, const QString& k, const QString& w) { profile::writeString(ini(), a, k, w); }

// Offscreen screens have 96 logical DPI: 15 twips per pixel.
class FensterPositionTest : public ::testing::Test {
protected:
    test::TempDir dir;
    QWidget haupt;

    void SetUp() override {
        // The slash is needed because ini() appends the file name directly.
        LokalerOrdner = dir.path() + "/";
        haupt.setObjectName("MDIForm1");
        // Fixes the centre at 600, 500, from which the centred positions in the tests follow.
        haupt.setGeometry(100, 100, 1000, 800);
        Hauptfenster = &haupt;
    }

    // The name matters because it selects the INI section.
    std::unique_ptr<QWidget> fenster(const QString& name, QSize grösse = {200, 100}) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        w->resize(grösse);
        return w;
    }
};

} // namespace

TEST_F(FensterPositionTest, FirstOpeningIsCentredAndClosingStoresThePlacement) {
    auto w = fenster("Vorgangsmaske");
    FensterPosition(w.get(), false);
    // Centred over the main window: 100 + (1000 - 200) / 2 = 500 and 100 + (800 - 100) / 2 = 450.
    EXPECT_EQ(w->geometry(), QRect(500, 450, 200, 100));

    w->setGeometry(20, 30, 400, 300);
    FensterPosition(w.get(), true);
    // Pixels times 15: 20, 30, 400 and 300 become 300, 450, 6000 and 4500.
    EXPECT_EQ(IniLesen("Vorgangsmaske", "Position", "-"), "300;450;6000;4500");
    EXPECT_EQ(IniLesen("Vorgangsmaske", "State", "-"), "0");

    auto wieder = fenster("Vorgangsmaske");
    FensterPosition(wieder.get(), false);
    EXPECT_EQ(wieder->geometry(), QRect(20, 30, 400, 300));
    EXPECT_EQ(wieder->windowState(), Qt::WindowNoState);
}

TEST_F(FensterPositionTest, MaximisedKeepsTheNormalPlacementAndMinimisedForgetsIt) {
    IniSchreiben("Liste", "Position", "300;450;6000;4500");
    auto w = fenster("Liste");
    // Closing a maximised window writes State 2 but leaves Position alone, since the full-screen
    // size would otherwise replace the normal one.
    w->setWindowState(Qt::WindowMaximized);
    FensterPosition(w.get(), true);
    EXPECT_EQ(IniLesen("Liste", "Position", "-"), "300;450;6000;4500");
    EXPECT_EQ(IniLesen("Liste", "State", "-"), "2");

    auto wieder = fenster("Liste");
    FensterPosition(wieder.get(), false);
    EXPECT_TRUE(wieder->windowState() & Qt::WindowMaximized);
    // Leaving the maximised state shows that the stored placement was set underneath it.
    wieder->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(wieder->geometry(), QRect(20, 30, 400, 300));

    // Closed while minimised, the window opens centred next time, as if nothing had been stored.
    wieder->setWindowState(Qt::WindowMinimized);
    FensterPosition(wieder.get(), true);
    auto dritt = fenster("Liste");
    FensterPosition(dritt.get(), false);
    EXPECT_EQ(dritt->geometry(), QRect(500, 450, 200, 100));
}

TEST_F(FensterPositionTest, ModalDialogsTakeTheirShareUnlessPositionsAreKept) {
    IniSchreiben("Optionen", "Position", "300;450;6000;4500");
    IniSchreiben("Optionen", "State", "0");
    auto d = fenster("Optionen");
    // The last argument is a percentage of the main window: 80 gives 800 x 640, placed at 100 +
    // 200 / 2 = 200 and 100 + 160 / 2 = 180. The stored position is ignored.
    FensterPosition(d.get(), false, false, 80);
    EXPECT_EQ(d->geometry(), QRect(200, 180, 800, 640));

    // With this option on, the stored position wins over the percentage.
    ModaleFensterPositionenAktiv = true;
    auto e = fenster("Optionen");
    FensterPosition(e.get(), false, false, 80);
    EXPECT_EQ(e->geometry(), QRect(20, 30, 400, 300));
}

TEST_F(FensterPositionTest, OwnedWindowsAreCentredOverTheMainWindowOnTheScreen) {
    // A child with the Dialog flag is a window of its own, so its geometry counts from the screen.
    // Without the main window's offset of 100 the result would be 100, 80.
    QWidget dialog(&haupt, Qt::Dialog);
    dialog.setObjectName("DateiSuche");
    FensterPosition(&dialog, false, false, 80);
    EXPECT_EQ(dialog.geometry(), QRect(200, 180, 800, 640));

    QWidget gross(&haupt, Qt::Dialog);
    gross.setObjectName("Datensicherung");
    // The minimum exceeds the 800 x 640 that 80 percent would give, so it wins, and centring uses
    // the larger size: 100 + (1000 - 900) / 2 = 150.
    gross.setMinimumSize(900, 700);
    FensterPosition(&gross, false, false, 80);
    EXPECT_EQ(gross.geometry(), QRect(150, 150, 900, 700));
}

TEST_F(FensterPositionTest, OddStoredValues) {
    struct Case {
        const char* state;
        const char* position;
        QRect geometry;
        Qt::WindowStates windowState;
    };
    // An unreadable Position must leave the window exactly here, so the values differ from both
    // the centred and the stored ones.
    const QRect entworfen(7, 8, 200, 100);
    // State 7 opens minimised and text counts as normal. A Position with too few parts or a part
    // that is no number is dropped as a whole. A left edge of 150000 twips is taken as it is:
    // 150000 / 15 = 10000.
    for (const Case& c : {Case{"7", "300;450;6000;4500", {20, 30, 400, 300}, Qt::WindowMinimized},
                          Case{"x", "300;450;6000;4500", {20, 30, 400, 300}, Qt::WindowNoState},
                          Case{"0", "300;450", entworfen, Qt::WindowNoState},
                          Case{"0", "300;450;abc;4500", entworfen, Qt::WindowNoState},
                          Case{"0", "150000;450;6000;4500", {10000, 30, 400, 300}, Qt::WindowNoState}}) {
        IniSchreiben("Kunden", "State", c.state);
        IniSchreiben("Kunden", "Position", c.position);
        auto w = fenster("Kunden");
        w->setGeometry(entworfen);
        FensterPosition(w.get(), false);
        EXPECT_EQ(w->geometry(), c.geometry) << c.state << " " << c.position;
        EXPECT_EQ(w->windowState(), c.windowState) << c.state << " " << c.position;
    }
}

TEST_F(FensterPositionTest, SectionByCaptionWhenAsked) {
    auto w = fenster("SuchlisteF5");
    w->setWindowTitle("Artikel auswählen");
    w->setGeometry(20, 30, 400, 300);
    // The third argument makes the title the section, which suits a window whose one object name
    // serves several lists; nothing may be written under the object name.
    FensterPosition(w.get(), true, true);
    EXPECT_EQ(IniLesen("Artikel auswählen", "State", "-"), "0");
    EXPECT_EQ(IniLesen("SuchlisteF5", "State", "-"), "-");
}

TEST(Fensterwechsel, NextWindowCyclesWorkWindowsAndFrontFindsByName) {
    QWidget haupt;
    FensterGeladen(&haupt);
    std::unique_ptr<QWidget> w[3];
    for (int i = 0; i < 3; ++i) {
        w[i] = std::make_unique<QWidget>();
        // Two windows share the name "Kunden" and differ only in their titles, which the search by
        // title needs.
        w[i]->setObjectName(i == 2 ? "Artikel" : "Kunden");
        w[i]->setWindowTitle(i == 0 ? "Kunden Nord" : "Kunden Süd");
        w[i]->setFocusPolicy(Qt::StrongFocus);
        w[i]->show();
        FensterGeladen(w[i].get());
    }
    haupt.show();
    const QList<QWidget*> geladen = GeladeneFenster();
    ASSERT_EQ(geladen.size(), 4);
    EXPECT_EQ(geladen[0], &haupt);

    // After the last window comes the first work window; the main window is in the list but is
    // skipped.
    NächstesFensterAktivieren(w[2].get());
    // Activation arrives as an event, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w[0].get()));
    NächstesFensterAktivieren(w[0].get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w[1].get()));

    // The second argument must occur in the title, and no title holds "West". The object name is
    // compared with case, the title part without, so "süd" finds "Kunden Süd" further down.
    EXPECT_FALSE(FensterNachVorne("Kunden", "West"));
    EXPECT_FALSE(FensterNachVorne("kunden"));
    w[1]->hide();
    EXPECT_TRUE(FensterNachVorne("Kunden", "süd"));
    EXPECT_TRUE(w[1]->isVisible());

    // A destroyed window leaves the list by itself, with no call to sign it off.
    w[2].reset();
    EXPECT_EQ(GeladeneFenster().size(), 3);
}

TEST(Fensterrahmen, PopupPositionInTwipsAndFixedFrame) {
    QWidget fenster;
    fenster.setGeometry(100, 80, 400, 300);
    auto* feld = new QWidget(&fenster);
    feld->setGeometry(20, 30, 50, 10);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    // An inch has 1440 twips, so 96 DPI gives 15 twips per pixel.
    const double tx = 1440.0 / fenster.logicalDpiX(), ty = 1440.0 / fenster.logicalDpiY();
    // The field starts at 20, 30 and is 10 high, so its lower left corner is at 20, 40, where the
    // popup goes when the last argument is false.
    const QPoint unten = fenster.mapToGlobal(QPoint(20, 40));
    int x = -1, y = -1;
    PopupPositionErmitteln(&fenster, feld, x, y, false);
    EXPECT_EQ(x, std::lround(unten.x() * tx));
    EXPECT_EQ(y, std::lround(unten.y() * ty));
    const QPoint ecke = fenster.mapToGlobal(QPoint(20, 30));
    PopupPositionErmitteln(&fenster, feld, x, y, true);
    // With true the popup starts from the upper left corner, moved by the frame size divided by
    // 2.5; a frame 400 pixels wide at 15 twips gives 2400.
    EXPECT_EQ(x, std::lround(ecke.x() * tx + fenster.frameGeometry().width() * tx / 2.5));
    EXPECT_EQ(y, std::lround(ecke.y() * ty + fenster.frameGeometry().height() * ty / 2.5));

    // A fixed frame is made by setting minimum and maximum to the same size. Releasing it must
    // restore Qt's defaults for both, or the window could not be resized.
    FensterRahmenVeränderbar(&fenster, false);
    EXPECT_EQ(fenster.minimumSize(), fenster.maximumSize());
    FensterRahmenVeränderbar(&fenster, true);
    EXPECT_EQ(fenster.minimumSize(), QSize(0, 0));
    EXPECT_EQ(fenster.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
