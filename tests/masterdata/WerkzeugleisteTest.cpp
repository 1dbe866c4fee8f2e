// The toolbar of the master-data window: its entries per kind, and the states
// of edit mode, the designer and an empty list.
#include "core/TextHilfen.h"
#include "masterdata/StammArt.h"
#include "masterdata/Werkzeugzustaende.h"
#include "platform/bars/Band.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Splits the toolbar text at "|" into entries and keeps the part of each before its first ";". An
// entry with an empty first field comes out as "", so the gaps between groups count as elements
// and the expected lists check their position too.
QStringList namen(int art) {
    QStringList n;
    for (const QString& eintrag : TextZerlegen(StammWerkzeugleiste(art), "|")) n << TextZerlegen(eintrag, ";")[0];
    return n;
}

TEST(StammWerkzeugleiste, EntriesPerKind) {
    EXPECT_EQ(namen(1), (QStringList{"Neu", "Ändern", "Löschen", "", "Suchen", "Drucken", "", "PreisInfo", "Historie",
                                     "Protokoll", "Kopie", "", "Schließen"}));
    EXPECT_EQ(namen(2), (QStringList{"Neu", "Ändern", "Löschen", "", "Suchen", "Drucken", "", "PreisInfo", "Rechnung", "Briefe",
                                     "Mahnung", "EMail", "Zahlungen", "Kontakte", "Historie", "Protokoll", "Kopie", "",
                                     "Schließen"}));
    EXPECT_EQ(namen(4), (QStringList{"Neu", "Ändern", "Löschen", "", "Suchen", "Drucken", "Protokoll", "Kopie", "", "Schließen"}));
    // Index 11 counts the empty entries as well: with those at 3 and 6, EMail is the twelfth
    // element of kind 2.
    const QStringList felder = TextZerlegen(TextZerlegen(StammWerkzeugleiste(2), "|")[11], ";");
    EXPECT_EQ(felder, (QStringList{"EMail", "E-M&ail", "Email", "Eine E-Mail für den aktuellen Kunden erstellen und versenden",
                                   "Alt+A"}));
    EXPECT_EQ(StammWerkzeugleistendatei("Textbaustein"), "MenuTextbausteinMaskeV17.cb2");
    EXPECT_EQ(StammArtLesen(4)->Tabelle, "Textbausteine");
    EXPECT_FALSE(StammArtLesen(3));
}

// Seven tools with one hidden beforehand, so that restoring the earlier state can be told from
// showing everything. `gespeichert` carries the tool states from one mode switch to the next, so a
// test has to pass the same list to both calls.
struct Leiste : ::testing::Test {
    bars::Band band{"mitb", bars::BandKind::Toolbar};
    ToolZustandsListe gespeichert;
    void SetUp() override {
        int id = 1;
        for (const char* n : {"Neu", "Ändern", "Löschen", "Suchen", "Drucken", "Kopie", "Schließen"}) band.add(id++, n);
        band.tool("Kopie")->visible = false; // hidden by the user's customisation
    }
    QStringList sichtbar() const {
        QStringList s;
        for (const bars::Tool& t : band.tools)
            if (t.visible) s << t.name;
        return s;
    }
    // Looks at `enabled` alone, so a hidden tool is listed too.
    QStringList frei() const {
        QStringList s;
        for (const bars::Tool& t : band.tools)
            if (t.enabled) s << t.name;
        return s;
    }
};

TEST_F(Leiste, EditModeHidesAllButSaveAndCancelAndRestoresWhatWasShown) {
    // Disabled before the switch so that the check after the return shows the flag surviving the
    // round trip.
    band.tool("Drucken")->enabled = false;
    WerkzeugeBearbeitungsModus(band, false, gespeichert);
    // These two stay because they serve as save and cancel. Only caption and description change;
    // the names stay, so lookups by name still work.
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Schließen"}));
    EXPECT_EQ(band.tool("Neu")->caption, "Speichern<F9>");
    EXPECT_EQ(band.tool("Neu")->description, "Aktuellen Datensatz speichern");
    EXPECT_EQ(band.tool("Schließen")->caption, "Abbruch");
    EXPECT_EQ(band.tool("Schließen")->description, "Eingabe abbrechen ohne speichern");
    WerkzeugeBearbeitungsModus(band, true, gespeichert);
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Ändern", "Löschen", "Suchen", "Drucken", "Schließen"}));
    EXPECT_FALSE(band.tool("Drucken")->enabled);
    EXPECT_EQ(band.tool("Neu")->caption, "&Neu<F9>");
    EXPECT_EQ(band.tool("Schließen")->caption, "Schließen");
    EXPECT_EQ(band.tool("Schließen")->description, "Arbeitsfenster schließen");
}

TEST_F(Leiste, DesignerAndEmptyList) {
    WerkzeugeGestaltenModus(band, true, false, gespeichert);
    EXPECT_EQ(band.tool("Neu")->description, "Maske speichern");
    EXPECT_EQ(band.tool("Schließen")->description, "Maske zurücksetzen");
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Schließen"}));
    WerkzeugeGestaltenModus(band, false, false, gespeichert);
    // Leaving the designer with false as the last argument disables four of the seven tools, yet
    // six are visible again: the two flags are independent.
    EXPECT_EQ(frei(), (QStringList{"Neu", "Suchen", "Schließen"}));
    EXPECT_EQ(sichtbar(), (QStringList{"Neu", "Ändern", "Löschen", "Suchen", "Drucken", "Schließen"}));

    WerkzeugeDatensatzFreigabe(band, true, false);
    // Seven includes Kopie, which is enabled here although still hidden.
    EXPECT_EQ(frei().size(), 7);
    WerkzeugeDatensatzFreigabe(band, false, false);
    EXPECT_EQ(frei(), (QStringList{"Neu", "Suchen", "Schließen"}));
    // True as the last argument enables all the tools even with the second one false, and also
    // shows Kopie, taking the visible count from six to seven.
    WerkzeugeDatensatzFreigabe(band, false, true);
    EXPECT_EQ(frei().size(), 7);
    EXPECT_EQ(sichtbar().size(), 7);
}

TEST_F(Leiste, ToolOutsideTheStoredStatesKeepsItsFlag) {
    WerkzeugeBearbeitungsModus(band, false, gespeichert);
    // Added after the states were stored, so `gespeichert` holds nothing for it when edit mode
    // ends.
    band.add(99, "Neuling").visible = true;
    WerkzeugeBearbeitungsModus(band, true, gespeichert);
    EXPECT_TRUE(band.tool("Neuling")->visible);
    EXPECT_TRUE(band.tool("Ändern")->visible);
}

} // namespace
} // namespace zarfin
