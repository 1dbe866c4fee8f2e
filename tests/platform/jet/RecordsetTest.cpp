#include "JetFixture.h"

#include <QFile>
#include <ctime>
#include <sqlite3.h>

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
    // The customers on their primary key, a customer "0" added in front while the keys are unread.
    Recordset mitKundeNull() {
        Recordset rs = db.OpenRecordset("Kunden");
        rs.setIndex("PrimaryKey");
        rs.AddNew();
        rs.setValue("KdNr", "0");
        rs.setValue("Name", "Null");
        rs.Update();
        return rs;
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

// A field is found by its name in any letter case, through values and the
// field list alike; a name the recordset lacks is error 3265 everywhere.
TEST_F(RecordsetTest, FieldsAreFoundByNameInAnyLetterCase) {
    Recordset rs = db.OpenRecordset("Kunden");
    rs.setIndex("PrimaryKey");
    rs.Seek("=", {"4"});
    for (const char* name : {"Name", "NAME", "name", "nAmE"}) {
        EXPECT_EQ(rs.value(name).toString(), "Abel") << name;
        EXPECT_TRUE(rs.Fields().Contains(name)) << name;
        EXPECT_EQ(rs.Fields()[name].Name(), "Name") << name;
    }
    EXPECT_FALSE(rs.Fields().Contains("Vorname"));
    EXPECT_EQ(errorOf([&] { rs.value("Vorname"); }), kNoSuchItem);
    EXPECT_EQ(errorOf([&] { rs.Fields()["Vorname"]; }), kNoSuchItem);
    rs.Edit();
    rs.setValue("ORT", "Husum");
    rs.Update();
    rs.Seek("=", {"4"});
    EXPECT_EQ(rs.value("Ort").toString(), "Husum");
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

    Recordset byAlias = db.OpenRecordset("SELECT Name AS Kunde FROM Kunden ORDER BY Kunde DESC", dbOpenDynaset);
    EXPECT_EQ(byAlias.value("Kunde").toString(), "Zander") << "sorted by the name the list gives";
    EXPECT_TRUE(byAlias.Updatable());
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

TEST_F(RecordsetTest, ConvertedColumnsCarryTheTypeOfTheirConversion) {
    // Sums over a list skip untyped columns, so a CCur column must come out as Currency.
    const char* sql =
        "SELECT CCur(Umsatz * 1.19) AS Brutto, CLng(KdNr), CStr(KdNr) AS Nr, Umsatz * 2 AS Doppelt, "
        "(SELECT CDbl(Count(*)) FROM Kunden) AS Anzahl, CDate('2024-02-29') AS Tag FROM Kunden ORDER BY KdNr";
    Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
    const struct {
        const char* name;
        int type;
    } cases[] = {{"Brutto", dbCurrency}, {"Expr1000", dbLong}, {"Nr", dbText}, {"Doppelt", 0}, {"Anzahl", 0},
                 {"Tag", dbDate}};
    for (const auto& c : cases) EXPECT_EQ(rs.Fields()[c.name].Type(), c.type) << c.name;
    EXPECT_DOUBLE_EQ(rs.value("Brutto").toDouble(), 11.9);
    EXPECT_EQ(rs.value("Tag").toDateTime().date(), QDate(2024, 2, 29));

    db.Execute(QString::fromUtf8(sql).replace(" FROM Kunden ORDER", " INTO Kopie FROM Kunden ORDER"));
    Recordset kopie = db.OpenRecordset("Kopie");
    for (const auto& c : cases) {
        if (c.type) { EXPECT_EQ(kopie.Fields()[c.name].Type(), c.type) << "new table: " << c.name; }
    }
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

// Orders 1..4: customer 2 has two, customer 5 none.
class JoinTest : public RecordsetTest {
protected:
    void SetUp() override {
        RecordsetTest::SetUp();
        const char* orders[][2] = {{"2", "99.5"}, {"4", "10"}, {"1", "5"}, {"2", "20"}};
        for (const auto& o : orders) db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES (?, ?)", 0, {o[0], QString(o[1]).toDouble()});
    }
    static QStringList rows(Recordset& rs, const QStringList& names) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (const auto& n : names) row << rs.value(n).toString();
            out << row.join('|');
        }
        return out;
    }
};

TEST_F(JoinTest, JoinOnItsFirstTableListsOrdersFiltersAndComputes) {
    struct Case {
        const char* sql;
        QStringList rows;
        bool updatable; // each row of the first table once
    } cases[] = {
        {"SELECT Auftrag.*, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag LEFT JOIN Kunden ON Kunden.KdNr = Auftrag.KdNr "
         "WHERE Betrag < 50 ORDER BY Kunden.Name DESC, Betrag",
         {"3|Müller|10", "4|Meier|40", "2|Abel|20"}, true},
        {"SELECT a.Nr, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag AS a INNER JOIN Kunden ON Kunden.KdNr = a.KdNr "
         "ORDER BY Doppelt DESC",
         {"1|Meier|199", "4|Meier|40", "2|Abel|20", "3|Müller|10"}, true},
        {"SELECT TOP 1 Auftrag.Nr, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag, Kunden WHERE Kunden.KdNr = Auftrag.KdNr "
         "AND Kunden.Name LIKE 'm*' ORDER BY Auftrag.Nr DESC",
         {"4|Meier|40"}, true},
        // A table listed beside a join and tied to it only by the condition: each row shows the customer it chose.
        {"SELECT a.Nr, Kunden.Name, b.Betrag * 2 AS Doppelt FROM Auftrag AS a, Kunden, Auftrag AS c INNER JOIN Auftrag AS b "
         "ON b.Nr = c.Nr WHERE a.Nr = b.Nr AND Kunden.KdNr = a.KdNr ORDER BY a.Nr",
         {"1|Meier|199", "2|Abel|20", "3|Müller|10", "4|Meier|40"}, true},
        // Customer 2 stands twice for its two orders: the rows are kept as the join gives them.
        {"SELECT Kunden.Name, Auftrag.Betrag AS Doppelt, Kunden.KdNr AS Nr FROM Kunden LEFT JOIN Auftrag ON Kunden.KdNr = Auftrag.KdNr "
         "ORDER BY Kunden.KdNr, Betrag",
         {"1|Müller|5", "2|Meier|20", "2|Meier|99.5", "3|Schulz|", "4|Abel|10", "5|Zander|"}, false},
        // Customer 2 repeats, each order stands once: the orders key the list.
        {"SELECT Kunden.Name, Auftrag.Betrag AS Doppelt, Auftrag.Nr FROM Kunden INNER JOIN Auftrag ON Kunden.KdNr = Auftrag.KdNr "
         "ORDER BY Kunden.KdNr, Betrag",
         {"3|Müller|5", "4|Meier|20", "1|Meier|99.5", "2|Abel|10"}, false},
        // Of customer 2's orders the condition chose one: its row shows that order, not the other.
        {"SELECT Kunden.Name, Auftrag.Betrag AS Doppelt, Kunden.KdNr AS Nr FROM Kunden INNER JOIN Auftrag ON Kunden.KdNr = Auftrag.KdNr "
         "WHERE Auftrag.Betrag < 50 ORDER BY Kunden.Name",
         {"4|Abel|10", "2|Meier|20", "1|Müller|5"}, true},
    };
    for (const auto& c : cases) {
        Recordset rs = db.OpenRecordset(c.sql, dbOpenDynaset);
        EXPECT_EQ(rs.RecordCount(), c.rows.size()) << c.sql;
        EXPECT_EQ(rows(rs, {"Nr", "Name", "Doppelt"}), c.rows) << c.sql;
        EXPECT_EQ(rs.Updatable(), c.updatable) << c.sql;
        // Forward-only: the same rows in the same order from one read, never written.
        Recordset once = db.OpenRecordset(c.sql, dbOpenForwardOnly);
        EXPECT_EQ(rows(once, {"Nr", "Name", "Doppelt"}), c.rows) << c.sql;
        EXPECT_FALSE(once.Updatable()) << c.sql;
    }
}

TEST_F(JoinTest, KeyedJoinReadsRowsWhenShownAndKeepsItsBookmarks) {
    Recordset rs = db.OpenRecordset("SELECT Auftrag.*, Kunden.Name FROM Auftrag LEFT JOIN Kunden ON Kunden.KdNr = Auftrag.KdNr ORDER BY Betrag");
    rs.MoveLast();
    EXPECT_EQ(rs.value("Name").toString(), "Meier");
    QByteArray mark = rs.Bookmark();
    db.Execute("UPDATE Kunden SET Name = 'Maier' WHERE KdNr = '2'");
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('3', 1)");
    rs.MoveFirst();
    EXPECT_EQ(rs.value("Betrag").toDouble(), 5) << "rows added since the keys were read stay out until Requery";
    Recordset copy = rs.Clone();
    copy.setBookmark(mark);
    EXPECT_EQ(copy.value("Name").toString(), "Maier") << "the row is read when it is shown";
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.value("Name").toString(), "Schulz");
}

