#include "platform/grid/windows/TDBCombo.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

// A typed entry takes the row that shows it or, failing that, the row whose
// value it is; anything else stays as typed without a value.
TEST(TDBCombo, TypedTextOrValueChoosesItsRow) {
    TDBCombo combo;
    combo.setItems({"Vorgangsart", "Kürzel"}, {{"Rechnung", "R"}, {"Angebot", "N"}, {"Auftrag", "A"}});
    combo.setBoundColumn("Kürzel");
    combo.setListField("Vorgangsart");
    combo.show();
    QSignalSpy gewechselt(&combo, &TDBCombo::ItemChange);
    const struct {
        const char* getippt;
        const char* wert;
        const char* text;
    } fälle[] = {{"angebot", "N", "Angebot"}, {"r", "R", "Rechnung"}, {"A", "A", "Auftrag"}, {"X", "", "X"}};
    for (const auto& f : fälle) {
        combo.setBoundText({});
        combo.editor()->setText(QString::fromUtf8(f.getippt));
        emit combo.editor()->editingFinished();
        EXPECT_EQ(combo.BoundText().toString(), QString::fromUtf8(f.wert)) << f.getippt;
        EXPECT_EQ(combo.text(), QString::fromUtf8(f.text)) << f.getippt;
    }
    EXPECT_EQ(gewechselt.count(), 3);

    // In the open list the arrows choose a row and Enter takes it; Esc closes without a change.
    combo.OpenCombo();
    ASSERT_TRUE(combo.IsOpen());
    QTest::keyClick(combo.list()->view(), Qt::Key_Down);
    combo.list()->setCurrentRow(1);
    QTest::keyClick(combo.list()->view(), Qt::Key_Return);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_EQ(combo.BoundText().toString(), "N");
    EXPECT_EQ(combo.text(), "Angebot");
    combo.OpenCombo();
    combo.list()->setCurrentRow(2);
    QTest::keyClick(combo.list()->view(), Qt::Key_Escape);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_EQ(combo.BoundText().toString(), "N");
}

} // namespace
} // namespace zarfin::grid
