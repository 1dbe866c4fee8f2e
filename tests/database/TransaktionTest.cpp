#include "database/Transaktion.h"

#include "platform/jet/Workspace.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace zarfin;

namespace {

// Waiting for another session's lock takes the engine's five seconds; well below
// them nothing was waited for, however busy the machine is with other programs.
constexpr qint64 kNichtGewartet = 4000;

class TransaktionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = ws.CreateDatabase(dir.file("FIRMA.MDB"));
        db.Execute("CREATE TABLE Zeilen (Nr LONG)");
    }
    void TearDown() override { db.Close(); }
    QList<int> zeilen() {
        QList<int> nummern;
        jet::Recordset rs = db.OpenRecordset("SELECT Nr FROM Zeilen ORDER BY Nr");
        for (; !rs.Eof(); rs.MoveNext()) nummern << rs.value(0).toInt();
        return nummern;
    }
    void schreiben(int nr) { db.Execute("INSERT INTO Zeilen (Nr) VALUES (?)", 0, {nr}); }

    test::TempDir dir;
    jet::Workspace ws = jet::DBEngine::Workspaces(0);
    jet::Database db;
};

TEST_F(TransaktionTest, OnlyTheOutermostGuardWritesAndAnInnerOneRollsBackItsOwnPart) {
    {
        database::Transaktion außen;
        schreiben(1);
        {
            database::Transaktion innen;
            schreiben(2);
            innen.commit();
        }
        {
            database::Transaktion verworfen;
            schreiben(3);
        }
        EXPECT_EQ(ws.TransactionLevel(), 1);
        EXPECT_EQ(zeilen(), (QList<int>{1, 2}));
    }
    EXPECT_EQ(zeilen(), QList<int>{}) << "the outer guard ended without commit";
    EXPECT_EQ(ws.TransactionLevel(), 0);

    database::Transaktion außen;
    schreiben(4);
    {
        database::Transaktion innen;
        ws.BeginTrans();  // left open by the code inside
        schreiben(5);
    }
    EXPECT_EQ(ws.TransactionLevel(), 1);
    außen.commit();
    EXPECT_EQ(zeilen(), QList<int>{4});
}

// The fault it mends: a transaction that read first could not write while
// another workstation was writing (3218 at once); the guard waits its turn.
TEST_F(TransaktionTest, TheGuardWaitsForAnotherWriterInsteadOfFailingAfterItsRead) {
    schreiben(1);
    sqlite3* andere = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("FIRMA.MDB").toUtf8().constData(), &andere, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // The other workstation's commit waits for our guard's brief read locks
    // while it retries, as the program's own connections do.
    sqlite3_busy_timeout(andere, 5000);
    ASSERT_EQ(sqlite3_exec(andere, "BEGIN IMMEDIATE; INSERT INTO Zeilen (Nr) VALUES (2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    int festgeschrieben = SQLITE_ERROR;
    std::thread festschreiben([andere, &festgeschrieben] {
        QThread::msleep(300);
        festgeschrieben = sqlite3_exec(andere, "COMMIT", nullptr, nullptr, nullptr);
    });
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_NO_THROW({
        database::Transaktion transaktion;
        schreiben(10 + int(zeilen().size()));
        transaktion.commit();
    });
    festschreiben.join();
    sqlite3_close(andere);
    EXPECT_EQ(festgeschrieben, SQLITE_OK);
    EXPECT_GE(uhr.elapsed(), 250);
    EXPECT_EQ(zeilen(), (QList<int>{1, 2, 12})) << "it read after the other's commit";
}

// A guard that wrote and then rolls back gives the write lock up at once, even
// while another workstation is in the middle of a read; it used to wait for
// that reader and then fail with 3218 in place of the error that caused it.
TEST_F(TransaktionTest, ARollbackNeitherWaitsForAReaderElsewhereNorFails) {
    schreiben(1);
    schreiben(2);
    sqlite3* andere = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("FIRMA.MDB").toUtf8().constData(), &andere, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_stmt* lesen = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(andere, "SELECT Nr FROM Zeilen", -1, &lesen, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(lesen), SQLITE_ROW) << "the reader holds its shared lock";
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_NO_THROW({
        database::Transaktion transaktion;
        schreiben(3);
    });
    EXPECT_LT(uhr.elapsed(), kNichtGewartet);
    EXPECT_EQ(sqlite3_step(lesen), SQLITE_ROW) << "the reader goes on";
    sqlite3_finalize(lesen);
    sqlite3_close(andere);
    EXPECT_EQ(zeilen(), (QList<int>{1, 2}));
}

// A second connection to the company file in the same program (a window's own
// recordsets) takes part in the transaction without waiting for the first one's lock.
TEST_F(TransaktionTest, ASecondConnectionToTheSameFileDoesNotWaitForTheFirst) {
    jet::Database zweite = ws.OpenDatabase(dir.file("FIRMA.MDB"));
    QElapsedTimer uhr;
    uhr.start();
    {
        database::Transaktion transaktion;
        schreiben(1);
        transaktion.commit();
    }
    EXPECT_LT(uhr.elapsed(), kNichtGewartet);
    zweite.Close();
    EXPECT_EQ(zeilen(), QList<int>{1});
}

} // namespace