// Each row is read by the keys the list found for it in every table, without its condition
// (whose subquery would run again for each row): the order chosen for a customer stays its
// order when the condition no longer holds, and an order without a customer reads too.
TEST_F(JoinTest, KeyedJoinReadsItsRowsByTheKeysOfEachTable) {
    Recordset rs = db.OpenRecordset("SELECT Kunden.Name, Auftrag.Nr, Auftrag.Betrag FROM Kunden INNER JOIN Auftrag "
                                    "ON Kunden.KdNr = Auftrag.KdNr WHERE Auftrag.Betrag < 50 ORDER BY Kunden.Name");
    ASSERT_TRUE(rs.Updatable());
    db.Execute("UPDATE Auftrag SET Betrag = Betrag + 100");
    EXPECT_EQ(rows(rs, {"Name", "Nr", "Betrag"}), QStringList({"Abel|2|110", "Meier|4|120", "Müller|3|105"}));

    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES (Null, 160)");
    rs = db.OpenRecordset("SELECT Auftrag.*, Kunden.Name FROM Auftrag LEFT JOIN Kunden ON Kunden.KdNr = Auftrag.KdNr "
                          "WHERE Auftrag.Betrag > (SELECT Avg(Betrag) FROM Auftrag) ORDER BY Betrag DESC");
    EXPECT_EQ(rows(rs, {"Nr", "Name", "Betrag"}), QStringList({"1|Meier|199.5", "5||160"}));
}

