/*
 * Checks listing backup copies, restoring one over the company database, and the options window
 * that offers both, all with real database files in a temporary folder. The fixture builds a
 * company database and two backups whose setting "Firma" differs, so reading that setting back
 * shows which content ended up under which name. Code and tests share the globals DatenbankPfad
 * and HauptDatenbank. A restore asks before it acts, so each test queues its answer first and
 * afterwards reads the recorded dialogs, the folder and the marker. The company file's marker is
 * read once the database is closed.
 */
#include "shell/Sicherheitskopien.h"

#include "Fremdsitzung.h"

#include "core/KernDienste.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Vorlage.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Workspace.h"
#include "platform/zip/Zip.h"
#include "shell/windows/Sicherheitskonzept.h"
#include "support/Einstellungsdatei.h"
#include "support/Eintippen.h"
#include "support/Fremdjournal.h"
#include "support/Helferprozess.h"
#include "support/Kleindatenträger.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace zarfin;
using dialogs::Answer;

namespace {

// Passed as "today" wherever a reset or a keep file name needs a day, so that the names do not
// depend on the clock: ZARFIN.MDB gives ZARFIN_20240310.SIK.
const QDate k10März(2024, 3, 10);

// The files of the folder without the engine's lock files.
QStringList dateienIn(const test::TempDir& dir) {
    // Sorted by name, so that two snapshots of an unchanged folder compare equal as lists.
    QStringList namen = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    namen.removeIf([](const QString& name) { return name.endsWith(".ldb"); });
    return namen;
}

// Each name tries one rule. The stem matches in either case, and eight characters that form no
// date still count, but are shown as "unbekannt" and come last. Another extension, another stem,
// something after ".BAK" or a ninth digit keeps a file out of the list.
TEST(SicherheitskopienListe, ListsTheDatabasesOwnBackupsNewestFirst) {
    test::TempDir dir;
    for (const char* name :
         {"ZARFIN_20240301.BAK", "zarfin_20240305.bak", "ZARFIN_2024XX01.BAK", "ZARFIN_20240303.SIK",
          "ANDERE_20240302.BAK", "ZARFIN_20240302.BAK.alt", "ZARFIN_202403021.BAK"})
        dir.write(name, "x");
    const grid::DatenArray liste = SicherheitskopienListe(dir.file("ZARFIN.MDB"));
    QStringList texte;
    // The array counts from 1. Column 1 holds the file name and column 2 the day.
    for (qint64 i = 1; i <= liste.UpperBound(1); ++i)
        texte << SicherheitskopieText(liste.Value(i, 1).toString(), liste.Value(i, 2).toDate());
    EXPECT_EQ(texte, (QStringList{"Kopie vom: 05.03.2024, Datei: zarfin_20240305.bak",
                                  "Kopie vom: 01.03.2024, Datei: ZARFIN_20240301.BAK",
                                  "Kopie vom: unbekannt, Datei: ZARFIN_2024XX01.BAK"}));

    // Without ".MDB" no backup name can be formed; the database itself is no backup.
    dir.write("FIRMA.DAT", "x");
    EXPECT_EQ(SicherheitskopienListe(dir.file("FIRMA.DAT")).Count(1), 0);
}

TEST(HaltedateiPfad, NeverNamesAnExistingFile) {
    test::TempDir dir;
    EXPECT_EQ(HaltedateiPfad(dir.file("ZARFIN.MDB"), k10März), dir.file("ZARFIN_20240310.SIK"));
    EXPECT_EQ(HaltedateiPfad(dir.file("zarfin.mdb"), k10März), dir.file("zarfin_20240310.SIK"));
    dir.write("ZARFIN_20240310.SIK", "erste");
    EXPECT_EQ(HaltedateiPfad(dir.file("ZARFIN.MDB"), k10März), dir.file("ZARFIN_20240310_2.SIK"));
    dir.write("ZARFIN_20240310_2.SIK", "zweite");
    EXPECT_EQ(HaltedateiPfad(dir.file("ZARFIN.MDB"), k10März), dir.file("ZARFIN_20240310_3.SIK"));
}

// A company database whose setting "Firma" tells which state a file holds,
// a zipped backup of 01.03.2024 and a plain copy of 05.03.2024.
class Zurücksetzen : public ::testing::Test {
protected:
    // The order matters: the template must exist before stand() copies it, and DatenbankPfad must
    // be set before DatenbankÖffnen. The final clear drops whatever opening has shown, so that the
    // tests can count dialogs from zero.
    void SetUp() override {
        database::VorlageSchreiben(dir.file("ZARF.MDB"));
        stand("ZARFIN_20240305.BAK", "Stand 5");
        stand("STAND1.MDB", "Stand 1");
        // The backup writer packs the database under its own name.
        ASSERT_TRUE(
            zip::createZip(dir.file("ZARFIN_20240301.BAK"), dir.file("STAND1.MDB"), "ZARFIN.MDB").ok());
        // STAND1.MDB was only the source for the archive. From here on "Stand 1" exists solely
        // inside ZARFIN_20240301.BAK, so finding it in the company file proves that the archive
        // was unpacked.
        QFile::remove(dir.file("STAND1.MDB"));
        stand("ZARFIN.MDB", "Aktuell");
        KernDiensteEinrichten();
        DatenbankPfad = db();
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
        d->clear();
    }
    void TearDown() override {
        // A test may end with the database open or closed. It has to be closed here, before the
        // members are destroyed and the folder goes.
        if (HauptDatenbank.isOpen()) DatenbankSchließen();
    }
    // Puts a copy of the template under `name` and marks it with `firma`. QFile::copy refuses an
    // existing target, so each name can be used once per test. ASSERT_TRUE requires the void
    // return type.
    void stand(const QString& name, const QString& firma) {
        ASSERT_TRUE(QFile::copy(dir.file("ZARF.MDB"), dir.file(name)));
        test::EinstellungInDatei(dir.file(name), "Firma", firma);
    }
    QString db() const { return dir.file("ZARFIN.MDB"); }
    // The database closed, the folder the team's and each file a's with `rechte` (real
    // Unix users); none, with the reason, where there are no users.
    std::optional<test::Benutzerkreis> alsTeam(mode_t rechte, QString* grund) {
        const std::optional<test::Benutzerkreis> benutzer = test::UnixbenutzerEinrichten(grund);
        if (!benutzer) return benutzer;
        // The callers get the database closed and must let the reset, or an explicit call, open it
        // under the user they want to test.
        DatenbankSchließen();
        // Write access to the folder lets every member of the group create, rename and replace
        // entries, even where `rechte` forbids writing to the files themselves. The test with 0640
        // depends on this difference.
        test::Zuweisen(dir.path(), 0, benutzer->team, 0770);
        for (const QString& name : dateienIn(dir)) test::Zuweisen(dir.file(name), benutzer->a.uid, benutzer->team, rechte);
        return benutzer;
    }
    // Reads the marker from the file on disk, not through HauptDatenbank, so it works for keep
    // files as well as for the company file.
    QString firma(const QString& name) const { return test::EinstellungImDatei(dir.file(name), "Firma"); }

