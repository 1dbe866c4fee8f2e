/*
 * Exercises the compacting, repairing and copying of Jet databases that are stored as SQLite
 * files. The two fixtures fill FIRMA.MDB and close it again: one leaves a file with most of its
 * rows deleted, the other keeps the bytes of a full one, which the repair tests damage and write
 * back round after round. Results are read through the Jet classes, and for repairs also through a
 * bare SQLite connection, so that a repair is not judged by its own report alone.
 */
#include "JetFixture.h"

#include "platform/jet/sql/JetSql.h"

#include "support/VollerDatenträger.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace zarfin::jet::test {
namespace {

// A file with much free space and few rows: of 2,000 customers two remain, which gives the
// compaction something to shrink.
class MaintenanceTest : public JetTest {
protected:
    void SetUp() override {
        Database db = create();
        addKundenSchema(db);
        ws().BeginTrans();
        for (int i = 0; i < 2000; ++i)
            db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES (?, ?, ?)", 0, {QString::number(i), "Kunde", QString(20, 'o')});
        ws().CommitTrans();
        // Customer numbers compare as text: '10' and '2' are both greater than '1', so only '0'
        // and '1' stay.
        db.Execute("DELETE FROM Kunden WHERE KdNr > '1'");
        db.Close();
    }
};

TEST_F(MaintenanceTest, CompactionWritesANewSmallerFileWithTheSchema) {
    QString source = dir.file("FIRMA.MDB"), target = dir.file("FIRMA.TMP");
    DBEngine::CompactDatabase(source, target, ";LANGID=0x0409;CP=1252;COUNTRY=0", dbVersion30);
    EXPECT_LT(QFileInfo(target).size(), QFileInfo(source).size());
    Database db = ws().OpenDatabase(target);
    // The filter matches every row that SetUp left, so equal counts mean that compacting brought
    // back no deleted row.
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), db.OpenRecordset("SELECT * FROM Kunden WHERE KdNr <= '1'").RecordCount());
    EXPECT_EQ(db.Relations().Count(), 1);
    // Counting the relation is not enough; an order for an unknown customer must still be refused
    // in the new file.
    EXPECT_EQ(errorOf([&] { db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('nicht da')"); }), kRelatedRecordRequired);
    db.Close();

    // The target exists from the first compaction, and it is not overwritten.
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(source, target); }), kDatabaseExists);
    DBEngine::CompactDatabase(source, dir.file("ALT.MDB"), {}, dbVersion20);
    EXPECT_EQ(ws().OpenDatabase(dir.file("ALT.MDB")).Version(), "2.0") << "an old format can be written for tests of the conversion";
    // Has to stay open through the next call: compacting needs the source for itself, and when
    // refused it must not leave a target behind.
    Database open = ws().OpenDatabase(source);
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(source, dir.file("X.MDB")); }), kExclusive);
    EXPECT_FALSE(QFile::exists(dir.file("X.MDB")));
}

// A fresh file with 1,000 customers and 3,000 orders, kept as bytes to damage.
class RepairTest : public JetTest {
protected:
    void SetUp() override {
        Database db = create();
        addKundenSchema(db);
        ws().BeginTrans();
        for (int i = 0; i < kKunden; ++i)
            db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES (?, ?, ?)", 0, {QString::number(i), "Kunde", QString(30, 'o')});
        // Customers go in before the orders that refer to them. The remainder gives each customer
        // three orders: customer 7 gets those with the amounts 7, 1007 and 2007.
        for (int i = 0; i < kAufträge; ++i)
            db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES (?, ?)", 0, {QString::number(i % kKunden), i});
        ws().CommitTrans();
        db.Close();
        // Read only after Close, so that the bytes are those of a finished file with no connection
        // on it.
        intact = dir.read("FIRMA.MDB");
    }

    // Returns the first row of SQLite's own check: "ok", or the first problem found. If the
    // statement can't be prepared or yields no row, the preset text stays, which differs from "ok"
    // and so fails the comparison.
    static std::string integrity(const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Comes before the statement is prepared, so that a schema which names these functions can
        // be resolved on this bare connection too.
        sql::registerFunctions(db);
        sqlite3_stmt* check = nullptr;
        std::string result = "nicht lesbar";
        // The text belongs to the statement, so it is copied into the string before the finalize
        // below.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
        sqlite3_close(db);
        return result;
    }

    static constexpr int kKunden = 1000, kAufträge = 3000;
    QByteArray intact;
};

QByteArray cut(QByteArray bytes, qsizetype length) { return bytes.left(length); }

