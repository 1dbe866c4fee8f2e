/*
 * Tests the web update from the due check at start-up to the launch of the updater, inside one
 * temporary folder. The steps pass their state through an INI section: the component stores the
 * download's path there and returns the SHA-256 it accepted, and WebUpdateAusführen checks the
 * file against both before it starts the updater. Two tests replace the component and the process
 * start by lambdas. The component's own tests read a version text through a file address, and the
 * last test runs the whole chain with a real child process.
 */
#include "shell/WebUpdate.h"

#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankZustand.h"
#include "shell/WebUpdateKomponente.h"
#include "shell/windows/WebUpdateStarten.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;
using dialogs::Answer;

namespace {

const QString kAbschnitt = "WebUpdate";

// Installed is version 19.2 throughout; the tests publish versions below, at or above it by
// choosing the numbers in the version text.
class WebUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders are globals that the INI and update functions read, so they must point into
        // the temporary folder before any of these is called. The code appends file names
        // directly, hence the closing slash.
        LokalerOrdner = dir.path() + "/";
        ProgrammOrdner = dir.path() + "/";
        QDir(dir.path()).mkdir("quelle");
        aufruf.programmOrdner = ProgrammOrdner;
        aufruf.programmDatei = "zarfin";
        aufruf.hauptversion = 19;
        aufruf.revision = 2;
        aufruf.versionsDatei = "Zarfin19.Txt";
    }
    // The default "<fehlt>" tells a key that was never written from one that holds an empty text.
    QString ini(const QString& schlüssel) { return IniLesen(kAbschnitt, schlüssel, "<fehlt>"); }
    // Publishes an update in the source folder; `veröffentlicht` is the checksum the version text names.
    void veröffentlichen(int version, int revision, const QByteArray& inhalt,
                         const QByteArray& veröffentlicht) {
        // Content and checksum are separate parameters so that a test can publish a file that does
        // not match its own version text.
        dir.write("quelle/Update.exe", inhalt);
        dir.write("quelle/Zarfin19.Txt",
                  "; Zarfin\r\nVersion=" + QByteArray::number(version) +
                      "\r\nRevision=" + QByteArray::number(revision) + "\r\nDatei=Update.exe\r\nSHA256=" +
                      QCryptographicHash::hash(veröffentlicht, QCryptographicHash::Sha256).toHex() + "\r\n");
        // The address names the folder, not the version text; aufruf.versionsDatei supplies the
        // file name within it.
        IniSchreiben(kAbschnitt, "Adresse", QUrl::fromLocalFile(dir.file("quelle")).toString());
    }
    QStringList downloads() { return QDir(WebUpdateOrdner()).entryList(QDir::Files); }

    test::TempDir dir;
    test::ScriptedDialogsScope d;
    WebUpdateAufruf aufruf;
};

