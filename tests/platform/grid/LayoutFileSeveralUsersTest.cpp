// The shared layout file as several real Unix users write it (the suite runs as
// root in CI): each saves its layouts under its own umask and group, and a
// workstation that died holding the file's lock does not keep the others out.
#include "platform/grid/LayoutFile.h"
#include "support/Helferprozess.h"
#include "support/Unixbenutzer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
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

// The workstation of zarfin_a dies while it holds the file's lock (here: while it
// waits to read a pipe in the file's place); zarfin_b's next save takes the lock over.
TEST_F(LayoutFileSeveralUsers, ALockThatADeadWorkstationLeftIsTakenOverByTheNext) {
    Zuweisen(folder->pfad(), 0, users->team, 0770);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0660), 0);
    Zuweisen(file, 0, users->team, 0660);
    QProcess workstation;
    QProcessEnvironment environment = zarfin::test::HelferUmgebung();
    environment.insert(kHelperLayoutFile, file);
    workstation.setProcessEnvironment(environment);
    const zarfin::test::Unixbenutzer a = users->a;
    workstation.setChildProcessModifier([a] { zarfin::test::BenutzerWerden(a, 077); });
    workstation.start(QStringLiteral("/proc/self/exe"),
                      {"--gtest_filter=LayoutFileHelper.DISABLED_Add", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(workstation.waitForStarted());
    const QString lock = file + ".lock";
    struct stat held {};
    QElapsedTimer waited;
    waited.start();
    // Held once it stands under its name with the bits the file's users need.
    while (!(::stat(QFile::encodeName(lock).constData(), &held) == 0 && (held.st_mode & 0660) == 0660) &&
           waited.elapsed() < 5000)
        QThread::msleep(10);
    workstation.kill();
    workstation.waitForFinished();
    ASSERT_TRUE(QFile::exists(lock)) << "the dead workstation's lock stays behind";
    QFile::remove(file);
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    Zuweisen(file, 0, users->team, 0660);

    QElapsedTimer saving;
    saving.start();
    EXPECT_TRUE(add(users->b, 077, file, "ListeB"));
    EXPECT_LT(saving.elapsed(), 5000) << "taken over at once, not after the lock's timeout";
}

// The workstation of the test above: adds a layout to the file its environment names.
TEST(LayoutFileHelper, DISABLED_Add) {
    addLayout(QString::fromLocal8Bit(qgetenv(kHelperLayoutFile)), "ListeA", plainColumns({"A"}));
}

} // namespace
} // namespace zarfin::grid
