#include "shell/windows/DatensicherungKomponente.h"

#include "platform/profile/Profile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

struct Komponente : ::testing::Test {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    DatensicherungAufruf aufruf(bool sichern) {
        DatensicherungAufruf a;
        a.sichern = sichern;
        a.titel = "Datensicherung Zarfin";
        a.datenbankOrdner = dir.file("daten") + "/";
        a.dateiMasken = a.datenbankOrdner + "*.MDB;" + dir.path() + "/*.INI";
        a.sicherungsName = "ZarfinSicherung";
        a.iniDatei = dir.file("ZARFIN.INI");
        a.iniAbschnitt = "Backup";
        return a;
    }
    void SetUp() override {
        dir.write("daten/ZARFIN.MDB", "firma");
        dir.write("ZARFIN.INI", "[Window State]\r\nININeuLesen=True\r\n");
    }
    QString sichern() {
        DatensicherungKomponente fenster(aufruf(true));
        EXPECT_EQ(fenster.Dateien->topLevelItemCount(), 2);
        d->answerText(dir.file("S.zip"));
        fenster.Ausführen->click();
        EXPECT_EQ(fenster.result(), QDialog::Accepted);
        return dir.file("S.zip");
    }
};

TEST_F(Komponente, BackupWritesTheArchiveTheUserNamesAndRemembersIt) {
    const QString archiv = sichern();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].kind, "saveFile");
    EXPECT_EQ(d->shown()[0].text,
              dir.file("daten") + "/ZarfinSicherung_" + QDate::currentDate().toString("yyyyMMdd") + ".zip");
    EXPECT_EQ(d->shown()[1].text,
              "Die Datensicherung wurde erstellt:\r\r" + archiv + "\r\r2 Dateien wurden gesichert.");
    EXPECT_EQ(d->shown()[1].title, "Datensicherung Zarfin");
    EXPECT_EQ(profile::readString(dir.file("ZARFIN.INI"), "Backup", "LetztesArchiv"), archiv);
}

TEST_F(Komponente, RestoreListsTheArchiveAndPutsTheFilesBackAfterTheQuestion) {
    const QString archiv = sichern();
    dir.write("daten/ZARFIN.MDB", "geändert");
    d->clear();

    DatensicherungKomponente fenster(aufruf(false));
    EXPECT_FALSE(fenster.Ausführen->isEnabled());
    d->answerText(archiv);
    ASSERT_TRUE(fenster.ArchivAuswählen());
    EXPECT_EQ(d->shown()[0].text, archiv);
    EXPECT_EQ(fenster.Dateien->topLevelItemCount(), 2);

    d->answer(Answer::No);
    fenster.Ausführen->click();
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "geändert");

    d->answer(Answer::Yes);
    fenster.Ausführen->click();
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "firma");
    EXPECT_TRUE(d->showed("Die Rücksicherung wurde durchgeführt"));
    EXPECT_EQ(fenster.result(), QDialog::Accepted);
}

TEST_F(Komponente, AnUnusableArchiveIsRefusedWithAMessage) {
    DatensicherungKomponente fenster(aufruf(false));
    d->answerText(dir.write("kaputt.zip", "kein Archiv"));
    EXPECT_FALSE(fenster.ArchivAuswählen());
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Aus diesem Archiv ist keine Rücksicherung möglich:\r\r"));
    EXPECT_TRUE(d->shown()[1].text.endsWith("Es wurde keine Datei verändert."));
    EXPECT_FALSE(fenster.Ausführen->isEnabled());
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), "firma");
}

} // namespace
