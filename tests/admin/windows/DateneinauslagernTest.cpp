// The archive dialog as a user works it: the archive made at opening, the
// preview refreshed by choices and changed dates only, the action and its
// question, the deletion switches in the workstation file, and a company file
// whose name cannot give an archive.
#include "admin/windows/Dateneinauslagern.h"
#include "core/Ini.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/Constants.h"
#include "support/Abfragewerte.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarfin::test {
namespace {

// Seeds two Vorgang rows, kind 'R' dated 1 March 2019 and kind 'G' dated 1 June 2019. Both lie
// long before the dates the dialog starts with, so the same data can give a count of 0, 2 or 1
// depending on the choices made.
struct Auslagerungsdialog : OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* v : {"1, 'R', 'R-1', #03-01-2019#", "2, 'G', 'G-2', #06-01-2019#"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Vorgangsdatum, Währung) VALUES (%1, 'EUR')").arg(v));
        ProgrammOrdner = dir.path() + "/";
    }
    // With dbFailOnError a row the engine rejects raises an error instead of being skipped, so a
    // bad seed shows at once.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // The focus goes in first because the preview refreshes when a date is left. The caller must
    // then move the focus on, or the cleared value has no effect yet.
    static void leeren(input::TDBDate* datum) {
        datum->setFocus();
        datum->clearValue();
    }
};

// The steps build on each other: 0 rows with today's dates, 2 with empty dates, 1 after the kind
// is chosen, then a refused and an accepted run on that one row.
TEST_F(Auslagerungsdialog, OpensTheArchiveAndPreviewsWhatTheChoicesName) {
    const QString archiv = dir.file("ZARFIN.EXTERN.BAK");
    ASSERT_FALSE(QFile::exists(archiv));
    Dateneinauslagern w;
    w.show();
    // Focus changes reach the widgets only in the active window, and the date refresh below
    // depends on them.
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QFile::exists(archiv));
    EXPECT_EQ(w.Combo1->count(), 7);
    EXPECT_TRUE(w.Check1[0]->isChecked());
    EXPECT_FALSE(w.Check1[1]->isChecked());
    EXPECT_EQ(w.commask[1]->text(), "Keine Aktion möglich");
    EXPECT_FALSE(w.commask[1]->isEnabled());

    // Both dates start at today: nothing of 2019 is listed.
    w.Option1[1]->click();
    w.Option2[1]->click();
    EXPECT_EQ(w.Vorschau->title(), "Vorschau der zu bearbeitenden Daten, Anzahl Datensätze: 0");
    EXPECT_FALSE(w.commask[1]->isEnabled());
    // Emptied dates refresh when left; a date left unchanged does not.
    leeren(w.VonBisDatum[0]);
    // Taking the focus here is what makes the first date refresh; the button two lines on does the
    // same for the second.
    w.VonBisDatum[1]->setFocus();
    leeren(w.VonBisDatum[1]);
    w.commask[0]->setFocus();
    EXPECT_EQ(w.Vorschau->title(), "Vorschau der zu bearbeitenden Daten, Anzahl Datensätze: 2") << w.Vorschau->title().toStdString();
    EXPECT_EQ(w.commask[1]->text(), "Aktion: Daten auslagern in externe Datenbank");
    EXPECT_TRUE(w.commask[1]->isEnabled());
    w.Combo1->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    emit w.Combo1->activated(2);
    EXPECT_EQ(w.Vorschau->title(), "Vorschau der zu bearbeitenden Daten, Anzahl Datensätze: 1");

    // Escape presses the action; the question defaults to No.
    d->answer(dialogs::Answer::No);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Aktion: Daten auslagern in externe Datenbank\r\rAnzahl der zu bearbeitenden "
                                              "Datensätze: 1\rExterne Datenbank: " + archiv));
    EXPECT_EQ(Abfragewerte("SELECT COUNT(*) FROM Vorgang"), "2");

    // The answer is queued before the click because the question is raised and answered while the
    // click is still being handled.
    d->answer(dialogs::Answer::Yes);
    w.commask[1]->click();
    // The first 46 characters end in "anschließ", each umlaut and ß counting as one. That pins the
    // number of rows and leaves the rest of the message open.
    EXPECT_EQ(d->shown().back().text.left(46), "Es wurden 1 Vorgänge ausgelagert und anschließ");
    // Only G-2 has moved, which shows that the action keeps to the previewed kind.
    EXPECT_EQ(Abfragewerte("SELECT IdentNr FROM Vorgang"), "R-1");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Auslagerungsdialog, TheCalendarsFollowTheDateInputsSizeAndThePanelsFont) {
    Dateneinauslagern w;
    w.show();
    auto* tafel = w.VonBisDatum[0]->parentWidget();
    QFont schrift = tafel->font();
    schrift.setFamily("DejaVu Serif");
    schrift.setPointSize(15);
    tafel->setFont(schrift);
    w.resize(w.width() + 200, w.height() + 100);
    // Delivers the pending resize and font events before anything is measured.
    QApplication::processEvents();
    for (input::TDBDate* datum : w.VonBisDatum) {
        // A date input 100 wide and 20 high, for example, needs a calendar of 190 by 160.
        EXPECT_EQ(datum->calendarSize(), QSize(qRound(datum->width() * 1.9), datum->height() * 8));
        EXPECT_EQ(datum->calendarFont().family(), tafel->font().family());
        EXPECT_EQ(datum->calendarFont().pointSize(), 15);
    }
}

// Both switches are turned against their starting state, on and off, so a dialog that merely falls
// back to its defaults fails here. The first window is destroyed before the stored values are
// read.
TEST_F(Auslagerungsdialog, TheDeletionSwitchesAreKeptForTheNextOpening) {
    {
        Dateneinauslagern w;
        w.show();
        w.Check1[0]->setChecked(false);
        w.Check1[1]->setChecked(true);
        w.commask[0]->click();
    }
    // The "x" is the default for a missing entry, so a switch that was never written cannot pass
    // as "0" or "1".
    EXPECT_EQ(IniLesen("Daten auslagern", "DatenlöschenAuslagern", "x"), "0");
    EXPECT_EQ(IniLesen("Daten auslagern", "DatenlöschenEinstellen", "x"), "1");
    Dateneinauslagern w;
    EXPECT_FALSE(w.Check1[0]->isChecked());
    EXPECT_TRUE(w.Check1[1]->isChecked());
}

TEST_F(Auslagerungsdialog, ACompanyFileWithoutMdbInItsNameGetsNoArchive) {
    const QString vorher = DatenbankPfad;
    DatenbankPfad = dir.file("firma.db");
    {
        Dateneinauslagern w;
        w.show();
        w.Option1[1]->click();
        w.Option2[1]->click();
        EXPECT_FALSE(w.commask[1]->isEnabled());
    }
    // The path is global, so it is put back before the first ASSERT, which would leave the test
    // early on failure.
    DatenbankPfad = vorher;
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Der Name der Zarfin-Datenbank endet nicht auf \".MDB\"."));
    EXPECT_FALSE(QFile::exists(dir.file("firma.db")));
}

} // namespace
} // namespace zarfin::test
