/*
 * Runs the test program a second time, limited to the disabled test at the end, which keeps a
 * database open until its standard input ends. The constructor passes path and statement through
 * environment variables and reads the child's output until the marker line appears. The destructor
 * ends the child by closing that input.
 */
#include "Fremdsitzung.h"

#include "platform/jet/Workspace.h"
#include "support/Helferprozess.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace zarfin::test {

namespace {
const char* const kDatenbank = "ZARFIN_FREMDSITZUNG_MDB";
const char* const kSpeichern = "ZARFIN_FREMDSITZUNG_SPEICHERN";
const char* const kGeöffnet = "@@geöffnet";
} // namespace

Fremdsitzung::Fremdsitzung(const QString& datenbank, const QString& speichern) {
    QProcessEnvironment umgebung = zarfin::test::HelferUmgebung();
    umgebung.insert(kDatenbank, datenbank);
    umgebung.insert(kSpeichern, speichern);
    prozess_.setProcessEnvironment(umgebung);
    prozess_.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=Fremdsitzung.DISABLED_HältDieDatenbankOffen", "--gtest_also_run_disabled_tests"});
    // The 15 seconds apply to each wait for output, not to the whole start. If the marker does not
    // come, offen_ stays false.
    while (prozess_.waitForReadyRead(15000) || prozess_.canReadLine()) {
        while (prozess_.canReadLine())
            if (QString::fromUtf8(prozess_.readLine()).trimmed() == QString::fromUtf8(kGeöffnet)) offen_ = true;
        if (offen_) return;
    }
}

Fremdsitzung::~Fremdsitzung() {
    // The end of its input lets the other process close the database and end.
    prozess_.closeWriteChannel();
    // Closing the input normally suffices; a child still running after 15 seconds is killed.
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
    zarfin::jet::Workspace arbeitsbereich = zarfin::jet::DBEngine::Workspaces(0);
    zarfin::jet::Database db = arbeitsbereich.OpenDatabase(pfad);
    // endl also flushes, so the marker reaches the waiting parent.
    std::cout << zarfin::test::kGeöffnet << std::endl;
    const QString speichern = qEnvironmentVariable(zarfin::test::kSpeichern);
    // Until the input ends (poll tells of the end as of input).
    pollfd eingabe{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    // With timeout 0, poll returns 0 while the input is open and silent. Checked between
    // transactions, the end cannot interrupt a save.
    while (!speichern.isEmpty() && ::poll(&eingabe, 1, 0) == 0) {
        arbeitsbereich.BeginTrans(true);
        db.Execute(speichern, zarfin::jet::dbFailOnError);
        arbeitsbereich.CommitTrans();
    }
    std::string rest;
    while (std::getline(std::cin, rest)) {
    }
    db.Close();
}
