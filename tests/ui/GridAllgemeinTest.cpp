/*
 * Checks the grid helpers that work on a plain column set or on strings, without opening a window.
 * The sort tests follow the sort from heading clicks into field, direction and heading style, and
 * back from the heading styles into field and direction. The rest covers menu entries, drop-down
 * sizes, the stored page set-up, status texts and the column table, which is read from a column
 * set, edited and written back. Some helpers read global settings, so those tests set them first.
 */
#include <array>
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "ui/GridAllgemein.h"
#include "ui/GridSortierung.h"
#include "ui/SpaltenTabelle.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using grid::Column;
using grid::ColumnSet;

// Builds one column for each way a sort field is formed: Nummer has a table tag and sorts as
// Artikel.Nummer, Suchname has none and stays bare, and Mahnstufe sorts by the expression in
// defaultValue. The fourth, Text, serves as the memo column that cannot be sorted.
ColumnSet dreiSpalten() {
    ColumnSet s;
    s.columns.resize(4);
    s.columns[0].dataField = "Nummer";
    s.columns[0].tableTag = "Artikel";
    s.columns[1].dataField = "Suchname";
    s.columns[2].dataField = "Mahnstufe";
    s.columns[2].defaultValue = "Rechnungsbuch.Mahnstufe";
    s.columns[3].dataField = "Text";
    return s;
}

// The direction turns only when the clicked column is already the sorted one. From Nummer DESC the
// clicks on 1, 1, 2, 2, 0 give DESC, ASC, ASC, DESC, DESC. A refused click returns false and
// leaves the field as it was.
TEST(GridSortierungTest, HeadingClicksChooseFieldAndTurnDirection) {
    ColumnSet s = dreiSpalten();
    QString feld = "Nummer", richtung = "DESC";
    ASSERT_TRUE(GridKopfKlick(s, 1, jet::dbText, feld, richtung));
    EXPECT_EQ(feld, "Suchname");
    EXPECT_EQ(richtung, "DESC") << "another column keeps the direction";
    EXPECT_EQ(s.columns[1].headingStyle, "Absteigend");
    EXPECT_EQ(s.columns[0].headingStyle, "Heading");
    ASSERT_TRUE(GridKopfKlick(s, 1, jet::dbText, feld, richtung));
    EXPECT_EQ(richtung, "ASC");
    EXPECT_EQ(s.columns[1].headingStyle, "Aufsteigend");
    ASSERT_TRUE(GridKopfKlick(s, 2, jet::dbInteger, feld, richtung));
    EXPECT_EQ(feld, "Rechnungsbuch.Mahnstufe");
    ASSERT_TRUE(GridKopfKlick(s, 2, jet::dbInteger, feld, richtung));
    EXPECT_EQ(richtung, "DESC") << "the sort expression counts as the sorted column";
    ASSERT_TRUE(GridKopfKlick(s, 0, jet::dbText, feld, richtung));
    EXPECT_EQ(feld, "Artikel.Nummer");

    const QString vorher = feld;
    EXPECT_FALSE(GridKopfKlick(s, 3, jet::dbMemo, feld, richtung)) << "memo";
    s.columns[1].locked = true;
    EXPECT_FALSE(GridKopfKlick(s, 1, jet::dbText, feld, richtung)) << "locked";
    s.columns[1].locked = false;
    s.allowColSelect = true;
    EXPECT_FALSE(GridKopfKlick(s, 1, jet::dbText, feld, richtung)) << "design mode";
    EXPECT_EQ(feld, vorher);
}

TEST(GridSortierungTest, SortStylesAreAddedOnceAndTheSortIsReadFromTheHeadings) {
    // The picture path of a sort style is built from this global, so it has to be set before the
    // first call that adds the styles.
    GrafikOrdner = "/prog/Grafik/";
    ColumnSet s = dreiSpalten();
    QString feld = "Nummer", richtung = "ASC";
    GridSortierungAnzeigen(s, feld, richtung);
    EXPECT_EQ(feld, "Nummer") << "no sort style: the caller's sort stays";
    ASSERT_TRUE(s.style("Absteigend"));
    EXPECT_EQ(s.style("Absteigend")->picture, "/prog/Grafik/SortAbsteigend.bmp");
    s.style("Aufsteigend")->backColor = 0x123456;
    s.columns[2].headingStyle = "Absteigend";
    // Now a heading carries a sort style, so the call overwrites the caller's Nummer and ASC with
    // what the heading says.
    GridSortierungAnzeigen(s, feld, richtung);
    EXPECT_EQ(feld, "Rechnungsbuch.Mahnstufe");
    EXPECT_EQ(richtung, "DESC");
    EXPECT_EQ(s.style("Aufsteigend")->backColor, 0x123456) << "an existing style is not changed";
    EXPECT_EQ(s.styles.size(), 2);
    s.columns[2].headingStyle = "Heading";
    s.columns[0].headingStyle = "Aufsteigend";
    GridSortierungAnzeigen(s, feld, richtung);
    EXPECT_EQ(feld, "Artikel.Nummer");
    ComboSortierungAnzeigen(s, feld, richtung);
    EXPECT_EQ(feld, "Nummer") << "a drop-down list sorts by the data field";
    EXPECT_EQ(richtung, "ASC");
}