TEST_F(WebUpdate, TheStartUpPromptComesWhenTheCheckIsDue) {
    const QDate heute(2024, 3, 10);
    struct Fall {
        const char* autoPrüfung; // nullptr: key missing
        const char* zuletzt;
        bool frage;
    };
    // A check is due once the days since the last one reach AutoPrüfung: on 10 March with 7, the
    // 4th is 6 days back and stays silent, the 3rd is 7 days back and asks. A missing, zero or
    // non-numeric interval, a future date and an unreadable one such as 31.02. never ask.
    const Fall fälle[] = {
        {nullptr, "01.01.2024", false},     {"0", "01.01.2024", false},
        {"7", "04.03.2024", false},         {"7", "03.03.2024", true},
        {"7", "03.03.2024 12:30:00", true}, {"7", "2024-03-01", true},
        {"7", "11.03.2024", false},         {"7", "", false},
        {"7", "irgendwann", false},         {"7", "31.02.2024", false},
        {"sieben", "01.01.2024", false},    {"1", "10.03.2024", false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(std::string(fall.autoPrüfung ? fall.autoPrüfung : "(fehlt)") + " / " + fall.zuletzt);
        // Each case starts without an INI file, otherwise the row with a missing key would inherit
        // the interval of the row before.
        QFile::remove(IniDatei());
        if (fall.autoPrüfung) IniSchreiben(kAbschnitt, "AutoPrüfung", fall.autoPrüfung);
        IniSchreiben(kAbschnitt, "Zuletztgeprüftam", fall.zuletzt);
        d->clear();
        // An answer is queued only where a question is expected. No makes the function return
        // false just as a check that is not due does, so the number of messages is what tells the
        // two apart.
        if (fall.frage) d->answer(Answer::No);
        EXPECT_FALSE(WebUpdateBeimStartFragen(heute));
        EXPECT_EQ(d->shown().size(), fall.frage ? 1u : 0u);
    }

    d->clear();
    d->answer(Answer::Yes);
    // The interval is still the "1" of the last row, which the 7 days since 3 March exceed.
    IniSchreiben(kAbschnitt, "Zuletztgeprüftam", "03.03.2024");
    EXPECT_TRUE(WebUpdateBeimStartFragen(heute));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Zarfin / Web-Update");
    EXPECT_EQ(d->shown()[0].text, "Die automatische Update-Prüfung ist eingeschaltet\r"
                                  "und die letzte Prüfung war am: 03.03.2024\r\r"
                                  "Möchten Sie jetzt nach einem neuen Update suchen?");
}

TEST_F(WebUpdate, TheUpdaterGetsTheDownloadOnlyWhenThereIsOne) {
    QStringList gestartet;
    const ProgrammStarter starter = [&](const QString& programm, const QStringList& argumente,
                                        const QString& ordner) {
        gestartet << programm << argumente << ordner;
    };
    // A path left over from an earlier run must not be started: the component below already finds
    // this key emptied.
    IniSchreiben(kAbschnitt, "WebupdateV4_DateiAktion", "/alt/Update.exe");
    QString geladen;
    // Stands in for the component and reports as it does, with the path in the INI and the
    // accepted checksum as return value. An empty return with an empty key means that there is no
    // download.
    auto komponente = [&](const WebUpdateAufruf&) {
        EXPECT_EQ(ini("WebupdateV4"), "-1");
        EXPECT_EQ(ini("WebupdateV4_DateiAktion"), "");
        if (geladen.isEmpty()) return QByteArray();
        IniSchreiben(kAbschnitt, "WebupdateV4_DateiAktion", geladen);
        return QCryptographicHash::hash("neu", QCryptographicHash::Sha256);
    };
    EXPECT_FALSE(WebUpdateAusführen(aufruf, komponente, starter));
    EXPECT_TRUE(d->shown().empty());

    // Blanks in folder and file name show that the path travels as one argument.
    QDir(dir.path()).mkdir("Web Update");
    geladen = dir.write("Web Update/Update 19.3.exe", "neu");
    EXPECT_FALSE(WebUpdateAusführen(aufruf, komponente, starter));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Web-Update");
    EXPECT_EQ(d->shown()[0].text, "Das Hilfsprogramm RAZuviriz.Exe ist nicht vorhanden.\r"
                                  "Sie sollten das Programm erneut installieren und die Update-\r"
                                  "Funktion wiederholen.");
    // The path is kept although the updater is missing.
    EXPECT_EQ(ini("WebupdateV4_DateiAktion"), geladen);
    EXPECT_TRUE(gestartet.isEmpty());

    // An empty file is enough, since only its presence counts here and the starter lambda runs
    // nothing.
    dir.write("RAZuviriz.exe", "");
    EXPECT_TRUE(WebUpdateAusführen(aufruf, komponente, starter));
    // The list is program, three arguments and working folder in that order. The backup name joins
    // programmDatei, hauptversion and revision: zarfin, 19 and 2 give zarfinV19R2.exe.
    EXPECT_EQ(gestartet, (QStringList{dir.file("RAZuviriz.exe"), "/Download:" + geladen, "/Prog:zarfin.exe",
                                      "/ProgBackup:zarfinV19R2.exe", dir.path() + "/"}));
}

// The updater runs as this user and installs what it is handed: nothing starts
// where another user may have changed the updater or the download, nor a download
// other than the one the component accepted; each refusal says why.
TEST_F(WebUpdate, NothingStartsThatAnotherUserMayHaveChanged) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> geteilt;
    test::UnixbenutzerOderÜberspringen(benutzer, geteilt);
    // A skip inside a helper ends only the helper, so the test has to ask and return before it
    // dereferences the two optionals.
    if (IsSkipped()) return;
    QStringList gestartet;
    const ProgrammStarter starter = [&](const QString& programm, const QStringList&, const QString&) {
        gestartet << programm;
    };
    QString geladen;
    QByteArray angenommen = QCryptographicHash::hash("neu", QCryptographicHash::Sha256);
    // This component accepts blindly; whatever is refused below is refused by WebUpdateAusführen
    // itself.
    auto komponente = [&](const WebUpdateAufruf&) {
        IniSchreiben(kAbschnitt, "WebupdateV4_DateiAktion", geladen);
        return angenommen;
    };
    // Builds a complete program folder, with an empty updater and the download "neu" whose
    // checksum is accepted, and points aufruf and geladen at it. Each scenario then spoils one
    // thing.
    const auto programmOrdner = [&](const QString& ordner) {
        aufruf.programmOrdner = ordner + "/";
        ASSERT_TRUE(QDir(ordner).mkpath("WebUpdate"));
        QFile updater(ordner + "/RAZuviriz.exe");
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        updater.close();
        QFile datei(ordner + "/WebUpdate/Update.exe");
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("neu") == 3);
        geladen = datei.fileName();
    };
    // Expects a refusal with exactly one message. The list of started programs must be empty on
    // entry, which is why every successful run is followed by a clear.
    const auto abgelehnt = [&](const QString& grund) {
        d->clear();
        EXPECT_FALSE(WebUpdateAusführen(aufruf, komponente, starter));
        EXPECT_TRUE(gestartet.isEmpty());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].title, "Web-Update");
        EXPECT_TRUE(d->shown()[0].text.startsWith("Das Update wird nicht gestartet.\r\r" + grund))
            << d->shown()[0].text.toStdString();
    };

    // The group may write the program folder.
    programmOrdner(geteilt->pfad());
    abgelehnt("Im Ordner " + geteilt->pfad() + " dürfen andere Benutzer Namen anlegen und ersetzen (");
    // With the sticky bit it keeps root's names, but b's updater is his.
    test::Zuweisen(geteilt->pfad(), 0, benutzer->team, 01770);
    // The group can still write here, yet the start is allowed: under the sticky bit an entry can
    // be renamed or removed only by its owner, the folder's owner or root.
    EXPECT_TRUE(WebUpdateAusführen(aufruf, komponente, starter));
    EXPECT_EQ(gestartet, QStringList{geteilt->datei("RAZuviriz.exe")});
    gestartet.clear();
    test::Zuweisen(geteilt->datei("RAZuviriz.exe"), benutzer->b.uid, benutzer->b.gruppe, 0755);
    abgelehnt(geteilt->datei("RAZuviriz.exe") + " gehört einem anderen Benutzer (");
    // Root owns the updater again, so the owner check passes and the group's write bit in 0775 is
    // what refuses it.
    test::Zuweisen(geteilt->datei("RAZuviriz.exe"), 0, benutzer->team, 0775);
    abgelehnt(geteilt->datei("RAZuviriz.exe") + " dürfen andere Benutzer ändern (");
    // An entry of its ACL lets b write a program folder of root's own, whatever its owning group may.
    programmOrdner(dir.file("acl"));
    // The owning group gets only r-x; the write access comes from the entry for zarfin_b, which
    // the mask rwx leaves uncut.
    test::AclSetzen(dir.file("acl"), "u::rwx,u:zarfin_b:rwx,g::r-x,m::rwx,o::r-x");
    abgelehnt("Im Ordner " + dir.file("acl") + " dürfen andere Benutzer Namen anlegen und ersetzen (");
    EXPECT_TRUE(d->shown()[0].text.contains("; das darf der Benutzer „zarfin_b“).")) << d->shown()[0].text.toStdString();

    // In a folder of this user's own: the download changed since it was checked, or another file named.
    programmOrdner(dir.file("eigen"));
    // The untouched folder starts first, which proves that the refusals after it come from the
    // download alone.
    EXPECT_TRUE(WebUpdateAusführen(aufruf, komponente, starter));
    gestartet.clear();
    dir.write("eigen/WebUpdate/Update.exe", "anders");
    abgelehnt("Die Datei " + geladen + " ist nicht die heruntergeladene Datei mit der veröffentlichten Prüfsumme (SHA-256).");
    geladen = dir.write("eigen/WebUpdate/Anderes.exe", "neu!");
    abgelehnt("Die Datei " + geladen + " ist nicht die heruntergeladene Datei");
    // The file holds the right bytes again, but no checksum was accepted. A named file without a
    // checksum is refused aloud, unlike the silent case where the key is empty too.
    angenommen.clear();
    geladen = dir.write("eigen/WebUpdate/Update.exe", "neu");
    abgelehnt("Die Datei " + geladen + " ist nicht die heruntergeladene Datei");
}

