/*
 * Starts the running test program again `anzahl` times with the helper as its filter and passes
 * file and number through environment variables, which the two functions at the end read in the
 * child. All processes start before the first wait, so that they overlap.
 */
#include "support/Arbeitsplätze.h"

#include "support/Helferprozess.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zarfin::test {

namespace {
constexpr auto kFirma = "ZARFIN_ARBEITSPLATZ_FIRMA";
constexpr auto kNr = "ZARFIN_ARBEITSPLATZ_NR";
} // namespace

void ArbeitsplätzeGleichzeitig(const QString& helfer, const QString& firma, int anzahl) {
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (int n = 0; n < anzahl; ++n) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment umgebung = HelferUmgebung();
        umgebung.insert(kFirma, firma);
        umgebung.insert(kNr, QString::number(n));
        p->setProcessEnvironment(umgebung);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=" + helfer, "--gtest_also_run_disabled_tests"});
        prozesse.push_back(std::move(p));
    }
    // The vector has kept the QProcess objects until here: destroying one kills its process if it
    // still runs.
    for (const auto& p : prozesse) {
        EXPECT_TRUE(p->waitForFinished(180000)) << helfer.toStdString();
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString()
                                    << p->readAllStandardError().toStdString();
    }
}

QString ArbeitsplatzFirma() { return qEnvironmentVariable(kFirma); }

// Gives 0 where the variable is not set, which is also the first process's number.
int ArbeitsplatzNr() { return qEnvironmentVariableIntValue(kNr); }

} // namespace zarfin::test