// Every fourth page of the middle half scribbled over.
QByteArray scribbled(QByteArray bytes) {
    // Counts in pages of 4096 bytes, starting from 0. In a file of 100 pages this hits pages 25,
    // 29 and so on up to 73, thirteen in all, with 300 bytes changed in each.
    for (qsizetype page = bytes.size() / 4 / 4096; page < 3 * bytes.size() / 4 / 4096; page += 4)
        for (qsizetype at = page * 4096 + 100; at < page * 4096 + 400; ++at) bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

// The definition of Auftrag in SQLite's schema no longer parses.
QByteArray schemaDamaged(QByteArray bytes) {
    qsizetype at = bytes.indexOf("\"Auftrag\" (");
    EXPECT_GT(at, 0);
    // The search text has its parenthesis at offset 10, so the six bytes overwritten are that
    // parenthesis and the five after it. The table's name stays readable, and its data pages are
    // not touched.
    for (qsizetype i = at + 10; i < at + 16; ++i) bytes[i] = char(0xA5);
    return bytes;
}

TEST_F(RepairTest, RepairSavesWhatCanBeReadAndChecksTheNewFile) {
    const qsizetype size = intact.size();
    const struct {
        const char* damage;
        QByteArray bytes;
        bool whole;  // every row can be saved
    } cases[] = {
        {"cut by one byte", cut(intact, size - 1), true},
        {"cut to three quarters", cut(intact, size * 3 / 4 + 17), false},
        {"cut to half", cut(intact, size / 2), false},
        {"cut to a quarter", cut(intact, size / 4 + 1000), false},
        {"flipped bytes in data pages", scribbled(intact), false},
        {"damaged schema entry", schemaDamaged(intact), true},
    };
    const QString path = dir.file("FIRMA.MDB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        dir.write("FIRMA.MDB", c.bytes);
        // Removes what the previous round set aside, so that the comparison below can only succeed
        // with this round's file.
        QFile::remove(path + ".defekt");
        RepairReport report = DBEngine::RepairDatabase(path);
        EXPECT_TRUE(report.rebuilt);
        EXPECT_EQ(report.damagedFile, path + ".defekt");
        EXPECT_EQ(dir.read("FIRMA.MDB.defekt"), c.bytes) << "the damaged file is kept as it was";
        EXPECT_EQ(integrity(path), "ok");
        ASSERT_EQ(report.tables.size(), 2);
        Database db = ws().OpenDatabase(path);
        qint64 saved = 0;
        for (const auto& table : report.tables) {
            const int rows = table.name == "Kunden" ? kKunden : kAufträge;
            EXPECT_FALSE(table.unreadable) << qPrintable(table.name);
            EXPECT_EQ(db.OpenRecordset("SELECT * FROM " + table.name, dbOpenSnapshot).RecordCount(), table.saved);
            // At most, not exactly: rows whose number the repair couldn't find out are marked by
            // uncounted and missing from the sum.
            EXPECT_LE(table.saved + table.lost, rows) << qPrintable(table.name);
            if (c.whole) {
                EXPECT_EQ(table.saved, rows) << qPrintable(table.name);
            } else {
                EXPECT_TRUE(table.saved == rows || table.lost > 0 || table.uncounted) << "every loss is told";
            }
            saved += table.saved;
        }
        // Summed over both tables, so one of them may come out empty as long as the other gave
        // something.
        EXPECT_GT(saved, 0);
        EXPECT_EQ(db.TableDefs()["Kunden"].Fields().Count(), 6) << "the Jet schema survives";
        EXPECT_EQ(db.TableDefs()["Auftrag"].Indexes().Count(), 1);
        db.Close();
    }
    dir.write("FIRMA.MDB", intact);
    EXPECT_FALSE(DBEngine::RepairDatabase(path).rebuilt) << "an intact file is left as it is";

    // 1,100 bytes without SQLite's signature at the start: this is refused as a foreign format,
    // not treated as a damaged database.
    QString notDb = dir.write("BRIEF.MDB", QByteArray("kein SQLite").repeated(100));
    EXPECT_EQ(errorOf([&] { DBEngine::RepairDatabase(notDb); }), kUnrecognizedFormat);
}

// Wherever the damage lies: either a file that passes the check, or the repair fails.
TEST_F(RepairTest, NoRepairReportsSuccessOnAFileThatFailsTheCheck) {
    const QString path = dir.file("FIRMA.MDB");
    int rebuilt = 0;
    // Makes 37 rounds, evenly spread. The first begins at byte 50, behind the 16-byte signature
    // but within SQLite's header, so the file can still be told as SQLite.
    for (qsizetype at = 50; at < intact.size(); at += intact.size() / 37) {
        QByteArray bytes = intact;
        for (qsizetype i = at; i < std::min(at + 24, bytes.size()); ++i) bytes[i] = char(bytes[i] ^ 0xFF);
        dir.write("FIRMA.MDB", bytes);
        try {
            if (DBEngine::RepairDatabase(path).rebuilt) ++rebuilt;
            EXPECT_EQ(integrity(path), "ok") << "damage at " << at;
        } catch (const JetError& e) {
            // Giving up is allowed, but only with this error; another number fails the test.
            EXPECT_EQ(e.number(), kDatabaseDamaged) << "damage at " << at;
        }
    }
    // Without this the test would also pass if the repair gave up every time.
    EXPECT_GT(rebuilt, 20);
}

TEST_F(MaintenanceTest, CopyOfAnOpenDatabaseIsConsistent) {
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    qint64 before = db.OpenRecordset("Kunden").RecordCount();
    // A session of its own, so that its open transaction is foreign to the one that copies.
    Workspace writer;
    Database other = writer.OpenDatabase(dir.file("FIRMA.MDB"));
    writer.BeginTrans();
    other.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('neu', 'Noch offen')");
    db.CopyTo(dir.file("KOPIE.MDB"));
    writer.Rollback();
    Database copy = ws().OpenDatabase(dir.file("KOPIE.MDB"));
    EXPECT_EQ(copy.OpenRecordset("Kunden").RecordCount(), before) << "the copy holds no uncommitted row";
    EXPECT_EQ(copy.TableDefs().Count(), 2);
    // Now the copying session itself has the uncommitted row, and the copy is refused before a
    // target file appears.
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('neu', 'Eigene')");
    EXPECT_EQ(errorOf([&] { db.CopyTo(dir.file("KOPIE2.MDB")); }), kLocked) << "not while this session writes";
    ws().Rollback();
    EXPECT_FALSE(QFile::exists(dir.file("KOPIE2.MDB")));
}

// A file that another program, with a plain SQLite tool, keeps in write-ahead-log
// mode: what is committed only in the log goes into the copy too.
TEST_F(MaintenanceTest, ACopyHoldsWhatIsCommittedOnlyInTheWriteAheadLog) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.file("FIRMA.MDB")).constData(), &other), SQLITE_OK);
    sql::registerFunctions(other);
    EXPECT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                           "INSERT INTO Kunden (KdNr, Name) VALUES ('wal', 'Nur im Log')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    ASSERT_TRUE(QFile::exists(dir.file("FIRMA.MDB-wal")));
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"), false, true);
    db.CopyTo(dir.file("KOPIE.MDB"));
    db.Close();
    // Closed only after the copy: when the last connection closes, SQLite moves the log into the
    // main file, and the test would no longer show that the log was read.
    sqlite3_close(other);
    Database copy = ws().OpenDatabase(dir.file("KOPIE.MDB"), false, true);
    EXPECT_EQ(copy.OpenRecordset("SELECT * FROM Kunden WHERE KdNr = 'wal'").RecordCount(), 1);
}

