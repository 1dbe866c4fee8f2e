/*
 * Holds the built-in masks to their expected content, from the loaded state down to the raw text
 * lines. A mask is loaded through MaskeLaden by kind and format, and the tests look at its counts,
 * page titles, rectangles and single fields. One test also writes each catalogue mask to a file
 * and reads it back, so loading and saving must agree on the line format. Others call
 * Standardmaske and MaskeLesen directly, to pin the text itself and the rules by which a format or
 * a user's file is chosen. Elements count from 1 and pages from 0, where page 0 lies outside the
 * tab strip and has no title.
 */
#include "MaskenUmgebung.h"

#include "core/ZahlenFormate.h"
#include "masks/Maske.h"
#include "masks/Standardmasken.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The expected numbers for one mask. The size of titel is also the highest page number, so an
// empty list means that every element lies on page 0.
struct Katalogeintrag {
    const char* name;
    int stammArt;
    int format;
    int elemente;
    QStringList titel;
    bool mehrzeilig = false;
    int seitenProZeile = 0;
};

const Katalogeintrag kKatalog[] = {
    {"Artikel Maximal",
     1,
     1,
     60,
     {"&1. Allgemeines", "&2. EK", "&3. Sonderpreise", "&4. Stückliste", "&5. Sonstiges"}},
    {"Artikel Kompakt", 1, 2, 38, {"&1. Allgemeines", "&2. EK/Sonderpreise"}},
    {"Artikel Minimal", 1, 3, 23, {}},
    {"Kunden Maximal",
     2,
     1,
     84,
     {"&1-Allgemeines", "&2-Tel/Bank", "&3-Sonderpreise", "&4-Serien-Nr/Vario", "&5-Anschrift",
      "&6-Sonstiges"},
     true,
     3},
    {"Kunden Kompakt", 2, 2, 70, {"&1-Allgemeines", "&2-Tel/Bank", "&3-Sonstiges"}},
    {"Kunden Minimal", 2, 3, 45, {"&1-Allgemeines", "&2-Sonstiges"}},
    {"Textbausteine", 4, 1, 5, {}},
};

// Loads a mask without naming a user's file, so format 0 falls back to what the kind has built in.
// StammName plays its part later, when the test forms a file name from it.
MaskenZustand standard(int stammArt, int format) {
    MaskenZustand m;
    m.StammArt = stammArt;
    m.StammName = stammArt == 1 ? "Artikel" : stammArt == 2 ? "Kunden" : "Textbaustein";
    m.Maskenformat = format;
    MaskeLaden(m);
    return m;
}

// Gives 0 both for a mask without elements and for one that has page 0 only.
int höchsteSeite(const MaskenZustand& m) {
    int seite = 0;
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e)
        seite = std::max<int>(seite, m.MaskenElemente[e].Seite);
    return seite;
}

} // namespace

class Standardmasken : public test::MaskenUmgebung {};

