#include "JetFixture.h"

#include <QFile>

namespace zarfin::jet::test {
namespace {

class MaintenanceTest : public JetTest {
protected:
    void SetUp() override {
        Database db = create();
        addKundenSchema(db);
        ws().BeginTrans();
        for (int i = 0; i < 2000; ++i)
            db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES (?, ?, ?)", 0, {QString::number(i), "Kunde", QString(20, 'o')});
        ws().CommitTrans();
        db.Execute("DELETE FROM Kunden WHERE KdNr > '1'");
        db.Close();
    }
};

TEST_F(MaintenanceTest, CompactionWritesANewSmallerFileWithTheSchema) {
    QString source = dir.file("FIRMA.MDB"), target = dir.file("FIRMA.TMP");
    DBEngine::CompactDatabase(source, target, ";LANGID=0x0409;CP=1252;COUNTRY=0", dbVersion30);
    EXPECT_LT(QFileInfo(target).size(), QFileInfo(source).size());
    Database db = ws().OpenDatabase(target);
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), db.OpenRecordset("SELECT * FROM Kunden WHERE KdNr <= '1'").RecordCount());
    EXPECT_EQ(db.Relations().Count(), 1);
    EXPECT_EQ(errorOf([&] { db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('nicht da')"); }), kRelatedRecordRequired);
    db.Close();

    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(source, target); }), kDatabaseExists);
    DBEngine::CompactDatabase(source, dir.file("ALT.MDB"), {}, dbVersion20);
    EXPECT_EQ(ws().OpenDatabase(dir.file("ALT.MDB")).Version(), "2.0") << "an old format can be written for tests of the conversion";
    Database open = ws().OpenDatabase(source);
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(source, dir.file("X.MDB")); }), kExclusive);
    EXPECT_FALSE(QFile::exists(dir.file("X.MDB")));
}

TEST_F(MaintenanceTest, RepairRecoversTheReadableRowsIntoAFreshFile) {
    QString path = dir.file("FIRMA.MDB");
    DBEngine::RepairDatabase(path);
    EXPECT_FALSE(QFile::exists(path + ".defekt")) << "an intact file is left as it is";

    {
        Database db = ws().OpenDatabase(path);
        ws().BeginTrans();
        for (int i = 0; i < 3000; ++i) db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('1', ?)", 0, {i});
        ws().CommitTrans();
    }
    QByteArray bytes = dir.read("FIRMA.MDB");
    // Scribble over every fourth page of the middle half of the file.
    for (qsizetype page = bytes.size() / 4 / 4096; page < 3 * bytes.size() / 4 / 4096; page += 4)
        for (qsizetype at = page * 4096; at < (page + 1) * 4096; ++at) bytes[at] = char(0xA5);
    dir.write("FIRMA.MDB", bytes);
    DBEngine::RepairDatabase(path);
    EXPECT_TRUE(QFile::exists(path + ".defekt"));
    EXPECT_EQ(dir.read("FIRMA.MDB.defekt"), bytes) << "the damaged file is kept as it was";
    Database db = ws().OpenDatabase(path);
    qint64 rescued = db.OpenRecordset("Auftrag").RecordCount();
    EXPECT_GT(rescued, 0);
    EXPECT_LT(rescued, 3000);
    EXPECT_EQ(db.TableDefs()["Kunden"].Fields().Count(), 6) << "the Jet schema survives";

    QString notDb = dir.write("BRIEF.MDB", QByteArray("kein SQLite").repeated(100));
    EXPECT_EQ(errorOf([&] { DBEngine::RepairDatabase(notDb); }), kUnrecognizedFormat);
}

TEST_F(MaintenanceTest, CopyOfAnOpenDatabaseIsConsistent) {
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    qint64 before = db.OpenRecordset("Kunden").RecordCount();
    Workspace writer;
    Database other = writer.OpenDatabase(dir.file("FIRMA.MDB"));
    writer.BeginTrans();
    other.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('neu', 'Noch offen')");
    db.CopyTo(dir.file("KOPIE.MDB"));
    writer.Rollback();
    Database copy = ws().OpenDatabase(dir.file("KOPIE.MDB"));
    EXPECT_EQ(copy.OpenRecordset("Kunden").RecordCount(), before) << "the copy holds no uncommitted row";
    EXPECT_EQ(copy.TableDefs().Count(), 2);
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('neu', 'Eigene')");
    EXPECT_EQ(errorOf([&] { db.CopyTo(dir.file("KOPIE2.MDB")); }), kLocked) << "not while this session writes";
    ws().Rollback();
    EXPECT_FALSE(QFile::exists(dir.file("KOPIE2.MDB")));
}

} // namespace
} // namespace zarfin::jet::test