    // Declared first and so destroyed last, after the dialogs.
    test::TempDir dir;
    test::ScriptedDialogsScope d;
};

TEST_F(Zurücksetzen, RestoresZippedAndPlainBackupsAndKeepsEveryFormerState) {
    // Both backups are kept as bytes and compared at the end: a reset may read a backup but must
    // neither change nor use it up.
    const QByteArray zip = dir.read("ZARFIN_20240301.BAK");
    const QByteArray kopie = dir.read("ZARFIN_20240305.BAK");

    d->answer(Answer::Yes);
    // The day given here is the one the question shows, while the last argument names the keep
    // file.
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
              Rücksicherung::Erledigt);
    ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(d->shown()[0].kind, "question");
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie den Datenstand auf die folgende Sicherheitskopie\r\r"
                                  "vom:01.03.2024\rDatei: ZARFIN_20240301.BAK\r\rzurücksetzen?");
    EXPECT_EQ(d->shown()[1].text, "Der Datenstand wurde auf die Sicherheitskopie ZARFIN_20240301.BAK zurückgesetzt.\r\r"
                                  "Die bisherige Datenbank liegt unter:\r\r" +
                                      dir.file("ZARFIN_20240310.SIK"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(DatenbankPfad, db());
    // The former database has been moved to the keep file, with its content unchanged.
    EXPECT_EQ(firma("ZARFIN_20240310.SIK"), "Aktuell");

    // A second restore on the same day once deleted the only copy of the state before the first.
    d->answer(Answer::Yes);
    // Now the company file holds "Stand 1" from the first reset and ZARFIN_20240310.SIK is taken.
    // So "Stand 1" must go to ZARFIN_20240310_2.SIK, "Stand 5" takes the company file's place and
    // "Aktuell" stays where it was.
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240305.BAK", QDate(2024, 3, 5), k10März),
              Rücksicherung::Erledigt);
    DatenbankSchließen();
    EXPECT_EQ(firma("ZARFIN.MDB"), "Stand 5");
    EXPECT_EQ(firma("ZARFIN_20240310_2.SIK"), "Stand 1");
    EXPECT_EQ(firma("ZARFIN_20240310.SIK"), "Aktuell");
    EXPECT_EQ(dir.read("ZARFIN_20240301.BAK"), zip);
    EXPECT_EQ(dir.read("ZARFIN_20240305.BAK"), kopie);
}

