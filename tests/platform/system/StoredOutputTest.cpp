// A file name that shared data gives an output: after ".." and links, it must be
// of the output's kind, no hidden name in no hidden folder and no pipe, and a
// colleague's link is never taken.
#include "platform/system/StoredOutput.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace zarfin::system {
namespace {

TEST(StoredOutput, NameOfTheKindOnAWayWithoutHiddenFolders) {
    test::TempDir dir;
    for (const char* ordner : {"ablage/x.PDF", "ablage/v1.2", "home/.ssh", "home/.m2", "home/.config/autostart"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(ordner)) << ordner;
    ASSERT_TRUE(QFile::link(dir.file("home/.bash_profile"), dir.file("ablage/verweis.pdf")));
    ASSERT_TRUE(QFile::link(dir.file("home/.ssh"), dir.file("ablage/schlüssel")));
    ASSERT_TRUE(QFile::link(dir.file("ablage"), dir.file("home/.ablage")));
    dir.write("ablage/alt.xml", "<alt/>");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("ablage/fifo.xml")).constData(), 0600), 0);
    const struct {
        const char* name;
        QStringList endungen;
        const char* grund; // nullptr: may be written
    } fälle[] = {
        {"ablage/Rechnung_R-1.pdf", {"pdf"}, nullptr},
        {"ablage/Rechnung.PDF", {"pdf"}, nullptr},
        {"ablage/Liste.xlsx", {"xls", "xlsx"}, nullptr},
        {"ablage/ohne", {}, nullptr},
        {"ablage/alt.xml", {"xml"}, nullptr},
        {"ablage/v1.2/x.pdf", {"pdf"}, nullptr},
        {"ablage/neu/unter/x.pdf", {"pdf"}, nullptr},
        // Only the way that is taken counts: the hidden name before ".." is left, a
        // hidden link of this user's leads to a plain folder.
        {"home/.ssh/../../ablage/x.xml", {"xml"}, nullptr},
        {"home/.ablage/x.xml", {"xml"}, nullptr},
        // The folder's ".PDF" meets no test of the name.
        {"ablage/x.PDF/../../home/.bash_profile", {"pdf"}, "„.bash_profile“ ist ein versteckter Dateiname"},
        {"ablage/x.PDF/../../home/.bash_profile.PDF", {"pdf"}, "„.bash_profile.PDF“ ist ein versteckter Dateiname"},
        {"ablage/.hidden", {}, "„.hidden“ ist ein versteckter Dateiname"},
        {"ablage/x.PDF/../../home/bashrc", {"pdf"}, "„bashrc“ trägt nicht die Endung .PDF."},
        {"ablage/.pdf", {"pdf"}, "„.pdf“ ist ein versteckter Dateiname"},
        {"ablage/Rechnung.pdf.sh", {"pdf"}, "trägt nicht die Endung .PDF."},
        {"ablage/Liste.csv", {"xls", "xlsx"}, "„Liste.csv“ trägt nicht die Endung .XLS oder .XLSX."},
        {"ablage/..", {"pdf"}, "nennt keine Datei"},
        // A link of this user's is followed to the name it leads to.
        {"ablage/verweis.pdf", {"pdf"}, "„.bash_profile“ ist ein versteckter Dateiname"},
        // No folder on the way may be hidden, as the way resolves.
        {"home/.m2/settings.xml", {"xml"}, "home/.m2“ ist versteckt"},
        {"home/.config/autostart/x.xml", {"xml"}, "home/.config“ ist versteckt"},
        {"home/.config/autostart/Rechnung.pdf", {"pdf"}, "home/.config“ ist versteckt"},
        {"home/.ssh/x.pdf", {"pdf"}, "home/.ssh“ ist versteckt"},
        {"home/.ssh/neu/x.pdf", {"pdf"}, "home/.ssh“ ist versteckt"},
        {"ablage/out/../../home/.m2/x.xml", {"xml"}, "home/.m2“ ist versteckt"},
        {"ablage/schlüssel/x.pdf", {"pdf"}, "home/.ssh“ ist versteckt"},
        // Only a regular file is replaced.
        {"ablage/fifo.xml", {"xml"}, "steht keine Datei, sondern eine Gerätedatei, Pipe oder ein Socket"},
        {"ablage/x.PDF", {"pdf"}, "steht keine Datei, sondern ein Ordner"},
    };
    for (const auto& fall : fälle) {
        const QString grund = storedOutputRefused(dir.file(QString::fromUtf8(fall.name)), fall.endungen);
        if (fall.grund)
            EXPECT_TRUE(grund.contains(QString::fromUtf8(fall.grund))) << fall.name << ": " << grund.toStdString();
        else
            EXPECT_TRUE(grund.isEmpty()) << fall.name << ": " << grund.toStdString();
    }
    EXPECT_TRUE(storedOutputRefused("/dev/null", {}).contains("steht keine Datei, sondern eine Gerätedatei"));
}