TEST_F(JoinTest, JoinThatComesToRepeatItsFirstTableIsReadWholeByClonesToo) {
    Recordset rs = db.OpenRecordset("SELECT Kunden.Name, Auftrag.Betrag FROM Kunden LEFT JOIN Auftrag ON Kunden.KdNr = Auftrag.KdNr "
                                    "WHERE Kunden.KdNr > '2' ORDER BY Kunden.KdNr, Betrag");
    Recordset copy = rs.Clone();
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('4', 30)");
    rs.Requery();
    EXPECT_EQ(rows(rs, {"Name", "Betrag"}), QStringList({"Schulz|", "Abel|10", "Abel|30", "Zander|"}));
    copy.MoveLast();
    EXPECT_EQ(copy.value("Name").toString(), "Zander");
    EXPECT_EQ(copy.AbsolutePosition(), 3);
}

// A scan reads the columns of every row in one statement, for each kind of recordset, and leaves its position alone.
// It computes no other column: a sum is not held up by a sub-select or a failing expression it does not read.
TEST_F(JoinTest, ScanReadsTheChosenColumnsOfEveryRow) {
    struct Case {
        const char* source;
        QList<int> columns;
        QStringList rows; // sorted: a scan keeps no order
    } cases[] = {
        {"Kunden", {0, 3}, {"1|10", "2|10", "3|10", "4|10", "5|10"}},
        {"SELECT Name, Umsatz * 2 AS Doppelt FROM Kunden WHERE KdNr > '3' ORDER BY Name", {1, 0}, {"20|Abel", "20|Zander"}},
        {"SELECT Auftrag.Nr, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag LEFT JOIN Kunden ON Kunden.KdNr = Auftrag.KdNr "
         "WHERE Betrag < 50 ORDER BY Betrag",
         {2, 1}, {"10|Müller", "20|Abel", "40|Meier"}},
        {"SELECT KdNr, sum(Betrag) AS Summe FROM Auftrag GROUP BY KdNr", {1}, {"10", "119.5", "5"}},
        // Both tables have a KdNr: the one asked for is read.
        {"SELECT Auftrag.*, Kunden.* FROM Auftrag INNER JOIN Kunden ON Kunden.KdNr > Auftrag.KdNr WHERE Kunden.KdNr = '5' "
         "ORDER BY Betrag",
         {3, 1, 2}, {"5|1|5", "5|2|20", "5|2|99.5", "5|4|10"}},
        {"SELECT TOP 2 Betrag, Betrag / 0 AS Kaputt, (SELECT Name FROM Kunden WHERE Kunden.KdNr = Auftrag.KdNr) AS Name "
         "FROM Auftrag ORDER BY Betrag DESC",
         {0, 2}, {"20|Meier", "99.5|Meier"}},
    };
    for (const auto& c : cases) {
        Recordset rs = db.OpenRecordset(c.source, dbOpenDynaset);
        rs.MoveLast();
        const QByteArray mark = rs.Bookmark();
        QStringList rows;
        rs.ScanColumns(c.columns, [&rows](const QVariantList& values) {
            QStringList row;
            for (const QVariant& v : values) row << v.toString();
            rows << row.join('|');
        });
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.source;
        EXPECT_EQ(rs.Bookmark(), mark) << c.source;
    }
    Recordset rs = db.OpenRecordset("Kunden");
    EXPECT_EQ(errorOf([&] { rs.ScanColumns({6}, [](const QVariantList&) {}); }), kNoSuchItem);
    rs = db.OpenRecordset("SELECT Betrag, Betrag / 0 AS Kaputt FROM Auftrag");
    EXPECT_EQ(errorOf([&] { rs.ScanColumns({1}, [](const QVariantList&) {}); }), 11) << "division by zero";
}

