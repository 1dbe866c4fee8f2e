// Two real processes on one file: the test binary starts itself as a helper
// (the disabled test below) and drives it line by line over stdin/stdout.
#include "Helper.h"
#include "JetFixture.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/Turn.h"
#include "support/SlowCommits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zarfin::jet::test {
namespace {

class LockingTest : public JetTest {
protected:
    void SetUp() override {
        path = dir.file("FIRMA.MDB");
        Database db = create();
        addKundenSchema(db);
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Meier')");
        db.Close();
    }
    // Runs `commit` in a new helper that is killed at its n-th write, sync or
    // deletion, n = 1, 2, ..., until a commit completes; `committed` looks at the
    // file after each run. A crash before the commit point and one after it must both occur.
    void crashAtEachEvent(const std::function<QString(Helper&, int)>& commit, const std::function<bool()>& committed) {
        int before = 0, after = 0;
        for (int event = 1;; ++event) {
            SCOPED_TRACE(event);
            QString answer;
            {
                Helper other(path);
                answer = commit(other, event);
            }
            const bool written = committed();
            if (answer == "ok") {
                EXPECT_TRUE(written);
                break;
            }
            ASSERT_EQ(answer, "") << "the helper died in the commit";
            ++(written ? after : before);
            ASSERT_LT(event, 200);
        }
        EXPECT_GT(before, 0) << "a crash before the commit point rolls back";
        EXPECT_GT(after, 0) << "a crash after it keeps the commit";
    }
    QString path;
};

TEST_F(LockingTest, ExclusiveOpenIsRefusedWhileAnotherProcessHasTheFile) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    EXPECT_EQ(errorOf([&] { ws().OpenDatabase(path, true); }), kExclusive);
    Database shared = ws().OpenDatabase(path);
    EXPECT_TRUE(shared.isOpen());
    shared.Close();
    ASSERT_EQ(other.ask("close"), "ok");
    ASSERT_EQ(other.ask("open exclusive"), "ok");
    EXPECT_EQ(errorOf([&] { ws().OpenDatabase(path); }), kExclusive);
    other.kill();
    Database mine = ws().OpenDatabase(path, true);
    EXPECT_TRUE(mine.isOpen()) << "the dead process's session is gone";
}

TEST_F(LockingTest, TheLastSessionToCloseRemovesTheLockFile) {
    const QString lockFile = dir.file("FIRMA.ldb");
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    Database mine = ws().OpenDatabase(path);
    ASSERT_TRUE(QFile::exists(lockFile));
    mine.Close();
    EXPECT_TRUE(QFile::exists(lockFile)) << "the other process still has the file open";
    Database again = ws().OpenDatabase(path);
    ASSERT_EQ(other.ask("close"), "ok");
    EXPECT_EQ(errorOf([&] { ws().OpenDatabase(path, true); }), kExclusive) << "still locked after the other left";
    again.Close();
    EXPECT_FALSE(QFile::exists(lockFile));
    ASSERT_EQ(other.ask("open exclusive"), "ok");
    EXPECT_EQ(errorOf([&] { ws().OpenDatabase(path); }), kExclusive) << "a new lock file is created and honoured";
}

// The rollback journal stays between transactions with its header zeroed, so
// that nobody takes it for one to roll back, and goes with the last session.
TEST_F(LockingTest, TheJournalIsKeptBetweenCommitsAndGoesWithTheLastSession) {
    const QString journal = path + "-journal";
    auto hot = [&] {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) && f.read(1) != QByteArray(1, '\0');
    };
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    Database mine = ws().OpenDatabase(path);
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        ws().BeginTrans();
        mine.Execute(QStringLiteral("INSERT INTO Kunden (KdNr, Name) VALUES ('m%1', 'Meins')").arg(runde));
        ws().CommitTrans();
        ASSERT_TRUE(QFile::exists(journal));
        EXPECT_FALSE(hot());
        ASSERT_EQ(other.ask("insert 1"), "ok") << "the other process writes through the kept journal";
        EXPECT_FALSE(hot());
        ASSERT_EQ(other.ask("sql DELETE FROM Kunden WHERE KdNr = 'n0'"), "ok");
    }
    EXPECT_EQ(mine.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt(), 3) << "each sees the other's commits";
    mine.Close();
    ASSERT_EQ(other.ask("close"), "ok");
    EXPECT_FALSE(QFile::exists(journal));
    Database exklusiv = ws().OpenDatabase(path, true);
    exklusiv.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('x', 'Allein')");
    exklusiv.Close();
    EXPECT_FALSE(QFile::exists(journal)) << "nor after an exclusive session";
}