// The environment variable through which the killing test tells its child process which folder to
// work in.
constexpr auto kHelferOrdner = "ZARFIN_ZURUECKSETZEN_ORDNER";

// A helper that resets the company file in the folder it is given without end,
// alternately to the zipped and to the plain backup, until it is killed.
TEST(ZurücksetzenHelfer, DISABLED_SetztZurück) {
    // The DISABLED_ prefix keeps this endless test out of normal runs. It runs only when the
    // parent selects it by filter and also passes --gtest_also_run_disabled_tests.
    const QDir ordner(qEnvironmentVariable(kHelferOrdner));
    test::ScriptedDialogsScope d;
    KernDiensteEinrichten();
    DatenbankPfad = ordner.filePath("ZARFIN.MDB");
    DatenbankÖffnen(false);
    for (int i = 0;; ++i) {
        // The loop has no end, so the recorded dialogs are dropped in each round instead of piling
        // up.
        d->clear();
        d->answer(Answer::Yes);
        // Round 0 takes the plain copy, round 1 the zipped one, and so on, so that a kill can hit
        // either way of restoring.
        SicherheitskopieZurücksetzen(i % 2 ? "ZARFIN_20240301.BAK" : "ZARFIN_20240305.BAK", QDate(2024, 3, 1), k10März);
    }
}

// Resets killed at any moment: the company file's name always leads to a whole
// database, the former one or the backup.
TEST_F(Zurücksetzen, AResetKilledAtAnyMomentLeavesAWholeCompanyFile) {
    // The helper needs the file to itself, since a database that another session holds open is not
    // moved.
    DatenbankSchließen();
    // A fixed seed gives the same 25 delays in each run. Where in the reset a kill falls still
    // depends on the machine's speed.
    QRandomGenerator zufall(20240310);
    for (int runde = 0; runde < 25; ++runde) {
        QProcess helfer;
        QProcessEnvironment umgebung = test::HelferUmgebung();
        umgebung.insert(kHelferOrdner, dir.path());
        helfer.setProcessEnvironment(umgebung);
        // Starts this same test program again, narrowed down to the helper test. A separate
        // process is needed because the kill must stop the reset without any destructor or cleanup
        // running.
        helfer.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=ZurücksetzenHelfer.DISABLED_SetztZurück", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(helfer.waitForStarted());
        // bounded leaves out its upper limit, so the helper lives for 150 to 599 ms, counted from
        // the process start and thus including its own startup.
        QThread::msleep(zufall.bounded(150, 600));
        helfer.kill();
        // Without this wait the helper could still be working in the folder while the checks below
        // look at it.
        helfer.waitForFinished();
        ASSERT_TRUE(QFile::exists(db())) << "round " << runde << ": " << dateienIn(dir).join(", ").toStdString();
        const QString stand = firma("ZARFIN.MDB");
        // The rounds build on each other in one folder, so all three states are valid after any of
        // them: "Aktuell" until the first reset succeeds, later whichever backup was put in place
        // last.
        EXPECT_TRUE(stand == "Aktuell" || stand == "Stand 1" || stand == "Stand 5") << stand.toStdString();
    }
    // Guards against a pass that proves nothing. If each helper died before its first reset, the
    // checks above would hold anyway, but no keep file would exist.
    EXPECT_FALSE(QDir(dir.path()).entryList({"*.SIK"}, QDir::Files).isEmpty()) << "the helper never reset";
}

TEST_F(Zurücksetzen, NoLeavesEverythingAsItWas) {
    // Taken with the database open and compared with it open again, so both lists are made under
    // the same conditions.
    const QStringList vorher = dateienIn(dir);
    d->answer(Answer::No);
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
              Rücksicherung::Abgebrochen);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(dateienIn(dir), vorher);
}

TEST_F(Zurücksetzen, ADatabaseNotNamedMdbIsRefusedBeforeAnythingIsClosed) {
    // The file is renamed only while closed, then opened under its new name, so that the reset
    // meets a running database without the ending ".MDB".
    DatenbankSchließen();
    ASSERT_TRUE(QFile::rename(db(), dir.file("FIRMA.DAT")));
    DatenbankPfad = dir.file("FIRMA.DAT");
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    const QStringList vorher = dateienIn(dir);

    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
              Rücksicherung::Fehlgeschlagen);
    // No answer is queued, and a single message is expected: the refusal has to come before the
    // question, not after the user has agreed.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "message");
    EXPECT_TRUE(d->showed("nicht auf \".MDB\" endet"));
    EXPECT_TRUE(d->showed(dir.file("FIRMA.DAT")));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(dateienIn(dir), vorher);
}

