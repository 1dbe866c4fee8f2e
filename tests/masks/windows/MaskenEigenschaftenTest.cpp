/*
 * Drives the dialog for a mask's page properties the way a user would, through its named controls,
 * and reads the result from its getters. Each test hands over a header with daten, shows the
 * dialog, types or clicks, and then closes it with OK or Escape. Page 0 is listed beside the
 * titled pages but has no title to edit. Further checks cover the helper list for the clipboard
 * format and the refusal of a semicolon.
 */
#include "MaskenUmgebung.h"

#include "masks/windows/MaskenEigenschaften.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class EigenschaftenDialog : public test::MaskenUmgebung {
protected:
    // Finds a control by object name and type and gives null if either does not match, so a
    // renamed control shows up at its first use.
    template <class T> T* teil(const char* name) { return dialog.findChild<T*>(name); }

    MaskenEigenschaften dialog;
};

} // namespace

TEST_F(EigenschaftenDialog, PagesKeepTheirTitlesCodesAndColours) {
    MaskenKopfSatz k;
    // The arrays are indexed by page: page 1 has colour 255, position 7 and alignment 3, page 2
    // has position 2 and effect 11.
    k.SeitenFarbe = {0, 255, 0};
    k.SeitenPosition = {0, 7, 2};
    k.SeitenAusrichtung = {0, 3, 0};
    k.SeitenEffekt = {0, 0, 11};
    dialog.daten(k, 1, "&Adresse|Bank");
    dialog.show();
    auto* liste = teil<QListWidget>("List1");
    // Two titles give three rows, since row 0 stands for page 0. That row is current at first,
    // which is why the title input is disabled below.
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(1)->text(), "Karteiseite 1: Adresse");
    EXPECT_FALSE(teil<QLineEdit>("Seitentext")->isEnabled());
    liste->setCurrentRow(1);
    EXPECT_EQ(teil<QPushButton>("Farbe_1")->text(), "Benutzerdefiniert");
    // An empty title changes nothing; a new one is listed without "&".
    QTest::keyClick(teil<QLineEdit>("Seitentext"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(teil<QLineEdit>("Seitentext"), Qt::Key_Delete);
    liste->setCurrentRow(2);
    // The answer has to be laid down before the click, because the colour is asked for while the
    // click is still being handled.
    dialoge->answerColour(0x00FF00);
    teil<QPushButton>("Farbe_1")->click();
    // Checking the standard colour overrides the one just picked, so page 2 ends with colour 0.
    teil<QCheckBox>("Standardfarbe_1")->setChecked(true);
    QTest::keyClicks(teil<QLineEdit>("Seitentext"), "&Konto");
    EXPECT_EQ(liste->item(2)->text(), "Karteiseite 2: BankKonto");
    teil<QPushButton>("Command1_1")->click();
    EXPECT_FALSE(dialog.Abbruch());
    EXPECT_EQ(dialog.GetSeitenTitel(1), "&Adresse");
    EXPECT_EQ(dialog.GetSeitenTitel(2), "Bank&Konto");
    // Position 7 of page 1 and effect 11 of page 2 come back as 0, while alignment 3 is kept.
    EXPECT_EQ(dialog.GetPosition(1), 0);
    EXPECT_EQ(dialog.GetAusrichtung(1), 3);
    EXPECT_EQ(dialog.GetEffekt(2), 0);
    EXPECT_EQ(dialog.GetFarbeHintergrund(1), 255);
    EXPECT_EQ(dialog.GetFarbeHintergrund(2), 0);
}

TEST_F(EigenschaftenDialog, TheClipboardHelperInsertsAtTheCaretAndOkRefusesASemicolon) {
    MaskenKopfSatz k;
    k.ZwischenablageFormat = "{Nummer}";
    dialog.daten(k, 1, "");
    dialog.Datenfelder({{"Nummer", 10, 0, "Artikel", "Nummer"}, {"Grafik", 11, 0, "Artikel", "Grafik"},
                        {"Suchname", 10, 0, "Artikel", "Suchname"}});
    dialog.show();
    EXPECT_EQ(teil<QListWidget>("List1")->count(), 1);
    auto* hilfe = teil<QComboBox>("Combo1_3");
    EXPECT_EQ(hilfe->count(), 4);
    auto* format = teil<QLineEdit>("Zwischenablageformat");
    // The helper inserts at the caret, so it is put behind "{Nummer}" first. Row 1 then adds
    // "<crlf>" and row 3 adds "{Suchname}".
    format->setCursorPosition(format->text().size());
    hilfe->activated(1);
    hilfe->activated(3);
    EXPECT_EQ(dialog.GetZwischenablageFormat(), "{Nummer}<crlf>{Suchname}");
    // The format is stored as one field of a line split at semicolons, so a semicolon inside it
    // would shift the fields behind it.
    format->insert(";");
    teil<QPushButton>("Command1_1")->click();
    EXPECT_TRUE(dialoge->showed("\";\" (Semikolon)"));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Abbruch());
}