// The file locks a session holds in its transaction stay while the same process reads
// the file's header anew, opening it a second time or naming it in a statement: the
// locks belong to the process, and closing any descriptor of the file would drop them.
TEST_F(LockingTest, ReadingTheFileAgainKeepsTheLocksOfAnOpenTransaction) {
    // This process's byte-range locks on the file, as the kernel lists them.
    const auto locks = [&] {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        QFile list("/proc/locks");
        EXPECT_TRUE(list.open(QIODevice::ReadOnly));
        const QByteArray process = " " + QByteArray::number(::getpid()) + " ";
        const QByteArray inode = ":" + QByteArray::number(qulonglong(info.st_ino)) + " ";
        int count = 0;
        for (const QByteArray& line : list.readAll().split('\n'))
            count += line.contains("POSIX") && line.contains(process) && line.contains(inode);
        return count;
    };
    const std::pair<const char*, std::function<void(Database&)>> readings[] = {
        {"opened again", [&](Database&) { ws().OpenDatabase(path, false, true).Close(); }},
        {"named in a statement", [&](Database& db) { db.OpenRecordset("SELECT Count(*) FROM Kunden IN '" + path + "'"); }},
    };
    for (const auto& [name, reading] : readings) {
        SCOPED_TRACE(name);
        Database db = ws().OpenDatabase(path);
        ws().BeginTrans(true);
        db.Execute("UPDATE Kunden SET Umsatz = 1");
        const int held = locks();
        EXPECT_GT(held, 0);
        reading(db);
        EXPECT_EQ(locks(), held);
        ws().Rollback();
        db.Close();
    }
}

TEST_F(LockingTest, PessimisticEditLocksTheRecordUntilUpdateOrDeath) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    ASSERT_EQ(other.ask("edit 2"), "ok");
    Database db = ws().OpenDatabase(path);
    Recordset pessimistic = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbPessimistic);
    EXPECT_EQ(errorOf([&] { pessimistic.Edit(); }), kRecordLocked);
    Recordset optimistic = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbOptimistic);
    optimistic.Edit();
    optimistic.setValue("Name", "Zwischendurch");
    EXPECT_EQ(errorOf([&] { optimistic.Update(); }), kRecordLocked);
    optimistic.CancelUpdate();
    ASSERT_EQ(other.ask("update Schulz"), "ok");
    pessimistic.Edit();
    EXPECT_EQ(pessimistic.value("Name").toString(), "Schulz") << "Edit reads the record afresh";
    EXPECT_EQ(other.ask("edit 2"), "error 3260");
    pessimistic.CancelUpdate();
    ASSERT_EQ(other.ask("edit 2"), "ok");
    other.kill();
    pessimistic.Edit();
    pessimistic.setValue("Name", "Nach dem Absturz");
    pessimistic.Update();
}

TEST_F(LockingTest, ARecordsetDroppedInAnEditGivesItsRecordBack) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    Database db = ws().OpenDatabase(path);
    {
        Recordset dropped = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbPessimistic);
        dropped.Edit();
        EXPECT_EQ(other.ask("edit 2"), "error 3260");
    }
    EXPECT_EQ(other.ask("edit 2"), "ok");
}

