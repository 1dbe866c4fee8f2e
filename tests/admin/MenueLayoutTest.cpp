/*
 * Checks the management of saved toolbar and table layouts and of the toolbar options. Toolbar
 * layouts are single files in a folder, while table layouts are named entries in one shared file,
 * so deleting works differently for each. Options pass from global variables into a struct and
 * back through the numbered save steps, and the globals have to be loaded before the struct is.
 */
#include "admin/MenüLayout.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/grid/LayoutFile.h"
#include "support/OffeneFirma.h"

#include <QFile>

namespace zarfin {
namespace {

using MenüLayout = test::OffeneFirma;

TEST_F(MenüLayout, ToolbarLayoutsAreListedByNameAndDeletedOneByOneOrAll) {
    for (const char* datei : {"MenuArtikel.cb2", "MenuVorgangMaskeV19.CB2", "ZarfinMenu.cb2", "MenuKunden.txt"})
        dir.write(datei, "x");
    // The name is what remains between "Menu" and the extension, whose case does not matter. The
    // main window's file does not begin with "Menu" and so stays out of the list and out of the
    // deletion of all.
    EXPECT_EQ(GespeicherteSymbolleisten(), QStringList({"Artikel", "VorgangMaskeV19"}));
    EXPECT_FALSE(SymbolleisteLöschen("Gibtsnicht"));
    EXPECT_TRUE(SymbolleisteLöschen("Artikel"));
    EXPECT_FALSE(QFile::exists(dir.file("MenuArtikel.cb2")));
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    EXPECT_TRUE(AlleSymbolleistenLöschen());
    EXPECT_TRUE(GespeicherteSymbolleisten().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.cb2"))) << "the main window's layout is not a work window's";
}

TEST_F(MenüLayout, TableLayoutsAreRemovedByNameOrWithTheirFile) {
    GlobalerOrdner = dir.path() + "/";
    const QString datei = GlobalerOrdner + grid::kLayoutFileName;
    grid::ColumnSet spalten = grid::plainColumns({"A"});
    ASSERT_TRUE(grid::addLayout(datei, "KundenListe", spalten));
    ASSERT_TRUE(grid::addLayout(datei, "ArtikelListe", spalten));
    EXPECT_EQ(GespeicherteTabellenLayouts().size(), 2);
    EXPECT_FALSE(TabellenLayoutLöschen("Fehlt"));
    EXPECT_TRUE(TabellenLayoutLöschen("KundenListe"));
    EXPECT_EQ(GespeicherteTabellenLayouts(), QStringList({"ArtikelListe"}));
    EXPECT_TRUE(AlleTabellenLayoutsLöschen());
    // Deleting all table layouts removes the file itself, not just its entries.
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(MenüLayout, SelectionAfterADeletionAndOptionsAtTheirSteps) {
    // Position deleted, entries left -> entry selected.
    const std::tuple<int, int, int> fälle[] = {{2, 2, 1}, {1, 2, 1}, {0, 0, -1}, {0, 1, 0}};
    // The selection stays at the same position, limited to the last entry: position 2 with 2
    // entries left gives 1, and an empty list gives -1.
    for (const auto& [position, verbleibend, auswahl] : fälle)
        EXPECT_EQ(AuswahlNachLöschen(position, verbleibend), auswahl) << position << " " << verbleibend;

    ArbeitsplatzOptionenLaden(1080);
    MenüLayoutWerte w = MenüLayoutLaden();
    EXPECT_TRUE(w.fixierenKomplett) << "a fresh workstation fixes the toolbars completely";
    EXPECT_EQ(w.textanzeige, 4);
    w.kleineSymbole = true;
    w.fixierenKomplett = false;
    w.textanzeige = 1;
    w.farbeHintergrund = 0x00FF00;
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) MenüLayoutSpeichern(w, Speicherschritt(n));
    EXPECT_TRUE(IconFensterToolbarKlein);
    EXPECT_FALSE(IconFensterFixierenKomplett);
    EXPECT_EQ(IconFensterToolbarTextanzeige, 1);
    EXPECT_EQ(VideoleisteFarbeHintergrund, 0x00FF00);

    IconFensterToolbarTextanzeige = 9;
    w = MenüLayoutLaden();
    EXPECT_EQ(w.textanzeige, -1) << "no option for a stored position out of range";
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) MenüLayoutSpeichern(w, Speicherschritt(n));
    // The -1 from loading means no choice was made, so saving skips this value instead of storing
    // -1 over the 9.
    EXPECT_EQ(IconFensterToolbarTextanzeige, 9) << "and OK leaves it";
}

} // namespace
} // namespace zarfin
