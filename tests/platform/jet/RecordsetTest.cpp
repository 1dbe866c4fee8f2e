#include "JetFixture.h"

namespace zarfin::jet::test {
namespace {

class RecordsetTest : public JetTest {
protected:
    void SetUp() override {
        db = create();
        addKundenSchema(db);
        ws().BeginTrans();
        const char* rows[][3] = {{"1", "Müller", "Köln"}, {"2", "Meier", "Bonn"}, {"3", "Schulz", ""}, {"4", "Abel", "Kiel"}, {"5", "Zander", "Ulm"}};
        for (const auto& r : rows) db.Execute("INSERT INTO Kunden (KdNr, Name, Ort, Umsatz) VALUES (?, ?, ?, 10)", 0, {r[0], r[1], r[2]});
        ws().CommitTrans();
    }
    Database db;
};

TEST_F(RecordsetTest, TableRecordsetSeeksOnItsIndex) {
    Recordset rs = db.OpenRecordset("Kunden");
    EXPECT_EQ(rs.Type(), dbOpenTable);
    EXPECT_EQ(errorOf([&] { rs.Seek("=", {"1"}); }), kNoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs.setIndex("Fehlt"); }), kNotAnIndex);
    rs.setIndex("NameOrt");
    EXPECT_EQ(rs.value("Name").toString(), "Abel") << "rows follow the index";
    struct Case {
        const char* op;
        QVariantList keys;
        const char* name;
    } cases[] = {
        {"=", {"MÜLLER"}, "Müller"}, {"=", {"meier", "bonn"}, "Meier"}, {">=", {"N"}, "Schulz"}, {">", {"Meier"}, "Müller"},
        {"<", {"Meier"}, "Abel"},    {"<=", {"Zander"}, "Zander"},      {"=", {"Nobody"}, nullptr}, {">", {"Zz"}, nullptr},
    };
    for (const auto& c : cases) {
        rs.Seek(c.op, c.keys);
        EXPECT_EQ(rs.NoMatch(), c.name == nullptr) << c.op << " " << c.keys.value(0).toString().toStdString();
        if (c.name) { EXPECT_EQ(rs.value("Name").toString(), c.name) << c.op; }
    }
    rs.Seek("=", {"Meier"});
    rs.MoveNext();
    EXPECT_EQ(rs.value("Name").toString(), "Müller");
    rs.setIndex("PrimaryKey");
    rs.AddNew();
    rs.setValue("KdNr", "0");
    rs.setValue("Name", "Null");
    rs.Update();
    rs.Seek("=", {"0"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 0) << "a new row takes its place in the index";
}

TEST_F(RecordsetTest, DynasetMovesAndCountsOverAQuery) {
    Recordset rs = db.OpenRecordset("SELECT KdNr, Name AS Kunde, Umsatz FROM Kunden WHERE KdNr <> '3' ORDER BY Name", dbOpenDynaset);
    EXPECT_TRUE(rs.Updatable());
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.value("Kunde").toString(), "Abel");
    Field kunde = rs.Fields()["Kunde"];
    EXPECT_EQ(kunde.Type(), dbText);
    EXPECT_EQ(kunde.Size(), 30);
    EXPECT_EQ(kunde.SourceTable(), "Kunden");
    EXPECT_EQ(kunde.SourceField(), "Name");
    EXPECT_EQ(rs.Fields()["Umsatz"].Type(), dbCurrency);
    rs.MoveLast();
    EXPECT_EQ(rs.value(1).toString(), "Zander");
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs.value(0); }), kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), kNoCurrentRecord);
    rs.MoveFirst();
    rs.Move(2);
    QByteArray mark = rs.Bookmark();
    EXPECT_EQ(rs.value("Kunde").toString(), "Müller");
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value("Kunde").toString(), "Müller");
    Recordset copy = rs.Clone();
    copy.setBookmark(mark);
    EXPECT_EQ(copy.value("KdNr").toString(), "1");
    EXPECT_EQ(errorOf([&] { rs.setBookmark("kaputt"); }), kInvalidBookmark);

    rs.FindFirst("Name LIKE 'M*'");
    EXPECT_EQ(rs.value("Kunde").toString(), "Meier");
    rs.FindNext("Name LIKE 'M*'");
    EXPECT_EQ(rs.value("Kunde").toString(), "Müller");
    rs.FindNext("Name LIKE 'M*'");
    EXPECT_TRUE(rs.NoMatch());
    rs.FindLast("Umsatz = 10");
    EXPECT_EQ(rs.value("Kunde").toString(), "Zander");
    rs.FindPrevious("Name = 'abel'");
    EXPECT_EQ(rs.value("Kunde").toString(), "Abel");

    db.Execute("DELETE FROM Kunden WHERE KdNr = '2'");
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(RecordsetTest, EditingWritesThroughAndKeepsNullApartFromEmpty) {
    Recordset rs = db.OpenRecordset("SELECT * FROM Kunden ORDER BY KdNr", dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { rs.setValue("Name", "x"); }), kUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), kUpdateWithoutEdit);
    rs.Edit();
    EXPECT_EQ(rs.EditMode(), dbEditInProgress);
    rs.setValue("Ort", QVariant());
    rs.setValue("Umsatz", 12.34567);
    rs.setValue("Aktiv", true);
    rs.setValue("Seit", QDate(2024, 2, 29));
    EXPECT_EQ(errorOf([&] { rs.setValue("KdNr", "01234567890"); }), kFieldTooSmall);
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    EXPECT_TRUE(rs.value("Ort").isNull());
    EXPECT_DOUBLE_EQ(rs.value("Umsatz").toDouble(), 12.3457);
    EXPECT_EQ(rs.value("Aktiv").toBool(), true);
    EXPECT_EQ(rs.value("Seit").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.value("Ort").toString().isEmpty());
    EXPECT_FALSE(rs.value("Ort").isNull()) << "the empty text is not Null";

    rs.AddNew();
    rs.setValue("KdNr", "9");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), kRequired);
    EXPECT_EQ(rs.EditMode(), dbEditAdd) << "a refused Update keeps the new record";
    rs.setValue("Name", "Neu");
    rs.Update();
    EXPECT_EQ(rs.value("KdNr").toString(), "3") << "the current record stays where it was";
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.value("Name").toString(), "Neu");
    EXPECT_EQ(rs.RecordCount(), 6);

    rs.AddNew();
    rs.setValue("KdNr", "1");
    rs.setValue("Name", "Doppelt");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), kDuplicateKey);
    rs.CancelUpdate();

    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.value(0); }), kRecordDeleted);
    rs.MoveNext();
    EXPECT_EQ(rs.value("KdNr").toString(), "2");
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), 5);

    Recordset auftrag = db.OpenRecordset("Auftrag");
    auftrag.AddNew();
    auftrag.setValue("KdNr", "2");
    auftrag.Update();
    auftrag.setBookmark(auftrag.LastModified());
    EXPECT_EQ(auftrag.value("Nr").toInt(), 1) << "AutoNumber from the key";
}

