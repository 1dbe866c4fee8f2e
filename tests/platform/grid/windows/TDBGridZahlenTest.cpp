// A number cell takes what its column holds and tells the range where it is typed:
// an amount what an amount holds, a column with a range of its own that range, any
// other number what a number input takes; never a value past it, held key or not.
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

// The limits come in as finished text, so the expected message rests on literals and not on any
// number formatting. Given three strings at once, arg fills the places in one pass, so a percent
// sign in a caption is not taken for a place.
QString bereich(const char* feld, const char* min, const char* max) {
    return QStringLiteral("Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: %1\rMinimalwert: %2\r"
                          "Maximalwert: %3\r\rBitte korrigieren Sie die Eingabe!")
        .arg(QString::fromUtf8(feld), QString::fromUtf8(min), QString::fromUtf8(max));
}

TEST(TDBGridZahlen, EineZahlZelleNimmtNurWasIhreSpalteFasst) {
    // The enumerators serve as column indices for the array, the column set and the grid alike, so
    // their order must match the list given to plainColumns.
    enum Spalte { Betrag, Prozent, Menge };
    // Forty digits, about 5.6e39: far past any 64-bit integer, yet still a finite double.
    const QString gehalten(40, u'5');
    const struct {
        Spalte spalte;
        QString getippt;
        QString meldung; // empty: taken
        // Compared only where meldung is empty; the 0 in the refused rows is not read.
        double wert;
    } fälle[] = {
        {Betrag, "920000000000000", {}, 920000000000000.0},
        {Betrag, "-920000000000000", {}, -920000000000000.0},
        {Betrag, "920000000000001", bereich("Betrag", "-920.000.000.000.000", "920.000.000.000.000"), 0},
        {Betrag, "999999999999999", bereich("Betrag", "-920.000.000.000.000", "920.000.000.000.000"), 0},
        {Betrag, gehalten, bereich("Betrag", "-920.000.000.000.000", "920.000.000.000.000"), 0},
        {Prozent, "100", {}, 100},
        {Prozent, "100,01", bereich("Prozentwert", "0", "100"), 0},
        {Prozent, "-1", bereich("Prozentwert", "0", "100"), 0},
        {Prozent, gehalten, bereich("Prozentwert", "0", "100"), 0},
        {Menge, "5555555555555", {}, 5555555555555.0},
        {Menge, "920000000000001", bereich("Menge", "-920.000.000.000.000", "920.000.000.000.000"), 0},
        {Menge, gehalten, bereich("Menge", "-920.000.000.000.000", "920.000.000.000.000"), 0},
    };
    test::ScriptedDialogsScope dialoge;
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.getippt.toStdString());
        // Declared before fenster, so it is destroyed after the grid that was handed its address;
        // the layout makes the grid a child of fenster, which deletes it.
        DatenArray daten(0, 0, 0, 2);
        daten.setColumnType(Betrag, DatenArray::Currency);
        daten.setColumnType(Prozent, DatenArray::Zahl);
        daten.setColumnType(Menge, DatenArray::Zahl);
        QWidget fenster;
        auto* g = new TDBGrid;
        auto* daneben = new QLineEdit;
        auto* layout = new QVBoxLayout(&fenster);
        layout->addWidget(g);
        layout->addWidget(daneben);
        ColumnSet spalten = plainColumns({"0", "1", "2"});
        spalten.columns[Betrag].caption = QStringLiteral("Betrag");
        spalten.columns[Prozent].caption = QStringLiteral("Prozentwert");
        spalten.columns[Menge].caption = QStringLiteral("Menge");
        // Prozent and Menge share a column type; this range alone makes 100,01 refused in the one
        // while 5555555555555 is taken in the other.
        spalten.columns[Prozent].range = jet::NumberRange{0, 100};
        spalten.allowUpdate = true;
        g->setColumnSet(spalten);
        g->setArray(&daten);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        g->setCurrentRow(0);
        g->setCurrentColumn(f.spalte);
        g->view()->setFocus();
        g->setEditActive(true);
        auto* zelle = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_TRUE(zelle);
        QTest::keyClicks(zelle, f.getippt);
        // The dialog scope outlives the loop, so messages of the row before are dropped here; from
        // now on only what Tab brings up counts.
        dialoge->clear();
        QTest::keyClick(zelle, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
            ASSERT_EQ(g->update(), Outcome::Done);
            // An exact comparison holds: whole numbers up to 920000000000000 lie below 2^53, so a
            // double carries them without rounding.
            EXPECT_EQ(daten.Value(0, f.spalte).toDouble(), f.wert);
            continue;
        }
        // An ASSERT, since shown()[0] is read next; exactly one also rules out a second message
        // from the events processed above.
        ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
        EXPECT_EQ(dialoge->shown()[0].text, f.meldung);
        EXPECT_EQ(g->currentCellText(), f.getippt) << "the cell keeps what was typed";
        // The cell's edit is dropped first, then the row's change; the array cell must still be
        // null.
        g->discardEdit();
        g->cancelUpdate();
        EXPECT_TRUE(daten.Value(0, f.spalte).isNull());
    }
}

} // namespace
} // namespace zarfin::grid
