// The calculation sheet's window: editing rules and values in the kind grid,
// its keys, the take-over command, the take-over in net and gross mode.
#include "database/FirmenEinstellungen.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "pricing/windows/Kalkulationsblatt.h"
#include "support/Eintippen.h"
#include "transactions/Belege.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zarfin;
using namespace zarfin::test;
namespace A = Artspalte;
namespace B = Blattspalte;

namespace {

// Tests the calculation sheet, where a rule and a value for each kind of article reprice the
// document lines. TDBGrid1[0] shows the lines and TDBGrid1[1], held in arten, the kinds. eingeben
// puts a value into the kind grid, and zeilenwechsel commits the row, after which the sheet in
// blatt, the line grid and the take-over button follow. The caller's zeilen change when the
// take-over is clicked.
struct BlattFenster : Belege {
    void SetUp() override {
        Belege::SetUp();
        einfügen("Artikel", {{"Nummer", "M1"}, {"Suchname", "Kabel"}, {"Kalkulationsart", "Material"}});
        vorgang(1, "R", "R-1");
        // M1 belongs to the kind Material in row 1. X has no article record and falls into row 0,
        // so each rule can be seen to reach its own line.
        artikelzeile(1, 1, "M1", 3, 3, 9.99, {{"EK", 5}});
        artikelzeile(1, 2, "X", 1, 1, 50);
        zeilen = zeilenwerte(1);
        fenster = std::make_unique<Kalkulationsblatt>();
        fenster->setDaten(zeilen, 1, "Ändern > Rechnung R-1  vom: 01.12.2026\r\nKunde: K1 Meier");
        fenster->show();
        arten = fenster->TDBGrid1[1];
    }
    // Types a value into a cell of the kind grid as the cell editor hands it over.
    void eingeben(int zeile, int spalte, const QVariant& wert) {
        arten->setCurrentRow(zeile);
        arten->setCurrentColumn(spalte);
        arten->model()->setData(arten->model()->index(zeile, spalte), wert, Qt::EditRole);
    }
    // update commits the edited row; the event loop then runs the work the window has put off
    // until after it.
    void zeilenwechsel() {
        arten->update();
        QCoreApplication::processEvents();
    }
    std::vector<Vorgangszeile> zeilen;
    std::unique_ptr<Kalkulationsblatt> fenster;
    grid::TDBGrid* arten = nullptr;
};

TEST_F(BlattFenster, RegelMitWertGibtÜbernahmeFreiUndNeueRegelLeertDenWert) {
    // The caption is the part behind the ">", and the line break becomes two spaces.
    EXPECT_EQ(fenster->TDBGrid1[0]->columnSet().caption, " Rechnung R-1  vom: 01.12.2026  Kunde: K1 Meier");
    EXPECT_EQ(fenster->TDBGrid1[0]->columnSet().columns[B::Text].footerText, "Gesamtsummen:");
    EXPECT_FALSE(fenster->Command1[1]->isEnabled());
    eingeben(1, A::Rechenart, 1);
    eingeben(1, A::Wert, "10");
    zeilenwechsel();
    EXPECT_TRUE(fenster->Command1[1]->isEnabled());
    // 9,99 × 1,10 = 10,989, rounded to 10,99 for each piece.
    EXPECT_EQ(fenster->TDBGrid1[0]->model()->displayText(0, B::VKEinzel), "10,99");
    EXPECT_EQ(arten->model()->displayText(1, A::Rechenart), "Prozentual Basis VK");
    EXPECT_EQ(arten->model()->displayText(1, A::Wert), "+10,00%");

    // A text that is no number is refused; another rule clears the value.
    eingeben(1, A::Wert, "zehn");
    EXPECT_EQ(arten->model()->value(1, A::Wert).toDouble(), 10);
    // The rule cell takes only rules of the list, by number or by name.
    eingeben(1, A::Rechenart, "110");
    // 110 is no rule number, so the cell keeps rule 1.
    EXPECT_EQ(arten->model()->value(1, A::Rechenart).toInt(), 1);
    eingeben(1, A::Rechenart, "fixwert basis vk");
    EXPECT_EQ(arten->model()->value(1, A::Rechenart).toInt(), 3);
    // 10 meant per cent under the old rule and would be a fixed amount under the new one, so it is
    // not carried over.
    EXPECT_TRUE(arten->model()->value(1, A::Wert).isNull());
    zeilenwechsel();
    EXPECT_FALSE(fenster->Command1[1]->isEnabled());
    EXPECT_TRUE(fenster->blatt.Arten.Value(1, A::Wert).isNull());
    EXPECT_EQ(fenster->TDBGrid1[0]->model()->displayText(0, B::VKEinzel), "9,99");
}

TEST_F(BlattFenster, TastenF4F6UndEnterInDerLetztenZeile) {
    arten->view()->setFocus();
    arten->setCurrentRow(0);
    arten->setCurrentColumn(A::Rechenart);
    QTest::keyClick(arten->view(), Qt::Key_F4);
    auto* liste = fenster->findChild<grid::TDBDropDown*>("Rechenartliste");
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->IsOpen());
    arten->closeDropDown();

