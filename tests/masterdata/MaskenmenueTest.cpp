// The right-click menus of the master-data window: which entries are disabled
// or checked in which state, and what the edit menu's positions do per kind.
#include "masterdata/Maskenmenue.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// The positions (from 1) of the entries with field 3 or 4 set.
std::pair<QList<int>, QList<int>> gesperrtUndMarkiert(const QStringList& einträge) {
    // An entry is a text of fields split by semicolons. QStringList::value gives an empty string
    // past the end, so an entry with fewer fields counts as neither disabled nor checked.
    QList<int> gesperrt, markiert;
    for (int i = 0; i < einträge.size(); ++i) {
        const QStringList f = einträge[i].split(u';');
        if (f.value(2) == u"1") gesperrt << i + 1;
        if (f.value(3) == u"1") markiert << i + 1;
    }
    return {gesperrt, markiert};
}

TEST(Blättermenü, DisablesAndChecksByTheWindowsState) {
    struct Fall {
        const char* name;
        Blättermenüzustand z;
        QList<int> gesperrt, markiert;
    };
    // Each state below starts as a copy of an earlier one and changes a few members, so the order
    // of these lines matters: a change to an early state carries over to those copied after it.
    Blättermenüzustand leer;
    Blättermenüzustand löschsperre;
    löschsperre.Datensätze = 3;
    löschsperre.LöschSperre = true;
    Blättermenüzustand benutzer = löschsperre;
    benutzer.LöschSperre = false;
    benutzer.Maskenformat = 0;
    benutzer.SuchlisteAnzeige = 2;
    benutzer.SuchfunktionenAnzeigen = false;
    benutzer.SymbolleisteSichtbar = false;
    Blättermenüzustand gesperrtArtikel = benutzer;
    gesperrtArtikel.GeneratorSperre = true;
    Blättermenüzustand text = gesperrtArtikel;
    // Text blocks have a shorter menu of 18 entries instead of 20, yet entry 18 is still the
    // checked standard mask.
    text.StammArt = 4;
    text.Maskenformat = 1;
    const Fall fälle[] = {
        {"empty list, built-in mask", leer, {12, 13, 14, 16}, {18}},
        {"delete lock", löschsperre, {13, 16}, {18}},
        {"user mask, views hidden", benutzer, {}, {6, 7, 8, 17}},
        {"designer locked", gesperrtArtikel, {16, 17, 18, 19, 20}, {6, 7, 8, 17}},
        {"text blocks", text, {1, 16, 17}, {6, 7, 8, 18}},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.name);
        const QStringList e = Blättermenü(f.z);
        EXPECT_EQ(e.size(), f.z.StammArt == 4 ? 18 : 20);
        EXPECT_EQ(gesperrtUndMarkiert(e), std::pair(f.gesperrt, f.markiert));
    }
    // Index 16 is position 17, the user mask, whose caption carries the file name or a placeholder
    // when none is set.
    EXPECT_TRUE(Blättermenü(leer)[16].startsWith("Benutzermaske: <nicht eingestellt>;"));
    // The table above holds copies of the states, so this change reaches just the next call.
    benutzer.Benutzermaskendatei = "MaskeArtikel0002.TXT";
    EXPECT_TRUE(Blättermenü(benutzer)[16].startsWith("Benutzermaske: MaskeArtikel0002.TXT;"));
    EXPECT_TRUE(Blättermenü(text).last().startsWith("Standardmaske;"));
    // BlätternNeukopie counts from 1 like the menu, hence the minus one.
    EXPECT_EQ(Blättermenü(leer)[BlätternNeukopie - 1].section(u';', 0, 1), "Neuen Datensatz kopieren;Neukopie");
}

TEST(Bearbeitungsmenü, PersonsAccountsCopyAddressesBeforeSaving) {
    // The empty third entry still takes a position, so "Zurück zur Eingabe" is number 4.
    EXPECT_EQ(Bearbeitungsmenü(1, false),
              (QStringList{"Eingabe abbrechen ohne speichern;Schließen;", "Datensatz speichern;Neu;", "",
                           "Zurück zur Eingabe;;"}));
    const QStringList kunden = Bearbeitungsmenü(2, true);
    // ASSERT, because the next line reads index 3 and needs the list to be long enough.
    ASSERT_EQ(kunden.size(), 6);
    EXPECT_EQ(kunden[3], "Neuen Datensatz speichern;Neu;");
    using B = Bearbeitungsbefehl;
    // Positions count from 1 and shift with the kind: saving is 2 for articles but 4 for persons,
    // whose menu has the two address copies in between. The last entry, which returns to the
    // input, and position 0 both give Keiner.
    const std::tuple<int, int, B> fälle[] = {
        {1, 1, B::Abbrechen}, {1, 2, B::Speichern}, {4, 4, B::Keiner}, {2, 1, B::Abbrechen},
        {2, 2, B::AdresseNachLieferadresse}, {2, 3, B::LieferadresseNachAdresse}, {2, 4, B::Speichern},
        {2, 6, B::Keiner}, {2, 0, B::Keiner},
    };
    for (auto [art, pos, befehl] : fälle) EXPECT_EQ(BearbeitungsbefehlAn(art, pos), befehl) << art << " " << pos;
}

} // namespace
} // namespace zarfin
