// A database this process has open is never copied byte by byte, and none of its
// descriptors closed (that would drop the engine's locks): known by the file's
// device and inode, and nothing else refused or kept open for it.
#include "JetFixture.h"
#include "platform/jet/JournalVfs.h"
#include "platform/system/NewFile.h"
#include "platform/system/OpenDatabases.h"
#include "support/Bytesperre.h"
#include "support/Halteprozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::jet::test {
namespace {

int descriptors() { return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size()); }

// SQLite's reserved byte: locked while a session writes.
constexpr off_t kReserved = 1073741825;

class OpenDatabasesTest : public JetTest {};

// A company file in a transaction of ours: each try is refused, its lock stays and
// no descriptor is left behind; once it is closed it is copied.
TEST_F(OpenDatabasesTest, AnOpenDatabaseIsRefusedWithoutADescriptorLeftAndCopiedOnceClosed) {
    Database db = create();
    addKundenSchema(db);
    const QString path = dir.file("FIRMA.MDB");
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Offen')");
    ASSERT_TRUE(zarfin::test::FremdGesperrt(path, kReserved));
    const int before = descriptors();
    for (int attempt = 0; attempt < 3; ++attempt) {
        QString reason;
        EXPECT_EQ(system::copyFile(path, dir.file("KOPIE.MDB"), {}, &reason), EBUSY);
        EXPECT_TRUE(reason.contains("nur über die Datenbank kopiert")) << reason.toStdString();
    }
    EXPECT_EQ(descriptors(), before) << "a descriptor per try stays open";
    EXPECT_TRUE(zarfin::test::FremdGesperrt(path, kReserved)) << "the copy dropped the transaction's lock";
    EXPECT_FALSE(QFileInfo::exists(dir.file("KOPIE.MDB")));
    ws().CommitTrans();
    db.Close();
    QString reason;
    EXPECT_EQ(system::copyFile(path, dir.file("KOPIE.MDB"), {}, &reason), 0) << reason.toStdString();
}

// A file on another file system with the inode number of our open company file is
// another file: copied, and nothing kept open for it. Two fresh in-memory file
// systems number their files alike from the start.
TEST_F(OpenDatabasesTest, AFileWithTheSameInodeNumberOnAnotherFileSystemIsCopied) {
    const QString first = dir.file("eins"), second = dir.file("zwei");
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(first).constData(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "needs root to mount a file system of its own";
    if (::mount("tmpfs", QFile::encodeName(second).constData(), "tmpfs", 0, "size=8m") != 0) {
        ::umount2(QFile::encodeName(first).constData(), MNT_DETACH);
        GTEST_SKIP() << "a second file system cannot be mounted";
    }
    const QString path = first + "/FIRMA.MDB";
    {
        Database db = ws().CreateDatabase(path);
        addKundenSchema(db);
        db.Close();
    }
    struct stat company {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &company), 0);
    QString letter;
    for (int i = 0; i < 200 && letter.isEmpty(); ++i) {
        const QString name = second + QStringLiteral("/Brief%1.txt").arg(i);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("Brief") == 5);
        file.close();
        struct stat info {};
        if (::stat(QFile::encodeName(name).constData(), &info) == 0 && info.st_ino == company.st_ino) letter = name;
    }
    if (!letter.isEmpty()) {
        Database db = ws().OpenDatabase(path);
        ws().BeginTrans();
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Offen')");
        const int before = descriptors();
        QString reason;
        EXPECT_EQ(system::copyFile(letter, dir.file("KOPIE.TXT"), {}, &reason), 0) << reason.toStdString();
        EXPECT_EQ(descriptors(), before);
        ws().CommitTrans();
        db.Close();
    }
    ::umount2(QFile::encodeName(first).constData(), MNT_DETACH);
    ::umount2(QFile::encodeName(second).constData(), MNT_DETACH);
    if (letter.isEmpty()) GTEST_SKIP() << "no file of the second file system took the company file's inode number";
}

