// The two Datanorm dialogs offscreen: stored choices restored and stored, the
// file list by kind and with any names, the info text, the import button by
// the ticks, a run over three ticked files, and the Datanorm 3 run's counts.
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "exchange/windows/ImpDatanorm3.h"
#include "exchange/windows/ImpDatanorm5.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/system/CodePage.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarfin {
namespace {

using dialogs::Answer;

// Every test works on its own delivery folder below the test company's directory. The helpers
// write files there in code page 850 and store the folder as the first part of a setting, so that
// a dialog created afterwards finds them.
struct DatanormDialoge : test::OffeneFirma {
    QString ordner;

    void SetUp() override {
        OffeneFirma::SetUp();
        QDir(dir.path()).mkdir("lieferung");
        ordner = dir.file("lieferung");
    }
    // Lines are joined with CR LF and the last one gets no line end, so the reader also has to
    // accept a file that stops right after its last field.
    void datei(const QString& name, const QStringList& zeilen) const {
        dir.write("lieferung/" + name, system::fromUnicode(zeilen.join("\r\n"), system::CodePage::Oem850));
    }
    static QStringList einträge(const QListWidget* liste) {
        QStringList namen;
        for (int i = 0; i < liste->count(); ++i) namen << liste->item(i)->text();
        return namen;
    }
    // A Datanorm 3 file of one new article, 4711 "Kabel", and the stored choice of that kind.
    void datanorm3Kabel() const {
        // The record starts as 128 blanks, and each replacement puts in as many characters as it
        // takes out. "Kabel " with its blank fills the six places from 19, so the length stays
        // 128; a text of another length would shift the rest.
        QString satz(128, u' ');
        satz.replace(0, 1, "A");
        satz.replace(2, 4, "4711");
        satz.replace(19, 6, "Kabel ");
        dir.write("lieferung/DATANORM", system::fromUnicode(satz + "\r\n", system::CodePage::Oem850) + "\x1a");
        // In this setting 1 as the second part selects DATANORM and 0 selects DATPREIS. That is
        // the reverse of the Datanorm 5 setting, where the number equals the index of the chosen
        // option.
        EinstellungSchreiben("ImportDatanorm", ordner + ";1;1");
    }
    static qint64 artikel() {
        return HauptDatenbank.OpenRecordset("SELECT Nummer FROM Artikel", jet::dbOpenSnapshot).RecordCount();
    }
};

TEST_F(DatanormDialoge, FileListFollowsKindAndNamesAndTheChoicesAreKept) {
    datei("DATANORM.001", {"V;050;A"});
    datei("DATPREIS.001", {"V;050;P"});
    datei("DATAINFO.TXT", {"Lieferung Nr. 7"});
    // This name only begins like the info file. It must neither supply the info text nor turn up
    // in the list when any names are allowed.
    datei("datainfo.txt.alt", {"alt"});
    EinstellungSchreiben("ImportDatanorm5", ordner + ";1;1;0;0");
    {
        ImpDatanorm5 dialog;
        EXPECT_TRUE(dialog.Option1[1]->isChecked());
        EXPECT_TRUE(dialog.Kurztext1Zuweisen->isChecked());
        EXPECT_EQ(dialog.Ordner(), ordner);
        EXPECT_EQ(dialog.List1->count(), 0); // filled when first shown
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(einträge(dialog.List1), QStringList{"DATPREIS.001"});
        ASSERT_TRUE(dialog.commask[2]->isEnabled());
        dialog.commask[2]->click();
        EXPECT_EQ(dialog.Vorlaufinfo->toPlainText(), "Lieferung Nr. 7");

        // The import button follows the ticks at once: one ticked file enables it, and taking away
        // the last tick disables it again.
        dialog.List1->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.commask[1]->isEnabled());
        dialog.List1->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(dialog.commask[1]->isEnabled());

        dialog.BeliebigeDateinamenZulassen->click();
        // Allowing any names lifts the split by kind, yet both files starting with DATAINFO stay
        // out of the list.
        EXPECT_EQ(einträge(dialog.List1), (QStringList{"DATANORM.001", "DATPREIS.001"}));
        dialog.BeliebigeDateinamenZulassen->click();
        dialog.Option1[0]->click();
        EXPECT_EQ(einträge(dialog.List1), QStringList{"DATANORM.001"});
        dialog.DimTextSpeichern->setChecked(true);
        dialog.commask[0]->click();
    }
    // Compared with the stored ";1;1;0;0", the first number follows the change to Option1[0] and
    // the third the tick at DimTextSpeichern. The two clicks on the names box cancel each other
    // out.
    EXPECT_EQ(EinstellungLesen("ImportDatanorm5"), ordner + ";0;1;1;0");

    // A setting holding only a folder restores nothing, not even the folder.
    EinstellungSchreiben("ImportDatanorm5", ordner);
    ImpDatanorm5 dialog;
    EXPECT_NE(dialog.Ordner(), ordner);
    EXPECT_TRUE(dialog.Option1[0]->isChecked());
    EXPECT_EQ(dialog.PreisFormat(), "###########0.00");
}

