/*
 * Checks the sort selection, which splits a list of columns into those chosen with a direction and
 * those still on offer, and joins the chosen ones to a sort text. The list tests need no database.
 * The last test opens a query on the fixture's company file to see which of its columns are
 * offered for sorting.
 */
#include "Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "ui/Sortierauswahl.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

const QStringList spalten = {"Artikel.[Nummer]", "Artikel.[Suchname]", "Artikel.[Preis]", "Artikel.[Warengruppe]"};

TEST(Sortierauswahl, MehrereSpaltenGebenDenSortiertext) {
    Sortierauswahl auswahl(spalten, "");
    EXPECT_EQ(auswahl.Verfügbar(), spalten);
    EXPECT_TRUE(auswahl.Sortierung().isEmpty());
    ASSERT_TRUE(auswahl.Hinzufügen(2, false));
    ASSERT_TRUE(auswahl.Hinzufügen(0, true));
    EXPECT_EQ(auswahl.Text(), "Artikel.[Preis] DESC, Artikel.[Nummer] ASC");
    EXPECT_EQ(auswahl.Verfügbar(), QStringList({"Artikel.[Suchname]", "Artikel.[Warengruppe]"}));
    // Four columns exist and two are left, so 5 is beyond the end and is refused.
    EXPECT_FALSE(auswahl.Hinzufügen(5, true));
}

TEST(Sortierauswahl, VorhandeneSortierungOhneRücksichtAufSchreibung) {
    // Columns are matched without regard to case but keep the spelling given. Alt.[Weg] is not
    // among the columns and still stays in the sort, and the blank at the end is dropped.
    Sortierauswahl auswahl(spalten, "artikel.[NUMMER] ASC, Artikel.[Preis] DESC, Alt.[Weg] ASC ");
    EXPECT_EQ(auswahl.Sortierung(), QStringList({"artikel.[NUMMER] ASC", "Artikel.[Preis] DESC", "Alt.[Weg] ASC"}));
    EXPECT_EQ(auswahl.Verfügbar(), QStringList({"Artikel.[Suchname]", "Artikel.[Warengruppe]"}));
}

TEST(Sortierauswahl, EntfernteSpalteErstNachLöschenWieder) {
    Sortierauswahl auswahl(spalten, "Artikel.[Preis] DESC");
    auswahl.Entfernen(0);
    EXPECT_EQ(auswahl.Text(), "");
    EXPECT_FALSE(auswahl.Verfügbar().contains("Artikel.[Preis]"));
    auswahl.Löschen();
    EXPECT_EQ(auswahl.Verfügbar(), spalten);
}

class SortierbareSpaltenTest : public test::Suchdatenbank {};

TEST_F(SortierbareSpaltenTest, OhneMemoUndBerechnete) {
    // Textbausteine has no rows, so this join without a condition is empty: the answer has to come
    // from the field definitions.
    jet::Recordset satz =
        HauptDatenbank.OpenRecordset("SELECT Artikel.Nummer, Artikel.Preis * 2 AS Doppelt, Artikel.Preis, Textbausteine.Text FROM Textbausteine, Artikel", jet::dbOpenDynaset);
    const QStringList ergebnis = SortierbareSpalten(satz);
    EXPECT_TRUE(ergebnis.contains("Artikel.[Preis]"));
    EXPECT_FALSE(ergebnis.contains("Textbausteine.[Text]"));  // Memo
    for (const QString& s : ergebnis) EXPECT_FALSE(s.contains("Doppelt"));
}

} // namespace
} // namespace zarfin
