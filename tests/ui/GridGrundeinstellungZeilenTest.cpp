/*
 * Runs GridGrundeinstellung for grid code 1000 over one fixed list of line fields and compares the
 * column set it returns with literal expectations. Most tests go through the shared
 * Grundeinstellung helper, which builds plain columns, adds the heading styles and passes a width
 * of 10000. The style test makes the call itself, because it has to plant styles in the starting
 * set first. Each call starts from a new column set, so no test depends on what another one left
 * behind.
 */
#include "platform/jet/Constants.h"
#include "ui/GridGrundeinstellungTest.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using namespace test;

// The fields of a transaction line as the line grid's recordset delivers them.
QList<FeldTyp> Zeilenfelder() {
    QList<FeldTyp> f;
    // The umlaut in UStSchlüssel is why the names pass through fromUtf8. Column lookups later use
    // the same spelling.
    for (const char* n : {"Nummer", "ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "Warengruppe", "SerienNr", "Bestellmenge",
                          "Liefermenge", "Mengeneinheit", "PreisProMenge", "Formel", "UStSchlüssel", "Rabatt", "EbeneNr",
                          "EinzelPreisNetto", "GesamtPreisNetto", "EinzelPreisBrutto", "GesamtPreisBrutto", "ArtikelEinzelGewicht",
                          "ArtikelGesamtGewicht", "Provision", "Provision2"})
        f.append({QString::fromUtf8(n), jet::dbDouble});
    // Nummer alone is a long. The rest are doubles, even Bezeichnung and SerienNr, so no
    // expectation below can rest on a text type.
    f[0].Typ = jet::dbLong;
    return f;
}

// Visible columns left to right as "caption width" with the caption's line break as "|".
QStringList Spaltenbild(const grid::ColumnSet& s) {
    QStringList r;
    // displayOrder yields indexes into the collection, so the position on screen and the index in
    // columns can differ.
    for (int i : s.displayOrder())
        if (s.columns[i].visible)
            r.append(QString(s.columns[i].caption).replace("\r\n", "|") + " " + QString::number(s.columns[i].width));
    return r;
}

TEST(GridGrundeinstellungZeilenTest, EveryPresetShowsItsColumnsAndWidths) {
    struct Fall {
        qint16 vorgabe;
        bool sonder;
        QStringList bild;
    };
    // Eight presets, with preset 7 listed a second time because the special flag gives it a
    // different set: no "Ze" column, but the two Provision columns. The widths in a row add up to
    // between 8500 and 9000, for example 400+400+1100+3500+1100+1400+700 = 8600 for preset 0, so
    // they stay below the 10000 passed in.
    const QList<Fall> fälle = {
        {0, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 3500", "Liefer|menge 1100", "Einzel|netto 1400", "Gesamt|netto 700"}},
        {1, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 2500", "Bestell|menge 1000", "Liefer|menge 1000", "USt 400",
                    "Einzel|netto 1100", "Gesamt|netto 600"}},
        {2, false, {"Ze 300", "Art 300", "Artikel 800", "Bezeichnung 1900", "SerienNr 700", "Bestell|menge 700", "Liefer|menge 700",
                    "ME 600", "PE 500", "Formel 600", "USt 300", "Einzel|netto 900", "Gesamt|netto 700"}},
        {3, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 2500", "Bestell|menge 800", "Liefer|menge 1000", "USt 400",
                    "Rabatt 600", "Einzel|netto 1000", "Gesamt|netto 600"}},
        {4, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 2500", "Bestell|menge 800", "Liefer|menge 1000", "USt 400",
                    "Ebene 500", "Einzel|netto 1000", "Gesamt|netto 600"}},
        {5, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 2500", "Bestell|menge 600", "Liefer|menge 1000", "Maße 800",
                    "USt 400", "Einzel|netto 1000", "Gesamt|netto 600"}},
        {6, false, {"Ze 400", "Art 400", "Artikel 1100", "Bezeichnung 2500", "Liefer|menge 800", "Einzel Gewicht 800",
                    "Gesamt Gewicht 800", "Einzel|netto 1100", "Gesamt|netto 700"}},
        {7, false, {"Ze 300", "Art 300", "Artikel 800", "Bezeichnung 1900", "Warengruppe 900", "Bestell|menge 600",
                    "Liefer|menge 600", "ME 600", "PE 500", "Formel 600", "USt 300", "Einzel|netto 900", "Gesamt|netto 700"}},
        {7, true, {"Art 300", "Artikel 1100", "Code 700", "Bezeichnung 2900", "Liefer|menge 700", "USt 300", "Einzel|netto 900",
                   "Gesamt|netto 900", "Provision 900", "Provision2 300"}},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(Spaltenbild(Grundeinstellung(1000, Zeilenfelder(), Werte(false, f.vorgabe, f.sonder))), f.bild)
            << "preset " << f.vorgabe << (f.sonder ? " special" : "");
}

TEST(GridGrundeinstellungZeilenTest, PresetsOutsideZeroToSevenGiveTheCompactSet) {
    // The reference is the result of preset 1, not a literal list. A change to that preset
    // therefore needs editing only in the table of the test above.
    const QStringList kompakt = Spaltenbild(Grundeinstellung(1000, Zeilenfelder(), Werte(false, 1)));
    for (qint16 v : {-1, 8, 9})
        EXPECT_EQ(Spaltenbild(Grundeinstellung(1000, Zeilenfelder(), Werte(false, v))), kompakt) << "preset " << v;
}

