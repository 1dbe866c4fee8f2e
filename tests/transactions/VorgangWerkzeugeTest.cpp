// The transaction window's toolbar as data: the definition text built into a
// band, the tool states per record count, selective and edit mode, and the title.
#include "transactions/VorgangWerkzeuge.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/bars/Band.h"
#include "platform/bars/Bar.h"
#include "support/TempDir.h"
#include "ui/clsMenuBar.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// The band as the toolbar wrapper builds it from the definition text.
bars::Band band() {
    // Points both folder globals into a temporary directory before theBar runs. The band is
    // returned as a copy because the bar ends with this function, so each call gives a test its
    // own band to change.
    test::TempDir dir;
    LokalerOrdner = dir.path() + "/";
    GrafikOrdner = dir.path() + "/Grafik/";
    IconFensterFixierenKomplett = true;
    bars::Bar bar;
    clsMenuBar wrapper;
    wrapper.theBar(VorgangSymbolleistenDatei, VorgangWerkzeugDefinition, &bar);
    return *bar.band("mitb");
}

TEST(VorgangWerkzeuge, DefinitionGibtWerkzeugeReihenfolgeTexteUndTasten) {
    const bars::Band b = band();
    QStringList namen;
    for (const bars::Tool& t : b.tools) namen << t.name;
    EXPECT_EQ(namen.join(','), "Neu,Einfügen LS,ArtikelImport,Kopieren,Kalkulieren,Ändern,Löschen,Trennlinie,"
                               "Suchen,Drucken,ERg,Trennlinie,Umwandeln,SammelRg,SerienRg,Kunden,EMail,"
                               "DruckEtikett,SEPAExport,Trennlinie,Schließen");
    struct Fall {
        const char *name, *caption, *icon, *tip, *tasten;
    };
    // The shortcuts follow from the caption: the text in angle brackets and the letter after &
    // become keys, so "&Neu<F9>" gives F9 and Alt+N. The caption itself keeps both marks.
    for (const Fall& f : {
             Fall{"Neu", "&Neu<F9>", "Neu", "Neuen Vorgang (Rechnung, Lieferschein etc.) erstellen", "F9,Alt+N"},
             Fall{"Kalkulieren", "Kalkulieren", "Rechner", "Vorgangszeilen prozentual neu kalkulieren", ""},
             Fall{"Suchen", "Suche<F3>", "Suchen", "Datensuche aufrufen", "F3"},
             Fall{"SerienRg", "Serien&Rg", "SammelRg", "Serien-Rechnung für mehrere Kunden erstellen", "Alt+R"},
             Fall{"SEPAExport", "SEPA-E&xport", "Export", "Die aktuelle Rechnung an Pelmox übergeben", "Alt+X"},
             Fall{"Schließen", "Schließen", "Schließen", "Arbeitsfenster schließen", ""},
         }) {
        SCOPED_TRACE(f.name);
        const bars::Tool* t = b.tool(f.name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->caption, f.caption);
        EXPECT_EQ(t->tag, f.icon);
        EXPECT_EQ(t->toolTip, f.tip);
        EXPECT_EQ(t->shortcuts.join(','), f.tasten);
    }
    // The id equals the position in the list above, counted from 1 with separators included:
    // Schließen is the 21st entry.
    EXPECT_EQ(b.tool("Schließen")->id, 21);
    EXPECT_EQ(VorgangSymbolleistenDatei, "MenuVorgangMaskeV19.cb2");
}

// Lists what a user could click: separators are left out, and a tool counts when it is both
// enabled and visible.
QString freigegeben(const bars::Band& b) {
    QStringList an;
    for (const bars::Tool& t : b.tools)
        if (t.kind != bars::ToolKind::Separator && t.enabled && t.visible) an << t.name;
    return an.join(',');
}

TEST(VorgangWerkzeuge, FreigabeNachDatensätzenSelektivUndBearbeitung) {
    struct Fall {
        WerkzeugLage lage;
        const char* erwartet;
    };
    // The flags are positional. The first, records present, separates row 1 from row 2, where
    // tools such as Ändern and Drucken drop out. The second, selective, leaves few tools, and
    // without records Schließen alone. The third adds the line tools such as Kopieren and takes
    // away SammelRg, SerienRg and Kunden. The fourth overrides the rest: with no records and
    // selective on, it still enables all tools.
    const Fall fälle[] = {
        {{true, false, false, false},
         "Neu,Ändern,Löschen,Suchen,Drucken,ERg,Umwandeln,SammelRg,SerienRg,Kunden,EMail,DruckEtikett,SEPAExport,"
         "Schließen"},
        {{false, false, false, false}, "Neu,Suchen,SammelRg,SerienRg,Kunden,Schließen"},
        {{true, true, false, false}, "Löschen,Drucken,Schließen"},
        {{false, true, false, false}, "Schließen"},
        {{true, false, true, false},
         "Neu,Einfügen LS,ArtikelImport,Kopieren,Kalkulieren,Ändern,Löschen,Suchen,Drucken,ERg,Umwandeln,EMail,"
         "DruckEtikett,SEPAExport,Schließen"},
        {{false, true, false, true},
         "Neu,Einfügen LS,ArtikelImport,Kopieren,Kalkulieren,Ändern,Löschen,Suchen,Drucken,ERg,Umwandeln,SammelRg,"
         "SerienRg,Kunden,EMail,DruckEtikett,SEPAExport,Schließen"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.erwartet);
        // A new band per case, so states set by the case before cannot carry over.
        bars::Band b = band();
        VorgangWerkzeugeFreigeben(b, fall.lage);
        EXPECT_EQ(freigegeben(b), fall.erwartet);
    }
}

