/*
 * Stores search conditions under a table name and reads them back for that table, each row with a
 * number of its own. Deleting goes by this number, since names may repeat.
 */
#include "Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "search/Suchanfragen.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

class SuchanfragenTest : public test::Suchdatenbank {};

TEST_F(SuchanfragenTest, SpeichernLesenLöschenProTabelle) {
    EXPECT_TRUE(SuchanfragenLesen("Artikel").isEmpty());
    const Suchanfrage erste = SuchanfrageSpeichern("Artikel", "Teuer", "Artikel.[Preis] > 20");
    const Suchanfrage zweite = SuchanfrageSpeichern("Artikel", "Teuer", "Artikel.[Preis] > 25");
    SuchanfrageSpeichern("Kunden", "Lieferanten", "OPKontoArt = 'L'");
    EXPECT_NE(erste.Nummer, zweite.Nummer);

    QList<Suchanfrage> artikel = SuchanfragenLesen("Artikel");
    ASSERT_EQ(artikel.size(), 2);  // the same name twice is two rows
    EXPECT_EQ(artikel[0].Suchname, "Teuer");
    EXPECT_EQ(artikel[1].SQLBefehl, "Artikel.[Preis] > 25");

    // Deleting by number takes the first "Teuer" and leaves its namesake. A second try finds no
    // row and returns false.
    EXPECT_TRUE(SuchanfrageLöschen(erste.Nummer));
    artikel = SuchanfragenLesen("Artikel");
    ASSERT_EQ(artikel.size(), 1);
    EXPECT_EQ(artikel[0].Nummer, zweite.Nummer);
    EXPECT_FALSE(SuchanfrageLöschen(erste.Nummer));
    EXPECT_EQ(SuchanfragenLesen("Kunden").size(), 1);
}

TEST_F(SuchanfragenTest, TabellennameMitApostroph) {
    SuchanfrageSpeichern("O'Table", "a", "x = 1");
    // The apostrophe is doubled in the SQL literal alone. The stored name keeps a single one,
    // otherwise reading would not find the row.
    EXPECT_EQ(SuchanfragenAbfrage("O'Table"), "SELECT * FROM Filtervorlagen WHERE Tabelle = 'O''Table'");
    EXPECT_EQ(SuchanfragenLesen("O'Table").size(), 1);
}

} // namespace
} // namespace zarfin