    eingeben(1, A::Rechenart, 5);
    eingeben(1, A::Wert, "500");
    // F6 on row 1 spreads its rule and value over the four kinds, the row above included.
    QTest::keyClick(arten->view(), Qt::Key_F6);
    QCoreApplication::processEvents();
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(fenster->blatt.Arten.Value(r, A::Rechenart).toInt(), 5) << r;
        EXPECT_EQ(fenster->blatt.Arten.Value(r, A::Wert).toDouble(), 500) << r;
    }
    // Each kind meets the target up to the rounding of its prices.
    EXPECT_DOUBLE_EQ(fenster->blatt.Arten.Value(0, A::VKNetto).toDouble(), 500);
    // Three pieces cannot reach 500 exactly: 500 / 3 is rounded to 166,67, which gives 500,01.
    EXPECT_NEAR(fenster->blatt.Arten.Value(1, A::VKNetto).toDouble(), 500, 0.05);

    arten->setCurrentRow(3);
    arten->setCurrentColumn(A::Wert);
    QTest::keyClick(arten->view(), Qt::Key_Return);
    // Enter behind the last cell wraps round to the first rule and must not press a button of the
    // window.
    EXPECT_EQ(arten->currentRow(), 0);
    EXPECT_EQ(arten->currentColumn(), A::Rechenart);
    EXPECT_TRUE(fenster->isVisible());
}

// Enter in the last row's value goes back to the first rule only with a value the cell takes.
TEST_F(BlattFenster, EnterInDerLetztenZeileBleibtBeiEinemAbgewiesenenWert) {
    QLineEdit* zelle = inZelleTippen(arten, 3, A::Wert, "abc");
    ASSERT_NE(zelle, nullptr);
    // Drops messages raised while typing, so that the count below belongs to Enter alone.
    d->clear();
    QTest::keyClick(zelle, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
    EXPECT_EQ(arten->currentRow(), 3);
    EXPECT_EQ(arten->currentColumn(), A::Wert);
    // The editor stays open with the refused text, ready to be corrected.
    EXPECT_EQ(offeneZelle(arten), "abc");
}

TEST_F(BlattFenster, ÜbernahmeSchreibtDieNeuenPreiseAuchImBruttomodus) {
    BruttoModus = true;
    eingeben(0, A::Rechenart, 1);
    eingeben(0, A::Wert, "10");
    zeilenwechsel();
    QTest::mouseClick(fenster->Command1[1], Qt::LeftButton);
    EXPECT_FALSE(fenster->ActionFlag());
    EXPECT_FALSE(fenster->isVisible());
    // The rule is set for row 0, so X goes from 50 to 55 and M1 keeps its 9.99. The gross prices
    // are the net ones × 1,19: 11,888 becomes 11.89 and 55 becomes 65.45.
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"9.99", "55"}));
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisBrutto), (QStringList{"11.89", "65.45"}));
}

TEST_F(BlattFenster, SchließenLässtAllesUnverändert) {
    eingeben(1, A::Rechenart, 1);
    eingeben(1, A::Wert, "10");
    zeilenwechsel();
    QTest::mouseClick(fenster->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(fenster->ActionFlag());
    // The committed rule had repriced the sheet, yet closing leaves the caller's lines as they
    // were.
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"9.99", "50"}));
}

} // namespace

TEST_F(BlattFenster, WertNurAlsZahlNachDerEinenRegel) {
    eingeben(1, A::Rechenart, 1);
    // The order of the cases matters: the three refused texts expect the 2.5 accepted before them.
    // A trailing minus counts as a sign, so 3- becomes −3.
    struct Fall {
        const char* getippt;
        double wert;
    };
    // A refused text keeps the value before it and says why.
    for (const Fall& f : {Fall{"1.000", 1000}, Fall{"2,5", 2.5}, Fall{"0.125", 2.5}, Fall{"12.5", 2.5},
                          Fall{"1e3", 2.5}, Fall{"3-", -3}}) {
        d->clear();
        eingeben(1, A::Wert, f.getippt);
        EXPECT_EQ(arten->model()->value(1, A::Wert).toDouble(), f.wert) << f.getippt;
        EXPECT_EQ(d->showed(QString("\u201E%1\u201C ist keine Zahl").arg(f.getippt)),
                  input::readNumber(f.getippt) == std::nullopt)
            << f.getippt;
    }
}
