// The keys of a detail grid while a record is edited: which action each key
// takes in which state of the grid, slot and column.
#include "masterdata/DetailTasten.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using A = DetailTastenAktion;

// Table-driven: each row gives a key, modifiers and a grid state, and DetailTaste must return the
// row's action. The states are variations of one base cell, so a row differs from it only in what
// its lambda sets.
TEST(DetailTasten, KeyAndGridStateGiveTheAction) {
    const Qt::KeyboardModifiers ohne = Qt::NoModifier, umschalt = Qt::ShiftModifier, strg = Qt::ControlModifier;
    DetailTastenLage zelle; // a stored row of the supplier prices, cell with text, not editing
    zelle.StammArt = 1;
    zelle.Slot = 1;
    // Left and Right start editing only with text in the cell, so the base needs this for the
    // first two rows of the table.
    zelle.zellTextLeer = false;
    // The lambda copies the base when it is created, so zelle has to be complete by this point.
    // Each call changes a fresh copy and leaves the base as it is.
    auto mit = [zelle](auto ändern) {
        DetailTastenLage l = zelle;
        ändern(l);
        return l;
    };
    const DetailTastenLage bearbeitet = mit([](auto& l) { l.zelleBearbeitet = true; });
    const DetailTastenLage leer = mit([](auto& l) { l.zellTextLeer = true; });
    const DetailTastenLage adresse = mit([](auto& l) { l.StammArt = 2; });
    const DetailTastenLage neuLetzte = mit([](auto& l) { l.letzteSpalte = l.leereNeueZeile = l.neueZeile = true; });
    // Differs from neuLetzte only in leereNeueZeile staying unset. That alone turns Enter in the
    // last column from Weiter into Keine.
    const DetailTastenLage begonnenLetzte = mit([](auto& l) { l.letzteSpalte = l.neueZeile = true; });
    // A stored row, not a new one: in this slot the last column is enough for Enter to give
    // Weiter.
    const DetailTastenLage erlösLetzte = mit([](auto& l) { l.StammArt = 2, l.Slot = 3, l.letzteSpalte = true; });
    const DetailTastenLage geändert = mit([](auto& l) { l.änderungen = true; });
    const DetailTastenLage liste = mit([](auto& l) { l.dropDown = true; });
    // Same StammArt as vario below but slot 6 instead of 5, which decides F7: no row copy here,
    // Zeilenkopie there.
    const DetailTastenLage kontakte = mit([](auto& l) { l.StammArt = 2, l.Slot = 6; });
    const DetailTastenLage vario = mit([](auto& l) { l.StammArt = 2, l.Slot = 5; });
    struct Fall {
        const char* was;
        int taste;
        Qt::KeyboardModifiers mod;
        DetailTastenLage lage;
        A aktion;
    };
    // Most actions are paired with a near miss that must do nothing, such as Ctrl+Del against Del
    // alone, or F5 with and without a list. Return and the keypad's Enter are separate Qt keys,
    // and the address rows use one of each.
    const Fall fälle[] = {
        {"Right starts editing", Qt::Key_Right, ohne, zelle, A::EditierenRechts},
        {"Left starts editing", Qt::Key_Left, ohne, zelle, A::EditierenLinks},
        {"arrows in an open cell", Qt::Key_Left, ohne, bearbeitet, A::Keine},
        {"arrows on an empty cell", Qt::Key_Right, ohne, leer, A::Keine},
        {"Shift+Enter in an address", Qt::Key_Return, umschalt, adresse, A::Zeilenumbruch},
        {"Ctrl+Enter in an address", Qt::Key_Enter, strg, adresse, A::Zeilenumbruch},
        {"Shift+Enter elsewhere", Qt::Key_Return, umschalt, zelle, A::Keine},
        {"Enter at the end of the empty new row", Qt::Key_Return, ohne, neuLetzte, A::Weiter},
        {"Enter at the end of a begun new row", Qt::Key_Return, ohne, begonnenLetzte, A::Keine},
        {"Enter at the end of the revenue accounts", Qt::Key_Return, ohne, erlösLetzte, A::Weiter},
        {"Enter inside a row", Qt::Key_Return, ohne, zelle, A::Keine},
        {"Esc with changes", Qt::Key_Escape, ohne, geändert, A::Verwerfen},
        {"Esc without changes", Qt::Key_Escape, ohne, zelle, A::Schließen},
        {"Ctrl+Del", Qt::Key_Delete, strg, zelle, A::ZeileLöschen},
        {"Alt+Del", Qt::Key_Delete, Qt::AltModifier, zelle, A::ZeileLöschen},
        {"Del alone", Qt::Key_Delete, ohne, zelle, A::Keine},
        {"Shift+Del on the new row", Qt::Key_Delete, umschalt, neuLetzte, A::Keine},
        {"F5 in a list column", Qt::Key_F5, ohne, liste, A::Nachschlagen},
        {"F3 in a list column", Qt::Key_F3, ohne, liste, A::Nachschlagen},
        {"F5 without a list", Qt::Key_F5, ohne, zelle, A::Keine},
        {"F6", Qt::Key_F6, ohne, leer, A::Zellenkopie},
        {"F7 in the supplier prices", Qt::Key_F7, ohne, zelle, A::Zeilenkopie},
        {"F7 in the variable table", Qt::Key_F7, ohne, vario, A::Zeilenkopie},
        {"F7 in the contacts", Qt::Key_F7, ohne, kontakte, A::Keine},
    };
    // The row's description is added to a failure message, since the loop would otherwise not show
    // which case failed.
    for (const Fall& f : fälle) EXPECT_EQ(DetailTaste(f.taste, f.mod, f.lage), f.aktion) << f.was;
}

TEST(DetailTasten, StatusHelpNamesTheCopyKeysOnlyWhereCellsTakeInput) {
    // The last argument marks a column that is only displayed. With false the text says Eingabe
    // and lists F6 and F7, with true it says Anzeige and ends after the column name.
    EXPECT_EQ(DetailStatushilfe("Stückliste", "Menge", false),
              "Stückliste Eingabe Spalte: Menge  (Zellenkopie<F6>, Verbunddatenkopie<F7>)");
    EXPECT_EQ(DetailStatushilfe("Kontakte", "Verfasser", true), "Kontakte Anzeige Spalte: Verfasser");
}

} // namespace
} // namespace zarfin