TEST(GridAllgemeinTest, PopupEntries) {
    SperreMaskenGenerator = false;
    ErweiterteBuchstabenSucheAktiv = true;
    EXPECT_EQ(TabellenFunktionenEinträge(true, true, true, false),
              QStringList({"Tabellen-Designer aufrufen;Generator;", "Design-Modus;Gestalten;;1", "Tabelle ausdrucken;Drucken",
                           "Erweiterte Buchstabensuche;Suchen;;1", "", "Abbruch;Ende"}));
    SperreMaskenGenerator = true;
    // The search setting is still on here, so the missing search entry does not come from that
    // setting. The lock puts a 1 into the third part of the two designer entries.
    EXPECT_EQ(TabellenFunktionenEinträge(false, true, false, false),
              QStringList({"Tabellen-Designer aufrufen;Generator;1", "Design-Modus;Gestalten;1;0", "", "Abbruch;Ende"}));
}

TEST(GridAllgemeinTest, DropDownWidthsAndHeights) {
    ColumnSet s;
    s.columns.resize(4);
    for (int i = 0; i < 4; ++i) s.columns[i].width = std::array{1000, 1200, 800, 5000}[i];
    s.columns[3].visible = false;
    // The visible columns add up to 1000 + 1200 + 800 = 3000 and the result is 350 more; the
    // hidden column of 5000 does not count. A limit of 3000 then cuts the 3350 down.
    EXPECT_EQ(ComboBreite(s, 5000), 3350);
    EXPECT_EQ(ComboBreite(s, 3000), 3000);
    EXPECT_EQ(ComboBreite(s, 0), 3350) << "a limit never set is no limit";
    s.columns[1].width = 1000;
    // The columns now add up to 2800, and 50 more gives 2850, below the limit of 3000. Of 40 rows
    // at most 12 are shown, and 2.4 more gives 14.4; with 5 rows it is 7.4.
    DropDownGröße g = DropDownGrößeBerechnen(s, 3000, 40, 12);
    EXPECT_DOUBLE_EQ(g.Breite, 2850);
    EXPECT_DOUBLE_EQ(g.Zeilen, 14.4);
    EXPECT_DOUBLE_EQ(DropDownGrößeBerechnen(s, 9000, 5, 12).Zeilen, 7.4);
}

TEST(GridAllgemeinTest, StoredPageSetUp) {
    EXPECT_FALSE(SeitenaufbauLesen(""));
    Seitenaufbau s = *SeitenaufbauLesen("1440;1440;1440;1440;2;");
    EXPECT_EQ(s.Rand[0], 1440);
    EXPECT_EQ(s.Ausrichtung, 2);
    EXPECT_EQ(SeitenaufbauText(s), "1440;1440;1440;1440;2;");
    // Parts that are absent at the end leave the alignment at 0 and the paper empty.
    s = *SeitenaufbauLesen("10;x;2.5;3.5");
    EXPECT_EQ(s.Rand[1], 0) << "no leading number";
    EXPECT_EQ(s.Rand[2], 2) << "a half goes to the even neighbour";
    EXPECT_EQ(s.Rand[3], 4);
    EXPECT_EQ(s.Ausrichtung, 0);
    EXPECT_EQ(s.Papier, "");
}

TEST(GridAllgemeinTest, StatusHelpAndQuestion) {
    // The caption's line break is dropped without a blank in its place.
    EXPECT_EQ(GridStatushilfe(true, false, "Such-\r\nname", "Blättern"), "Sucheingabe für: Such-name");
    EXPECT_EQ(GridStatushilfe(false, true, "Menge", "Blättern"), "Dateneingabe: Menge");
    EXPECT_EQ(GridStatushilfe(false, false, "Menge", "Blättern"), "Blättern");
    EXPECT_EQ(MarkierenFrage(10000), "Es sind bereits 10000 Datensätze markiert. Soll weiter markiert werden?");
}

TEST(SpaltenTabelleTest, ReadsAddsMissingFieldsMovesAndWritesBack) {
    ColumnSet s = dreiSpalten();
    s.columns[0].order = 1;
    s.columns[1].order = 0;
    s.columns[1].bold = true;
    s.columns[3].caption = "Zwei\r\nZeilen";
    // SUCHNAME finds the existing Suchname column despite its case, so Preis alone is added and 4
    // columns become 5 rows.
    grid::DatenArray t = SpaltenTabelleLesen(s, {"Nummer", "SUCHNAME", "Preis"}, false);
    ASSERT_EQ(t.Count(1), 5);
    EXPECT_EQ(t.Value(0, ZelleSchlüssel).toString(), "Suchname") << "rows in display order";
    EXPECT_EQ(t.Value(4, ZelleSchlüssel).toString(), "Preis");
    EXPECT_FALSE(t.Value(4, ZelleSichtbar).toBool());
    EXPECT_EQ(s.columns.size(), 5) << "the field is added to the control as a hidden column";
    EXPECT_EQ(SpalteVerschieben(t, 0, true), 0) << "up on the first row";
    EXPECT_EQ(SpalteVerschieben(t, 4, true), 3);
    EXPECT_EQ(t.Value(3, ZelleSchlüssel).toString(), "Preis");
    t.setValue(3, ZelleSichtbar, true);
    t.setValue(3, ZelleTitel, "Preis\r\nnetto");
    // Writing back turns the row number into the column's order and leaves its index alone: Preis
    // stays columns[4] but gets order 3, and Text, pushed down by the move, gets order 4.
    SpaltenTabelleSchreiben(t, s, false);
    EXPECT_TRUE(s.columns[4].visible);
    EXPECT_EQ(s.columns[4].order, 3);
    EXPECT_EQ(s.columns[3].order, 4);
    EXPECT_EQ(s.columns[4].caption, "Preis\r\nnetto");
    EXPECT_TRUE(s.columns[1].bold);
}

} // namespace
} // namespace zarfin