TEST(GridGrundeinstellungZeilenTest, PricesFollowTheGrossMode) {
    const grid::ColumnSet brutto = Grundeinstellung(1000, Zeilenfelder(), Werte(true, 1));
    // Preset 1 shows seven columns before the prices (ZeilenNr to UStSchlüssel), so mid(7) leaves
    // just the price pair.
    EXPECT_EQ(Sichtbar(brutto).mid(7), QStringList({"EinzelPreisBrutto", "GesamtPreisBrutto"}));
    EXPECT_EQ(brutto.column("EinzelPreisBrutto")->caption, "Einzel\r\nbrutto");
    EXPECT_EQ(brutto.column("GesamtPreisBrutto")->caption, "Gesamt\r\nbrutto");
    const grid::Column* netto = brutto.column("EinzelPreisNetto");
    EXPECT_FALSE(netto->visible);
    EXPECT_EQ(netto->caption, "Einzel\r\nnetto") << "the hidden pair carries the other word";
    // Hidden or not, a price column gets its caption and format.
    EXPECT_EQ(netto->numberFormat, "Format2");
    EXPECT_EQ(brutto.column("GesamtPreisNetto")->caption, "Gesamt\r\nnetto");
    EXPECT_EQ(brutto.column("EinzelPreisBrutto")->numberFormat, "Format2");
}

TEST(GridGrundeinstellungZeilenTest, ColumnSettingsAndGridSwitches) {
    for (qint16 v = 0; v <= 7; ++v) {
        // Even presets run in gross mode and odd ones in net mode, so both total columns get their
        // turn at the lock check, but each preset is seen in one mode only.
        const grid::ColumnSet s = Grundeinstellung(1000, Zeilenfelder(), Werte(v % 2 == 0, v));
        EXPECT_TRUE(s.column(v % 2 == 0 ? "GesamtPreisBrutto" : "GesamtPreisNetto")->locked) << "preset " << v;
        EXPECT_TRUE(s.column("ZeilenNr")->locked);
        EXPECT_FALSE(s.column("Bezeichnung")->locked);
        EXPECT_TRUE(s.springMode && s.extendRightColumn && !s.allowColSelect);
        EXPECT_EQ(s.headLines, 2);
    }
    // Preset 6 is the one that shows the weight columns. It hides UStSchlüssel, Bestellmenge,
    // Mengeneinheit and PreisProMenge, so the checks on those also prove that alignment, format
    // and caption are set regardless of visibility.
    const grid::ColumnSet s = Grundeinstellung(1000, Zeilenfelder(), Werte(false, 6));
    EXPECT_EQ(s.column("ZeilenNr")->alignment, grid::AlignCenter);
    EXPECT_EQ(s.column("Zeilenart")->alignment, grid::AlignCenter);
    EXPECT_EQ(s.column("UStSchlüssel")->alignment, grid::AlignCenter);
    EXPECT_EQ(s.column("Liefermenge")->alignment, grid::AlignRight) << "the type's alignment stays";
    EXPECT_TRUE(s.column("Bezeichnung")->wrap);
    EXPECT_EQ(s.column("Bestellmenge")->numberFormat, "Format3");
    EXPECT_EQ(s.column("Liefermenge")->numberFormat, "Format3");
    EXPECT_EQ(s.column("ArtikelEinzelGewicht")->numberFormat, "Format4");
    EXPECT_EQ(s.column("ArtikelGesamtGewicht")->numberFormat, "Format4");
    EXPECT_EQ(s.column("Mengeneinheit")->caption, "ME");
    EXPECT_EQ(s.column("PreisProMenge")->caption, "PE");
    // Preset 3 is the one that shows Rabatt. The column set here is a temporary that ends with the
    // statement, so the pointer from column() must not be kept.
    EXPECT_EQ(Grundeinstellung(1000, Zeilenfelder(), Werte(false, 3)).column("Rabatt")->numberFormat, "##.00");
    for (const grid::Column& c : s.columns) EXPECT_EQ(c.headingStyle, "Heading") << "no sort indicator";
}

TEST(GridGrundeinstellungZeilenTest, SumLinesBlueDiscountLinesRedAndExistingStylesKept) {
    grid::ColumnSet start = MitSortStilen(Spalten(Zeilenfelder()));
    // Both changes must come before the call: the new styles take over the back colour of Normal,
    // and Summe has to exist already to be left alone.
    start.style(grid::styles::Normal)->backColor = 0xFFFFEE;
    start.ensureStyle("Summe").foreColor = 0x00FF00;
    const grid::ColumnSet s = GridGrundeinstellung(1000, start, Zeilenfelder(), "", "", false, 10000, Werte());
    struct Fall {
        QString name;
        qint64 schrift, hintergrund;
    };
    // Colours have red in the high byte, so 0x0000FF is blue and 0xFF0000 red. Summe keeps its
    // green and has no back colour, while the styles created by the call show 0xFFFFEE from
    // Normal.
    const QList<Fall> fälle = {
        {"Artikel", grid::kNoColour, 0xFFFFEE}, {"Text", grid::kNoColour, 0xFFFFEE},    {"Zwischensumme", 0x0000FF, 0xFFFFEE},
        {"Summe", 0x00FF00, grid::kNoColour},   {"Aufschlag", grid::kNoColour, 0xFFFFEE}, {"Abschlag", 0xFF0000, 0xFFFFEE},
    };
    for (const Fall& f : fälle) {
        const grid::Style* stil = s.style(f.name);
        // Stops the test before a null style is dereferenced below.
        ASSERT_TRUE(stil) << f.name.toStdString();
        EXPECT_EQ(stil->foreColor, f.schrift) << f.name.toStdString();
        EXPECT_EQ(stil->backColor, f.hintergrund) << f.name.toStdString();
    }
    EXPECT_EQ(s.style("Abschlag")->parent, "Normal");
    EXPECT_EQ(s.style("Summe")->parent, "") << "an existing style is left as it was";
}

} // namespace
} // namespace zarfin
