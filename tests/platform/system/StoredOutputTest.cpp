// A file name that shared data gives an output: after ".." and links, it must be
// of the output's kind and no hidden name, and a colleague's link is never taken.
#include "platform/system/StoredOutput.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin::system {
namespace {

TEST(StoredOutput, NameOfTheKindAfterDotsAndOwnLinks) {
    test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("ablage/x.PDF") && QDir(dir.path()).mkpath("home"));
    ASSERT_TRUE(QFile::link(dir.file("home/.bash_profile"), dir.file("ablage/verweis.pdf")));
    const struct {
        const char* name;
        QStringList endungen;
        const char* grund; // nullptr: may be written
    } fälle[] = {
        {"ablage/Rechnung_R-1.pdf", {"pdf"}, nullptr},
        {"ablage/Rechnung.PDF", {"pdf"}, nullptr},
        {"ablage/Liste.xlsx", {"xls", "xlsx"}, nullptr},
        {"ablage/ohne", {}, nullptr},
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
    };
    for (const auto& fall : fälle) {
        const QString grund = storedOutputRefused(dir.file(QString::fromUtf8(fall.name)), fall.endungen);
        if (fall.grund)
            EXPECT_TRUE(grund.contains(QString::fromUtf8(fall.grund))) << fall.name << ": " << grund.toStdString();
        else
            EXPECT_TRUE(grund.isEmpty()) << fall.name << ": " << grund.toStdString();
    }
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
