// Every key the transaction window handles itself reaches its action only in
// the mode it belongs to.
#include "transactions/VorgangTasten.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Calls VorgangTaste once per table row and compares the exact action. The rows for a key pair a
// hit with near misses: Escape gives Schließen with los false but Keine with los true, and F9
// gives Neu with umschalt but Keine without it.
TEST(VorgangTasten, TasteUndModusGebenIhreAktion) {
    using A = VorgangTastenAktion;
    // The braces fill the four flags by position, so a new or moved flag in VorgangTastenLage
    // changes what these states mean. blättern and leer differ in the second flag alone, which is
    // what turns F5 from Suchliste into Keine.
    const VorgangTastenLage blättern{false, true, false, false};
    const VorgangTastenLage leer{false, false, false, false};
    const VorgangTastenLage bearbeiten{true, true, false, true};
    const VorgangTastenLage bearbeitenImGrid{true, true, true, false};
    struct Fall {
        int taste;
        bool umschalt, strg, los;
        VorgangTastenLage lage;
        A aktion;
    };
    const Fall fälle[] = {
        {Qt::Key_F1, false, false, false, bearbeiten, A::Hilfe},
        {Qt::Key_Escape, false, false, false, blättern, A::Schließen},
        {Qt::Key_Escape, false, false, false, bearbeiten, A::Schließen},
        {Qt::Key_Escape, false, false, false, bearbeitenImGrid, A::Keine},
        {Qt::Key_Escape, false, false, true, blättern, A::Keine},
        {Qt::Key_F2, false, false, true, bearbeiten, A::Rechner},
        {Qt::Key_F5, false, false, true, blättern, A::Suchliste},
        {Qt::Key_F5, false, false, true, leer, A::Keine},
        {Qt::Key_F5, false, false, true, bearbeiten, A::Keine},
        {Qt::Key_F6, false, false, true, bearbeiten, A::Feldwert},
        {Qt::Key_F6, false, false, true, bearbeitenImGrid, A::Keine},
        {Qt::Key_F6, false, false, true, blättern, A::Keine},
        {Qt::Key_F8, false, false, true, blättern, A::Lastschrift},
        {Qt::Key_F8, false, false, true, bearbeiten, A::Keine},
        {Qt::Key_F9, true, false, true, blättern, A::Neu},
        {Qt::Key_F9, true, false, true, bearbeiten, A::Keine},
        {Qt::Key_F9, false, false, true, blättern, A::Keine},
        {Qt::Key_F11, false, false, true, bearbeiten, A::NächstesFenster},
        {Qt::Key_K, true, true, true, bearbeiten, A::Kontextmenü},
        {Qt::Key_K, false, true, true, blättern, A::Keine},
        {Qt::Key_R, false, true, true, blättern, A::Neuabfrage},
        {Qt::Key_R, false, true, true, bearbeiten, A::Keine},
        {Qt::Key_R, false, false, true, blättern, A::Keine},
    };
    for (const Fall& f : fälle) {
        // Qt writes its key constants in hex, so a failing row can be looked up directly: F1 shows
        // as 1000030.
        SCOPED_TRACE(testing::Message() << "Taste " << std::hex << f.taste);
        EXPECT_EQ(VorgangTaste(f.taste, f.umschalt, f.strg, f.los, f.lage), f.aktion);
    }
    // Swallowing is decided from the action, not from the key: Lastschrift is swallowed, Neu and
    // Neuabfrage are not.
    EXPECT_TRUE(VorgangTasteVerschlucken(A::Lastschrift));
    EXPECT_FALSE(VorgangTasteVerschlucken(A::Neu));
    EXPECT_FALSE(VorgangTasteVerschlucken(A::Neuabfrage));
}

} // namespace