TEST(Versionstext, IsReadOnlyWhenEveryValueIsSound) {
    // 64 hex digits make 32 bytes, and each pair "aa" becomes 0xaa.
    const QByteArray summe = QByteArray(64, 'a');
    const QByteArray gut = "Version=19\nRevision=3\nDatei=Update-19.3.exe\nSHA256=" + summe + "\n";
    const auto angabe = VersionstextLesen(gut);
    ASSERT_TRUE(angabe);
    EXPECT_EQ(angabe->version, 19);
    EXPECT_EQ(angabe->revision, 3);
    EXPECT_EQ(angabe->datei, "Update-19.3.exe");
    EXPECT_EQ(angabe->sha256, QByteArray(32, char(0xaa)));

    // Each text has one fault. 62 digits still decode cleanly, to 31 bytes, so the length needs
    // its own check; 63 digits and an x have the right length but are not hex. File names with a
    // path part are refused because the name is appended to the download folder.
    for (const QByteArray& schlecht : {
             QByteArray("Revision=3\nDatei=Update.exe\nSHA256=" + summe),
             QByteArray("Version=neu\nRevision=3\nDatei=Update.exe\nSHA256=" + summe),
             QByteArray("Version=19\nRevision=3\nDatei=Update.exe\nSHA256=" + summe.left(62)),
             QByteArray("Version=19\nRevision=3\nDatei=Update.exe\nSHA256=" + summe.left(63) + "x"),
             QByteArray("Version=19\nRevision=3\nDatei=../Update.exe\nSHA256=" + summe),
             QByteArray("Version=19\nRevision=3\nDatei=/tmp/Update.exe\nSHA256=" + summe),
             QByteArray("Version=19\nRevision=3\nDatei=a\\Update.exe\nSHA256=" + summe),
             QByteArray("Version=19\nRevision=3\nDatei=Update.exe\nSHA256=" + summe + "\nunsinn"),
         }) {
        SCOPED_TRACE(schlecht.toStdString());
        EXPECT_FALSE(VersionstextLesen(schlecht));
    }
}