// A transaction that holds the write lock and edits more records than are
// locked one by one covers the whole file until it ends: another process can
// edit no record meanwhile, a record that process held before stays its own,
// and an edit left open over the commit keeps its record locked.
TEST_F(LockingTest, ALargeWriteTransactionLocksEveryRecordUntilItEnds) {
    constexpr int kRows = 1500;
    Database db = ws().OpenDatabase(path);
    ws().BeginTrans(true);
    for (int i = 2; i <= kRows; ++i)
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Neu')", 0, {QString::number(i)});
    ws().CommitTrans();
    Helper holder(path), other(path);
    ASSERT_EQ(holder.ask("open shared"), "ok");
    ASSERT_EQ(other.ask("open shared"), "ok");
    ASSERT_EQ(holder.ask("edit 2 0"), "ok") << "the first record is held before the transaction";

    ws().BeginTrans(true);
    Recordset rs = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbPessimistic);
    int refused = 0;
    for (int i = 0; i < kRows - 10; ++i, rs.MoveNext()) {
        if (errorOf([&] { rs.Edit(); }) == kRecordLocked) {
            ++refused;
            continue;
        }
        rs.setValue("Name", "Geändert");
        rs.Update();
    }
    EXPECT_EQ(refused, 1) << "only the record held by the other process";
    EXPECT_EQ(other.ask("edit 2 700"), "error 3260") << "a record written in the transaction";
    EXPECT_EQ(other.ask("edit 2 1495"), "error 3260") << "a record the transaction did not touch";
    ASSERT_EQ(other.ask("edit 3 1495"), "ok");
    EXPECT_EQ(other.ask("update Zwischendurch"), "error 3260") << "an optimistic update";
    rs.Edit();
    EXPECT_EQ(rs.AbsolutePosition(), kRows - 10);
    ws().CommitTrans();

    EXPECT_EQ(other.ask("edit 2 1490"), "error 3260") << "the edit still open keeps its record";
    EXPECT_EQ(other.ask("edit 2 700"), "ok");
    EXPECT_EQ(other.ask("edit 2 1495"), "ok");
    rs.CancelUpdate();
    EXPECT_EQ(other.ask("edit 2 1490"), "ok");
    EXPECT_EQ(other.ask("edit 2 0"), "error 3260") << "the first record is still held";
    Recordset check = db.OpenRecordset("SELECT Count(*) FROM Kunden WHERE Name = 'Geändert'");
    EXPECT_EQ(check.value(0).toInt(), kRows - 11);
}

TEST_F(LockingTest, OptimisticUpdateFindsTheRecordChangedMeanwhile) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    Database db = ws().OpenDatabase(path);
    Recordset rs = db.OpenRecordset("Kunden", dbOpenDynaset, 0, dbOptimistic);
    rs.Edit();
    rs.setValue("Name", "Mein Stand");
    ASSERT_EQ(other.ask("edit 3"), "ok") << "optimistic Edit takes no lock";
    ASSERT_EQ(other.ask("update Sein Stand"), "ok");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), kDataChanged);
    rs.CancelUpdate();
    rs.Edit();
    rs.setValue("Name", "Mein Stand");
    rs.Update();
    EXPECT_EQ(db.OpenRecordset("Kunden").value("Name").toString(), "Mein Stand");
}

TEST_F(LockingTest, SeeksWithoutPauseLetAnotherProcessWrite) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    Database db = ws().OpenDatabase(path);
    Recordset rs = db.OpenRecordset("Kunden");
    rs.setIndex("PrimaryKey");
    other.send("insert 20");
    QString answer;
    for (int seeks = 0; answer.isEmpty() && seeks < 100000; ++seeks) {
        rs.Seek("=", {"1"});
        ASSERT_FALSE(rs.NoMatch());
        answer = other.answer(0);
    }
    EXPECT_EQ(answer, "ok") << "the writer is not held off until its busy time runs out";
    rs.Seek("=", {"n19"});
    EXPECT_FALSE(rs.NoMatch()) << "the other process's rows are seen at once";
}

TEST_F(LockingTest, AKilledTransactionLeavesTheFileIntact) {
    Helper other(path);
    ASSERT_EQ(other.ask("open shared"), "ok");
    ASSERT_EQ(other.ask("begin"), "ok");
    ASSERT_EQ(other.ask("insert 2000"), "ok");
    other.kill();
    Database db = ws().OpenDatabase(path);
    Recordset rs = db.OpenRecordset("SELECT * FROM Kunden");
    EXPECT_EQ(rs.RecordCount(), 1);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(raw, "JET", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
        return QString::compare(QString::fromUtf8(static_cast<const char*>(a), n1), QString::fromUtf8(static_cast<const char*>(b), n2), Qt::CaseInsensitive);
    });
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(raw);
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Danach')");
}

