// The rollback journal as our file layer keeps it: whom it belongs to, how it
// is synced, what stays of it, and what a failed write leaves behind. Failures
// come from SQLite's own table of system calls, replaced for one test.
#include "JetFixture.h"
#include "platform/jet/FileAccess.h"
#include "platform/jet/JournalVfs.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"

#include <QElapsedTimer>
#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace zarfin::jet::test {
namespace {

// Replaces one system call of SQLite's unix file layer while it lives.
class SystemCall {
public:
    template <class Call>
    SystemCall(const char* name, Call call) : name_(name) {
        vfs()->xSetSystemCall(vfs(), name, reinterpret_cast<sqlite3_syscall_ptr>(call));
    }
    ~SystemCall() { vfs()->xSetSystemCall(vfs(), name_, nullptr); }
    SystemCall(const SystemCall&) = delete;
    SystemCall& operator=(const SystemCall&) = delete;

private:
    static sqlite3_vfs* vfs() { return sqlite3_vfs_find("unix"); }
    const char* name_;
};

bool isJournal(int fd) {
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string(target, std::size_t(n)).ends_with("-journal");
}

// The journal's next write fails once, as on a full disk; the writes of as
// many bytes to the journal after it are counted.
int journalWritesToFail = 0;
size_t failedAmount = 0;
int writtenAgain = 0;
ssize_t failingPwrite(int fd, const void* data, size_t amount, off_t offset) {
    if (journalWritesToFail > 0 && isJournal(fd)) {
        --journalWritesToFail;
        failedAmount = amount;
        errno = ENOSPC;
        return -1;
    }
    if (failedAmount > 0 && amount == failedAmount && isJournal(fd)) ++writtenAgain;
    return ::pwrite64(fd, data, amount, offset);
}

int folderSyncs = 0;
int countingOpenDirectory(const char* path, int* fd) {
    ++folderSyncs;
    *fd = ::open(path, O_RDONLY);
    return *fd < 0 ? -1 : 0;
}

class JournalTest : public JetTest {
protected:
    void SetUp() override {
        path = dir.file("FIRMA.MDB");
        journal = path + "-journal";
        Database db = create();
        addKundenSchema(db);
        db.Close();
    }
    void insert(Database& db, const QString& nr) {
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Neu')", 0, {nr});
    }
    QString path, journal;
};

// Users who share a company file through its group (no setgid bit on the
// folder) must be able to open the journal any of them made.
TEST_F(JournalTest, AJournalTakesTheGroupAndModeOfItsFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the file a group of its own needs root";
    constexpr gid_t kGruppe = 4242;
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), kGruppe), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0660), 0);
    // As any user but root, for whom SQLite gives a journal the file's owner itself.
    const SystemCall notRoot("geteuid", +[]() -> uid_t { return 1000; });
    Database db = ws().OpenDatabase(path);
    ws().BeginTrans();
    insert(db, "1");
    ws().CommitTrans();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(journal).constData(), &info), 0);
    EXPECT_EQ(info.st_gid, kGruppe);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    db.Close();
}

// A pipe that another user put under the journal's name keeps no workstation
// waiting: it is no journal, nothing reads or writes through it, and where the
// folder lets the user remove it, it goes and the log names it.
TEST_F(JournalTest, APipeUnderTheJournalsNameKeepsNobodyWaiting) {
    const zarfin::test::GepflanztesRohr rohr(journal);
    QElapsedTimer waited;
    waited.start();
    QString message;
    try {
        Database db = ws().OpenDatabase(path);
        insert(db, "1");
        db.Close();
    } catch (const JetError& error) {
        message = error.description();
    }
    EXPECT_LT(waited.elapsed(), 1000);
    EXPECT_EQ(message, QString());
    ASSERT_FALSE(errorlog::entries().isEmpty());
    EXPECT_TRUE(errorlog::entries().first().text.startsWith(journal + " war eine Gerätedatei, Pipe oder ein Socket"))
        << errorlog::entries().first().text.toStdString();
    errorlog::clear();
}