TEST_F(WebUpdate, WithoutAnAddressTheComponentOnlySaysSo) {
    WebUpdateKomponente(aufruf);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("keine Update-Quelle eingerichtet"));
    // No date is recorded, so a check that could not take place does not count as done.
    EXPECT_EQ(ini("Zuletztgeprüftam"), "<fehlt>");

    d->clear();
    // The scheme alone decides: plain http is turned down with a single message.
    IniSchreiben(kAbschnitt, "Adresse", "http://example.invalid/zarfin");
    WebUpdateKomponente(aufruf);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("https:// oder file://"));
    EXPECT_EQ(ini("Zuletztgeprüftam"), "<fehlt>");
}

TEST_F(WebUpdate, ANewerVersionIsDownloadedAfterYesAndVerified) {
    veröffentlichen(19, 3, "neues Programm", "neues Programm");
    d->answer(Answer::No);
    WebUpdateKomponente(aufruf);
    EXPECT_TRUE(d->showed("Eine neue Version ist verfügbar: 19.3"));
    // The date is written even after No, since the check itself has succeeded.
    EXPECT_EQ(ini("Zuletztgeprüftam"), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_TRUE(downloads().isEmpty());

    d->clear();
    d->answer(Answer::Yes);
    WebUpdateKomponente(aufruf);
    // The question is the only message; a download that passes its checksum is not announced.
    EXPECT_EQ(d->shown().size(), 1u);
    const QString ziel = WebUpdateOrdner() + "/Update.exe";
    EXPECT_EQ(ini("WebupdateV4_DateiAktion"), ziel);
    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), "neues Programm");
}