TEST_F(Zurücksetzen, ADatabaseThatAnotherWorkstationHasOpenIsNotMoved) {
    // Held in an optional so that the test can end the other session at a point of its choosing,
    // before the company file is read and the fixture is torn down.
    std::optional<test::Fremdsitzung> andere(std::in_place, db());
    ASSERT_TRUE(andere->hältOffen());
    d->answer(Answer::Yes);
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
              Rücksicherung::Fehlgeschlagen);
    andere.reset();
    // First the question, then the error. The user is asked before the attempt to rename shows
    // that the file is in use.
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Fehler beim Umbenennen der aktuellen Datenbank\r\r" + db() +
                                              "\r\rFehler: 3356\rBeschreibung: "));
    // The reset must leave the program usable after the failure: the database is open again under
    // its old name, and no keep file is left behind.
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN_20240310.SIK")));
    DatenbankSchließen();
    EXPECT_EQ(firma("ZARFIN.MDB"), "Aktuell");
}

// A journal with a transaction not yet rolled back beside the database would be played
// into the restored file: nothing moves, and the message names the journal.
TEST_F(Zurücksetzen, AnUnfinishedJournalBesideTheDatabaseKeepsItInPlace) {
    DatenbankSchließen();
    // The journal is made from the closed database and placed under its name with "-journal"
    // added. dir.write returns the full path, which the message has to contain.
    const QString journal = dir.write("ZARFIN.MDB-journal", test::HeissesJournal(db()));
    d->answer(Answer::Yes);
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240305.BAK", QDate(2024, 3, 5), k10März),
              Rücksicherung::Fehlgeschlagen);
    ASSERT_GE(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Fehler beim Umbenennen der aktuellen Datenbank\r\r" + db() +
                                              "\r\rFehler: 70\rBeschreibung: " + journal + " ist eine Datei"))
        << d->shown()[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN_20240310.SIK")));
    // The opening after it rolls the journal back, as its own.
    EXPECT_TRUE(HauptDatenbank.isOpen());
    // Closed before the marker is read. "Aktuell" then shows that neither the backup nor the
    // unfinished transaction has changed the content.
    DatenbankSchließen();
    EXPECT_EQ(firma("ZARFIN.MDB"), "Aktuell");
}

