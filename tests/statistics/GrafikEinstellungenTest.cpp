// What a chart keeps in ZARFIN.INI: the shared colours and angles and the
// style and switches per storage title, including what a reader must refuse.
#include "statistics/GrafikEinstellungen.h"

#include <QRegularExpression>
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
    // The text form uses decimal colours, so 0x808080 is written as 8421504, and the German words
    // for true and false.
    EXPECT_EQ(GrafikVorgabenText(standard), "16777215;30;60;Falsch;8421504");

    // The defaults belong to the empty text as a whole: once a text exists, a missing field reads
    // as 0 or false, so the gradient colour is 0 here and not 0x808080.
    const GrafikVorgaben drei = GrafikVorgabenAusText("255;45;90");
    EXPECT_EQ(drei.Hintergrundfarbe, 255);
    EXPECT_EQ(drei.Blickwinkel, 45);
    EXPECT_EQ(drei.Rotationswinkel, 90);
    EXPECT_FALSE(drei.Farbverlauf);
    EXPECT_EQ(drei.Verlaufsfarbe, 0);

    // An unreadable field becomes 0 or false and leaves its neighbours alone; 2,5 is valid because
    // the decimal sign is the comma.
    const GrafikVorgaben kaputt = GrafikVorgabenAusText("rot;steil;2,5;vielleicht;x");
    EXPECT_EQ(kaputt.Hintergrundfarbe, 0);
    EXPECT_EQ(kaputt.Blickwinkel, 0);
    EXPECT_FLOAT_EQ(kaputt.Rotationswinkel, 2.5f);
    EXPECT_FALSE(kaputt.Farbverlauf);
    EXPECT_EQ(kaputt.Verlaufsfarbe, 0);

    for (const char* wahr : {"Wahr", "True", "-1", "1"}) EXPECT_TRUE(GrafikVorgabenAusText(QString("0;0;0;") + wahr + ";0").Farbverlauf) << wahr;
    GrafikVorgaben v{65280, 12.5f, 300, true, 255};
    const GrafikVorgaben zurück = GrafikVorgabenAusText(GrafikVorgabenText(v));
    // Comparing the texts covers all five fields at once, including the fraction 12,5.
    EXPECT_EQ(GrafikVorgabenText(zurück), "65280;12,5;300;Wahr;255");
}

// The style list speaks German, one name per style; the chart takes a style
// for three-dimensional by its name's "3D".
TEST(GrafikEinstellungen, StyleNamesAreGermanAndKeepTheirDimension) {
    const QRegularExpression englisch(
        "Bar|Line|Area|Step|Combination|Horizontal|Clustered|Pie|Doughnut|Radar|Bubble|Hi-Lo|Surface|Contour|Scatter");
    QList<int> räumlich;
    for (int i = 0; i < GrafikStile().size(); ++i) {
        const QString& name = GrafikStile().at(i);
        EXPECT_FALSE(name.contains(englisch)) << name.toStdString();
        EXPECT_EQ(GrafikStile().count(name), 1) << name.toStdString();
        if (name.startsWith("3D")) räumlich << i;
        else EXPECT_TRUE(name.startsWith("2D")) << name.toStdString();
    }
    // A style is stored by its position in the list, so a changed order would give saved charts
    // another style.
    EXPECT_EQ(räumlich, (QList<int>{0, 2, 4, 6, 8, 10, 12, 13, 22, 23, 25, 26}));
    EXPECT_EQ(GrafikStile().at(0), "3D-Säulen");
    EXPECT_EQ(GrafikStile().at(14), "2D-Kreis");
}

TEST(GrafikEinstellungen, ViewPerTitleKeepsWhatTheListsRefuse) {
    ASSERT_EQ(GrafikStile().size(), 27);
    EXPECT_EQ(GrafikStile().at(26), "3D-XYZ");
    // Styles run from 0 to 26, so 27 and -1 fall back to 0. In -1;3;2;x the 3 becomes 1, the 2
    // stays and x reads as 0. Missing fields are 0, not the defaults passed in, and a fifth field
    // is dropped.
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
    // Windows keeps red in the lowest byte, so 255 is pure red, 0xFF0000 in RGB; a grey is the
    // same either way.
    EXPECT_EQ(WindowsFarbeAlsRgb(255), 0xFF0000u);
    EXPECT_EQ(RgbAlsWindowsFarbe(0x0000FF), 0xFF0000);
    EXPECT_EQ(WindowsFarbeAlsRgb(0x808080), 0x808080u);
}

} // namespace
} // namespace zarfin
