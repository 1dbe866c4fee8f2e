// The default reports that one user's first print copies into a report folder
// that its group shares (real Unix users; the suite runs as root in CI).
#include "reports/ReportDruckmodul.h"

#include "support/Standardreports.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin::test {
namespace {

TEST(StandardreportsKopieren, ReportsCopiedIntoAFolderItsGroupSharesAreTheGroups) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> ordner;
    UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString vorlagen = ordner->datei("Standardreports"), reports = ordner->datei("Reports");
    ASSERT_TRUE(QDir().mkpath(vorlagen) && QDir().mkpath(reports));
    ASSERT_TRUE(QFile::copy(testStandardreports() + "/ArtikelListe1.LST", vorlagen + "/ArtikelListe1.LST"));
    Zuweisen(reports, 0, benutzer->team, 0770);
    {
        AlsBenutzer als(benutzer->a, 022);
        EXPECT_EQ(StandardreportsKopieren(vorlagen, reports), QStringList{"ArtikelListe1.LST"});
    }
    const QString kopie = reports + "/ArtikelListe1.LST";
    const std::string projekt = LesenAls(benutzer->b, kopie);
    EXPECT_TRUE(projekt.find("[") != std::string::npos) << projekt;
    EXPECT_TRUE(SchreibenAls(benutzer->b, kopie, projekt)) << "another user of the group changes the report";
}

} // namespace
} // namespace zarfin::test