// A query scan hands on the named fields of every row without a recordset to keep them;
// what the statement or a name gets wrong is raised by the scan itself.
TEST_F(JoinTest, QueryScanReadsTheNamedFieldsOfEveryRow) {
    struct Case {
        const char* sql;
        QStringList fields;
        QStringList rows; // sorted
    } cases[] = {
        {"SELECT KdNr, sum(Betrag) AS Summe FROM Auftrag GROUP BY KdNr", {"Summe", "kdnr"}, {"10|4", "119.5|2", "5|1"}},
        {"SELECT Auftrag.Nr, Kunden.Name FROM Auftrag INNER JOIN Kunden ON Kunden.KdNr = Auftrag.KdNr WHERE Betrag > 15",
         {"Name"}, {"Meier", "Meier"}},
        {"SELECT Name FROM Kunden WHERE KdNr = 'x'", {"Name"}, {}},
    };
    for (const auto& c : cases) {
        QStringList rows;
        db.ScanQuery(c.sql, c.fields, [&rows](const QVariantList& values) {
            QStringList row;
            for (const QVariant& v : values) row << v.toString();
            rows << row.join('|');
        });
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.sql;
    }
    const auto nichts = [](const QVariantList&) {};
    EXPECT_EQ(errorOf([&] { db.ScanQuery("SELECT Name FROM Kunden", {"Ort2"}, nichts); }), kNoSuchItem);
    EXPECT_EQ(errorOf([&] { db.ScanQuery("SELECT Betrag / 0 AS Kaputt FROM Auftrag", {"Kaputt"}, nichts); }), 11);
    EXPECT_EQ(errorOf([&] { db.ScanQuery("SELECT Name FROM Nirgends", {"Name"}, nichts); }), kNoSuchTable);
}