// The company file may lie in a hidden folder (a user's data folder): its folder takes
// the outputs the program keeps beside it, a hidden folder below it or beside it none.
TEST(StoredOutput, TheCompanyFoldersWayCountsAsTheProgramsOwn) {
    test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(".local/share/zarfin/.intern") && QDir(dir.path()).mkpath(".local/bin"));
    dir.write(".local/share/zarfin/ZARFIN.MDB", "SQLite");
    ASSERT_TRUE(QFile::link(dir.file(".local/share/zarfin"), dir.file("firma")));
    const test::Firmendatei firma(dir.file("firma/ZARFIN.MDB"));
    EXPECT_EQ(storedOutputRefused(dir.file(".local/share/zarfin/Vorschau_R1.xml"), {"xml"}), "");
    EXPECT_EQ(storedOutputRefused(dir.file("firma/Export/Liste.csv"), {"csv"}), "");
    EXPECT_TRUE(storedOutputRefused(dir.file(".local/share/zarfin/.intern/x.xml"), {"xml"})
                    .contains("zarfin/.intern“ ist versteckt"));
    EXPECT_TRUE(storedOutputRefused(dir.file(".local/bin/x.xml"), {"xml"}).contains("/.local“ ist versteckt"));
}

// The data folder (reports go there unless the user chose another) is the program's own
// whichever company is open: a second company's file elsewhere leaves it so.
TEST(StoredOutput, TheDataFolderCountsAsTheProgramsOwnWhicheverCompanyIsOpen) {
    test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(".local/share/zarfin/.intern") && QDir(dir.path()).mkpath("zweite"));
    const test::Firmendatei firma(dir.write("zweite/ZWEITE.MDB", "SQLite"));
    const QString bericht = dir.file(".local/share/zarfin/Rechnung_1.pdf");
    EXPECT_TRUE(storedOutputRefused(bericht, {"pdf"}).contains("/.local“ ist versteckt"));
    setDataFolder(dir.file(".local/share/zarfin/"));
    const auto zurück = qScopeGuard([] { setDataFolder({}); });
    EXPECT_EQ(storedOutputRefused(bericht, {"pdf"}), "");
    EXPECT_EQ(storedOutputRefused(dir.file("zweite/Liste.csv"), {"csv"}), "");
    EXPECT_TRUE(storedOutputRefused(dir.file(".local/share/zarfin/.intern/x.pdf"), {"pdf"})
                    .contains("zarfin/.intern“ ist versteckt"));
    EXPECT_TRUE(storedOutputRefused(dir.file(".local/x.pdf"), {"pdf"}).contains("/.local“ ist versteckt"));
    setDataFolder({});
}

// A stored name of a file in one folder is that: never a way out of it.
TEST(StoredOutput, AStoredFileNameNamesNoFolder) {
    for (const char* name : {"MaskeKunden0001.TXT", "Maske mit Leerzeichen.txt", "a..b"})
        EXPECT_TRUE(storedFileNameRefused(QString::fromUtf8(name)).isEmpty()) << name;
    for (const char* name :
         {"../home/a/.bashrc", "..\\home\\a\\.bashrc", "/home/a/.profile", "unter/x.txt", ".bashrc", "..", "."})
        EXPECT_FALSE(storedFileNameRefused(QString::fromUtf8(name)).isEmpty()) << name;
}

// b links a name of the kind in the shared folder to a's private file: refused, and
// the refusal names the link.
TEST(StoredOutput, AColleaguesLinkIsRefused) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    test::Verknüpfen(benutzer->b, ordner->datei("Rechnung.pdf"), opfer.pfad());
    test::AlsBenutzer als(benutzer->a, 022);
    const QString grund = storedOutputRefused(ordner->datei("Rechnung.pdf"), {"pdf"});
    EXPECT_TRUE(grund.contains(ordner->datei("Rechnung.pdf")) && grund.contains("zarfin_b")) << grund.toStdString();
    EXPECT_TRUE(opfer.unverändert());
}

} // namespace
} // namespace zarfin::system
