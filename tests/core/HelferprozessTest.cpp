#include "support/Helferprozess.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace zarfin::test {
namespace {

TEST(HelferprozessDummy, DISABLED_Läuft) {}

// A helper that a test starts by name passes only when its filter names a test:
// a renamed helper fails its caller instead of passing without having run.
TEST(Helferprozess, EinFilterOhneTestScheitert) {
    for (const auto& [filter, exitCode] : {std::pair{"HelferprozessDummy.DISABLED_Läuft", 0},
                                           {"HelferprozessDummy.DISABLED_Umbenannt", 1}}) {
        QProcess p;
        p.setProcessEnvironment(HelferUmgebung());
        p.start(QCoreApplication::applicationFilePath(),
                {QString::fromUtf8("--gtest_filter=") + QString::fromUtf8(filter), "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p.waitForFinished(60000)) << filter;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << filter;
        EXPECT_EQ(p.exitCode(), exitCode) << filter << "\n" << p.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace zarfin::test
