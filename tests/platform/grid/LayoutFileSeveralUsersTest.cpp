// The shared layout file as several real Unix users write it (the suite runs as
// root in CI): each saves its layouts under its own umask and group, and a
// workstation that died holding the file's lock does not keep the others out.
#include "platform/grid/LayoutFile.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "support/GepflanztesRohr.h"
#include "support/Helferprozess.h"
#include "support/Unixbenutzer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::grid {
namespace {

using zarfin::test::AlsBenutzer;
using zarfin::test::Zuweisen;

const char* const kHelperLayoutFile = "ZARFIN_GRID_LAYOUT_FILE";

class LayoutFileSeveralUsers : public ::testing::Test {
protected:
    void SetUp() override {
        zarfin::test::UnixbenutzerOderÜberspringen(users, folder);
        if (IsSkipped()) return;
        file = folder->datei(kLayoutFileName);
    }
    static bool add(const zarfin::test::Unixbenutzer& user, mode_t mask, const QString& path, const QString& name) {
        AlsBenutzer as(user, mask);
        return addLayout(path, name, plainColumns({user.name}));
    }
    static std::optional<ColumnSet> load(const zarfin::test::Unixbenutzer& user, const QString& path,
                                         const QString& name) {
        AlsBenutzer as(user, 022);
        return loadLayout(path, name);
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString file;
};

// The first user makes the file, the others add to it and read each other's
// layouts, whatever the umask, with and without a setgid folder.
TEST_F(LayoutFileSeveralUsers, UsersSaveAndReadEachOthersLayoutsUnderAnyUmask) {
    for (const mode_t mask : {mode_t(022), mode_t(077)})
        for (const bool setgid : {false, true}) {
            SCOPED_TRACE(std::string(mask == 022 ? "umask 022" : "umask 077") + (setgid ? ", setgid" : ""));
            QFile::remove(file);
            Zuweisen(folder->pfad(), 0, users->team, setgid ? 02770 : 0770);
            ASSERT_TRUE(add(users->a, mask, file, "ListeA"));
            ASSERT_TRUE(add(users->b, mask, file, "ListeB"));
            ASSERT_TRUE(add(users->a, mask, file, "ListeA"));
            ASSERT_TRUE(add(users->b, mask, file, "ListeB"));
            const std::optional<ColumnSet> ofA = load(users->b, file, "ListeA");
            ASSERT_TRUE(ofA);
            EXPECT_EQ(ofA->columns[0].dataField, users->a.name);
            const std::optional<ColumnSet> ofB = load(users->a, file, "ListeB");
            ASSERT_TRUE(ofB);
            EXPECT_EQ(ofB->columns[0].dataField, users->b.name);
        }
}

// The workstation of zarfin_a dies while it holds the file's lock: it is stopped
// while the lock stands with the bits the file's users need, and killed; zarfin_b's
// next save takes the lock over.
TEST_F(LayoutFileSeveralUsers, ALockThatADeadWorkstationLeftIsTakenOverByTheNext) {
    Zuweisen(folder->pfad(), 0, users->team, 0770);
    const QString lock = file + ".lock";
    // Many layouts keep the workstation long enough inside the lock to be caught there.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(addLayout(file, QStringLiteral("Liste%1").arg(i), plainColumns({"A", "B", "C", "D"})));
    Zuweisen(file, 0, users->team, 0660);
    const zarfin::test::Unixbenutzer a = users->a;
    bool caught = false;
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
        QProcess workstation;
        QProcessEnvironment environment = zarfin::test::HelferUmgebung();
        environment.insert(kHelperLayoutFile, file);
        workstation.setProcessEnvironment(environment);
        workstation.setChildProcessModifier([a] { zarfin::test::BenutzerWerden(a, 077); });
        workstation.start(QStringLiteral("/proc/self/exe"),
                          {"--gtest_filter=LayoutFileHelper.DISABLED_Add", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(workstation.waitForStarted());
        struct stat held {};
        while (workstation.state() == QProcess::Running &&
               !(::stat(QFile::encodeName(lock).constData(), &held) == 0 && (held.st_mode & 0660) == 0660))
            QThread::usleep(200);
        ::kill(pid_t(workstation.processId()), SIGSTOP);
        QThread::msleep(50);
        caught = workstation.state() == QProcess::Running && QFile::exists(lock);
        workstation.kill();
        workstation.waitForFinished();
    }
    ASSERT_TRUE(caught) << "the dead workstation's lock stays behind";

    QElapsedTimer saving;
    saving.start();
    EXPECT_TRUE(add(users->b, 077, file, "ListeB"));
    EXPECT_LT(saving.elapsed(), 5000) << "taken over at once, not after the lock's timeout";
}

// A pipe that b puts in the layout file's place or its lock's keeps nobody waiting:
// the file reads as no layout file, and a save is refused; the log names the pipe.
TEST_F(LayoutFileSeveralUsers, APipeInTheFilesOrItsLocksPlaceKeepsNobodyWaiting) {
    for (const QString& pfad : {file, file + ".lock"}) {
        SCOPED_TRACE(pfad.toStdString());
        QFile::remove(file);
        ASSERT_TRUE(add(users->a, 022, file, "ListeA"));
        QFile::remove(pfad);
        const zarfin::test::GepflanztesRohr pipe(pfad);
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(add(users->a, 022, file, "ListeA"));
        EXPECT_LT(waited.elapsed(), 1000);
        ASSERT_FALSE(errorlog::entries().isEmpty());
        EXPECT_EQ(errorlog::entries().last().text, pfad + " ist " + system::describeName(pfad));
        errorlog::clear();
        QFile::remove(pfad);
    }
}

// The workstation of the test above: adds a layout to the file its environment names.
TEST(LayoutFileHelper, DISABLED_Add) {
    addLayout(QString::fromLocal8Bit(qgetenv(kHelperLayoutFile)), "ListeA", plainColumns({"A"}));
}

} // namespace
} // namespace zarfin::grid