// A copy onto a full disk says so, naming the folder, and leaves nothing there: no
// half-written file, no journal.
TEST_F(MaintenanceTest, ACopyOntoAFullDiskNamesTheFolderAndLeavesNothing) {
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    ASSERT_TRUE(QDir().mkpath(dir.file("voll")));
    // Starts with number 0, so a copy that throws nothing fails at the first check below.
    JetError fehler(0, {});
    {
        // Lives only for the copy; the error is kept outside the block, and the folder is listed
        // once this object is gone.
        const zarfin::test::VollerDatenträger voll;
        try {
            db.CopyTo(dir.file("voll/KOPIE.MDB"));
        } catch (const JetError& e) {
            fehler = e;
        }
    }
    EXPECT_EQ(fehler.number(), kDiskFull);
    EXPECT_EQ(fehler.description(), "Nicht genügend Speicherplatz auf dem Datenträger. Der Ordner " + dir.file("voll") +
                                        " ist voll.");
    // Hidden entries count as well, so a leftover with a leading dot would be found.
    EXPECT_EQ(QDir(dir.file("voll")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// A copy is written under a name that says what it is; what a killed copy of this
// user's left in the folder goes at the next copy there, whatever its target, a copy
// that is still being written (its lock held) stays.
TEST_F(MaintenanceTest, TheNextCopyRemovesWhatAKilledOneLeft) {
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    const QString tot = dir.write("KOPIE.MDB.Kopie-in-Arbeit.Ab3dE5gH7j", "halb geschrieben");
    const QString lebt = dir.write("KOPIE.MDB.Kopie-in-Arbeit.Zy9xW8vU7t", "wird geschrieben");
    const QString andere = dir.write("ANDERE.MDB.Kopie-in-Arbeit.Qq1wE2rT3y", "eine andere Kopie");
    const int gehalten = ::open(QFile::encodeName(lebt).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gehalten, 0);
    // An flock belongs to this one opening of the file, not to the process, so it also stands
    // against a second opening by CopyTo in the same process. It must be held until the copy has
    // returned.
    ASSERT_EQ(::flock(gehalten, LOCK_EX), 0);
    db.CopyTo(dir.file("KOPIE.MDB"));
    ::close(gehalten);
    EXPECT_FALSE(QFile::exists(tot));
    EXPECT_TRUE(QFile::exists(lebt));
    EXPECT_FALSE(QFile::exists(andere)) << "a killed copy to another name";
    EXPECT_TRUE(QFile::exists(dir.file("KOPIE.MDB")));
    EXPECT_EQ(QDir(dir.path()).entryList({"*journal*"}, QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
} // namespace zarfin::jet::test
