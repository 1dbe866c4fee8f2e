/*
 * Drives the backup window in both directions on a database file in a temporary folder, with
 * scripted answers standing in for the user. The fixture marks the company file with "gesichert";
 * its helper makes an archive through the window. The restore test then changes the mark,
 * restores, and reads the mark again to see which content is in place. Answers are queued before
 * the call that consumes them, and the dialogs shown are read back from the same script object.
 */
#include "shell/windows/DatensicherungKomponente.h"

#include "database/Vorlage.h"
#include "platform/profile/Profile.h"
#include "support/Einstellungsdatei.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

struct Komponente : ::testing::Test {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    // The masks match the database in "daten" and ZARFIN.INI one folder up, which is where the
    // counts of 2 in the list and the messages come from.
    DatensicherungAufruf aufruf(bool sichern) {
        DatensicherungAufruf a;
        a.sichern = sichern;
        a.titel = "Datensicherung Zarfin";
        a.datenbankOrdner = dir.file("daten") + "/";
        a.datenbankPfad = dir.file("daten/ZARFIN.MDB");
        a.dateiMasken = a.datenbankOrdner + "*.MDB;" + dir.path() + "/*.INI";
        a.sicherungsName = "ZarfinSicherung";
        a.iniDatei = dir.file("ZARFIN.INI");
        a.iniAbschnitt = "Backup";
        return a;
    }
    void SetUp() override {
        // Every reader of the company file reaches it: the archive is as open as the file.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(dir.file("daten")));
        database::VorlageSchreiben(dir.file("daten/ZARFIN.MDB"));
        test::EinstellungInDatei(dir.file("daten/ZARFIN.MDB"), "Firma", "gesichert");
        dir.write("ZARFIN.INI", "[Window State]\r\nININeuLesen=True\r\n");
    }
    // Leaves S.zip in the temporary folder and two recorded dialogs behind, so a caller that
    // counts its own dialogs has to clear the script first.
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
    // The proposed path is the database folder without its closing slash, then sicherungsName, an
    // underscore and the day, as in daten/ZarfinSicherung_20240301.zip.
    EXPECT_EQ(d->shown()[0].text,
              dir.file("daten") + "/ZarfinSicherung_" + QDate::currentDate().toString("yyyyMMdd") + ".zip");
    EXPECT_EQ(d->shown()[1].text,
              "Die Datensicherung wurde erstellt:\r\r" + archiv + "\r\r2 Dateien wurden gesichert.");
    EXPECT_EQ(d->shown()[1].title, "Datensicherung Zarfin");
    EXPECT_EQ(profile::readString(dir.file("ZARFIN.INI"), "Backup", "LetztesArchiv"), archiv);
}

TEST_F(Komponente, RestoreListsTheArchiveAndPutsTheFilesBackAfterTheQuestion) {
    const QString archiv = sichern();
    // From here archive and live file differ, so reading the mark tells which of them is in place.
    test::EinstellungInDatei(dir.file("daten/ZARFIN.MDB"), "Firma", "geändert");
    d->clear();

    DatensicherungKomponente fenster(aufruf(false));
    EXPECT_FALSE(fenster.Ausführen->isEnabled());
    d->answerText(archiv);
    ASSERT_TRUE(fenster.ArchivAuswählen());
    EXPECT_EQ(d->shown()[0].text, archiv);
    EXPECT_EQ(fenster.Dateien->topLevelItemCount(), 2);

    // After No the window stays usable: the same button is clicked again below.
    d->answer(Answer::No);
    fenster.Ausführen->click();
    EXPECT_EQ(test::EinstellungImDatei(dir.file("daten/ZARFIN.MDB"), "Firma"), "geändert");

    d->answer(Answer::Yes);
    fenster.Ausführen->click();
    EXPECT_EQ(test::EinstellungImDatei(dir.file("daten/ZARFIN.MDB"), "Firma"), "gesichert");
    // The replaced company file is kept, and the message says where.
    const QString halte = dir.file("daten/ZARFIN_" + QDate::currentDate().toString("yyyyMMdd") + ".SIK");
    EXPECT_TRUE(d->showed("Die Rücksicherung wurde durchgeführt:\r\r2 Dateien wurden zurückgesichert.\r\r"
                          "Die bisherigen Datenbanken liegen unter:\r\r" + halte))
        << d->texts().join(" | ").toStdString();
    // The kept copy holds the state just before the restore, not the one from the archive.
    EXPECT_EQ(test::EinstellungImDatei(halte, "Firma"), "geändert");
    EXPECT_EQ(fenster.result(), QDialog::Accepted);
}

TEST_F(Komponente, AnUnusableArchiveIsRefusedWithAMessage) {
    const QByteArray firma = dir.read("daten/ZARFIN.MDB");
    DatensicherungKomponente fenster(aufruf(false));
    // Plain text under a zip name: the choice itself succeeds and reading fails, giving two
    // dialogs, the file choice and the refusal.
    d->answerText(dir.write("kaputt.zip", "kein Archiv"));
    EXPECT_FALSE(fenster.ArchivAuswählen());
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Aus diesem Archiv ist keine Rücksicherung möglich:\r\r"));
    EXPECT_TRUE(d->shown()[1].text.endsWith("Es wurde keine Datei verändert."));
    EXPECT_FALSE(fenster.Ausführen->isEnabled());
    EXPECT_EQ(dir.read("daten/ZARFIN.MDB"), firma);
}

} // namespace
