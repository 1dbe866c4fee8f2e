#include "database/Transaktion.h"

#include "platform/jet/Workspace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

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

} // namespace