// A table recordset reads its keys when a position is first needed: until then Seek
// and the current row work without them, and a row added meanwhile counts once.
TEST_F(RecordsetTest, TableRecordsetReadsItsKeysWhenAPositionIsNeeded) {
    Recordset gesucht = db.OpenRecordset("Kunden");
    gesucht.setIndex("NameOrt");
    gesucht.Seek("=", {"Schulz"});
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('6', 'Berg')");
    EXPECT_EQ(gesucht.value("KdNr").toString(), "3");
    EXPECT_EQ(gesucht.AbsolutePosition(), 4);
    gesucht.MoveNext();
    EXPECT_EQ(gesucht.value("Name").toString(), "Zander");
    EXPECT_EQ(gesucht.RecordCount(), 6);

    Recordset neu = mitKundeNull();
    EXPECT_EQ(neu.RecordCount(), 7);
    EXPECT_EQ(neu.value("KdNr").toString(), "1") << "the row current before AddNew stays current";

    db.Execute("DELETE FROM Kunden");
    Recordset leer = db.OpenRecordset("Kunden");
    leer.setIndex("PrimaryKey");
    EXPECT_TRUE(leer.Bof() && leer.Eof());
    EXPECT_EQ(leer.AbsolutePosition(), -1);
}

// A row appended to a table whose keys are unread, as posting appends each
// journal row, is reached by its bookmark and takes its place in the index;
// the row current before stays current, and an empty table stays without one.
TEST_F(RecordsetTest, RowAppendedToAnUnreadTableIsReachedByItsBookmark) {
    Recordset rs = mitKundeNull();
    EXPECT_EQ(rs.value("KdNr").toString(), "1");
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.value("Name").toString(), "Null");
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveNext();
    EXPECT_EQ(rs.value("KdNr").toString(), "1");
    EXPECT_EQ(rs.RecordCount(), 6);

    Recordset weg = db.OpenRecordset("Kunden");
    const QByteArray eins = rs.Bookmark();
    db.Execute("DELETE FROM Kunden WHERE KdNr = '1'");
    EXPECT_EQ(errorOf([&] { weg.setBookmark(eins); }), kInvalidBookmark);

    Recordset leer = db.OpenRecordset("Auftrag");
    leer.AddNew();
    leer.setValue("KdNr", "2");
    leer.Update();
    EXPECT_TRUE(leer.Bof());
    EXPECT_EQ(leer.RecordCount(), 1);
}

// Prepared statements are kept for their next use: two recordsets of one text
// read apart, a repeated command binds its new values, and a text prepared
// before a field was added shows the field.
TEST_F(RecordsetTest, KeptStatementsServeOneUserAtATimeAndFollowTheTable) {
    const QString alle = QStringLiteral("SELECT * FROM Kunden ORDER BY KdNr");
    Recordset a = db.OpenRecordset(alle, dbOpenDynaset);
    Recordset b = db.OpenRecordset(alle, dbOpenDynaset);
    b.MoveLast();
    a.MoveNext();
    EXPECT_EQ(a.value("Name").toString(), "Meier");
    EXPECT_EQ(b.value("Name").toString(), "Zander");
    a.Close();
    b.Close();

    for (const char* nr : {"1", "2", "2"}) db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES (?, 5)", 0, {nr});
    Recordset zwei = db.OpenRecordset("SELECT Count(*) AS n FROM Auftrag WHERE KdNr = '2'", dbOpenSnapshot);
    EXPECT_EQ(zwei.value("n").toInt(), 2);

    TableDef kunden = db.TableDefs()["Kunden"];
    kunden.Fields().Append(kunden.CreateField("Rabatt", dbDouble));
    Recordset neu = db.OpenRecordset(alle, dbOpenDynaset);
    EXPECT_EQ(neu.Fields().Count(), 7);
    neu.Edit();
    neu.setValue("Rabatt", 2.5);
    neu.Update();
    EXPECT_EQ(db.OpenRecordset(alle, dbOpenForwardOnly).value("Rabatt").toDouble(), 2.5);
}

