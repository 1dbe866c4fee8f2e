// What a chart keeps in ZARFIN.INI: the shared colours and angles and the
// style and switches per storage title, including what a reader must refuse.
#include "statistics/GrafikEinstellungen.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(GrafikEinstellungen, VorgabenDefaultsShortAndUnreadableFields) {
    const GrafikVorgaben standard = GrafikVorgabenAusText("");
    EXPECT_EQ(standard.Hintergrundfarbe, 16777215);
    EXPECT_EQ(standard.Blickwinkel, 30);
    EXPECT_EQ(standard.Rotationswinkel, 60);
    EXPECT_FALSE(standard.Farbverlauf);
    EXPECT_EQ(standard.Verlaufsfarbe, 0x808080);
    EXPECT_EQ(GrafikVorgabenText(standard), "16777215;30;60;Falsch;8421504");

    const GrafikVorgaben drei = GrafikVorgabenAusText("255;45;90");
    EXPECT_EQ(drei.Hintergrundfarbe, 255);
    EXPECT_EQ(drei.Blickwinkel, 45);
    EXPECT_EQ(drei.Rotationswinkel, 90);
    EXPECT_FALSE(drei.Farbverlauf);
    EXPECT_EQ(drei.Verlaufsfarbe, 0);

    const GrafikVorgaben kaputt = GrafikVorgabenAusText("rot;steil;2,5;vielleicht;x");
    EXPECT_EQ(kaputt.Hintergrundfarbe, 0);
    EXPECT_EQ(kaputt.Blickwinkel, 0);
    EXPECT_FLOAT_EQ(kaputt.Rotationswinkel, 2.5f);
    EXPECT_FALSE(kaputt.Farbverlauf);
    EXPECT_EQ(kaputt.Verlaufsfarbe, 0);

    for (const char* wahr : {"Wahr", "True", "-1", "1"}) EXPECT_TRUE(GrafikVorgabenAusText(QString("0;0;0;") + wahr + ";0").Farbverlauf) << wahr;
    GrafikVorgaben v{65280, 12.5f, 300, true, 255};
    const GrafikVorgaben zurück = GrafikVorgabenAusText(GrafikVorgabenText(v));
    EXPECT_EQ(GrafikVorgabenText(zurück), "65280;12,5;300;Wahr;255");
}

TEST(GrafikEinstellungen, ViewPerTitleKeepsWhatTheListsRefuse) {
    ASSERT_EQ(GrafikStile().size(), 27);
    EXPECT_EQ(GrafikStile().at(26), "3D XYZ");
    struct Fall {
        QString text;
        QString ansicht;
    } fälle[] = {
        {"", "0;1;1;1"},          {"26;0;1;0", "26;0;1;0"}, {"27;0;0;0", "0;0;0;0"},
        {"-1;3;2;x", "0;1;2;0"},  {"5", "5;0;0;0"},         {"7;1;0;1;mehr", "7;1;0;1"},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(GrafikAnsichtText(GrafikAnsichtAusText(f.text, GrafikAnsicht{})), f.ansicht) << f.text.toStdString();
}

TEST(GrafikEinstellungen, WindowsColoursSwapRedAndBlue) {
    EXPECT_EQ(WindowsFarbeAlsRgb(255), 0xFF0000u);
    EXPECT_EQ(RgbAlsWindowsFarbe(0x0000FF), 0xFF0000);
    EXPECT_EQ(WindowsFarbeAlsRgb(0x808080), 0x808080u);
}

} // namespace
} // namespace zarfin