// Beside a copy in the making lie what copies killed halfway left, under names of
// their kind. A name of that kind for a second name of the company file is no copy:
// it is left as it is, and the session's transaction keeps its lock (a descriptor of
// the file opened and closed would have dropped it). What a killed copy left goes;
// one that a living copy holds, of another process, stays.
TEST_F(OpenDatabasesTest, TheSweepBesideACopyRemovesOnlyLeftoversNoProcessHolds) {
    Database db = create();
    addKundenSchema(db);
    const QString path = dir.file("FIRMA.MDB"), prefix = dir.file("KOPIE.MDB.Kopie-in-Arbeit.");
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Offen')");
    ASSERT_TRUE(zarfin::test::FremdGesperrt(path, kReserved));
    const QString link = prefix + "Link", killed = prefix + "Tot", living = prefix + "Lebt";
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    for (const QString& name : {killed, living}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("halb") == 4);
    }
    const QByteArray held = QFile::encodeName(living);
    const pid_t writer = zarfin::test::Halteprozess([&held] {
        const int fd = ::open(held.constData(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_GT(writer, 0);
    {
        const system::NewFile copy(dir.file("KOPIE.MDB"), QStringLiteral("Kopie-in-Arbeit"));
        ASSERT_GE(copy.handle(), 0) << copy.errorString().toStdString();
    }
    zarfin::test::ProzessBeenden(writer);
    EXPECT_TRUE(zarfin::test::FremdGesperrt(path, kReserved)) << "the sweep dropped the transaction's lock";
    EXPECT_TRUE(QFileInfo::exists(link)) << "a name of the company file removed";
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(living)) << "a living copy's file removed";
    ws().CommitTrans();
    db.Close();
}

// The open database is the file SQLite opened, whatever its name leads to a moment
// later: here another file takes the name right after the open.
TEST_F(OpenDatabasesTest, AnOpenDatabaseIsKnownByTheFileOpenedNotByItsName) {
    {
        Database db = create();
        addKundenSchema(db);
        db.Close();
    }
    const QString path = dir.file("FIRMA.MDB"), moved = dir.file("ECHT.MDB"), other = dir.file("ANDERE.MDB");
    ASSERT_TRUE(QFile::copy(path, other));
    static QByteArray swapName, swapTo, swapFrom;
    static sqlite3_syscall_ptr layersOpen;
    swapName = QFile::encodeName(path), swapTo = QFile::encodeName(moved), swapFrom = QFile::encodeName(other);
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    layersOpen = unix->xGetSystemCall(unix, "open");
    const auto swappingOpen = +[](const char* name, int flags, int mode) {
        const int fd = reinterpret_cast<int (*)(const char*, int, int)>(layersOpen)(name, flags, mode);
        if (fd >= 0 && swapName == name && std::rename(swapName.constData(), swapTo.constData()) == 0)
            std::rename(swapFrom.constData(), swapName.constData());
        return fd;
    };
    unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(swappingOpen));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(swapName.constData(), &raw, SQLITE_OPEN_READWRITE, detail::journalVfs());
    unix->xSetSystemCall(unix, "open", layersOpen);
    ASSERT_EQ(rc, SQLITE_OK);
    struct stat opened {}, named {};
    ASSERT_EQ(::stat(swapTo.constData(), &opened), 0);
    ASSERT_EQ(::stat(swapName.constData(), &named), 0);
    EXPECT_TRUE(system::isOpenDatabase(opened));
    EXPECT_FALSE(system::isOpenDatabase(named));
    sqlite3_close(raw);
    EXPECT_FALSE(system::isOpenDatabase(opened));
}

// Sessions of the company file opened and closed beside one that stays in a transaction:
// each session's descriptor of the file waits while the other is open (closing it would
// drop that one's locks), and the next opening takes it again, so none pile up; the
// transaction's locks stay, and once the last session closes no descriptor of the file is left.
TEST_F(OpenDatabasesTest, SessionsOpenedAndClosedBesideAnOpenOneLeaveNoDescriptorsBehind) {
    Database db = create();
    addKundenSchema(db);
    const QString path = QFileInfo(dir.file("FIRMA.MDB")).canonicalFilePath();
    const auto ofTheFile = [&] {
        int n = 0;
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System))
            n += fd.symLinkTarget() == path;
        return n;
    };
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Offen')");
    ws().OpenDatabase(path, false, true).Close();
    ws().OpenDatabase(path).Close();
    const int settled = ofTheFile();
    for (int i = 0; i < 50; ++i) ws().OpenDatabase(path, false, i % 2 == 0).Close();
    EXPECT_EQ(ofTheFile(), settled);
    EXPECT_TRUE(zarfin::test::FremdGesperrt(path, kReserved)) << "the transaction's lock";
    ws().CommitTrans();
    db.Close();
    EXPECT_EQ(ofTheFile(), 0);
}

} // namespace
} // namespace zarfin::jet::test