// As Jet's one-to-many joins: the many side's own fields are written through
// the join, the one side's and computed ones are not.
TEST_F(JoinTest, JoinWritesOnlyTheFieldsOfItsFirstTable) {
    Recordset rs = db.OpenRecordset("SELECT Auftrag.*, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag LEFT JOIN Kunden "
                                    "ON Kunden.KdNr = Auftrag.KdNr ORDER BY Nr");
    ASSERT_TRUE(rs.Updatable());
    rs.Edit();
    EXPECT_EQ(errorOf([&] { rs.setValue("Name", "Anders"); }), kFieldNotUpdatable);
    EXPECT_EQ(errorOf([&] { rs.setValue("Doppelt", 1); }), kFieldNotUpdatable);
    rs.setValue("KdNr", "4");
    rs.Update();
    EXPECT_EQ(rs.value("Name").toString(), "Abel") << "the row shows the other customer at once";

    rs.AddNew();
    rs.setValue("KdNr", "3");
    rs.setValue("Betrag", 7);
    rs.Update();
    rs.Requery();
    EXPECT_EQ(rows(rs, {"Nr", "Name", "Doppelt"}), QStringList({"1|Abel|199", "2|Abel|20", "3|Müller|10", "4|Meier|40", "5|Schulz|14"}));

    rs.MoveFirst();
    rs.Delete();
    Recordset kunden = db.OpenRecordset("SELECT Count(*) AS n FROM Kunden", dbOpenSnapshot);
    EXPECT_EQ(kunden.value("n").toInt(), 5) << "deleting a joined row deletes the order alone";
    Recordset aufträge = db.OpenRecordset("SELECT Count(*) AS n FROM Auftrag", dbOpenSnapshot);
    EXPECT_EQ(aufträge.value("n").toInt(), 4);
}

// A subquery of the list sums into a value of its row: the list stays keyed on its
// table. An aggregate of the list itself, in parentheses or after a subquery, makes
// one row that no base row stands for.
TEST_F(JoinTest, OnlyTheListsOwnAggregatesMakeItsRows) {
    struct Case {
        const char* sql;
        QStringList rows;
        bool keyed;
    } cases[] = {
        {"SELECT KdNr, Name, (SELECT Sum(Betrag) FROM Auftrag WHERE Auftrag.KdNr = Kunden.KdNr) AS Summe FROM Kunden "
         "ORDER BY KdNr",
         {"1|5", "2|119.5", "3|", "4|10", "5|"}, true},
        {"SELECT Auftrag.KdNr, Name, Betrag + (SELECT Count(*) FROM Auftrag AS a WHERE a.KdNr = Auftrag.KdNr AND a.Nr < Auftrag.Nr) "
         "AS Summe FROM Auftrag INNER JOIN Kunden ON Auftrag.KdNr = Kunden.KdNr WHERE Betrag > 5 ORDER BY Betrag",
         {"4|10", "2|21", "2|99.5"}, true},
        {"SELECT Max(KdNr) AS KdNr, (Sum(Betrag) + 1) AS Summe FROM Auftrag", {"4|135.5"}, false},
        // The "(" quoted in the subquery opens nothing: the count after it is the list's own.
        {"SELECT 'alle' AS KdNr, (SELECT Count(*) FROM Kunden WHERE Name <> '(') + Count(*) AS Summe FROM Auftrag", {"alle|9"},
         false},
    };
    for (const auto& c : cases) {
        Recordset rs = db.OpenRecordset(c.sql, dbOpenDynaset);
        EXPECT_EQ(rows(rs, {"KdNr", "Summe"}), c.rows) << c.sql;
        EXPECT_EQ(rs.Updatable(), c.keyed) << c.sql;
    }
    Recordset rs = db.OpenRecordset(cases[0].sql, dbOpenDynaset);
    rs.Edit();
    EXPECT_EQ(errorOf([&] { rs.setValue("Summe", 1); }), kFieldNotUpdatable);
    rs.setValue("Name", "Müllers");
    rs.Update();
    EXPECT_EQ(rs.value("Name").toString(), "Müllers");
}