// Only a whole database takes the company file's place, from a zipped backup or an
// old plain one: a backup that is missing, cut short, damaged or empty, or an
// archive without the database, leaves the database where it was, open again and
// unchanged, no keep file beside it, and the message says why.
TEST_F(Zurücksetzen, OnlyAWholeDatabaseTakesThePlaceElseTheDatabaseStaysAsItWas) {
    const QByteArray echt = dir.read("ZARF.MDB");
    // The page size stands in the file's header as a big-endian number in bytes 16 and 17. It is
    // read instead of assumed, so that the damage below starts exactly at page borders.
    const int seite = qFromBigEndian<quint16>(echt.constData() + 16);
    // Makes sure that pages 0 to 5 all exist, so the writes below stay inside the array.
    ASSERT_GT(echt.size(), 6 * seite);
    QByteArray zerrissen = echt;
    // Overwrites the first 40 bytes of pages 1 to 5. With a page size of 4096 these start at 4096,
    // 8192 and so on up to 20480. Page 0 with the header stays whole, so the file still looks like
    // a database and only a check of its content finds the damage.
    for (int s = 1; s < 6; ++s)
        for (int i = 0; i < 40; ++i) zerrissen[s * seite + i] = char(0xA5);
    QByteArray erstesByte = echt;
    erstesByte[0] = 'X';
    dir.write("ZARFIN.MDB.kaputt", zerrissen);
    // The entry carries the expected name ZARFIN.MDB, so unpacking succeeds as far as the name
    // goes and the content alone must decide.
    ASSERT_TRUE(zip::createZip(dir.file("zerrissen.zip"), dir.file("ZARFIN.MDB.kaputt"), "ZARFIN.MDB").ok());
    dir.write("ANDERS.TXT", "nicht die Datenbank");
    ASSERT_TRUE(zip::createZip(dir.file("anders.zip"), dir.file("ANDERS.TXT"), "ANDERS.TXT").ok());
    const QByteArray gepackt = dir.read("ZARFIN_20240301.BAK");
    // The messages are put together from these parts. Which beginning appears tells the way taken:
    // "Umkopieren" for a file treated as a plain copy, "Entpacken" for one recognized as an
    // archive.
    const QString umkopieren = "Fehler beim Umkopieren der alten Sicherheitskopie(.BAK)\r\r" + dir.file("ZARFIN_20240303.BAK");
    const QString keine = "\r\rDie Datenbank " + db() + " ist beschädigt: Sie ist keine vollständige Datenbankdatei.";
    const QString entpacken = "Fehler beim Entpacken der Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: ";
    struct Fall {
        const char* name;
        std::optional<QByteArray> bak; // none: missing
        QString meldung;
    };
    // The archive cut to two thirds is reported like a plain copy, as are the damaged first byte
    // and the empty file: all three are no complete database file. The database cut in half gets
    // further and fails the database check instead. The last two cases are readable archives, so
    // their messages carry a ZipCode: EntryMissing for the wrong content, Damaged for the torn
    // database.
    const QList<Fall> fälle = {
        {"fehlt", std::nullopt, umkopieren + "\r\rFehler: 53\rBeschreibung: Datei nicht gefunden"},
        {"Archiv abgeschnitten", gepackt.left(gepackt.size() * 2 / 3), umkopieren + keine},
        {"erstes Byte beschädigt", erstesByte, umkopieren + keine},
        {"abgeschnitten", echt.left(echt.size() / 2), umkopieren + "\r\rDie Datenbank " + db() +
                                                          " ist beschädigt: Sie besteht die Prüfung der Datenbank nicht."},
        {"leer", QByteArray(), umkopieren + keine},
        {"Archiv ohne die Datenbank", dir.read("anders.zip"),
         entpacken + QString::number(int(zip::ZipCode::EntryMissing)) + "\r\rDas Archiv " +
             dir.file("ZARFIN_20240303.BAK") + " enthält keinen Eintrag ZARFIN.MDB."},
        {"Archiv mit zerrissener Datenbank", dir.read("zerrissen.zip"),
         entpacken + QString::number(int(zip::ZipCode::Damaged)) + "\r\rDie Datenbank " + db() +
             " ist beschädigt: Sie besteht die Prüfung der Datenbank nicht."},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Clears away the previous case's backup. For "fehlt" nothing is written afterwards, so
        // the reset gets a name without a file.
        QFile::remove(dir.file("ZARFIN_20240303.BAK"));
        if (fall.bak) dir.write("ZARFIN_20240303.BAK", *fall.bak);
        // The journal the database keeps beside it aside.
        const auto dateien = [&] { return dateienIn(dir).filter(QRegularExpression("^(?!.*-journal$)")); };
        // Taken anew in each round, because the backup under test is itself part of the folder.
        const QStringList vorher = dateien();
        d->clear();
        d->answer(Answer::Yes);
        EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240303.BAK", QDate(2024, 3, 3), k10März),
                  Rücksicherung::Fehlgeschlagen);
        ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
        // Compared in full, so the closing promise that the database stays as it was is checked
        // for each case, and the lines below check that it holds.
        EXPECT_EQ(d->shown()[1].text, fall.meldung + "\r\rDie Datenbank bleibt, wie sie war.");
        EXPECT_TRUE(HauptDatenbank.isOpen());
        EXPECT_EQ(dateien(), vorher);
        DatenbankSchließen();
        EXPECT_EQ(firma("ZARFIN.MDB"), "Aktuell");
        // The next case again starts from an open database, and after the last one TearDown closes
        // it.
        DatenbankÖffnen(false);
    }
}

// Restored by one user from either kind of backup, the file stays every user's: here
// its owner is outside its group and reaches it only as the owner it was.
TEST_F(Zurücksetzen, ARestoredDatabaseStaysTheFileOfEveryUser) {
    QString grund;
    const std::optional<test::Benutzerkreis> benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    DatenbankSchließen();
    // c owns the folder and files but is not in the team. With mode 0660 the group gets in through
    // the team and c solely as owner, so a restored file that belonged to a, who does the reset,
    // would shut c out.
    test::Zuweisen(dir.path(), benutzer->c.uid, benutzer->team, 0770);
    for (const QString& name : dateienIn(dir)) test::Zuweisen(dir.file(name), benutzer->c.uid, benutzer->team, 0660);
    // The user writes the state into the restored file.
    const auto arbeiten = [&](const test::Unixbenutzer& wer) {
        // The umask 077 would leave a newly created file to its creator alone. If c and b can
        // still write after a's reset, the file must have kept its former owner, group and mode.
        test::AlsBenutzer als(wer, 077);
        EXPECT_NO_THROW(test::EinstellungInDatei(db(), "Firma", wer.name)) << wer.name.toStdString();
    };
    // Both kinds of backup are tried because one is unpacked and the other copied, and either way
    // has to keep the rights.
    for (const auto& [sicherung, datum] : {std::pair{"ZARFIN_20240301.BAK", QDate(2024, 3, 1)},
                                           std::pair{"ZARFIN_20240305.BAK", QDate(2024, 3, 5)}}) {
        SCOPED_TRACE(sicherung);
        d->answer(Answer::Yes);
        {
            // The block ends a's identity before c and b take their turns. The database is closed
            // inside it, since the reset opened it as a.
            test::AlsBenutzer als(benutzer->a, 077);
            EXPECT_EQ(SicherheitskopieZurücksetzen(sicherung, datum, k10März), Rücksicherung::Erledigt);
            DatenbankSchließen();
        }
        arbeiten(benutzer->c);
        // Each user writes their own name, so the value read back proves that this very user's
        // write arrived and not an earlier one.
        EXPECT_EQ(firma("ZARFIN.MDB"), benutzer->c.name) << "the owner works in it";
        arbeiten(benutzer->b);
        EXPECT_EQ(firma("ZARFIN.MDB"), benutzer->b.name) << "the group works in it";
    }
}

