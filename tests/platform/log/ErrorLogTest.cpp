/*
 * Tests the error log as a whole: the entries in memory, the tab-separated lines in
 * Fehlerprotokoll.txt, the change to a new file at the size limit, and a folder shared by several
 * Unix users. The log is state of the process rather than an object, so a test hands setFolder a
 * callback, records entries and then reads the list or the file. Tests that record errors finish
 * by clearing the log or by announcing how many entries they expected; notes need neither.
 */
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;

namespace {

// Empty parts are skipped, so the line break ending the last entry adds nothing: "a\nb\n" gives
// two lines.
QStringList zeilen(const QByteArray& inhalt) {
    return QString::fromUtf8(inhalt).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ErrorLog, KeepsTheNewestEntriesInMemoryOneLineEach) {
    // The text has a line break inside and one at its end. In the finished line the first becomes
    // a single blank and the last disappears, or one entry would fill several lines.
    errorlog::record("StücklistenPreisBerechnen", 3078, "Tabelle 'Mengenpreise'\r\nnicht gefunden.\n");
    errorlog::record("Schritt 2", 0, "Text");
    const QList<errorlog::Entry> einträge = errorlog::entries();
    ASSERT_EQ(einträge.size(), 2);
    EXPECT_EQ(einträge[0].step, "StücklistenPreisBerechnen");
    EXPECT_EQ(einträge[0].number, 3078);
    EXPECT_LE(einträge[0].time.secsTo(QDateTime::currentDateTime()), 5);
    const QStringList teile = errorlog::line(einträge[0]).split(u'\t');
    // Time, level, step, number and text. A tab inside one of them would raise the count.
    ASSERT_EQ(teile.size(), 5);
    EXPECT_TRUE(QDateTime::fromString(teile[0], "yyyy-MM-dd hh:mm:ss").isValid()) << teile[0].toStdString();
    EXPECT_EQ(teile.mid(1),
              (QStringList{"Fehler", "StücklistenPreisBerechnen", "3078", "Tabelle 'Mengenpreise' nicht gefunden."}));

    // With the two entries above, this records two more than fit, so exactly those two must be
    // dropped: the list then starts with number 0 of the loop and ends with MaxEntriesInMemory -
    // 1.
    for (int i = 0; i < errorlog::MaxEntriesInMemory; ++i)
        errorlog::record("Schleife", i, {});
    ASSERT_EQ(errorlog::entries().size(), errorlog::MaxEntriesInMemory);
    EXPECT_EQ(errorlog::entries().first().number, 0);
    EXPECT_EQ(errorlog::entries().first().step, "Schleife");
    EXPECT_EQ(errorlog::entries().last().number, errorlog::MaxEntriesInMemory - 1);
    errorlog::clear();
    EXPECT_TRUE(errorlog::entries().isEmpty());
}

// An error ignored by design is a note: in the log and its file, marked as such,
// and no test has to announce it.
TEST(ErrorLog, NotesAreTheLowerLevel) {
    test::TempDir dir;
    errorlog::setFolder([&] { return dir.path(); });
    errorlog::note("Wechselkurse", 3078, "Tabelle fehlt");
    ASSERT_EQ(errorlog::entries().size(), 1);
    EXPECT_EQ(errorlog::entries()[0].level, errorlog::Level::Note);
    const QStringList datei = zeilen(dir.read("Fehlerprotokoll.txt"));
    ASSERT_EQ(datei.size(), 1);
    // The line starts with the time, so only the rest is compared. Hinweis stands where record
    // writes Fehler.
    EXPECT_TRUE(datei[0].endsWith("\tHinweis\tWechselkurse\t3078\tTabelle fehlt")) << datei[0].toStdString();
}

TEST(ErrorLog, AppendsUtf8LinesToTheFileInTheFolderAskedAtEachEntry) {
    test::TempDir eins, zwei;
    QString ordner = eins.path();
    // The callback reads the variable at each call, so assigning ordner below moves the log
    // without another setFolder.
    errorlog::setFolder([&] { return ordner; });
    errorlog::record("Wechselkurse", 3078, "Währung fehlt");
    errorlog::record("Mengenpreise", 3265, "zweite");
    // The trailing slash checks that a folder given either way leads to the same file name.
    ordner = zwei.path() + "/";
    errorlog::record("Öffnen", 0, "im neuen Ordner");

    const QStringList erste = zeilen(eins.read("Fehlerprotokoll.txt"));
    ASSERT_EQ(erste.size(), 2);
    EXPECT_TRUE(erste[0].endsWith("\tWechselkurse\t3078\tWährung fehlt")) << erste[0].toStdString();
    EXPECT_TRUE(erste[1].endsWith("\tMengenpreise\t3265\tzweite"));
    // The file holds exactly what line returns for the entry in memory, so both share one format.
    EXPECT_EQ(zeilen(zwei.read("Fehlerprotokoll.txt")),
              QStringList{errorlog::line(errorlog::entries().last())});
    test::ErwarteteFehlerprotokollEinträge(3);
}

TEST(ErrorLog, RotatesAtOneMebibyteKeepingOneOlderFile) {
    test::TempDir dir;
    // Ten bytes are left, while the time of an entry alone takes 19 characters, so the first
    // record cannot fit and must start a new file.
    const QByteArray voll(errorlog::MaxFileSize - 10, 'x');
    dir.write("Fehlerprotokoll.txt", voll);
    dir.write("Fehlerprotokoll.1.txt", "ganz alt\n");
    errorlog::setFolder([&] { return dir.path(); });

    errorlog::record("Schritt", 1, "passt nicht mehr hinein");
    // The full log has replaced "ganz alt"; there is no third generation.
    EXPECT_EQ(dir.read("Fehlerprotokoll.1.txt"), voll);
    EXPECT_EQ(zeilen(dir.read("Fehlerprotokoll.txt")).size(), 1);
    errorlog::record("Schritt", 2, "passt");
    EXPECT_EQ(zeilen(dir.read("Fehlerprotokoll.txt")).size(), 2);
    // The second entry fits into the new file, so the older one stays as it was.
    EXPECT_EQ(dir.read("Fehlerprotokoll.1.txt"), voll);
    test::ErwarteteFehlerprotokollEinträge(2);
}

// Real Unix users (the suite runs as root in CI) and the log in a folder they share.
class ErrorLogSeveralUsers : public ::testing::Test {
protected:
    void SetUp() override {
        test::UnixbenutzerOderÜberspringen(benutzer, ordner);
        // Skipping inside the helper does not leave this method, and the optionals may be empty
        // then, so ordner must not be used.
        if (IsSkipped()) return;
        datei = ordner->datei("Fehlerprotokoll.txt");
        errorlog::setFolder([this] { return ordner->pfad(); });
    }

    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    QString datei;
};

// Users of one workstation's folder:
// the log one of them starts, or starts anew at the size limit, takes every user's lines.
TEST_F(ErrorLogSeveralUsers, EveryUserOfTheFolderAppendsToTheLogWhoeverStartedIt) {
    if (IsSkipped()) return;
    const auto eintragen = [&](const test::Unixbenutzer& wer) {
        // The object lives as long as the lambda's call, so just this entry is written as that
        // user.
        test::AlsBenutzer als(wer, 077);
        errorlog::record("Schritt", 1, "von " + wer.name);
    };
    const auto zeilenDerDatei = [&] { return zeilen(QByteArray::fromStdString(test::LesenAls(benutzer->b, datei))); };
    // The order matters: a starts the file, b appends to a file of somebody else, and a comes back
    // to one b has written in.
    for (const test::Unixbenutzer* wer : {&benutzer->a, &benutzer->b, &benutzer->a}) eintragen(*wer);
    EXPECT_EQ(zeilenDerDatei().size(), 3);

    // The file is now exactly at its limit, so b's entry starts the new one and a must be able to
    // append to it: the reverse of the first round.
    ASSERT_TRUE(test::SchreibenAls(benutzer->a, datei, std::string(errorlog::MaxFileSize, 'x')));
    for (const test::Unixbenutzer* wer : {&benutzer->b, &benutzer->a}) eintragen(*wer);
    EXPECT_EQ(zeilenDerDatei().size(), 2) << "the new file after the full one";
    test::ErwarteteFehlerprotokollEinträge(5);
}

// A colleague links the log's name to a private file of another user of the folder,
// and leaves an old log open to everybody: that user's entries never reach the
// private file, and a new log is never wider than the folder shares it.
TEST_F(ErrorLogSeveralUsers, ANamePlantedByAColleagueIsNotWrittenThrough) {
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    // The target belongs to a, so file rights alone would not stop a's entry from going through
    // the link; the log has to notice the link itself.
    test::Verknüpfen(benutzer->b, datei, opfer.pfad());
    {
        test::AlsBenutzer als(benutzer->a, 077);
        errorlog::record("Schritt", 1, "von a");
    }
    EXPECT_TRUE(opfer.unverändert());
    // The link is left in place as well, so this entry has no file and lives in memory only.
    EXPECT_TRUE(QFileInfo(datei).isSymLink());

    ASSERT_TRUE(QFile::remove(datei));
    const QString alt = ordner->datei("Fehlerprotokoll.1.txt");
    ASSERT_TRUE(QFile(alt).open(QIODevice::WriteOnly));
    // The older log is open to everybody with 0666. The new log must not take over that mode.
    test::Zuweisen(alt, benutzer->b.uid, benutzer->b.gruppe, 0666);
    {
        test::AlsBenutzer als(benutzer->a, 077);
        errorlog::record("Schritt", 2, "von a");
    }
    struct stat neu {};
    // lstat looks at the name itself; stat would follow a link and report on its target.
    ASSERT_EQ(::lstat(QFile::encodeName(datei).constData(), &neu), 0);
    EXPECT_TRUE(S_ISREG(neu.st_mode));
    EXPECT_EQ(neu.st_mode & 0777, 0660u) << "the folder's group, nobody else";
    // One line, because the entry of step 1 never reached a file. That b can read it shows the
    // group's access works.
    EXPECT_EQ(zeilen(QByteArray::fromStdString(test::LesenAls(benutzer->b, datei))).size(), 1);
    test::ErwarteteFehlerprotokollEinträge(2);
}

// A colleague leaves a link leading nowhere under the older log's name, in a folder
// whose sticky bit keeps it there: the full log is not copied to where it leads.
TEST_F(ErrorLogSeveralUsers, ALinkUnderTheOlderLogsNameTakesNoLog) {
    if (IsSkipped()) return;
    // 01770 gives owner and group full access and sets the sticky bit: a member may then rename or
    // delete only what is their own, so a cannot clear b's link away.
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 01770);
    const test::Opferdatei opfer(benutzer->a);
    // Nothing exists under this name yet, so a copy made through the link would create it, which
    // the check below would see.
    const QString angelegt = QFileInfo(opfer.pfad()).dir().filePath("protokoll");
    test::Verknüpfen(benutzer->b, ordner->datei("Fehlerprotokoll.1.txt"), angelegt);
    {
        test::AlsBenutzer als(benutzer->a, 077);
        errorlog::record("Schritt", 1, "von a");
    }
    // Fills the log so that the next entry calls for a change of files, with the older name
    // blocked by the link.
    ASSERT_TRUE(test::SchreibenAls(benutzer->a, datei, std::string(errorlog::MaxFileSize, 'x')));
    {
        test::AlsBenutzer als(benutzer->a, 077);
        errorlog::record("Schritt", 2, "von a");
    }
    EXPECT_FALSE(QFileInfo::exists(angelegt));
    EXPECT_TRUE(QFileInfo(ordner->datei("Fehlerprotokoll.1.txt")).isSymLink());
    // Only the end is compared, so it does not matter here whether the entry followed the full
    // text or began a new file.
    EXPECT_TRUE(QByteArray::fromStdString(test::LesenAls(benutzer->a, datei)).endsWith("von a\n"));
    EXPECT_TRUE(opfer.unverändert());
    test::ErwarteteFehlerprotokollEinträge(2);
}

TEST(ErrorLog, AFolderThatCannotBeWrittenLosesOnlyTheFile) {
    test::TempDir dir;
    dir.write("Datei", "kein Ordner");
    // A missing folder, a path that is a file, and an empty name: three ways to have no file.
    for (const QString& ordner : {dir.file("fehlt/tief"), dir.file("Datei"), QString()}) {
        errorlog::setFolder([&] { return ordner; });
        errorlog::record("Schritt", 1, ordner);
    }
    errorlog::setFolder([]() -> QString { throw std::runtime_error("kaputt"); });
    // An exception leaving record would fail this test, so it has to be caught there. With the
    // three entries above this makes four.
    errorlog::record("Schritt", 2, "Ordnerquelle wirft");
    EXPECT_FALSE(QFile::exists(dir.file("fehlt")));
    // An empty folder joined with the file name would otherwise give a relative path and put the
    // log into the working directory.
    EXPECT_FALSE(QFile::exists("Fehlerprotokoll.txt")) << "an empty folder means memory only";
    test::ErwarteteFehlerprotokollEinträge(4);
}