// Each side adds one to the same record in a tight loop; every refusal must be
// one of the engine's lock errors, and every accepted addition must be kept.
TEST_F(LockingTest, TwoWritersOfOneRecordLoseNoUpdate) {
    struct Case {
        const char* name;
        QString first, second;
    };
    const Case cases[] = {
        {"optimistic", "race 3 plain", "race 3 plain"},
        {"pessimistic", "race 2 plain", "race 2 plain"},
        {"pessimistic edit in a transaction against a plain editor", "race 2 transaction", "race 2 plain"},
        {"optimistic edit in a transaction against a pessimistic editor", "race 3 transaction", "race 2 plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database db = ws().OpenDatabase(path);
            db.Execute("UPDATE Kunden SET Umsatz = 0");
            db.Close();
        }
        Helper first(path), second(path);
        ASSERT_EQ(first.ask("open shared"), "ok");
        ASSERT_EQ(second.ask("open shared"), "ok");
        first.send(c.first + " 100");
        second.send(c.second + " 100");
        const QStringList a = first.result(), b = second.result();
        ASSERT_EQ(a.size(), 3);
        ASSERT_EQ(b.size(), 3);
        EXPECT_EQ(a[2] + b[2], "--") << "errors other than 3197, 3260 and 3218";
        const int accepted = a[0].toInt() + b[0].toInt();
        EXPECT_GT(a[0].toInt(), 0);
        EXPECT_GT(b[0].toInt(), 0);
        EXPECT_GE(a[0].toInt() + a[1].toInt(), 100) << "every write is accepted or refused";
        EXPECT_GE(b[0].toInt() + b[1].toInt(), 100) << "every write is accepted or refused";
        Database db = ws().OpenDatabase(path);
        EXPECT_EQ(db.OpenRecordset("Kunden").value("Umsatz").toInt(), accepted) << "updates lost";
        db.Close();
    }
}

// Four workstations draw numbers back to back while each commit takes 15 ms: a
// late one must not wait behind the others' next draws.
TEST_F(LockingTest, NumberDrawsOfFourProcessesWaitTheirTurn) {
    constexpr int kProcesses = 4, kDraws = 25;
    std::vector<std::unique_ptr<Helper>> helpers;
    for (int i = 0; i < kProcesses; ++i) {
        helpers.push_back(std::make_unique<Helper>(path, 15));
        ASSERT_EQ(helpers.back()->ask("open shared"), "ok");
    }
    for (auto& h : helpers) h->send(QStringLiteral("draw %1").arg(kDraws));
    QSet<int> numbers;
    int longest = 0;
    for (auto& h : helpers) {
        const QStringList answer = h->result();
        ASSERT_EQ(answer.size(), 2);
        longest = std::max(longest, answer[0].toInt());
        for (const QString& n : answer[1].split(',')) numbers.insert(n.toInt());
    }
    EXPECT_EQ(numbers.size(), kProcesses * kDraws) << "a number was drawn twice";
    EXPECT_FALSE(numbers.contains(0));
    EXPECT_LT(longest, 5000);
    std::cout << "longest wait for a number: " << longest << " ms" << std::endl;
}