TEST_F(WebUpdate, ADownloadThatFailsItsChecksumIsDeleted) {
    // Version 20 with revision 0 is newer than 19.2, so the version is compared before the
    // revision.
    veröffentlichen(20, 0, "verändertes Programm", "neues Programm");
    // Set to empty beforehand so that the last line can show that no path was stored.
    IniSchreiben(kAbschnitt, "WebupdateV4_DateiAktion", "");
    d->answer(Answer::Yes);
    WebUpdateKomponente(aufruf);
    // The first message is the question, the second reports the checksum.
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.contains("Prüfsumme (SHA-256)"));
    EXPECT_TRUE(downloads().isEmpty());
    EXPECT_EQ(ini("WebupdateV4_DateiAktion"), "");
}

TEST_F(WebUpdate, NoNewerVersionOrNoVersionTextDownloadsNothing) {
    veröffentlichen(19, 2, "gleich", "gleich");
    WebUpdateKomponente(aufruf);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text,
              "Es ist keine neuere Version vorhanden.\r\rInstalliert ist die Version 19.2.");
    EXPECT_EQ(ini("Zuletztgeprüftam"), QDate::currentDate().toString("dd.MM.yyyy"));

    // Dropping the INI removes the date written by the first half, and the address with it, so the
    // address is set again.
    QFile::remove(IniDatei());
    QFile::remove(dir.file("quelle/Zarfin19.Txt"));
    IniSchreiben(kAbschnitt, "Adresse", QUrl::fromLocalFile(dir.file("quelle")).toString());
    d->clear();
    WebUpdateKomponente(aufruf);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Die Versionsangaben konnten nicht gelesen werden"));
    EXPECT_EQ(ini("Zuletztgeprüftam"), "<fehlt>");
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(WebUpdate, TheMenuCommandStartsTheUpdaterWithEachPathAsOneArgumentAndCloses) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("mit Leerzeichen"));
    ProgrammOrdner = dir.file("mit Leerzeichen") + "/";
    // Revision 9 must exceed that of the program itself, as WebUpdateStarten takes no aufruf from
    // the fixture. The V19R2 expected below is tied to the program's version too.
    veröffentlichen(19, 9, "neu", "neu");
    // The updater records its arguments, one per line.
    const QString protokoll = dir.file("argumente.txt");
    // The script writes to a temporary name and renames it at the end, so once the file exists it
    // is complete. An argument split at a blank would show as two lines.
    dir.write("mit Leerzeichen/RAZuviriz.exe", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                                   protokoll.toUtf8() + ".tmp\"\nmv \"" + protokoll.toUtf8() +
                                                   ".tmp\" \"" + protokoll.toUtf8() + "\"\n");
    QFile::setPermissions(dir.file("mit Leerzeichen/RAZuviriz.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QWidget haupt;
    haupt.show();
    // WebUpdateStarten closes the window behind this global once the updater runs, which the test
    // sees as haupt being hidden.
    Hauptfenster = &haupt;

    d->answer(Answer::Yes);
    WebUpdateStarten();
    EXPECT_FALSE(haupt.isVisible());
    // The updater is a separate process, so its record can appear well after WebUpdateStarten has
    // returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(protokoll); }, 10000));
    const QString programm = WebUpdateAufrufDesProgramms().programmDatei;
    EXPECT_EQ(QString::fromUtf8(dir.read("argumente.txt")),
              "/Download:" + WebUpdateOrdner() + "/Update.exe\n/Prog:zarfin.exe\n/ProgBackup:" + programm +
                  "V19R2.exe\n");
}

} // namespace