TEST_F(Standardmasken, EachMaskGivesItsCatalogueCountsAlsoAfterAWriteAndRead) {
    for (const Katalogeintrag& k : kKatalog) {
        MaskenZustand m = standard(k.stammArt, k.format);
        EXPECT_EQ(m.Maskenformat, k.format) << k.name;
        EXPECT_EQ(m.MaskenElementAnzahl, k.elemente) << k.name;
        // The titles are held as one string: two pages read "&1-Allgemeines|&2-Sonstiges", and a
        // mask without pages has an empty string.
        EXPECT_EQ(m.MaskenKopf.SeitenTitel, k.titel.join('|')) << k.name;
        // Equality says two things: no element lies on a page without a title, and the last titled
        // page is not empty.
        EXPECT_EQ(höchsteSeite(m), k.titel.size()) << k.name;
        EXPECT_EQ(m.MaskenKopf.Mehrzeilig, k.mehrzeilig) << k.name;
        EXPECT_EQ(m.MaskenKopf.SeitenProZeile, k.seitenProZeile) << k.name;

        // The page loop at the end of this round runs up to this count.
        m.SeitenAnzahl = SeitenTitelAnzahl(m.MaskenKopf);
        // Kind and format together give each catalogue entry a file of its own, such as
        // "MaskeArtikel2.TXT", so no round reads what another one wrote.
        m.Benutzermaskendatei = QString("Maske%1%2.TXT").arg(m.StammName).arg(k.format);
        const MaskenKopfSatz& kopf = m.MaskenKopf;
        // The rectangle of the tab strip is handed over apart from the state. The rest of the
        // round reads this file, so a failed write ends the test here.
        ASSERT_TRUE(MaskeSpeichern(m, {kopf.TabLeft, kopf.TabTop, kopf.TabWidth, kopf.TabHeight})) << k.name;
        MaskenZustand gelesen;
        gelesen.StammArt = k.stammArt;
        // Format 0 together with the name of an existing file selects the user's file instead of a
        // built-in mask.
        gelesen.Maskenformat = 0;
        gelesen.Benutzermaskendatei = m.Benutzermaskendatei;
        MaskeLaden(gelesen);
        EXPECT_EQ(gelesen.Maskenformat, 0) << k.name;
        // A wrong count does not stop the test, which is why the following loop is bounded by both
        // counts and never reads past the shorter list.
        EXPECT_EQ(gelesen.MaskenElementAnzahl, k.elemente) << k.name;
        // Positions of more than seven digits ("43,847709") are rounded once, so lines are compared.
        for (int e = 1; e <= k.elemente && e <= gelesen.MaskenElementAnzahl; ++e)
            EXPECT_EQ(MaskenElementZeile(gelesen.MaskenElemente[e]), MaskenElementZeile(m.MaskenElemente[e]))
                << k.name;
        EXPECT_EQ(SeitenTitelAnzahl(gelesen.MaskenKopf), k.titel.size()) << k.name;
        // Starts at 0, because page 0 has its own line of position, alignment, colour and effect
        // although it has no title.
        for (int p = 0; p <= m.SeitenAnzahl; ++p) {
            EXPECT_EQ(MaskenSeitenZeile(gelesen.MaskenKopf, p), MaskenSeitenZeile(m.MaskenKopf, p))
                << k.name << p;
        }
    }
}

TEST_F(Standardmasken, ElementsStayOnTheirPageWithoutOverlapping) {
    for (const Katalogeintrag& k : kKatalog) {
        const MaskenZustand m = standard(k.stammArt, k.format);
        for (int a = 1; a <= m.MaskenElementAnzahl; ++a) {
            const MaskenElementSatz& e = m.MaskenElemente[a];
            // Positions and sizes are percentages of the page. The extra 0.01 allows for the
            // rounding when two floats are added.
            EXPECT_TRUE(e.Left >= 0 && e.Top >= 0 && e.Left + e.Width <= 100.01f &&
                        e.Top + e.Height <= 100.01f)
                << k.name << " element " << a;
            // Starting after a compares each pair once and no element with itself.
            for (int b = a + 1; b <= m.MaskenElementAnzahl; ++b) {
                const MaskenElementSatz& f = m.MaskenElemente[b];
                // Two rectangles overlap only if they cross on both axes. In the text block mask,
                // Nummer ends at 4.815 + 19.904 = 24.719 and Suchname starts at 27.448, so the
                // horizontal test already fails. The 0.01 lets edges touch.
                const bool überlappt = e.Seite == f.Seite && e.Left < f.Left + f.Width - 0.01f &&
                                       f.Left < e.Left + e.Width - 0.01f &&
                                       e.Top < f.Top + f.Height - 0.01f && f.Top < e.Top + e.Height - 0.01f;
                EXPECT_FALSE(überlappt) << k.name << " elements " << a << " and " << b;
            }
        }
    }
}

