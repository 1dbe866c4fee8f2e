// The shared layout file as several real Unix users write it (the suite runs as
// root in CI): each saves its layouts under its own umask and group, and a
// workstation that died holding the file's lock does not keep the others out.
#include "platform/grid/LayoutFile.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileLock.h"
#include "support/GepflanztesRohr.h"
#include "support/Halteprozess.h"
#include "support/Helferprozess.h"
#include "support/Riesendatei.h"
#include "support/Rohrtausch.h"
#include "support/Unixbenutzer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::grid {
namespace {

using zarfin::test::AlsBenutzer;
using zarfin::test::Zuweisen;

const char* const kHelperLayoutFile = "ZARFIN_GRID_LAYOUT_FILE";

// Whether some process holds the lock file's lock.
bool held(const QString& lock) {
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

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
        while (workstation.state() == QProcess::Running && !held(lock))
            QThread::usleep(200);
        ::kill(pid_t(workstation.processId()), SIGSTOP);
        QThread::msleep(50);
        caught = workstation.state() == QProcess::Running && held(lock);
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

// b's program, or b, leaves a lock file standing: a file there keeps nobody out. b may
// hold the lock itself, or leave one a may not open: then a's save is refused within
// its wait, says why, and the file stays as it was. A sparse file of 100 GB in the
// layout file's place is refused unread, at once.
TEST_F(LayoutFileSeveralUsers, AForeignLockIsBoundedAndToldAndAHugeFileRefusedUnread) {
    Zuweisen(folder->pfad(), 0, users->team, 0770);
    const QString lock = file + ".lock";
    ASSERT_TRUE(add(users->a, 022, file, "ListeA"));
    auto content = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
    };
    const QByteArray saved = content();
    auto save = [&](QString* why) {
        AlsBenutzer as(users->a, 022);
        return addLayout(file, "ListeA", plainColumns({"Neu"}), why);
    };
    QElapsedTimer took;

    // A file standing there, with the layout file's access, as b's program or an old
    // version left it.
    QFile::remove(lock);
    {
        AlsBenutzer as(users->b, 022);
        QFile left(lock);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("4711\nzarfin\nANDERER\n") > 0);
    }
    Zuweisen(lock, users->b.uid, users->team, 0660);
    took.start();
    QString why;
    EXPECT_TRUE(save(&why)) << why.toStdString();
    EXPECT_LT(took.elapsed(), 1000);
    ASSERT_TRUE(add(users->a, 022, file, "ListeA"));

    // b holds it.
    const zarfin::test::Unixbenutzer b = users->b;
    std::optional<system::FileLock> ofB;
    const pid_t holder = zarfin::test::Halteprozess([&] {
        zarfin::test::BenutzerWerden(b, 007);
        ofB.emplace(lock, file, 0);
        return ofB->held();
    });
    ASSERT_GT(holder, 0);
    took.restart();
    EXPECT_FALSE(save(&why));
    EXPECT_GE(took.elapsed(), kLayoutLockWait);
    EXPECT_LT(took.elapsed(), kLayoutLockWait + 1000);
    zarfin::test::ProzessBeenden(holder);
    EXPECT_EQ(why, "Die Sperrdatei " + lock + " hält ein anderer Arbeitsplatz; nach 2 Sekunden wurde nicht länger gewartet.");
    EXPECT_EQ(content(), saved);

    // A file of b's that a may not open.
    Zuweisen(lock, users->b.uid, users->b.gruppe, 0600);
    took.restart();
    EXPECT_FALSE(save(&why));
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_TRUE(why.startsWith("Die Sperrdatei " + lock + " kann nicht geöffnet werden: ")) << why.toStdString();
    EXPECT_TRUE(why.endsWith(". Dort steht " + system::describeName(lock))) << why.toStdString();
    EXPECT_EQ(content(), saved);
    QFile::remove(lock);

    // A sparse file of 100 GB in the layout file's place.
    QFile::remove(file);
    {
        AlsBenutzer as(users->b, 022);
        zarfin::test::RiesendateiAnlegen(file);
    }
    took.restart();
    EXPECT_FALSE(load(users->a, file, "ListeA"));
    EXPECT_FALSE(save(&why));
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_TRUE(why.startsWith("Die Datei " + file + " kann nicht gelesen werden: Sie ist mit 107.374.182.400 Bytes"))
        << why.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), zarfin::test::kRiesengröße);
    EXPECT_EQ(errorlog::entries().size(), 4);
    errorlog::clear();
}

// b swaps a pipe in at the lock's name, again and again, while a saves: a's saves
// are refused or done, each at once, and the file always holds layouts. A lock file
// that a dead workstation left stands there meanwhile.
TEST_F(LayoutFileSeveralUsers, APipeSwappedInAtTheLockKeepsNobodyWaiting) {
    Zuweisen(folder->pfad(), 0, users->team, 0770);
    const QString lock = file + ".lock";
    ASSERT_TRUE(add(users->a, 022, file, "ListeA"));
    {
        QFile left(lock);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("999999\nzarfin\n" + QSysInfo::machineHostName().toUtf8() + "\n") > 0);
    }
    Zuweisen(lock, users->b.uid, users->team, 0660);
    std::optional<zarfin::test::Rohrtausch> racer(std::in_place, users->b, lock);
    int refused = 0;
    qint64 longest = 0;
    for (int i = 0; i < 150; ++i) {
        QElapsedTimer took;
        took.start();
        AlsBenutzer as(users->a, 022);
        if (!addLayout(file, QStringLiteral("Liste%1").arg(i % 5), plainColumns({"A"}))) ++refused;
        longest = std::max(longest, took.elapsed());
    }
    racer.reset();
    EXPECT_LT(longest, 1000);
    EXPECT_GT(refused, 0) << "the racer never caught a save";
    errorlog::clear();
    QFile::remove(lock);
    EXPECT_TRUE(add(users->a, 022, file, "ListeB"));
    EXPECT_TRUE(load(users->a, file, "ListeA"));
    EXPECT_TRUE(load(users->a, file, "ListeB"));
}

// The workstation of the test above: adds a layout to the file its environment names.
TEST(LayoutFileHelper, DISABLED_Add) {
    addLayout(QString::fromLocal8Bit(qgetenv(kHelperLayoutFile)), "ListeA", plainColumns({"A"}));
}

} // namespace
} // namespace zarfin::grid
