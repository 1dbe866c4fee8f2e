// Saved import definitions: the stored text of seven sections, reading its
// values back, positions and assignment lines, and saving, listing and
// deleting rows of `Einstellungen` (a crafted name deletes only its own row).
#include "core/Einstellungen.h"
#include "exchange/Importdefinition.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Builds one sample definition and follows it through its stored text, the reading of that text
// and the settings table. The first two tests work on text alone and need no company. The last one
// uses the fixture with an open company, because saving, listing and deleting go through stored
// rows. The tests share the sample's values, so a change to them also changes the expected text
// and the positions of the values read.
Importdefinition beispiel() {
    Importdefinition d;
    d.ImportDatei = "C:\\Daten\\artikel.csv";
    d.ZielTabelle = 2;
    d.QuellTabelle = 0;
    d.ZuweisungenNeueDaten = {"Nummer = ArtNr", "Bezeichnung = Text"};
    d.ZuweisungenVorhandeneDaten = {"Preis = VK"};
    d.IndexZielTabelle = 0;
    d.SuchfeldQuellTabelle = 0;
    return d;
}

TEST(Importdefinition, TextHasSevenSectionsWithCrLfAfterEveryLine) {
    EXPECT_EQ(ImportdefinitionText(beispiel()),
              "[ImportDatei]\r\nC:\\Daten\\artikel.csv\r\n[ZielTabelle]\r\n2\r\n[QuellTabelle]\r\n0\r\n"
              "[ZuweisungenNeueDaten]\r\nNummer = ArtNr\r\nBezeichnung = Text\r\n[ZuweisungenVorhandeneDaten]\r\n"
              "Preis = VK\r\n[IndexZielTabelle]\r\n0\r\n[SuchfeldQuellTabelle]\r\n0\r\n");
    // An empty assignment list keeps its header with no line below it, and -1 is written like any
    // other position.
    Importdefinition ohne = beispiel();
    ohne.ZuweisungenVorhandeneDaten.clear();
    ohne.IndexZielTabelle = -1;
    EXPECT_TRUE(ImportdefinitionText(ohne).contains("[ZuweisungenVorhandeneDaten]\r\n[IndexZielTabelle]\r\n-1\r\n"));
}

TEST(Importdefinition, ValuesAreReadBySection) {
    const QList<Importwert> werte = ImportdefinitionWerte("vorher\r\n" + ImportdefinitionText(beispiel()) +
                                                          "\r\n[importdatei]\r\n");
    // The sample gives eight values, because its first assignment list has two lines, and the
    // misspelt header at the end is the ninth. The line "vorher" stands before any header and the
    // empty line holds nothing, so neither counts.
    ASSERT_EQ(werte.size(), 9);
    EXPECT_EQ(werte[0].Abschnitt, Importabschnitt::ImportDatei);
    EXPECT_EQ(werte[0].Wert, "C:\\Daten\\artikel.csv");
    EXPECT_EQ(werte[4].Abschnitt, Importabschnitt::ZuweisungenNeueDaten);
    EXPECT_EQ(werte[4].Wert, "Bezeichnung = Text");
    EXPECT_EQ(werte[5].Abschnitt, Importabschnitt::ZuweisungenVorhandeneDaten);
    // Headers compare exactly: another spelling is a value of the current section.
    EXPECT_EQ(werte[8].Abschnitt, Importabschnitt::SuchfeldQuellTabelle);
    EXPECT_EQ(werte[8].Wert, "[importdatei]");

    const struct {
        const char* wert;
        std::optional<int> position;
    } positionen[] = {{"-1", -1}, {"0", 0}, {"12", 12}, {"x", std::nullopt}, {"1.5", std::nullopt}, {"-2", std::nullopt}};
    // -1 is the lowest position accepted; "-2", fractions and letters give no value instead of 0.
    for (const auto& p : positionen) EXPECT_EQ(ImportPosition(p.wert), p.position) << p.wert;

    EXPECT_EQ(ZuweisungText("Nummer", "ArtNr"), "Nummer = ArtNr");
    // Only the first "=" separates the two fields, so a source may contain one itself; blanks
    // around both parts are dropped.
    const Zuweisung z = ZuweisungLesen(" Formel = a=b ");
    EXPECT_EQ(z.Zielfeld, "Formel");
    EXPECT_EQ(z.Quellfeld, "a=b");
}

struct Importdefinitionen : test::OffeneFirma {};

TEST_F(Importdefinitionen, SavedListedAndDeletedByExactName) {
    EXPECT_TRUE(ImportdefinitionenLesen().isEmpty());
    Importdefinition d = beispiel();
    ASSERT_TRUE(ImportdefinitionSpeichern(" Artikel", d));
    // Saving again under the same name replaces the row: the list below still has two entries, and
    // the text holds 5 instead of 2.
    d.ZielTabelle = 5;
    ASSERT_TRUE(ImportdefinitionSpeichern(" Artikel", d));
    ASSERT_TRUE(ImportdefinitionSpeichern("O'Neil", beispiel()));
    // A setting whose name also starts with "Import" but which is no definition: it must not be
    // listed, and it must outlast the deletions.
    EinstellungSchreiben("ImportDatanorm5", "/srv;0");

    QList<GespeicherteImportdefinition> liste = ImportdefinitionenLesen();
    ASSERT_EQ(liste.size(), 2);
    QStringList namen;
    for (const auto& g : liste) namen << g.Name;
    namen.sort();
    EXPECT_EQ(namen, (QStringList{" Artikel", "O'Neil"}));
    for (const auto& g : liste) {
        if (g.Name == " Artikel") {
            EXPECT_TRUE(g.Text.contains("[ZielTabelle]\r\n5\r\n"));
        }
    }

    // A name crafted as SQL deletes nothing else.
    EXPECT_TRUE(ImportdefinitionLöschen("x' OR Einstellung LIKE '*"));
    // The call returns true although no row has that name, so success does not show that something
    // was deleted.
    EXPECT_EQ(ImportdefinitionenLesen().size(), 2);
    EXPECT_TRUE(ImportdefinitionLöschen("O'Neil"));
    liste = ImportdefinitionenLesen();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].Name, " Artikel");
    EXPECT_EQ(EinstellungLesen("ImportDatanorm5"), "/srv;0");
}

} // namespace
} // namespace zarfin