TEST_F(Standardmasken, TheTextBlockMaskFieldByField) {
    // Kind 4 has a built-in mask for format 0 too, so the format is not raised to 1 as it is for
    // articles.
    const MaskenZustand m = standard(4, 0);
    EXPECT_EQ(m.Maskenformat, 0);
    // Starts from the defaults and sets only what differs. The comparison therefore also proves
    // that the remaining header fields, the titles among them, keep their default values.
    MaskenKopfSatz kopf;
    kopf.TabLeft = 2.247191f, kopf.TabTop = 39.29712f, kopf.TabWidth = 95.98716f, kopf.TabHeight = 51.75719f;
    // Three lines in the section: the page arrays reach index 3.
    kopf.SeitenPosition = {2, 0, 0, 0}, kopf.SeitenAusrichtung = {3, 0, 0, 0};
    kopf.SeitenFarbe = {0, 0, 0, 0}, kopf.SeitenEffekt = {0, 0, 0, 0};
    kopf.ZwischenablageFormat = "{Text}";
    EXPECT_EQ(m.MaskenKopf, kopf);

    struct Zeile {
        const char* klasse;
        const char* feld;
        const char* beschriftung;
        const char* hilfe;
        float left, top, width, height;
    };
    const Zeile zeilen[] = {
        {"Eingabe", "Nummer", "&Nummer", "Nr des Textbausteins", 4.815409f, 5.111821f, 19.90369f, 4.153355f},
        {"Eingabe", "Suchname", "&Suchname", "Suchname", 27.44783f, 5.111821f, 67.0947f, 4.153355f},
        {"Eingabe", "Text", "&Text", "Text", 4.815409f, 13.41853f, 90.20866f, 48.88179f},
        {"Sonstiges", "Videoleiste", "", "", 1.76565f, 91.53355f, 96.62921f, 7.028754f},
        {"Sonstiges", "TextbausteinArt", "Textart", "Art des Textbausteins", 4.815409f, 68.37061f, 91.8138f,
         14.85623f},
    };
    // Must hold before the loop, which reads the elements 1 to 5 without a further check.
    ASSERT_EQ(m.MaskenElementAnzahl, 5);
    for (int i = 0; i < 5; ++i) {
        // A fresh element in each round, so that fields missing from the table are compared with
        // their defaults and not with leftovers of the line before.
        MaskenElementSatz e;
        e.Klasse = zeilen[i].klasse, e.Feld = zeilen[i].feld, e.Beschriftung = zeilen[i].beschriftung;
        e.ElementHilfstext = zeilen[i].hilfe;
        e.Left = zeilen[i].left, e.Top = zeilen[i].top, e.Width = zeilen[i].width,
        e.Height = zeilen[i].height;
        EXPECT_EQ(m.MaskenElemente[i + 1], e) << i + 1;
    }
    // Format 1 gives the same mask; the window keeps its format either way.
    const MaskenZustand eins = standard(4, 1);
    EXPECT_EQ(eins.Maskenformat, 1);
    EXPECT_EQ(eins.MaskenElemente, m.MaskenElemente);
}

TEST_F(Standardmasken, LinesCarryTheirFieldsAsTheBuiltInTextsDo) {
    int format = 1;
    const QStringList artikel = Standardmaske(1, format).split("\r\n");
    EXPECT_EQ(artikel[0], "[Allgemeines]");
    EXPECT_EQ(artikel[1],
              "&1. Allgemeines|&2. EK|&3. Sonderpreise|&4. Stückliste|&5. Sonstiges;0;2,346041;10;96,57869;"
              "80,8421;0;2;3;0;False;0;False;0;{Bezeichnung}");
    EXPECT_EQ(artikel.mid(2, 6),
              QStringList({"0;2;3;0", "0;2;3;0", "0;0;0;0", "0;0;0;0", "0;2;3;0", "[Elemente]"}));
    EXPECT_EQ(artikel[8],
              "Eingabe;Nummer;2,737048;4,5;20,33236;5,1;False;-2147483640;-2147483643;Nr;Artikel-Nr;0;0;"
              "||;||;False;False;0");
    EXPECT_TRUE(
        artikel.contains("Anzeige;Einkaufs-|Preis;0,8146639;0,8;22,81059;11;False;0;0;;;2;2;|0|;|-1|;True;"
                         "False;0"));
    // Lines differ in length by element: 20 semicolons make 21 fields, 19 make 20. The semicolons
    // around the name in the filter keep longer field names that contain it from matching.
    EXPECT_EQ(artikel.filter(";LieferantenNrArtikel;").first().count(';'), 20);
    EXPECT_EQ(artikel.filter(";Mengeneinheit;").first().count(';'), 19);
    // Set again before the next kind, so that the result does not hang on what the call before
    // left in the variable.
    format = 1;
    const QStringList kunden = Standardmaske(2, format).split("\r\n");
    for (const char* grid : {";KundenLieferantenRabatte;", ";SonderPreise;"})
        EXPECT_EQ(kunden.filter(grid).first().count(';'), 20) << grid;
    EXPECT_EQ(kunden.last().count(';'), 17); // no line end after the last line
    const QStringList texte = Standardmaske(4, format).split("\r\n");
    EXPECT_EQ(texte.last(), "Sonstiges;TextbausteinArt;4,815409;68,37061;91,8138;14,85623;False;0;0;Textart;"
                            "Art des Textbausteins;0;0;||;||;False");
}

