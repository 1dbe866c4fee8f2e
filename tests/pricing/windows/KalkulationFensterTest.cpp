// The dialog "Kalkulation Einzelzeilen" as a user meets it: the percentage
// input, OK only with a value other than 0, Abbruch and Esc.
#include "platform/input/windows/TDBNumber.h"
#include "pricing/windows/Kalkulation.h"
#include "transactions/Belege.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks the percentage dialog: which texts enable OK, and what each way of closing does to the
// document lines. SetUp loads two stored lines into zeilen and hands them to the dialog; OK
// recalculates that vector in memory and writes nothing to the database. ActionFlag tells the
// outcome afterwards, true for a cancelled dialog and false for an accepted one.
struct KalkulationFenster : Belege {
    void SetUp() override {
        Belege::SetUp();
        vorgang(1, "R", "R-1");
        artikelzeile(1, 1, "10", 1, 1, 10, {{"EK", 5}});
        artikelzeile(1, 2, "11", 2, 2, 20);
        zeilen = zeilenwerte(1);
        fenster = std::make_unique<Kalkulation>();
        fenster->setDaten(zeilen);
        fenster->show();
        fenster->MskZahl->setFocus();
    }
    // Clearing comes first, because keyClicks adds to the text already there.
    void tippen(const QString& text) {
        fenster->MskZahl->clear();
        QTest::keyClicks(fenster->MskZahl, text);
    }
    // Declared before fenster so that the dialog, which changes these lines, is destroyed first.
    std::vector<Vorgangszeile> zeilen;
    std::unique_ptr<Kalkulation> fenster;
};

TEST_F(KalkulationFenster, OKNurMitEinemProzentsatzUngleichNull) {
    EXPECT_TRUE(fenster->Option1[0]->isChecked());
    EXPECT_EQ(fenster->windowTitle(), "Kalkulation Einzelzeilen");
    // 1.000 is a thousand, while 12.5 and 1.2345 are refused because no group of three follows the
    // point.
    const struct {
        const char* text;
        bool ok;
    } fälle[] = {{"", false},       {"0", false},     {"0,00", false}, {"abc", false},  {"10", true},
                 {"-5,5", true},    {"1.234,56", true}, {"1.000", true}, {"12.5", false}, {"1.2345", false},
                 {"1e3", false},    {"2 x 5", false}};
    for (const auto& f : fälle) {
        tippen(QString::fromUtf8(f.text));
        EXPECT_EQ(fenster->commask[1]->isEnabled(), f.ok) << f.text;
    }
}

TEST_F(KalkulationFenster, AbbruchUndEscÄndernNichts) {
    tippen("10");
    QTest::keyClick(fenster->MskZahl, Qt::Key_Escape);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(fenster->ActionFlag());
    // The same dialog is shown again, so the button is tested as a second way out.
    fenster->show();
    QTest::mouseClick(fenster->commask[0], Qt::LeftButton);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(fenster->ActionFlag());
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"10", "20"}));
}

TEST_F(KalkulationFenster, OKKalkuliertMitDerGewähltenRegel) {
    fenster->Option1[1]->setChecked(true);
    tippen("12,5");
    // Enter in the input moves on instead of closing the dialog.
    QTest::keyClick(fenster->MskZahl, Qt::Key_Return);
    EXPECT_TRUE(fenster->isVisible());
    QTest::mouseClick(fenster->commask[1], Qt::LeftButton);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_FALSE(fenster->ActionFlag());
    // The second rule lowers the price: 10 × 0,875 = 8,75 and 20 × 0,875 = 17,5.
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"8.75", "17.5"}));
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"10", "20"})) << "the caller stores the lines";
    EXPECT_TRUE(d->shown().empty());
}

} // namespace
