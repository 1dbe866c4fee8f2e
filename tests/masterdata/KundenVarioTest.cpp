// The layout of a person's variable table: its key per mask, the stored text
// read and written, and the columns it gives the grid.
#include "masterdata/KundenVario.h"
#include "platform/grid/ColumnSet.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

grid::ColumnSet varioSpalten() {
    return grid::plainColumns({"LfdNr", "KundenNr", "Variofeld1", "Variofeld2", "Variofeld3", "Variofeld4", "Variofeld5",
                               "Variofeld6"});
}

TEST(KundenVario, EveryMaskKeepsItsOwnLayoutKey) {
    EXPECT_EQ(VarioLayoutSchlüsselVon(0, "MaskeKundenA.TXT"), "KundenVarioTabelleMaskeKundenA.TXT");
    EXPECT_EQ(VarioLayoutSchlüsselVon(2, "MaskeKundenA.TXT"), "KundenVarioTabelleStandardmaske2");
}

TEST(KundenVario, TextIsReadAsStoredAndWrittenBack) {
    const VarioLayout vorgabe = VarioLayoutZerlegen(VarioLayoutVorgabe);
    EXPECT_EQ(vorgabe.titel, "Kunden-Variotabelle");
    EXPECT_EQ(vorgabe.spalten[5], "Vario 6");
    EXPECT_EQ(vorgabe.ausblenden[2], false);
    EXPECT_EQ(vorgabe.ausblenden[3], true);
    EXPECT_EQ(VarioLayoutText(vorgabe), VarioLayoutVorgabe);

    // Nothing is escaped: a "|" in the title shifts the captions into the flags.
    const VarioLayout verschoben = VarioLayoutZerlegen("A|B|x;y|1;1;1;1;1;1");
    EXPECT_EQ(verschoben.titel, "A");
    EXPECT_EQ(verschoben.spalten[0], "B");
    EXPECT_EQ(verschoben.spalten[1], "");
    EXPECT_FALSE(verschoben.ausblenden[0].has_value());

    // Missing parts are empty; a flag without a value is stored as shown.
    const VarioLayout kurz = VarioLayoutZerlegen("Nur Titel");
    EXPECT_EQ(kurz.titel, "Nur Titel");
    EXPECT_EQ(VarioLayoutText(kurz), "Nur Titel|;;;;;|0;0;0;0;0;0");
}

TEST(KundenVario, ShownColumnsShareTheGridWidth) {
    const Feldgröße keineGröße = [](const QString&) { return 0; };
    struct Fall {
        QString text;
        int sichtbar, breite, letzte;
    };
    const Fall fälle[] = {
        {VarioLayoutVorgabe, 3, 3183, 4},
        {"T|a;b;c;d;e;f|0;0;0;0;0;0", 6, 1516, 7},
        {"T|a;b;c;d;e;f|1;1;1;1;1;1", 0, 0, -1},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.text.toStdString());
        grid::ColumnSet s = varioSpalten();
        s.extendRightColumn = true;
        EXPECT_EQ(VarioSpaltenSetzen(s, VarioLayoutZerlegen(f.text), 10000, keineGröße), f.letzte);
        int sichtbar = 0;
        for (const grid::Column& c : s.columns)
            if (c.visible) {
                ++sichtbar;
                EXPECT_EQ(c.width, f.breite) << c.dataField.toStdString();
            }
        EXPECT_EQ(sichtbar, f.sichtbar);
        EXPECT_FALSE(s.extendRightColumn);
    }
    // Captions and title come from the layout; an empty flag leaves the column as it was;
    // a cell takes no more characters than its field, hidden or not.
    grid::ColumnSet s = varioSpalten();
    s.columns[7].visible = false;
    VarioSpaltenSetzen(s, VarioLayoutZerlegen("Titel|Farbe;;;;;Größe|1;0;0;0;0;"), 10000,
                       [](const QString& feld) { return feld.startsWith("Variofeld") ? 250 : 20; });
    EXPECT_EQ(s.caption, "Titel");
    EXPECT_FALSE(s.column("Variofeld1")->visible);
    EXPECT_EQ(s.column("Variofeld2")->caption, "");
    EXPECT_FALSE(s.column("Variofeld6")->visible);
    EXPECT_EQ(s.column("Variofeld6")->caption, "Größe");
    EXPECT_FALSE(s.column("KundenNr")->visible);
    EXPECT_EQ(s.column("Variofeld1")->dataWidth, 250);
    EXPECT_EQ(s.column("Variofeld3")->dataWidth, 250);
}

} // namespace
} // namespace zarfin