TEST_F(DatanormDialoge, ThreeTickedFilesGiveThreeStatisticsInListOrder) {
    // Each file carries one new article whose number is the file name, so three different articles
    // show that every file was read.
    for (const char* name : {"DATANORM.001", "DATANORM.002", "DATANORM.003"})
        datei(name, {"V;050;A;20240131;EUR", QStringLiteral("A;N;%1;Artikel").arg(name)});
    // Folder and kind are enough for the setting to be restored, unlike the folder alone in the
    // test before.
    EinstellungSchreiben("ImportDatanorm5", ordner + ";0");
    ImpDatanorm5 dialog;
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(dialog.List1->count(), 3);
    for (int i = 0; i < 3; ++i) dialog.List1->item(i)->setCheckState(Qt::Checked);
    // The Yes answers are queued ahead, one for each ticked file, because the whole run happens
    // inside the click below.
    for (int i = 0; i < 3; ++i) d->answer(Answer::Yes);
    dialog.commask[1]->click();
    EXPECT_EQ(artikel(), 3);
    QStringList namen;
    // Other messages may appear between the statistics, so only those with the status heading are
    // taken; section 2 is their third line, which names the file.
    for (const auto& s : d->shown())
        if (s.text.startsWith("Statusanzeige ")) namen << s.text.section('\r', 2, 2);
    EXPECT_EQ(namen, (QStringList{"Dateiname: DATANORM.001", "Dateiname: DATANORM.002", "Dateiname: DATANORM.003"}));
    EXPECT_TRUE(dialog.commask[0]->isEnabled());
    EXPECT_TRUE(dialog.List1->isEnabled());
    // Each file's info replaces the one before, so the last file's text is left standing.
    EXPECT_TRUE(dialog.Vorlaufinfo->toPlainText().startsWith("Dateiname: DATANORM.003"));
}

TEST_F(DatanormDialoge, Datanorm3RunShowsItsCountsAndKeepsTheChoices) {
    datanorm3Kabel();
    {
        ImpDatanorm3 dialog;
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.Check1->isChecked());
        EXPECT_EQ(dialog.C1Label1->text(), ordner + "/DATANORM");
        dialog.commask[1]->click();
        EXPECT_EQ(dialog.VSElastic4->text(), "Neue Artikel: 1   Geänderte Artikel: 0");
        EXPECT_EQ(dialog.C1Label3->text(), "1");
        EXPECT_EQ(artikel(), 1);
        // The other kind has no file here.
        dialog.Option1[1]->click();
        EXPECT_EQ(dialog.C1Label1->text(), "Keine Datanorm-Datei vorhanden");
        dialog.commask[0]->click();
    }
    // Only the kind has changed, from 1 to 0 by the click on Option1[1]; the tick at Check1 is
    // kept as 1.
    EXPECT_EQ(EinstellungLesen("ImportDatanorm"), ordner + ";0;1");
}

// The bar moves with the records through to the end of a price file whose
// records carry one entry each, and keeps its end when the run is over.
TEST_F(DatanormDialoge, Datanorm3ProgressReachesTheEnd) {
    QByteArray preise;
    // Four records of equal length make each one a quarter of the work, which gives the steps 25,
    // 50, 75 and 100.
    for (const char* nummer : {"P1", "P2", "P3", "P4"}) {
        QString satz(128, u' ');
        satz.replace(0, 1, "P");
        satz.replace(2, 2, nummer);
        satz.replace(18, 8, "00000100");
        preise += system::fromUnicode(satz + "\r\n", system::CodePage::Oem850);
    }
    dir.write("lieferung/DATPREIS", preise + "\x1a");
    EinstellungSchreiben("ImportDatanorm", ordner + ";0;0");
    ImpDatanorm3 dialog;
    dialog.show();
    QList<int> werte;
    // valueChanged fires only when the value really changes, so the list holds each step once and
    // would also show a jump back to 0 at the end of the run.
    QObject::connect(dialog.Fortschrittsbalken, &QProgressBar::valueChanged, [&werte](int wert) { werte << wert; });
    dialog.commask[1]->click();
    EXPECT_EQ(werte, (QList<int>{25, 50, 75, 100}));
    EXPECT_EQ(dialog.Fortschrittsbalken->value(), 100);
    EXPECT_TRUE(d->showed("Datanorm 3-Import: 4 Datensätze übernommen, 0 abgewiesen."));
}

TEST_F(DatanormDialoge, EnterMovesOnInsteadOfStartingTheImport) {
    // A file ready for import has to be there; otherwise the count of 0 articles at the end would
    // prove nothing.
    datanorm3Kabel();
    ImpDatanorm3 dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Without an active window Check1 would never have the focus, and the check that it lost it
    // would pass for no reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.Check1->setFocus();
    QTest::keyClick(dialog.Check1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.Check1->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(artikel(), 0);
}

} // namespace
} // namespace zarfin