TEST_F(RecordsetTest, JetSqlReachesTheFileTranslated) {
    db.Execute("UPDATE Kunden SET Seit = #02-29-2024#, Aktiv = True WHERE Name Like 'M*'");
    EXPECT_EQ(db.RecordsAffected(), 2);
    struct Case {
        const char* sql;
        QStringList rows;
        bool anyOrder = false;
    } cases[] = {
        {"SELECT Name FROM Kunden WHERE Name Like 'mü*'", {"Müller"}},
        {"SELECT Count(*) FROM Kunden WHERE Name Like 'M?ller' OR Name Like '[!a-m]*r'", {"2"}},
        {"SELECT Name & ', ' & Ort FROM Kunden WHERE Seit = #2/29/2024# AND Aktiv ORDER BY Name DESC", {"Müller, Köln", "Meier, Bonn"}},
        {"SELECT TOP 2 Name FROM Kunden WHERE Not Aktiv ORDER BY Umsatz", {"Abel", "Schulz", "Zander"}, true},
        {"SELECT Name FROM Kunden WHERE Name = 'MÜLLER' OR Name > 'Tal' ORDER BY Name", {"Müller", "Zander"}},
    };
    for (const auto& c : cases) {
        Recordset rs = db.OpenRecordset(c.sql, dbOpenSnapshot);
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.value(0).toString();
        if (c.anyOrder) rows.sort();
        EXPECT_EQ(rows, c.rows) << c.sql;
    }
    db.Execute("DELETE * FROM Kunden WHERE Name Like 'Z*'", dbFailOnError);
    EXPECT_EQ(db.RecordsAffected(), 1);
}

TEST_F(RecordsetTest, JoinedFieldsOfTheSameNameCarryTheirTable) {
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('2', 99.5)");
    Recordset rs = db.OpenRecordset("SELECT * FROM Kunden INNER JOIN Auftrag ON Kunden.KdNr = Auftrag.KdNr");
    EXPECT_EQ(rs.value("Kunden.KdNr").toString(), "2");
    EXPECT_EQ(rs.value("Auftrag.KdNr").toString(), "2");
    EXPECT_EQ(rs.value("Name").toString(), "Meier") << "a name only one table has stays plain";
    EXPECT_EQ(rs.Fields()["Auftrag.KdNr"].SourceField(), "KdNr");
    EXPECT_EQ(errorOf([&] { rs.value("KdNr"); }), kNoSuchItem);
}

TEST_F(RecordsetTest, SnapshotsAndGroupedQueriesAreReadOnly) {
    Recordset snap = db.OpenRecordset("SELECT * FROM Kunden", dbOpenSnapshot);
    EXPECT_FALSE(snap.Updatable());
    EXPECT_EQ(errorOf([&] { snap.Edit(); }), kReadOnly);
    Recordset grouped = db.OpenRecordset("SELECT Umsatz, count(*) AS Anzahl FROM Kunden GROUP BY Umsatz");
    EXPECT_FALSE(grouped.Updatable());
    EXPECT_EQ(grouped.RecordCount(), 1);
    EXPECT_EQ(grouped.value("Anzahl").toInt(), 5);
    EXPECT_EQ(errorOf([&] { grouped.AddNew(); }), kReadOnly);
    Recordset empty = db.OpenRecordset("SELECT * FROM Kunden WHERE 1 = 0");
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(errorOf([&] { empty.MoveFirst(); }), kNoCurrentRecord);
    db.Close();
    EXPECT_EQ(errorOf([&] { snap.MoveNext(); }), kObjectInvalid);
}

} // namespace
} // namespace zarfin::jet::test