// A group the maker is not in is given through an ACL entry; bits the file
// system refuses cannot be given at all (a share that keeps its own).
TEST_F(JournalTest, AJournalThatCannotTakeTheFilesAccessGoesAtEachCommit) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the file a group of its own needs root";
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), 4242), 0);
    const SystemCall refused("fchmod", +[](int, mode_t) -> int {
        errno = EPERM;
        return -1;
    });
    // The journal's and the lock file's.
    zarfin::test::ErwarteteFehlerprotokollEinträge(2);
    Database db = ws().OpenDatabase(path);
    for (const char* nr : {"1", "2"}) {
        ws().BeginTrans();
        insert(db, nr);
        ws().CommitTrans();
        EXPECT_FALSE(QFile::exists(journal)) << nr;
    }
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt(), 2);
    db.Close();
}

// The journal layer gathers writes until the pager syncs: safe only while no connection turns syncing off.
TEST_F(JournalTest, EveryConnectionSyncsInFull) {
    Database db = ws().OpenDatabase(path);
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM pragma_synchronous").value(0).toInt(), 2);
    db.Close();
}

// What a journal gathered for a failed write is read back by the rollback, but
// never written at the close: the database's write lock may have gone by then,
// and the bytes could land in a journal that another session has begun.
TEST_F(JournalTest, TheBytesOfAFailedJournalWriteNeverReachTheFileAtTheClose) {
    Database db = ws().OpenDatabase(path);
    insert(db, "0");
    const SystemCall failing("pwrite64", failingPwrite);
    ws().BeginTrans(true);
    insert(db, "1");
    // The disk is full for the commit's sync and the rollback's reading back; by the close it has room again.
    journalWritesToFail = 2;
    failedAmount = 0;
    writtenAgain = 0;
    EXPECT_EQ(errorOf([&] { ws().CommitTrans(); }), kDiskFull);
    journalWritesToFail = 0;
    errorOf([&] { ws().Rollback(); });
    db.Close();
    EXPECT_GT(failedAmount, 0u);
    EXPECT_EQ(writtenAgain, 0);
    Database again = ws().OpenDatabase(path);
    EXPECT_EQ(again.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt(), 1);
    again.Close();
}

// A commit that fails on a write error is rolled back by the engine; the
// caller's rollback then has nothing left to do and must not fail.
TEST_F(JournalTest, TheRollbackAfterACommitTheEngineRolledBackSucceeds) {
    Database db = ws().OpenDatabase(path);
    const SystemCall failing("pwrite64", failingPwrite);
    ws().BeginTrans(true);
    ws().BeginTrans();
    insert(db, "1");
    ws().CommitTrans();
    journalWritesToFail = 1;
    EXPECT_EQ(errorOf([&] { ws().CommitTrans(); }), kDiskFull);
    journalWritesToFail = 0;
    EXPECT_EQ(errorOf([&] { ws().Rollback(); }), 0);
    EXPECT_EQ(ws().TransactionLevel(), 0);
    ws().BeginTrans();
    insert(db, "2");
    ws().CommitTrans();
    EXPECT_EQ(db.OpenRecordset("SELECT KdNr FROM Kunden").value(0).toString(), "2");
    db.Close();
}

// A new journal's name is on the disk once its folder was synced with its
// first sync; a journal whose first sync never came is opened as new again.
TEST_F(JournalTest, AJournalsFolderCountsAsSyncedOnlyAfterItsFirstSync) {
    Database db = ws().OpenDatabase(path);
    const SystemCall failing("pwrite64", failingPwrite);
    const SystemCall counting("openDirectory", countingOpenDirectory);
    ws().BeginTrans(true);
    insert(db, "1");
    // Neither the commit nor its rollback gets a byte or a sync into the new journal.
    journalWritesToFail = 2;
    EXPECT_EQ(errorOf([&] { ws().CommitTrans(); }), kDiskFull);
    journalWritesToFail = 0;
    errorOf([&] { ws().Rollback(); });
    for (const auto& [runde, syncs] : {std::pair{1, 1}, std::pair{2, 0}}) {
        SCOPED_TRACE(runde);
        folderSyncs = 0;
        ws().BeginTrans();
        insert(db, QString::number(runde + 1));
        ws().CommitTrans();
        EXPECT_EQ(folderSyncs, syncs) << "the folder is synced with the journal's first sync, and then no more";
    }
    db.Close();
}