// The list says whose a backup is where a colleague put it there and Zarfin did not
// pack it under that name; one that Zarfin packed, whoever took it, and the user's own
// are listed as ever, a day's second name by its day.
TEST_F(Zurücksetzen, TheListSaysWhoseABackupIsThatZarfinDidNotPack) {
    QString grund;
    const std::optional<test::Benutzerkreis> benutzer = alsTeam(0660, &grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    {
        test::AlsBenutzer als(benutzer->b, 022);
        // b makes two copies of the same database for the same day. This one is zipped directly,
        // the next one through SicherungPacken, and only this one may get the remark about its
        // origin.
        ASSERT_TRUE(zip::createZip(dir.file("ZARFIN_20240309.BAK"), db(), "ZARFIN.MDB").ok());
        ASSERT_EQ(SicherungPacken(db(), dir.file("ZARFIN_20240309_2.BAK")), 0);
    }
    QStringList texte;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        // Listed as a, who owns the other backups. Column 3 holds the remark about the origin,
        // which SicherheitskopieText puts after the file name.
        const grid::DatenArray liste = SicherheitskopienListe(db());
        for (qint64 i = 1; i <= liste.UpperBound(1); ++i)
            texte << SicherheitskopieText(liste.Value(i, 1).toString(), liste.Value(i, 2).toDate(),
                                          liste.Value(i, 3).toString());
    }
    // Two entries share the day 09.03.2024, and sorting the texts makes their order in the list
    // irrelevant here. "ZARFIN_20240309.BAK" comes before "ZARFIN_20240309_2.BAK" because the dot
    // sorts before the underscore.
    texte.sort();
    EXPECT_EQ(texte, (QStringList{"Kopie vom: 01.03.2024, Datei: ZARFIN_20240301.BAK",
                                  "Kopie vom: 05.03.2024, Datei: ZARFIN_20240305.BAK",
                                  "Kopie vom: 09.03.2024, Datei: ZARFIN_20240309.BAK, von " + benutzer->b.name +
                                      ", nicht von Zarfin angelegt",
                                  "Kopie vom: 09.03.2024, Datei: ZARFIN_20240309_2.BAK"}));
}