// A commit that writes the company file and an attached file is one commit: a
// crash at any write, sync or delete of it leaves both files before or both after.
TEST_F(LockingTest, ACrashDuringACommitAcrossAttachedFilesLeavesBothAlike) {
    {
        Database other = create("BUCH.MDB");
        TableDef konten = other.CreateTableDef("Personenkonten");
        konten.Fields().Append(konten.CreateField("OPKontoNr", dbLong));
        other.TableDefs().Append(konten);
        other.Close();
        Database db = ws().OpenDatabase(path);
        db.TableDefs().Append(db.CreateTableDef("Konten", dbAttachedTable, "Personenkonten", ";DATABASE=" + dir.file("BUCH.MDB")));
        db.Close();
    }
    // How many of the helper's rows each file holds; a committed pair is removed again.
    auto written = [&] {
        Database db = ws().OpenDatabase(path);
        const int kunden = db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt() - 1;
        const int konten = db.OpenRecordset("SELECT Count(*) FROM Konten").value(0).toInt();
        db.Execute("DELETE FROM Kunden WHERE KdNr = '2'");
        db.Execute("DELETE FROM Konten");
        db.Close();
        return std::pair(kunden, konten);
    };
    crashAtEachEvent(
        [](Helper& other, int event) {
            EXPECT_EQ(other.ask("open shared"), "ok");
            EXPECT_EQ(other.ask(QStringLiteral("crash %1").arg(event)), "ok");
            return other.ask("write both");
        },
        [&] {
            const auto [kunden, konten] = written();
            EXPECT_EQ(kunden, konten) << "one file committed without the other";
            return kunden == 1;
        });
}

// A crash at any write or sync of a commit that changes many pages leaves the
// file as before or as after it: the journal is on the disk before the file changes.
TEST_F(LockingTest, ACrashDuringACommitLeavesTheFileAsBeforeOrAfter) {
    constexpr int kRows = 2000;
    crashAtEachEvent(
        [](Helper& other, int event) {
            EXPECT_EQ(other.ask("open shared"), "ok");
            EXPECT_EQ(other.ask("begin"), "ok");
            EXPECT_EQ(other.ask(QStringLiteral("insert %1").arg(kRows)), "ok");
            EXPECT_EQ(other.ask(QStringLiteral("crash %1 plain").arg(event)), "ok");
            return other.ask("commit");
        },
        [&] {
            Database db = ws().OpenDatabase(path);
            const int rows = db.OpenRecordset("SELECT Count(*) FROM Kunden").value(0).toInt() - 1;
            EXPECT_TRUE(rows == 0 || rows == kRows) << rows << " rows";
            db.Execute("DELETE FROM Kunden WHERE KdNr <> '1'");
            db.Close();
            return rows == kRows;
        });
}

// A file system that kills the process at its n-th write, sync, truncation or
// deletion of any file once a super-journal was opened (a crash inside a commit
// across files), or, told "plain", of any commit.
namespace crash {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
int killAt = 0, events = 0;
bool superJournal = false;
// Counts the events of any commit, not only of one across files.
bool plain = false;

// The file functions of one kind of file (database, journal), with a killing write, sync and truncation.
struct Wrapped {
    sqlite3_io_methods methods;
    const sqlite3_io_methods* real;
};
std::vector<std::unique_ptr<Wrapped>> kinds;

const sqlite3_io_methods* realOf(sqlite3_file* f) { return reinterpret_cast<const Wrapped*>(f->pMethods)->real; }

void event() {
    if ((superJournal || plain) && killAt > 0 && ++events == killAt) ::kill(::getpid(), SIGKILL);
}

int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    event();
    return realOf(f)->xWrite(f, data, amount, offset);
}
int sync(sqlite3_file* f, int flags) {
    event();
    return realOf(f)->xSync(f, flags);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    event();
    return realOf(f)->xTruncate(f, size);
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = real->xOpen(real, name, f, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_SUPER_JOURNAL)) superJournal = true;
    if (rc == SQLITE_OK && f->pMethods) {
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k->real == f->pMethods; });
        if (kind == kinds.end()) {
            auto wrapped = std::make_unique<Wrapped>(Wrapped{*f->pMethods, f->pMethods});
            wrapped->methods.xWrite = write;
            wrapped->methods.xSync = sync;
            wrapped->methods.xTruncate = truncate;
            kind = kinds.insert(kinds.end(), std::move(wrapped));
        }
        f->pMethods = &(*kind)->methods;
    }
    return rc;
}

int remove(sqlite3_vfs*, const char* name, int syncDirectory) {
    event();
    return real->xDelete(real, name, syncDirectory);
}

