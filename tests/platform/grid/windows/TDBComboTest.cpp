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

// A record's value replaces whatever the combo showed before: its row, the
// value itself when no row holds it, nothing for Null or an empty text. The
// open list highlights the value's row only, so Enter never takes an earlier one.
TEST(TDBCombo, ShowValueShowsTheRecordsOwnValueWhateverCameBefore) {
    TDBCombo combo;
    combo.setItems({"Vorgangsart", "Kürzel"}, {{"Rechnung", "R"}, {"Angebot", "N"}});
    combo.setBoundColumn("Kürzel");
    combo.setListField("Vorgangsart");
    TDBCombo einspaltig;
    einspaltig.setItems({"Art"}, {{"ohne"}, {"1-Einmaliger Einzug"}});
    einspaltig.setBoundColumn("Art");
    einspaltig.setListField("Art");
    const struct {
        TDBCombo* combo;
        QVariant wert;
        const char* text;
        QVariant gebunden;
        qint64 zeile;
    } fälle[] = {{&combo, "N", "Angebot", "N", 1},
                 {&combo, QVariant(), "", QVariant(), -1},
                 {&combo, "r", "Rechnung", "R", 0},
                 {&combo, "X", "X", "X", -1},
                 {&combo, "", "", QVariant(), -1},
                 {&einspaltig, "1-Einmaliger Einzug", "1-Einmaliger Einzug", "1-Einmaliger Einzug", 1},
                 {&einspaltig, QVariant(), "", QVariant(), -1}};
    for (const auto& f : fälle) {
        f.combo->showValue("R");
        f.combo->showValue("1-Einmaliger Einzug");
        f.combo->showValue(f.wert);
        EXPECT_EQ(f.combo->text(), QString::fromUtf8(f.text)) << f.wert.toString().toStdString();
        EXPECT_EQ(f.combo->BoundText(), f.gebunden) << f.wert.toString().toStdString();
        EXPECT_EQ(f.combo->list()->currentRow(), f.zeile) << f.wert.toString().toStdString();
    }

    // A new record: Enter in the opened list takes nothing.
    combo.showValue("N");
    combo.setBoundText({});
    EXPECT_EQ(combo.list()->currentRow(), -1);
    combo.show();
    combo.OpenCombo();
    QTest::keyClick(combo.list()->view(), Qt::Key_Return);
    EXPECT_EQ(combo.BoundText(), QVariant());
}

} // namespace
} // namespace zarfin::grid