TEST(VorgangWerkzeuge, BearbeitungZeigtZeilenwerkzeugeUndStelltSichtbarkeitWiederHer) {
    bars::Band b = band();
    VorgangWerkzeugeFreigeben(b, {true, false, false, false});
    b.tool("EMail")->visible = false; // the user hid it
    // The call with false enters edit mode and fills this list with the tools' visibility; the
    // call with true leaves edit mode and restores from it. The caller has to keep the list
    // unchanged in between, or a tool the user hid, like EMail, could reappear.
    QList<bool> sichtbar;
    VorgangWerkzeugeModus(b, false, sichtbar);
    QStringList zu;
    for (const bars::Tool& t : b.tools)
        if (t.visible) zu << t.name;
    EXPECT_EQ(zu.join(','), "Neu,Einfügen LS,ArtikelImport,Kopieren,Kalkulieren,Schließen");
    EXPECT_EQ(b.tool("Neu")->caption, "Speichern<F9>");
    EXPECT_EQ(b.tool("Neu")->toolTip, "Aktuellen Datensatz speichern");
    EXPECT_EQ(b.tool("Schließen")->caption, "Abbruch");
    EXPECT_EQ(b.tool("Schließen")->toolTip, "Eingabe abbrechen ohne speichern");

    VorgangWerkzeugeModus(b, true, sichtbar);
    EXPECT_FALSE(b.tool("EMail")->visible);
    EXPECT_FALSE(b.tool("Kopieren")->visible);
    EXPECT_TRUE(b.tool("Umwandeln")->visible);
    EXPECT_EQ(b.tool("Neu")->caption, "&Neu<F9>");
    // This is not the tip from the definition text; the way back from edit mode sets its own.
    EXPECT_EQ(b.tool("Neu")->toolTip, "Neuen Datensatz eingeben");
    EXPECT_EQ(b.tool("Schließen")->caption, "Schließen");
}

TEST(VorgangWerkzeuge, TitelNachModusArtUndKunde) {
    struct Fall {
        VorgangTitelDaten daten;
        const char* titel;
    };
    // The first two flags choose the prefix: both set give "Neu >", the second alone "Ändern >",
    // neither gives none. Empty parts keep their surrounding blanks, so a missing number leaves
    // four blanks before "vom", and an unknown kind starts the title with two.
    const Fall fälle[] = {
        {{false, false, "R", "R-17", "14.12.2026", "K1", "Müller"},
         "Rechnung  R-17  vom: 14.12.2026\r\nKunde: K1 Müller"},
        {{true, true, "N", "", "14.12.2026", "", ""}, "Neu > Angebot    vom: 14.12.2026\r\nKunde:  "},
        {{false, true, "B", "B-2", "01.01.2026", "K2", "X"}, "Ändern > Bestellung  B-2  vom: 01.01.2026\r\nKunde: K2 X"},
        {{false, false, "X", "1", "", "K", "S"}, "  1  vom: \r\nKunde: K S"},
    };
    for (const Fall& fall : fälle) EXPECT_EQ(VorgangTitel(fall.daten), fall.titel);
    EXPECT_EQ(VorgangsartName("G"), "Gutschrift");
    EXPECT_EQ(VorgangsartName("L"), "Lieferschein");
    EXPECT_EQ(VorgangsartName("A"), "Auftrag");
    // The whole code is compared, so RN is not taken for R.
    EXPECT_EQ(VorgangsartName("RN"), "");
}

TEST(VorgangWerkzeuge, RechteDerBefehle) {
    struct Fall {
        const char* werkzeug;
        int recht;
    };
    // Both print tools share number 53, so one right covers them together. Tools that give 0 have
    // no right of their own.
    for (const Fall& f : {Fall{"Neu", 46}, Fall{"Ändern", 47}, Fall{"Löschen", 48}, Fall{"Umwandeln", 49},
                          Fall{"SammelRg", 50}, Fall{"SerienRg", 51}, Fall{"Kunden", 52}, Fall{"Drucken", 53},
                          Fall{"DruckEtikett", 53}, Fall{"Suchen", 0}, Fall{"ERg", 0}, Fall{"Schließen", 0}})
        EXPECT_EQ(VorgangWerkzeugRecht(f.werkzeug), f.recht) << f.werkzeug;
}

} // namespace