void install() {
    real = sqlite3_vfs_find(nullptr);
    shim = *real;
    shim.zName = "zarfin-crash";
    shim.xOpen = open;
    shim.xDelete = remove;
    sqlite3_vfs_register(&shim, 1);
}

} // namespace crash

// Adds one to the first customer's Umsatz `rounds` times, in a transaction or
// not; answers "<accepted> <refused> <other error numbers or ->".
QString race(Workspace& ws, Database& db, int lockMode, bool transaction, int rounds) {
    Recordset rs = db.OpenRecordset("Kunden", dbOpenDynaset, 0, lockMode);
    int accepted = 0, refused = 0;
    QStringList others;
    const auto attempt = [&] {
        try {
            if (transaction) ws.BeginTrans();
            rs.Edit();
            const int before = rs.value("Umsatz").toInt();
            QThread::usleep(300);
            rs.setValue("Umsatz", before + 1);
            rs.Update();
            if (transaction) {
                QThread::usleep(300);
                ws.CommitTrans();
            }
            ++accepted;
        } catch (const JetError& e) {
            if (rs.EditMode() != dbEditNone) rs.CancelUpdate();
            if (ws.TransactionLevel() > 0) ws.Rollback();
            if (e.number() == kDataChanged || e.number() == kRecordLocked || e.number() == kLocked) ++refused;
            else others << QString::number(e.number());
            // A refused user tries again a moment later, not at once.
            QThread::usleep(1000 + QRandomGenerator::global()->bounded(9000));
        }
        QThread::usleep(300);
    };
    for (int i = 0; i < rounds; ++i) attempt();
    // On a slow disk the other writer holds the record for nearly all of its
    // commits, and a short run may be refused throughout: go on until written once.
    QElapsedTimer overtime;
    overtime.start();
    while (accepted == 0 && others.isEmpty() && overtime.elapsed() < 30000) attempt();
    return QStringLiteral("%1 %2 %3").arg(accepted).arg(refused).arg(others.isEmpty() ? "-" : others.join(','));
}

// Draws `count` numbers from the first customer's Umsatz, each in its own turn and
// transaction; answers "<longest wait in ms> <numbers drawn, comma-separated>".
QString draw(Workspace& ws, Database& db, int count) {
    Recordset rs = db.OpenRecordset("Kunden", dbOpenTable, 0, dbPessimistic);
    QStringList numbers;
    qint64 longest = 0;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer waited;
        waited.start();
        Turn turn(db, 30000);
        while (true) {
            try {
                ws.BeginTrans();
                rs.MoveFirst();
                rs.Edit();
                const int number = rs.value("Umsatz").toInt() + 1;
                rs.setValue("Umsatz", number);
                rs.Update();
                ws.CommitTrans();
                numbers << QString::number(number);
                break;
            } catch (const JetError&) {
                if (rs.EditMode() != dbEditNone) rs.CancelUpdate();
                if (ws.TransactionLevel() > 0) ws.Rollback();
                QThread::msleep(1);
            }
        }
        longest = std::max(longest, waited.elapsed());
    }
    return QStringLiteral("%1 %2").arg(longest).arg(numbers.join(','));
}

// Saves `count` invoices as the program does: in its turn and one transaction,
// the next number from the first customer's Umsatz (a pessimistic edit) and the
// invoice under it; a save that meets a lock tries again for up to five seconds.
// Answers "<saved> <saves refused> <lock refusals met> <other error numbers or ->".
QString save(Workspace& ws, Database& db, int count) {
    Recordset counter = db.OpenRecordset("Kunden", dbOpenTable, 0, dbPessimistic);
    counter.setIndex("PrimaryKey");
    int saved = 0, refused = 0, locked = 0;
    QStringList others;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer waited;
        waited.start();
        const Turn turn(db, 5000);
        bool done = false;
        while (turn && !done && waited.elapsed() < 5000) {
            try {
                ws.BeginTrans();
                counter.Seek("=", {"1"});
                counter.Edit();
                const int number = counter.value("Umsatz").toInt() + 1;
                counter.setValue("Umsatz", number);
                counter.Update();
                db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('1', ?)", 0, {number});
                ws.CommitTrans();
                done = true;
            } catch (const JetError& e) {
                if (counter.EditMode() != dbEditNone) counter.CancelUpdate();
                if (ws.TransactionLevel() > 0) ws.Rollback();
                if (e.number() == kRecordLocked) ++locked;
                else others << QString::number(e.number());
                QThread::msleep(2);
            }
        }
        ++(done ? saved : refused);
    }
    return QStringLiteral("%1 %2 %3 %4").arg(saved).arg(refused).arg(locked).arg(others.isEmpty() ? "-" : others.join(','));
}