// No C++ exception may cross SQLite's C frames: one thrown in the layer while it
// opens a journal is logged, the statement fails with an error of the engine,
// and the connection works on.
TEST_F(JournalTest, WhatTheLayerThrowsBecomesAnErrorOfTheEngine) {
    Database db = ws().OpenDatabase(path);
    // So that SQLite, which mends bits the mask left out, does not call it itself.
    const mode_t mask = ::umask(0);
    {
        const SystemCall throwing("fchmod", +[](int, mode_t) -> int { throw std::logic_error("geworfen"); });
        zarfin::test::ErwarteteFehlerprotokollEinträge(1);
        ws().BeginTrans();
        EXPECT_EQ(errorOf([&] { insert(db, "1"); }), kCannotOpenFile);
        ws().Rollback();
    }
    ::umask(mask);
    insert(db, "2");
    EXPECT_EQ(db.OpenRecordset("SELECT KdNr FROM Kunden").value(0).toString(), "2");
    db.Close();
}

// A kept journal does not stay as large as the session's largest transaction.
TEST_F(JournalTest, AKeptJournalIsCutBackAfterALargeTransaction) {
    Database db = ws().OpenDatabase(path);
    TableDef notizen = db.CreateTableDef("Notizen");
    notizen.Fields().Append(notizen.CreateField("Nr", dbLong));
    notizen.Fields().Append(notizen.CreateField("Text", dbMemo));
    db.TableDefs().Append(notizen);
    const QString text(1000, u'x');
    ws().BeginTrans();
    for (int i = 0; i < 4000; ++i) db.Execute("INSERT INTO Notizen (Nr, Text) VALUES (?, ?)", 0, {i, text});
    ws().CommitTrans();
    ws().BeginTrans();
    db.Execute("UPDATE Notizen SET Text = 'y' & Text");
    ws().CommitTrans();
    ASSERT_TRUE(QFile::exists(journal));
    EXPECT_LE(QFile(journal).size(), detail::kKeptJournalLimit);
    db.Close();
}

// A file's ACL is read as large as it is: a company file that names 200 users is
// compared by all of its bytes, as one that names a few, so that its journals'
// access is decided once per opening and not per commit.
TEST_F(JournalTest, AnAclIsReadAtItsSize) {
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(detail::storedAcl(-1, name), std::string()) << "the bits say it all";
    EXPECT_EQ(detail::storedAcl(-1, name + ".fehlt"), std::nullopt);
    for (const int named : {2, 200}) {
        QString text = "u::rw-,g::rw-,m::rw-,o::---";
        for (int i = 0; i < named; ++i) text += QStringLiteral(",u:%1:r--").arg(70000 + i);
        acl_t acl = acl_from_text(text.toLatin1().constData());
        ASSERT_NE(acl, nullptr);
        const int set = acl_set_file(name.constData(), ACL_TYPE_ACCESS, acl);
        acl_free(acl);
        if (set != 0) GTEST_SKIP() << "no ACL on this file system";
        std::string stored(size_t(::getxattr(name.constData(), "system.posix_acl_access", nullptr, 0)), '\0');
        ASSERT_EQ(::getxattr(name.constData(), "system.posix_acl_access", stored.data(), stored.size()),
                  ssize_t(stored.size()));
        EXPECT_EQ(detail::storedAcl(-1, name), stored) << named;
        const int fd = ::open(name.constData(), O_PATH);
        EXPECT_EQ(detail::storedAcl(fd, {}), stored) << named << " through a handle";
        ::close(fd);
    }
}

} // namespace
} // namespace zarfin::jet::test
