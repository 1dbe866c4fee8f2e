// The dialog "Kalkulation Einzelzeilen" as a user meets it: the percentage
// input, OK only with a value other than 0, Abbruch and Esc, and a failure
// that shows the message and leaves every price as it was.
#include "platform/input/windows/TDBNumber.h"
#include "pricing/windows/Kalkulation.h"
#include "support/Einfuegesperre.h"
#include "transactions/Belege.h"
#include "transactions/Zeileneingabe.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zarfin;
using namespace zarfin::test;

namespace {

struct KalkulationFenster : Belege {
    void SetUp() override {
        Belege::SetUp();
        vorgang(1, "R", "R-1");
        artikelzeile(1, 1, "10", 1, 1, 10, {{"EK", 5}});
        artikelzeile(1, 2, "11", 2, 2, 20);
        zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(1), jet::dbOpenDynaset);
        fenster = std::make_unique<Kalkulation>();
        fenster->setDaten(zeilen);
        fenster->show();
        fenster->MskZahl->setFocus();
    }
    void tippen(const QString& text) {
        fenster->MskZahl->clear();
        QTest::keyClicks(fenster->MskZahl, text);
    }
    jet::Recordset zeilen;
    std::unique_ptr<Kalkulation> fenster;
};

TEST_F(KalkulationFenster, OKNurMitEinemProzentsatzUngleichNull) {
    EXPECT_TRUE(fenster->Option1[0]->isChecked());
    EXPECT_EQ(fenster->windowTitle(), "Kalkulation Einzelzeilen");
    const struct {
        const char* text;
        bool ok;
    } fälle[] = {{"", false}, {"0", false}, {"0,00", false}, {"abc", false},
                 {"10", true}, {"-5,5", true}, {"1.234,56", true}};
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
    fenster->show();
    QTest::mouseClick(fenster->commask[0], Qt::LeftButton);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(fenster->ActionFlag());
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"10", "20"}));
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
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"8.75", "17.5"}));
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(KalkulationFenster, FehlerZeigtDieMeldungUndLässtDiePreise) {
    ändernScheitertBei(firma, "Vorgangszeilen", "NEW.ZeilenNr = 2");
    tippen("10");
    QTest::mouseClick(fenster->commask[1], Qt::LeftButton);
    EXPECT_TRUE(fenster->ActionFlag());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler beim Aktualisieren der Einzelzeilen!\rNr: "));
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"10", "20"}));
}

} // namespace