// The helper process: commands on stdin, answers "@@..." on stdout.
TEST(LockHelper, DISABLED_Run) {
    QString path = QString::fromLocal8Bit(qgetenv(kChildDatabase));
    const int delay = qEnvironmentVariableIntValue(kChildCommitDelay);
    zarfin::test::slowCommits(delay, delay);
    crash::install();
    Workspace ws;
    Database db;
    Recordset rs;
    std::optional<FileClaim> claim;
    QString said;  // the text of the last error met
    std::string line;
    while (std::getline(std::cin, line)) {
        QString command = QString::fromStdString(line).trimmed();
        QString verb = command.section(' ', 0, 0), argument = command.section(' ', 1);
        try {
            if (verb == "open") db = ws.OpenDatabase(path, argument == "exclusive");
            else if (verb == "close") db.Close();
            else if (verb == "claim") claim.emplace(path);
            else if (verb == "unclaim") claim.reset();
            else if (verb == "edit") {
                // "edit <lock mode> [records to move past the first]"
                rs = db.OpenRecordset("Kunden", dbOpenDynaset, 0, argument.section(' ', 0, 0).toInt());
                rs.Move(argument.section(' ', 1, 1).toLongLong());
                rs.Edit();
            } else if (verb == "update") {
                rs.setValue("Name", argument);
                rs.Update();
            } else if (verb == "begin") ws.BeginTrans();
            else if (verb == "commit") ws.CommitTrans();
            else if (verb == "crash") {
                // "crash <event> [plain]"
                crash::killAt = argument.section(' ', 0, 0).toInt();
                crash::plain = argument.section(' ', 1, 1) == "plain";
            } else if (verb == "write") {
                ws.BeginTrans();
                db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Zweiter')");
                db.Execute("INSERT INTO Konten (OPKontoNr) VALUES (10000)");
                ws.CommitTrans();
            } else if (verb == "race") {
                const QStringList a = argument.split(' ');
                std::cout << "@@" << race(ws, db, a[0].toInt(), a[1] == "transaction", a[2].toInt()).toStdString() << std::endl;
                continue;
            } else if (verb == "draw") {
                std::cout << "@@" << draw(ws, db, argument.toInt()).toStdString() << std::endl;
                continue;
            } else if (verb == "save") {
                std::cout << "@@" << save(ws, db, argument.toInt()).toStdString() << std::endl;
                continue;
            } else if (verb == "count") {
                const int rows = db.OpenRecordset("SELECT Count(*) FROM " + argument).value(0).toInt();
                std::cout << "@@" << rows << std::endl;
                continue;
            } else if (verb == "updatable") {
                std::cout << "@@" << (db.Updatable() ? "yes" : "no") << std::endl;
                continue;
            } else if (verb == "said") {
                std::cout << "@@" << said.replace(u'\n', u' ').toStdString() << std::endl;
                continue;
            } else if (verb == "reason") {
                std::cout << "@@" << db.ReadOnlyReason().replace(u'\n', u' ').toStdString() << std::endl;
                continue;
            } else if (verb == "sql") {
                db.Execute(argument);
            } else if (verb == "insert") {
                for (int i = 0; i < argument.toInt(); ++i)
                    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Neu')", 0, {QStringLiteral("n%1").arg(i)});
            }
            std::cout << "@@ok" << std::endl;
        } catch (const JetError& e) {
            said = e.description();
            std::cout << "@@error " << e.number() << std::endl;
        }
    }
}

} // namespace
} // namespace zarfin::jet::test
