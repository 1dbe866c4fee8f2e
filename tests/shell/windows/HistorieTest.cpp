/*
 * Checks the window that lists recently opened databases and edits how many are kept. Window and
 * tests share the globals HistorieMaximum and ZuletztGeöffneteListe, so SetUp fills them anew
 * before each test. Activating hands back a path, while closing checks the number, cuts the list
 * and writes the INI.
 */
#include "shell/windows/Historie.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

struct HistorieFenster : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        // The INI functions work in this folder, so the tests write to the temporary one.
        LokalerOrdner = dir.path() + "/";
        HistorieMaximum = 10;
        ZuletztGeöffneteListe = {{"A.MDB", "/srv/a/", "01.03.2024 10:00:00"},
                                 {"B.MDB", "/srv/b/", "02.03.2024 10:00:00"},
                                 {"C.MDB", "/srv/c/", "03.03.2024 10:00:00"}};
    }
    // Reads the global list and not the grid, so a change that merely reached the display would
    // not pass.
    static QStringList dateien() {
        QStringList namen;
        for (const ZuletztGeöffnet& e : ZuletztGeöffneteListe) namen << e.datei;
        return namen;
    }
};

TEST_F(HistorieFenster, ActivatingGivesThePathOfTheCurrentRow) {
    Historie fenster;
    EXPECT_TRUE(fenster.Aktivieren->isEnabled());
    fenster.Liste->setCurrentRow(1);
    fenster.Aktivieren->click();
    // The path is folder plus file name, "/srv/b/" and "B.MDB"; the slash comes from the stored
    // folder.
    EXPECT_EQ(fenster.DateiZurück(), "/srv/b/B.MDB");
    EXPECT_EQ(fenster.result(), QDialog::Accepted);
}

TEST_F(HistorieFenster, ClosingStoresTheMaximumAndCutsTheList) {
    Historie fenster;
    EXPECT_EQ(fenster.Anzahl->value(), 10);
    fenster.Anzahl->setValue(2);
    fenster.Schließen->click();
    EXPECT_TRUE(fenster.DateiZurück().isEmpty());
    EXPECT_EQ(HistorieMaximum, 2);
    // The cut goes by position, not by date: with a maximum of 2 the third entry goes, although
    // C.MDB has the latest time.
    EXPECT_EQ(dateien(), (QStringList{"A.MDB", "B.MDB"}));
    EXPECT_EQ(IniLesen("Window State", "HistorieMaximalAnzahl", "10"), "2");
}

TEST_F(HistorieFenster, AMaximumOutsideZeroToThirtyIsRefusedAndChangesNothing) {
    test::ScriptedDialogsScope d;
    // Stored beforehand so that a refused input that still reached the INI would show; the check
    // below reads with an empty default, so a lost key fails too.
    IniSchreiben("Window State", "HistorieMaximalAnzahl", 10);
    Historie fenster;
    fenster.show();
    // 45 and -1 are out of range, "2,5" is a number but not a whole one, and the empty text is no
    // number; these four share one message.
    for (const char* eingabe : {"abc", "45", "-1", "2,5", ""}) {
        SCOPED_TRACE(eingabe);
        d->clear();
        fenster.Anzahl->setText(eingabe);
        fenster.Schließen->click();
        // Exactly one message: for "abc" the field's own complaint must not be followed by the
        // range message.
        ASSERT_EQ(d->shown().size(), 1u);
        // Letters are no number at all: the input itself says so.
        EXPECT_EQ(d->shown()[0].text,
                  QString(eingabe) == "abc"
                      ? QString("\u201Eabc\u201C ist keine Zahl.\r\rDas Feld \u201EMaximale Anzahl Dateien in der Historie "
                                "(0 - 30)\u201C nimmt nur Ziffern, ein Dezimalkomma und ein Vorzeichen an. Bitte korrigieren "
                                "Sie die Eingabe!")
                      : QString("Bitte geben Sie als maximale Anzahl Dateien in der Historie eine ganze Zahl von 0 bis 30 ein."));
        EXPECT_TRUE(fenster.isVisible());
        EXPECT_EQ(HistorieMaximum, 10);
        EXPECT_EQ(dateien().size(), 3);
        EXPECT_EQ(IniLesen("Window State", "HistorieMaximalAnzahl", ""), "10");
    }
    d->clear();
    // The upper bound itself is allowed, and the window that refused five inputs accepts it.
    fenster.Anzahl->setText("30");
    fenster.Schließen->click();
    EXPECT_TRUE(d->shown().empty());
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_EQ(HistorieMaximum, 30);
}

TEST_F(HistorieFenster, DeleteWithAModifierRemovesTheEntryDeleteAloneDoesNot) {
    Historie fenster;
    fenster.show();
    fenster.Liste->setCurrentRow(0);
    // The key is sent to the table inside the grid, because keyClick delivers to the very widget
    // it is given.
    QTableView* tabelle = fenster.Liste->findChild<QTableView*>();
    ASSERT_NE(tabelle, nullptr);
    QTest::keyClick(tabelle, Qt::Key_Delete);
    EXPECT_EQ(dateien().size(), 3);
    QTest::keyClick(tabelle, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dateien(), (QStringList{"B.MDB", "C.MDB"}));
}

TEST_F(HistorieFenster, AnEmptyListOffersNothingToActivate) {
    // Emptied before the window is built, as the button is checked straight after construction.
    ZuletztGeöffneteListe.clear();
    Historie fenster;
    EXPECT_FALSE(fenster.Aktivieren->isEnabled());
}

} // namespace