TEST_F(Standardmasken, MaskenformatFollowsTheSelectionRules) {
    // A file cut down to the least: a header of two fields and an element line that ends after the
    // field name. It still loads as one element.
    dir.write("MaskeKunden0001.TXT", "[Allgemeines]\r\n;0\r\n\r\n\r\n[Elemente]\r\nEingabe;OPKontoNr\r\n");
    struct Fall {
        int stammArt;
        int format;
        const char* datei;
        int formatDanach;
        int elemente;
    };
    // For articles, format 0 without a file, with a file that does not exist, and the values 7 and
    // -1 all end at format 1. Formats 2 and 3 win over a file name. Only format 0 with an existing
    // file stays 0, and kind 3, which has no mask, keeps its format and gets no elements.
    const Fall fälle[] = {
        {1, 0, "", 1, 60},
        {1, 0, "MaskeArtikel0009.TXT", 1, 60},
        {1, 7, "", 1, 60},
        {1, -1, "", 1, 60},
        {2, 2, "MaskeKunden0001.TXT", 2, 70},
        {2, 3, "", 3, 45},
        {2, 0, "MaskeKunden0001.TXT", 0, 1},
        {4, 0, "", 0, 5},
        {3, 2, "", 2, 0},
    };
    for (const Fall& f : fälle) {
        MaskenZustand m;
        m.StammArt = f.stammArt;
        m.Maskenformat = f.format;
        m.Benutzermaskendatei = f.datei;
        MaskeLaden(m);
        EXPECT_EQ(m.Maskenformat, f.formatDanach) << f.stammArt << " " << f.format << " " << f.datei;
        EXPECT_EQ(m.MaskenElementAnzahl, f.elemente) << f.stammArt << " " << f.format << " " << f.datei;
        // The name stays in the state even where the file was not used or not found.
        EXPECT_EQ(m.Benutzermaskendatei, f.datei);
    }
    QString allgemeines = "a";
    QString elemente = "e";
    int format = 2;
    // With no file name and a kind without a mask, all three output arguments must come back as
    // they went in.
    MaskeLesen("", allgemeines, elemente, 3, format);
    EXPECT_EQ(allgemeines, "a");
    EXPECT_EQ(elemente, "e");
    EXPECT_EQ(format, 2);
}

TEST_F(Standardmasken, APointAsDecimalSeparatorConvertsOnlyThePositions) {
    int format = 3;
    const QString komma = Standardmaske(2, format);
    // Changed between two calls for the same mask, so the two texts may differ in the decimal
    // separator and in nothing else.
    DezimalTrennzeichen = ".";
    const QString punkt = Standardmaske(2, format);
    EXPECT_EQ(punkt, DezimalkommasUmwandeln(komma, "."));
    EXPECT_TRUE(punkt.contains(";2.235598;9.578947;96.30267;82.52631;"));
    EXPECT_TRUE(punkt.contains("Anzeige;Telefon, Fax, Email;50;1.078167;48.47397;6.06469;"));
    EXPECT_EQ(punkt.count(','), 2); // those of "Telefon, Fax, Email"

    // A default-constructed QLocale is a copy of the current default, kept here to put it back.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MaskenZustand m;
    m.StammArt = 1;
    MaskeLaden(m);
    // Restored before the checks, so a failing one cannot leave the other locale behind for later
    // tests.
    QLocale::setDefault(vorher);
    // The built-in text has "2,737048" here. The number must come out the same whatever the
    // default locale takes a comma or a point to mean.
    EXPECT_FLOAT_EQ(m.MaskenElemente[1].Left, 2.737048f);
    EXPECT_FLOAT_EQ(m.MaskenKopf.TabWidth, 96.57869f);
}
