#include "Fremdsitzung.h"

#include "platform/jet/Workspace.h"
#include "support/Helferprozess.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace zarfin::test {

namespace {
const char* const kDatenbank = "ZARFIN_FREMDSITZUNG_MDB";
const char* const kGeöffnet = "@@geöffnet";
} // namespace

Fremdsitzung::Fremdsitzung(const QString& datenbank) {
    QProcessEnvironment umgebung = zarfin::test::HelferUmgebung();
    umgebung.insert(kDatenbank, datenbank);
    prozess_.setProcessEnvironment(umgebung);
    prozess_.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=Fremdsitzung.DISABLED_HältDieDatenbankOffen", "--gtest_also_run_disabled_tests"});
    while (prozess_.waitForReadyRead(15000) || prozess_.canReadLine()) {
        while (prozess_.canReadLine())
            if (QString::fromUtf8(prozess_.readLine()).trimmed() == QString::fromUtf8(kGeöffnet)) offen_ = true;
        if (offen_) return;
    }
}

Fremdsitzung::~Fremdsitzung() {
    // The end of its input lets the other process close the database and end.
    prozess_.closeWriteChannel();
    if (!prozess_.waitForFinished(15000)) {
        prozess_.kill();
        prozess_.waitForFinished();
    }
}

} // namespace zarfin::test

// The other process itself: run only through Fremdsitzung.
TEST(Fremdsitzung, DISABLED_HältDieDatenbankOffen) {
    const QString pfad = qEnvironmentVariable(zarfin::test::kDatenbank);
    if (pfad.isEmpty()) GTEST_SKIP();
    zarfin::jet::Database db = zarfin::jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
    std::cout << zarfin::test::kGeöffnet << std::endl;
    std::string rest;
    while (std::getline(std::cin, rest)) {
    }
    db.Close();
}