// On a full disk the reset says so and blames not the backup, which is whole.
TEST_F(Zurücksetzen, AResetOnAFullDiskTellsTheRealReason) {
    const QString ort = dir.file("voll");
    const test::Kleindatenträger platte(ort, "8m");
    if (!platte.verwehrt().isEmpty()) GTEST_SKIP() << platte.verwehrt().toStdString();
    // Closed before copying, so that the copy on the small disk is a complete file.
    DatenbankSchließen();
    for (const char* name : {"ZARFIN.MDB", "ZARFIN_20240301.BAK"}) ASSERT_TRUE(QFile::copy(dir.file(name), ort + '/' + name));
    DatenbankPfad = ort + "/ZARFIN.MDB";
    // Opened while there is still room. The disk is filled only afterwards, so the shortage hits
    // the reset and not the opening.
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    {
        QFile füller(ort + "/FÜLLER");
        // Unbuffered, so that each write reaches the disk at once and its result tells whether the
        // block still fitted.
        ASSERT_TRUE(füller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(65536, 'x');
        // Writes blocks of 64 KiB until one is written in part or fails, which means that the disk
        // is full.
        while (füller.write(block) == block.size()) {
        }
    }
    d->clear();
    d->answer(Answer::Yes);
    EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
              Rücksicherung::Fehlgeschlagen);
    ASSERT_GE(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(d->shown()[1].text, "Die Sicherheitskopie(.BAK) " + ort + "/ZARFIN_20240301.BAK kann nicht zurückgelegt "
                                  "werden.\r\rDie Datei " + ort + "/ZARFIN.MDB kann nicht geschrieben werden (kein "
                                  "Speicherplatz mehr auf dem Datenträger).\r\rDie Datenbank bleibt, wie sie war.");
    // The open file lies on the small disk, which goes at the end of this test and thus before
    // TearDown. It has to be closed here.
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    // Gives the disk its space back before the database is opened again to read the marker.
    QFile::remove(ort + "/FÜLLER");
    EXPECT_EQ(test::EinstellungImDatei(ort + "/ZARFIN.MDB", "Firma"), "Aktuell");
}

// b, who may only read the company file, puts a zip of his (the company file with his
// text) over a's listed backup: the reset reads only the file it judged, and his is no
// file of a user who may change the database.
TEST_F(Zurücksetzen, AReadersFileUnderABackupsNameIsNeverRead) {
    QString grund;
    // With 0640 the team, and so b, may read the files but not write to them, while the folder
    // stays writable for the team.
    const std::optional<test::Benutzerkreis> benutzer = alsTeam(0640, &grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    {
        test::AlsBenutzer als(benutzer->b, 022);
        ASSERT_TRUE(QFile::copy(db(), dir.file("seine.MDB")));
        // A marker of its own: had the reset used b's archive, "b's Text" would be in the company
        // file at the end.
        test::EinstellungInDatei(dir.file("seine.MDB"), "Firma", "b's Text");
        ASSERT_TRUE(zip::createZip(dir.file("seine.zip"), dir.file("seine.MDB"), "ZARFIN.MDB").ok());
        // The system's rename replaces an existing target, which QFile::rename refuses to do. It
        // needs write access to the folder, not to a's file, so b succeeds despite 0640. The file
        // under the backup's name then belongs to b.
        ASSERT_EQ(::rename(QFile::encodeName(dir.file("seine.zip")).constData(),
                           QFile::encodeName(dir.file("ZARFIN_20240301.BAK")).constData()),
                  0);
    }
    d->answer(Answer::Yes);
    {
        test::AlsBenutzer als(benutzer->a, 022);
        EXPECT_EQ(SicherheitskopieZurücksetzen("ZARFIN_20240301.BAK", QDate(2024, 3, 1), k10März),
                  Rücksicherung::Fehlgeschlagen);
        // Closed while still acting as a, under whom the reset ran.
        if (HauptDatenbank.isOpen()) DatenbankSchließen();
    }
    ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_TRUE(d->shown()[1].text.startsWith("Die Sicherheitskopie " + dir.file("ZARFIN_20240301.BAK") +
                                              " ist keine Datei eines Benutzers, der die Datenbank ändern darf"))
        << d->shown()[1].text.toStdString();
    EXPECT_EQ(firma("ZARFIN.MDB"), "Aktuell");
}

// Adds nothing to the fixture but gives the tests of the window a suite name of their own, by
// which they can be selected.
class SicherheitskonzeptFenster : public Zurücksetzen {};

TEST_F(SicherheitskonzeptFenster, ShowsTheOptionsAndStoresThemOnlyThroughSchließenOrEsc) {
    // The window takes its initial state from these two globals, so they are set before it is
    // created.
    ErweiterteSicherungAktiv = true;
    SicherungsTage = 0;
    {
        Sicherheitskonzept fenster;
        EXPECT_TRUE(fenster.Option1_1->isChecked());
        EXPECT_EQ(fenster.Tage->text(), "unbegrenzt") << "0 keeps every backup, and says so";
        fenster.Option1_0->setChecked(true);
        EXPECT_FALSE(fenster.Tage->isEnabled());
        fenster.Tage->setValue(12);
        // close() alone discards: the changed option and the 12 days must not reach the globals,
        // as the checks after the block show.
        fenster.close();
    }
    EXPECT_TRUE(ErweiterteSicherungAktiv);
    EXPECT_EQ(SicherungsTage, 0);
    {
        Sicherheitskonzept fenster;
        // Set before the option below, which disables the input for the days.
        fenster.Tage->setValue(12);
        fenster.Option1_0->setChecked(true);
        fenster.commask_0->click();
        EXPECT_FALSE(fenster.isVisible());
    }
    EXPECT_FALSE(ErweiterteSicherungAktiv);
    EXPECT_EQ(SicherungsTage, 12);
    {
        Sicherheitskonzept fenster;
        // A new window shows what the previous one stored. Switching the option back on also has
        // to enable the days again.
        EXPECT_TRUE(fenster.Option1_0->isChecked());
        fenster.Option1_1->setChecked(true);
        EXPECT_TRUE(fenster.Tage->isEnabled());
        fenster.Tage->setValue(45);
        QTest::keyClick(&fenster, Qt::Key_Escape);
    }
    EXPECT_TRUE(ErweiterteSicherungAktiv);
    EXPECT_EQ(SicherungsTage, 45);
}

// Schließen and Esc store the options: a number of days the input refuses, no
// number or one outside 0 to 999, stops them there, clicked, pressed or by key,
// told once; the stored days stay.
TEST_F(SicherheitskonzeptFenster, SchließenAndEscStopAtDaysTheInputRefuses) {
    enum Weg { Maus, Knopf, Esc };
    // The first two inputs are no numbers and are quoted back in the message. The other two are
    // numbers outside the limits, and their message names the field with its minimum and maximum.
    const std::pair<const char*, QString> fälle[] = {
        {"abc", "\u201Eabc\u201C"}, {"1,2,3", "\u201E1,2,3\u201C"},
        {"99999", "Feld: Kopien\rMinimalwert: 0\rMaximalwert: 999"}, {"-1", "Feld: Kopien\rMinimalwert: 0\rMaximalwert: 999"}};
    for (const Weg weg : {Maus, Knopf, Esc}) {
        for (const auto& [getippt, gemeldet] : fälle) {
            // Names the failing combination, with the way as its enum value: "abc 2" is the text
            // abc refused on Esc.
            SCOPED_TRACE(std::string(getippt) + " " + std::to_string(weg));
            // A stored value that none of the inputs equals, so any unwanted storing shows up.
            SicherungsTage = 7;
            Sicherheitskonzept fenster;
            fenster.show();
            QApplication::setActiveWindow(&fenster);
            // Typing and the focus checks depend on the window being active, so the test waits for
            // that before going on.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
            fenster.Option1_1->setChecked(true);
            const auto schließen = [&] {
                // Esc goes to the widget with the focus, here the input just typed into, as it
                // would from a keyboard.
                if (weg == Esc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else test::drücken(fenster.commask_0, weg == Maus);
            };
            test::eintippen(fenster.Tage, getippt);
            d->clear();
            schließen();
            EXPECT_TRUE(fenster.isVisible());
            // Exactly one message: leaving the input and closing the window must not both complain
            // about the same value.
            EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('\n').toStdString();
            EXPECT_TRUE(d->showed(gemeldet)) << d->texts().join('\n').toStdString();
            // The focus is back in the refused input, so the second attempt can type over it and
            // close the window in the same way.
            EXPECT_EQ(QApplication::focusWidget(), fenster.Tage);
            EXPECT_EQ(SicherungsTage, 7);
            test::eintippen(fenster.Tage, "9");
            schließen();
            EXPECT_FALSE(fenster.isVisible());
            EXPECT_EQ(SicherungsTage, 9);
        }
    }
    // Emptied, the input keeps every backup as 0 does, and shows it.
    Sicherheitskonzept fenster;
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    test::eintippen(fenster.Tage, "");
    QTest::keyClick(fenster.Tage, Qt::Key_Delete);
    // Moving the focus away ends the editing. The emptied input must then already show
    // "unbegrenzt", before anything is stored.
    fenster.commask_0->setFocus();
    EXPECT_EQ(fenster.Tage->text(), "unbegrenzt");
    fenster.commask_0->click();
    EXPECT_EQ(SicherungsTage, 0);
}

TEST_F(SicherheitskonzeptFenster, ListsTheBackupsAndRestoresTheChosenOne) {
    Sicherheitskonzept fenster;
    fenster.show();
    QStringList einträge;
    for (int i = 0; i < fenster.List1->count(); ++i)
        einträge << fenster.List1->item(i)->text();
    EXPECT_EQ(einträge, (QStringList{"keine Sicherheitskopie gewählt",
                                     "Kopie vom: 05.03.2024, Datei: ZARFIN_20240305.BAK",
                                     "Kopie vom: 01.03.2024, Datei: ZARFIN_20240301.BAK"}));
    EXPECT_FALSE(fenster.commask_1->isEnabled());
    // Row 0 is the entry for no choice, so row 2 is the second backup, the zipped one of
    // 01.03.2024. The button for restoring becomes available only with a real backup selected.
    fenster.List1->setCurrentRow(2);
    EXPECT_TRUE(fenster.commask_1->isEnabled());

    d->answer(Answer::Yes);
    // The whole reset runs inside this click, with the answer queued above. When it returns, the
    // window has closed itself and the database is open again with the restored state.
    fenster.commask_1->click();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_TRUE(d->showed("Datei: ZARFIN_20240301.BAK"));
    ASSERT_TRUE(HauptDatenbank.isOpen());
    DatenbankSchließen();
    EXPECT_EQ(firma("ZARFIN.MDB"), "Stand 1");
}

} // namespace
