/*
 * Checks the entry texts of the picture context menus, in which semicolons part the caption from
 * its settings: a 1 in the third field greys the entry, one in the fourth ticks it.
 */
#include "core/Grafikmenüs.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(Grafikmenüs, EntriesTickTheCurrentPositionAndDisableAnEmptyClipboard) {
    const QStringList intern = GrafikfeldMenüEinträge(false, true, 11);
    ASSERT_EQ(intern.size(), 10);
    EXPECT_EQ(intern[1], "Grafik aus Zwischenablage &einfügen;;1");
    EXPECT_EQ(intern[7], "gez&oomt anzeigen;;;1");
    EXPECT_EQ(intern[9], "Grafikfenster &anzeigen");
    // Without the entry for the picture window the list is one shorter and ends in an empty text;
    // position 4 moves the tick to the centred entry.
    const QStringList ohneFenster = GrafikfeldMenüEinträge(true, false, 4);
    ASSERT_EQ(ohneFenster.size(), 9);
    EXPECT_EQ(ohneFenster[1], "Grafik aus Zwischenablage &einfügen");
    EXPECT_EQ(ohneFenster[6], "&zentriert anzeigen;;;1");
    EXPECT_EQ(ohneFenster[8], "");
    const QStringList datei = GrafikdateiMenüEinträge(9);
    ASSERT_EQ(datei.size(), 9);
    EXPECT_EQ(datei[0], "Grafik aus &Datei einfügen;Dateiöffnen");
    EXPECT_EQ(datei[3], "&gestreckt anzeigen;;;1");
}