TEST_F(JoinTest, FindRunsOverTheFirstTableOfAKeyedJoin) {
    Recordset rs = db.OpenRecordset("SELECT Auftrag.*, Kunden.Name FROM Auftrag LEFT JOIN Kunden "
                                    "ON Kunden.KdNr = Auftrag.KdNr ORDER BY Kunden.Name, Betrag");
    QStringList found;
    for (rs.FindFirst("KdNr = '2'"); !rs.NoMatch(); rs.FindNext("KdNr = '2'")) found << rs.value("Nr").toString();
    EXPECT_EQ(found, QStringList({"4", "1"})) << "in the list's order";
    rs.FindLast("Betrag < 50");
    EXPECT_EQ(rs.value("Nr").toInt(), 3);
    Recordset kopie = rs.Clone();
    kopie.FindFirst("Nr = 2");
    rs.setBookmark(kopie.Bookmark());
    EXPECT_EQ(rs.value("Name").toString(), "Abel");
    const struct {
        const char* criteria;
        int nr; // 0: no match
    } cases[] = {{"Name = 'Abel'", 2}, {"Kunden.Name = 'Meier' AND Betrag > 50", 1}, {"Name Like 'm*' AND Betrag < 50", 4},
                 {"Doppelt = 10", 3}, {"Name = 'Niemand'", 0}};
    rs = db.OpenRecordset("SELECT Auftrag.*, Kunden.Name, Betrag * 2 AS Doppelt FROM Auftrag LEFT JOIN Kunden "
                          "ON Kunden.KdNr = Auftrag.KdNr WHERE Betrag > 1 ORDER BY Kunden.Name, Betrag");
    for (const auto& c : cases) {
        rs.FindFirst(c.criteria);
        EXPECT_EQ(rs.NoMatch(), c.nr == 0) << c.criteria;
        if (c.nr) { EXPECT_EQ(rs.value("Nr").toInt(), c.nr) << c.criteria; }
    }
}

// A seek reaches a row inserted by SQL after the table was opened; its bookmark holds in a clone.
TEST_F(RecordsetTest, BookmarkOfARowAddedBySqlHoldsInAClone) {
    Recordset rs = db.OpenRecordset("Kunden");
    rs.setIndex("PrimaryKey");
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('6', 'Neu')");
    rs.Seek("=", {"6"});
    ASSERT_FALSE(rs.NoMatch());
    Recordset copy = rs.Clone();
    copy.setBookmark(rs.Bookmark());
    EXPECT_EQ(copy.value("Name").toString(), "Neu");
}

