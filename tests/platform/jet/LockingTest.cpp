// Two real processes on one file: the test binary starts itself as a helper
// (the disabled test below) and drives it line by line over stdin/stdout.
#include "JetFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace zarfin::jet::test {
namespace {

const char* kChildDatabase = "ZARFIN_JET_CHILD_DB";

class Helper {
public:
    explicit Helper(const QString& database) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildDatabase, database);
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=LockHelper.DISABLED_Run", "--gtest_also_run_disabled_tests"});
        process_.waitForStarted();
    }
    ~Helper() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Sends one command and returns the helper's answer ("ok", "error 3260", ...).
    QString ask(const QString& command) {
        send(command);
        return answer(15000);
    }
    void send(const QString& command) {
        process_.write((command + '\n').toUtf8());
        process_.waitForBytesWritten();
    }
    // The next answer, or "" when none came within the time.
    QString answer(int milliseconds) {
        while (true) {
            while (!process_.canReadLine())
                if (!process_.waitForReadyRead(milliseconds)) return {};
            QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith("@@")) return line.mid(2);
        }
    }
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

class LockingTest : public JetTest {
protected:
    void SetUp() override {
        path = dir.file("FIRMA.MDB");
        Database db = create();
        addKundenSchema(db);
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Meier')");
        db.Close();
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

// The helper process: commands on stdin, answers "@@..." on stdout.
TEST(LockHelper, DISABLED_Run) {
    QString path = QString::fromLocal8Bit(qgetenv(kChildDatabase));
    Workspace ws;
    Database db;
    Recordset rs;
    std::string line;
    while (std::getline(std::cin, line)) {
        QString command = QString::fromStdString(line).trimmed();
        QString verb = command.section(' ', 0, 0), argument = command.section(' ', 1);
        try {
            if (verb == "open") db = ws.OpenDatabase(path, argument == "exclusive");
            else if (verb == "close") db.Close();
            else if (verb == "edit") {
                rs = db.OpenRecordset("Kunden", dbOpenDynaset, 0, argument.toInt());
                rs.Edit();
            } else if (verb == "update") {
                rs.setValue("Name", argument);
                rs.Update();
            } else if (verb == "begin") ws.BeginTrans();
            else if (verb == "insert") {
                for (int i = 0; i < argument.toInt(); ++i)
                    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'Neu')", 0, {QStringLiteral("n%1").arg(i)});
            }
            std::cout << "@@ok" << std::endl;
        } catch (const JetError& e) {
            std::cout << "@@error " << e.number() << std::endl;
        }
    }
}

} // namespace
} // namespace zarfin::jet::test