// A clone of a table whose keys are still unread (posting clones the table it
// was handed after a seek) stands on the first row in the index's order, walks
// every row, and a row it changes is what the original reads on its next seek.
TEST_F(RecordsetTest, CloneOfATableNotReadYetStandsOnItsFirstRowAndWalksAllRows) {
    Recordset rs = db.OpenRecordset("Kunden");
    rs.setIndex("NameOrt");
    rs.Seek("=", {"Schulz"});
    Recordset copy = rs.Clone();
    QStringList namen;
    for (; !copy.Eof(); copy.MoveNext()) namen << copy.value("Name").toString();
    EXPECT_EQ(namen, QStringList({"Abel", "Meier", "Müller", "Schulz", "Zander"}));
    copy.setBookmark(rs.Bookmark());
    copy.Edit();
    copy.setValue("Ort", "Trier");
    copy.Update();
    rs.Seek("=", {"Schulz"});
    EXPECT_EQ(rs.value("Ort").toString(), "Trier");
    Recordset leer = db.OpenRecordset("Auftrag");
    EXPECT_TRUE(leer.Clone().Eof());
}

// Stored dates come back as the local date and time they were written as, in a zone with summer time.
TEST_F(RecordsetTest, DatesReadBackAsStored) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    struct Case {
        const char* stored;
        QDateTime read;
    } cases[] = {
        {"2024-02-29 00:00:00", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2026-03-29 01:59:59", QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59))},
        {"2026-03-29 03:00:00", QDateTime(QDate(2026, 3, 29), QTime(3, 0))},
        {"2026-10-25 02:30:00", QDateTime(QDate(2026, 10, 25), QTime(2, 30))},
        {"2026-10-25 23:59:59", QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59))},
        {"1899-12-30 12:00:00", QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {"2024-05-01", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"2024-05-01 24:00:00", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
    };
    int nr = 10;
    for (const auto& c : cases) db.Execute("INSERT INTO Kunden (KdNr, Name, Seit) VALUES (?, 'x', ?)", 0, {QString::number(nr++), c.stored});
    for (int pass = 0; pass < 2; ++pass) {
        Recordset rs = db.OpenRecordset("SELECT Seit FROM Kunden WHERE Name = 'x' ORDER BY KdNr", dbOpenSnapshot);
        for (const auto& c : cases) {
            EXPECT_EQ(rs.value(0).toDateTime(), c.read) << c.stored;
            EXPECT_EQ(rs.value(0).toDateTime().offsetFromUtc(), c.read.offsetFromUtc()) << c.stored;
            rs.MoveNext();
        }
        Recordset written = db.OpenRecordset("SELECT * FROM Kunden WHERE Name = 'x' ORDER BY KdNr");
        for (const auto& c : cases) {
            written.Edit();
            written.setValue("Seit", c.read);
            written.Update();
            written.MoveNext();
        }
    }
    if (zone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();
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
    // A closed or never opened database opens no recordset.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("Kunden"); }), kObjectInvalid);
    EXPECT_EQ(errorOf([&] { Database().OpenRecordset("SELECT 1"); }), kObjectInvalid);
}

// A key scan longer than a read lease lasts: the lease's watchdog waits for the
// connection meanwhile and commits the moment it is let go. An error on a late row
// is told as itself each time, never as 3000 "not an error".
TEST_F(RecordsetTest, AnErrorOnALateRowOfALongKeyScanIsToldAsItself) {
    TableDef zahlen = db.CreateTableDef("Zahlen");
    zahlen.Fields().Append(zahlen.CreateField("Nr", dbLong));
    db.TableDefs().Append(zahlen);
    db.Close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.file("FIRMA.MDB")).constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                               "INSERT INTO Zahlen (Nr) SELECT i FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    const QString sql = "SELECT * FROM Zahlen WHERE 1 / (Nr - 300000) < 1";
    for (const int type : {dbOpenDynaset, dbOpenSnapshot})
        for (int versuch = 0; versuch < 8; ++versuch) {
            EXPECT_EQ(errorOf([&] { db.OpenRecordset(sql, type).MoveLast(); }), 11) << type << '/' << versuch;
        }
}

} // namespace
} // namespace zarfin::jet::test
