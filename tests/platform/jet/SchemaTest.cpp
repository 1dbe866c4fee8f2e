/*
 * Drives the engine's table design through its objects (tables, fields, indexes, relations,
 * attached tables) and checks that definitions, data rules and rows hold. The usual path is
 * create(), which makes FIRMA.MDB, then addKundenSchema() with Kunden and Auftrag joined by the
 * relation KundenAuftrag, then a change, then a second OpenDatabase on the same file, so that what
 * is compared comes from the file and not from live objects. Refusals are compared by the number
 * errorOf() returns for one step. Where the stored form or the query plan matters, a plain sqlite3
 * connection looks at the file beside the engine.
 */
#include "JetFixture.h"

#include "platform/jet/sql/JetSql.h"

#include <QFile>
#include <QThread>
#include <sqlite3.h>

namespace zarfin::jet::test {
namespace {

// Adds nothing to JetTest. GoogleTest builds a new object for each test, so tests share no state
// through its members.
class SchemaTest : public JetTest {};

// The inner scope ends the first session before the file is opened again. The final insert shows
// that the default is applied after reopening as well as listed.
TEST_F(SchemaTest, DefinitionsSurviveReopenWithTheirJetProperties) {
    {
        Database db = create();
        addKundenSchema(db);
        // A default is the text of an expression, so a string literal carries its own quotes. The
        // property reads back as "Berlin" with them, while a row that takes the default holds
        // Berlin without them.
        Field ort = db.TableDefs()["Kunden"].Fields()["Ort"];
        ort.setDefaultValue("\"Berlin\"");
        db.Close();
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    EXPECT_EQ(db.Version(), "3.0");
    // The table was made as Kunden; the lower-case spelling must find it too, as kundenauftrag
    // below must find the relation.
    TableDef kunden = db.TableDefs()["kunden"];
    ASSERT_EQ(kunden.Fields().Count(), 6);
    EXPECT_EQ(kunden.Fields()[0].Name(), "KdNr");
    EXPECT_EQ(kunden.Fields()["KdNr"].Size(), 10);
    EXPECT_TRUE(kunden.Fields()["Name"].Required());
    EXPECT_FALSE(kunden.Fields()["Name"].AllowZeroLength());
    EXPECT_TRUE(kunden.Fields()["Ort"].AllowZeroLength());
    EXPECT_EQ(kunden.Fields()["Ort"].DefaultValue(), "\"Berlin\"");
    EXPECT_EQ(kunden.Fields()["Umsatz"].Type(), dbCurrency);
    EXPECT_EQ(kunden.Fields()["Seit"].Type(), dbDate);
    EXPECT_TRUE(kunden.Indexes()["PrimaryKey"].Primary());
    EXPECT_EQ(kunden.Indexes()["NameOrt"].Fields().Count(), 2);
    EXPECT_FALSE(kunden.Indexes()["NameOrt"].Unique());
    // Attributes is a set of bits; the mask tests the AutoNumber bit alone, whatever others are
    // set.
    EXPECT_EQ(db.TableDefs()["Auftrag"].Fields()["Nr"].Attributes() & dbAutoIncrField, dbAutoIncrField);
    Relation r = db.Relations()["kundenauftrag"];
    EXPECT_EQ(r.Table(), "Kunden");
    EXPECT_EQ(r.ForeignTable(), "Auftrag");
    // The value addKundenSchema() gives when called without a second argument.
    // RelationsCascadeOrRefuse shows its effect: updates and deletes of Kunden pass on to Auftrag,
    // while 0 makes them refused.
    EXPECT_EQ(r.Attributes(), 4352);
    EXPECT_EQ(r.Fields()[0].ForeignName(), "KdNr");

    // Names only KdNr and Name, so Ort has to come from its default, and Aktiv reads as false
    // though no value was given.
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Meier')");
    Recordset rs = db.OpenRecordset("Kunden");
    EXPECT_EQ(rs.value("Ort").toString(), "Berlin");
    EXPECT_EQ(rs.value("Aktiv").toBool(), false);
}

// A lookup ignores case for Ä and Ö as for plain letters, but returns the spelling the object was
// made with: asking for GRÖßE yields Größe.
TEST_F(SchemaTest, NamesMatchWithoutRegardToCaseUmlautsIncluded) {
    Database db = create();
    TableDef t = db.CreateTableDef("Änderung");
    t.Fields().Append(t.CreateField("Größe", dbLong));
    db.TableDefs().Append(t);
    EXPECT_EQ(db.TableDefs()["ÄNDERUNG"].Fields()["GRÖßE"].Name(), "Größe");
    EXPECT_TRUE(db.TableDefs().Contains("änderung"));
    // The same missing name gives two numbers: a lookup in the collection reports a missing item,
    // opening a recordset a missing table.
    EXPECT_EQ(errorOf([&] { db.TableDefs()["Fehlt"]; }), kNoSuchItem);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("Fehlt"); }), kNoSuchTable);
    // A TableDef stands alone until it is appended, so the clash with Änderung, which differs only
    // in case, is raised by Append and not by CreateTableDef.
    TableDef again = db.CreateTableDef("ÄNDERUNG");
    again.Fields().Append(again.CreateField("X", dbLong));
    EXPECT_EQ(errorOf([&] { db.TableDefs().Append(again); }), kTableExists);
}

// Runs statements that each break one rule against a table with one good row, and compares the
// error numbers. The update at the end affects exactly one row, which also shows that no refused
// insert left a row behind.
TEST_F(SchemaTest, FieldRulesRaiseTheEngineNumbers) {
    Database db = create();
    addKundenSchema(db);
    // The row the cases need: without it the second '1' would be no duplicate, and the update to
    // NULL would touch no row and break no rule. Its empty Ort is accepted because that field
    // allows zero length, unlike Name.
    db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES ('1', 'Meier', '')");
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Doppelt')", kDuplicateKey},
        {"INSERT INTO Kunden (KdNr, Name) VALUES ('2', NULL)", kRequired},
        {"INSERT INTO Kunden (KdNr, Name) VALUES ('2', '')", kZeroLength},
        {"INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Ein Name, der viel zu lang ist für dreißig')", kFieldTooSmall},
        {"INSERT INTO Kunden (Name) VALUES ('Ohne Schlüssel')", kRequired},
        {"UPDATE Kunden SET Name = NULL", kRequired},
        {"INSERT INTO Auftrag (KdNr) VALUES ('99')", kRelatedRecordRequired},
        {"SELECT * FROM Kunden", kSelectNotExecutable},
        {"INSERT INTO Fehlt VALUES (1)", kNoSuchTable},
    };
    // The statement is printed with a failure, since the loop would otherwise not tell which case
    // went wrong.
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { db.Execute(c.sql, dbFailOnError); }), c.number) << c.sql;
    // Umsatz gets five decimals to show the rounding on the way in: 1.23456 is stored as 1.2346.
    db.Execute("UPDATE Kunden SET Umsatz = 1.23456, Aktiv = 1, Seit = '2024-02-29 00:00:00'");
    EXPECT_EQ(db.RecordsAffected(), 1);
    // A plain connection reads the column as it is stored, without the engine's own conversion of
    // currency and dates.
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(dir.file("FIRMA.MDB")).constData(), &raw);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT Umsatz, typeof(Seit) FROM Kunden", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_DOUBLE_EQ(sqlite3_column_double(s, 0), 1.2346) << "Currency keeps four decimals";
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "text");
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

// The same statement text run again, as a copy row by row does: each run takes
// only its own values and the table's rules as they stand at that run.
TEST_F(SchemaTest, AnActionStatementRunAgainTakesOnlyItsOwnValuesAndTheCurrentRules) {
    Database db = create();
    addKundenSchema(db);
    // One string for all the runs, so that anything kept from an earlier run under this text would
    // show in a later one.
    const QString einfügen = "INSERT INTO Kunden (KdNr, Name, Ort) VALUES (?, ?, ?)";
    db.Execute(einfügen, dbFailOnError, {"1", "Meier", "Kiel"});
    // This run is refused after its values were given. Its 'Ulm' must not turn up in the next run.
    EXPECT_EQ(errorOf([&] { db.Execute(einfügen, dbFailOnError, {"1", "Doppelt", "Ulm"}); }), kDuplicateKey);
    // Two values for three placeholders: the third counts as Null. A value left over from a run
    // before would put Kiel or Ulm here, which the list at the end would show.
    db.Execute(einfügen, dbFailOnError, {"2", "Abel"});
    EXPECT_EQ(db.RecordsAffected(), 1);
    // The new limit does not touch the stored Kiel, four letters long, which is still in the final
    // list. It holds for the next run of the same text: Bremen is refused with six letters, Ulm
    // just fits with three.
    db.TableDefs()["Kunden"].Fields()["Ort"].setSize(3);
    EXPECT_EQ(errorOf([&] { db.Execute(einfügen, dbFailOnError, {"3", "Zander", "Bremen"}); }), kFieldTooSmall);
    // Adds a column between two runs, so the same text next meets a table of a different layout.
    db.TableDefs()["Kunden"].Fields().Append(db.TableDefs()["Kunden"].CreateField("PLZ", dbText, 5));
    db.Execute(einfügen, dbFailOnError, {"4", "Schulz", "Ulm"});
    db.Close();

    // The second argument asks for the file exclusively, which needs the session above to be
    // closed first.
    db = ws().OpenDatabase(dir.file("FIRMA.MDB"), true);
    Recordset rs = db.OpenRecordset("SELECT KdNr, Name, Ort FROM Kunden ORDER BY KdNr", dbOpenSnapshot);
    QStringList zeilen;
    // Null is written out as <null>, because toString() gives an empty string for a Null and for a
    // zero-length text alike. Customer 3 is missing from the expected rows, since his insert was
    // refused.
    for (; !rs.Eof(); rs.MoveNext())
        zeilen << rs.value(0).toString() + "|" + rs.value(1).toString() + "|" + (rs.value(2).isNull() ? "<null>" : rs.value(2).toString());
    EXPECT_EQ(zeilen, (QStringList{"1|Meier|Kiel", "2|Abel|<null>", "4|Schulz|Ulm"}));
}

// Adds a field and changes the default, size, required rule and name of others while both tables
// hold rows. It then checks the old row, a row inserted under the new rules, and the relation.
TEST_F(SchemaTest, ChangingAppendedFieldsKeepsTheRows) {
    Database db = create();
    addKundenSchema(db);
    db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES ('1', 'Meier', 'Kiel')");
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('1', 10)");
    TableDef kunden = db.TableDefs()["Kunden"];
    // The default is set before Append, so the row already in the table gets it as well: customer
    // 1 reads 00000 after reopening.
    Field plz = kunden.CreateField("PLZ", dbText, 5);
    plz.setDefaultValue("\"00000\"");
    kunden.Fields().Append(plz);
    // On a field already in the table a new default counts for later rows only: customer 1 keeps
    // Kiel, customer 2 gets Bonn.
    kunden.Fields()["Ort"].setDefaultValue("\"Bonn\"");
    kunden.Fields()["Ort"].setSize(50);
    kunden.Fields()["Name"].setRequired(false);
    kunden.Fields()["Umsatz"].setName("Jahresumsatz");
    // Gives no Name, which is accepted only because Required was switched off just before.
    db.Execute("INSERT INTO Kunden (KdNr) VALUES ('2')");
    db.Close();

    db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    // Fetched again from the reopened database; the earlier object belongs to the session that was
    // closed.
    kunden = db.TableDefs()["Kunden"];
    EXPECT_EQ(kunden.Fields()["Ort"].Size(), 50);
    EXPECT_TRUE(kunden.Fields().Contains("Jahresumsatz"));
    Recordset rs = db.OpenRecordset("SELECT KdNr, Name, Ort, PLZ FROM Kunden ORDER BY KdNr", dbOpenSnapshot);
    EXPECT_EQ(rs.value("Ort").toString(), "Kiel");
    EXPECT_EQ(rs.value("PLZ").toString(), "00000");
    rs.MoveNext();
    EXPECT_EQ(rs.value("Ort").toString(), "Bonn");
    EXPECT_TRUE(rs.value("Name").isNull());
    // Customer 1 has one order, inserted before the changes. It goes only if the cascade still
    // links the two tables.
    db.Execute("DELETE FROM Kunden WHERE KdNr = '1'");
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Auftrag").RecordCount(), 0) << "the relation survives the rebuild";
}

// Covers the place of a new field and ChangeFields, which takes several changes of one table as a
// unit: they all hold, or after an exception none does.
TEST_F(SchemaTest, ANewFieldTakesItsPlaceAndChangesOfOneTableGoTogether) {
    Database db = create();
    addKundenSchema(db);
    db.Execute("INSERT INTO Kunden (KdNr, Name, Ort) VALUES ('1', 'Meier', 'Kiel')");
    TableDef kunden = db.TableDefs()["Kunden"];
    const int ort = kunden.Fields()["Ort"].OrdinalPosition();
    Field kopie = kunden.CreateField("Ort2", dbText, 3);
    // The position can be chosen until the field is appended. Append then puts Ort2 where Ort
    // stood and moves Ort one place on; after that, setting a position is an invalid operation.
    kopie.setOrdinalPosition(ort);
    EXPECT_EQ(kopie.OrdinalPosition(), ort);
    kunden.Fields().Append(kopie);
    EXPECT_EQ(kunden.Fields()["Ort2"].OrdinalPosition(), ort);
    EXPECT_EQ(kunden.Fields()["Ort"].OrdinalPosition(), ort + 1);
    EXPECT_EQ(errorOf([&] { kunden.Fields()["Ort2"].setOrdinalPosition(0); }), kInvalidOperation);

    // Ort is set twice in the batch and the last value counts: a row added later gets Köln, not
    // Bonn.
    kunden.ChangeFields([&] {
        kunden.Fields()["Ort"].setDefaultValue("\"Bonn\"");
        kunden.Fields()["Ort2"].setDefaultValue("\"Bo\"");
        kunden.Fields()["Ort"].setDefaultValue("\"Köln\"");
    });
    // A failure inside the batch leaves every field as it was.
    EXPECT_THROW(kunden.ChangeFields([&] {
        kunden.Fields()["Name"].setDefaultValue("\"X\"");
        kunden.Fields()["Ort"].setDefaultValue("\"Ulm\"");
        // An exception that is not the engine's own must undo the batch too, and reach the caller.
        // By then two defaults have been set: after reopening, Name has none again and Ort is back
        // at Köln, the value before this batch.
        throw std::runtime_error("abgebrochen");
    }),
                 std::runtime_error);
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Schulz')");
    db.Close();

    db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    kunden = db.TableDefs()["Kunden"];
    EXPECT_EQ(kunden.Fields()["Ort"].DefaultValue(), "\"Köln\"");
    EXPECT_EQ(kunden.Fields()["Name"].DefaultValue(), "");
    EXPECT_EQ(kunden.Fields()["Ort2"].OrdinalPosition(), ort);
    Recordset rs = db.OpenRecordset("SELECT * FROM Kunden ORDER BY KdNr", dbOpenSnapshot);
    // The ordinal position serves here as the index into the columns of SELECT *, so the stored
    // column order has to match the one the table definition reports.
    EXPECT_EQ(rs.Fields()[ort].Name(), "Ort2") << "the rows' columns follow the order";
    EXPECT_EQ(rs.value("Ort").toString(), "Kiel");
    // Ort2 had no default when it was appended, so the older row holds Null. The default set
    // afterwards reaches only customer 2.
    EXPECT_TRUE(rs.value("Ort2").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.value("Ort").toString(), "Köln");
    EXPECT_EQ(rs.value("Ort2").toString(), "Bo");
}

// Replaces an AutoNumber by an ordinary Long field of the same name that keeps the numbers: copy
// the values, drop the index, delete the field, rename the copy.
TEST_F(SchemaTest, AnAutoNumberWithoutIndexCanBeDeletedAndItsValuesKeptElsewhere) {
    Database db = create();
    addKundenSchema(db);
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'A')");
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('1', 5)");
    db.Execute("INSERT INTO Auftrag (KdNr, Betrag) VALUES ('1', 7)");
    TableDef auftrag = db.TableDefs()["Auftrag"];
    auftrag.Fields().Append(auftrag.CreateField("Nr2", dbLong));
    // The two orders get 101 and 102. The offset tells the copied values from numbers the
    // AutoNumber would give.
    db.Execute("UPDATE Auftrag SET Nr2 = Nr + 100");
    // Must come before the field is deleted, since a field used by an index is refused with
    // kFieldInIndex. The index is reached by position, so its name need not be known here.
    auftrag.Indexes().Delete(auftrag.Indexes()[0].Name());
    // Deleting Nr frees the name that Nr2 takes in the next step; the other way round the two
    // names would clash.
    auftrag.Fields().Delete("Nr");
    auftrag.Fields()["Nr2"].setName("Nr");
    db.Close();
    db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    EXPECT_FALSE(db.TableDefs()["Auftrag"].Fields()["Nr"].Attributes() & dbAutoIncrField);
    Recordset rs = db.OpenRecordset("SELECT Nr, Betrag FROM Auftrag ORDER BY Nr", dbOpenSnapshot);
    EXPECT_EQ(rs.value("Nr").toInt(), 101);
    rs.MoveNext();
    EXPECT_EQ(rs.value("Betrag").toDouble(), 7.0);
    rs.Close();
    db.Execute("DELETE FROM Kunden WHERE KdNr = '1'");
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Auftrag").RecordCount(), 0) << "the relation survives the rebuild";
}

// Shows which order deletions need: index before field, relation before table. What is still in
// use is refused with kFieldInIndex.
TEST_F(SchemaTest, DeletingAndRenamingObjects) {
    Database db = create();
    addKundenSchema(db);
    TableDef kunden = db.TableDefs()["Kunden"];
    EXPECT_EQ(errorOf([&] { kunden.Fields().Delete("KdNr"); }), kFieldInIndex);
    EXPECT_EQ(errorOf([&] { db.TableDefs().Delete("Kunden"); }), kFieldInIndex) << "a table in a relation stays";
    // NameOrt covers Name and Ort, so it has to go before Ort can be deleted.
    kunden.Indexes().Delete("NameOrt");
    kunden.Fields().Delete("Ort");
    EXPECT_FALSE(kunden.Fields().Contains("Ort"));
    EXPECT_EQ(errorOf([&] { kunden.Fields().Delete("Ort"); }), kNoSuchItem);
    // Once the relation is gone, Kunden can be renamed and Auftrag deleted. Reopening then finds
    // one table, its one remaining index and no relation.
    db.Relations().Delete("KundenAuftrag");
    kunden.setName("Kunden_Alt");
    db.TableDefs().Delete("Auftrag");
    db.Close();
    db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    EXPECT_EQ(db.TableDefs().Count(), 1);
    EXPECT_EQ(db.TableDefs()[0].Name(), "Kunden_Alt");
    EXPECT_EQ(db.TableDefs()[0].Indexes().Count(), 1);
    EXPECT_EQ(db.Relations().Count(), 0);
}

// An index may hold only the rows that meet a condition: a statement with the same term reads
// it instead of every row, the condition stays with the file, and its field stays as it is.
TEST_F(SchemaTest, AnIndexWithAConditionServesTheStatementsWithItsTerm) {
    {
        Database db = create();
        addKundenSchema(db);
        TableDef kunden = db.TableDefs()["Kunden"];
        // Builds an index on Name that holds only the rows meeting the condition. The condition is
        // set before Append, where a faulty one is refused and no index of that name stays behind.
        const auto index = [&](const QString& name, const QString& condition) {
            Index i = kunden.CreateIndex(name);
            i.Fields().Append(i.CreateField("Name"));
            i.setCondition(condition);
            kunden.Indexes().Append(i);
        };
        index("MitOrt", "Len(Ort) > 0");
        EXPECT_EQ(errorOf([&] { index("Falsch", "Len(Ort) >"); }), 3075);
        EXPECT_FALSE(kunden.Indexes().Contains("Falsch"));
        EXPECT_EQ(errorOf([&] { kunden.Fields().Delete("Ort"); }), kFieldInIndex);
        EXPECT_EQ(errorOf([&] { kunden.Fields()["Ort"].setName("Stadt"); }), kFieldInIndex);
        // Only Kiel and Ulm are longer than 0. The empty text has length 0, and with Null the
        // comparison is not true, so the list below holds Brand and Meier but neither Abel nor
        // Zander.
        for (const char* k : {"'1', 'Meier', 'Kiel'", "'2', 'Abel', ''", "'3', 'Zander', Null", "'4', 'Brand', 'Ulm'"})
            db.Execute(QString("INSERT INTO Kunden (KdNr, Name, Ort) VALUES (%1)").arg(k), dbFailOnError);
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    EXPECT_EQ(db.TableDefs()["Kunden"].Indexes()["MitOrt"].Condition(), "Len(Ort) > 0");
    // The term is written with the table's name, Len(Kunden.Ort), while the index has Len(Ort).
    // The two must still be taken as the same for the index to be used.
    const QString liste = "SELECT Name FROM Kunden WHERE Kunden.Name <> 'x' AND Len(Kunden.Ort) > 0 ORDER BY Name";
    QStringList namen;
    for (Recordset rs = db.OpenRecordset(liste, dbOpenForwardOnly); !rs.Eof(); rs.MoveNext()) namen << rs.value("Name").toString();
    EXPECT_EQ(namen, (QStringList{"Brand", "Meier"}));

    // translate() asks for a context. The statement reads one table of this file, so empty answers
    // are enough to get its SQL.
    struct KeinKontext : sql::Context {
        QString attach(const QString&) override { return {}; }
        QVariantList firstColumn(const QString&) override { return {}; }
    } keiner;
    sqlite3* roh = nullptr;
    sqlite3_open(QFile::encodeName(dir.file("FIRMA.MDB")).constData(), &roh);
    // Has to run before the statement is prepared: SQLite refuses to prepare SQL that calls a
    // function the connection does not know.
    sql::registerFunctions(roh);
    sqlite3_stmt* plan = nullptr;
    // With this prefix SQLite returns the steps of its plan instead of rows. Column 3, counted
    // from 0, is the readable text of a step and names the index it uses.
    sqlite3_prepare_v2(roh, ("EXPLAIN QUERY PLAN " + sql::translate(liste, keiner).sql).toUtf8().constData(), -1, &plan, nullptr);
    QString schritte;
    while (sqlite3_step(plan) == SQLITE_ROW) schritte += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    sqlite3_close(roh);
    EXPECT_TRUE(schritte.contains("_MitOrt")) << qPrintable(schritte);
}

// The same schema twice: A.MDB with the cascading relation addKundenSchema() makes by default,
// B.MDB with attributes 0, where a change that would orphan an order is refused.
TEST_F(SchemaTest, RelationsCascadeOrRefuse) {
    {
        Database db = create("A.MDB");
        addKundenSchema(db);
        db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Meier')");
        db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('1')");
        db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('1')");
        db.Execute("UPDATE Kunden SET KdNr = '7'");
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM Auftrag WHERE KdNr = '7'").RecordCount(), 2) << "cascading update";
        db.Execute("DELETE FROM Kunden");
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM Auftrag").RecordCount(), 0) << "cascading delete";
    }
    Database db = create("B.MDB");
    addKundenSchema(db, 0);
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Meier')");
    db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('1')");
    // The refusal does not depend on dbFailOnError: the update below runs without it, and the
    // deletion through a recordset raises the same number.
    EXPECT_EQ(errorOf([&] { db.Execute("DELETE FROM Kunden", dbFailOnError); }), kRelatedRecordsExist);
    EXPECT_EQ(errorOf([&] { db.Execute("UPDATE Kunden SET KdNr = '2'"); }), kRelatedRecordsExist);
    Recordset rs = db.OpenRecordset("Kunden");
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), kRelatedRecordsExist);
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), 1);
    db.Relations().Delete("KundenAuftrag");
    // With the relation deleted, an order for an unknown customer is accepted. This row is what
    // makes the new relation fail.
    db.Execute("INSERT INTO Auftrag (KdNr) VALUES ('x')");
    Relation again = db.CreateRelation("Neu", "Kunden", "Auftrag");
    Field f = again.CreateField("KdNr");
    // The field's own name is the one in Kunden, the foreign name the one in Auftrag.
    f.setForeignName("KdNr");
    again.Fields().Append(f);
    // Append checks the rows already there: order '1' has its customer, order 'x' has none. The
    // refused relation must not stay in the collection.
    EXPECT_EQ(errorOf([&] { db.Relations().Append(again); }), kRelatedRecordRequired) << "data that break the rule";
    EXPECT_FALSE(db.Relations().Contains("Neu"));
}

// Rollback ends only the innermost transaction: Innen is undone, Außen stays and is saved by the
// outer commit, which leaves level 0 and one row. A further commit finds no transaction open.
TEST_F(SchemaTest, TransactionsNestAndRollBack) {
    Database db = create();
    addKundenSchema(db);
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('1', 'Außen')");
    ws().BeginTrans();
    db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES ('2', 'Innen')");
    ws().Rollback();
    ws().CommitTrans();
    EXPECT_EQ(ws().TransactionLevel(), 0);
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), 1);
    ws().BeginTrans();
    db.Execute("DELETE FROM Kunden");
    ws().Rollback();
    EXPECT_EQ(db.OpenRecordset("Kunden").RecordCount(), 1);
    EXPECT_EQ(errorOf([&] { ws().CommitTrans(); }), kNoTransaction);
}

// Makes a table in BUCH.MDB, links it into FIRMA.MDB as Kunden, changes it there by recordset and
// by statement, and reads the result from BUCH.MDB itself.
TEST_F(SchemaTest, AttachedTableWorksThroughTheLocalName) {
    {
        Database other = create("BUCH.MDB");
        TableDef p = other.CreateTableDef("Personenkonten");
        p.Fields().Append(p.CreateField("OPKontoNr", dbLong));
        Field name = p.CreateField("Name", dbText, 40);
        name.setAllowZeroLength(true);
        p.Fields().Append(name);
        Index pk = p.CreateIndex("PrimaryKey");
        pk.setPrimary(true);
        pk.Fields().Append(pk.CreateField("OPKontoNr"));
        p.Indexes().Append(pk);
        other.TableDefs().Append(p);
        other.Execute("INSERT INTO Personenkonten VALUES (10000, 'Meier')");
    }
    {
        Database db = create();
        // The link carries the table's name in the other file and a connect string with that
        // file's path. No fields are added to it: the two counted after reopening are those of
        // Personenkonten.
        TableDef link = db.CreateTableDef("Kunden", dbAttachedTable, "Personenkonten", ";DATABASE=" + dir.file("BUCH.MDB"));
        db.TableDefs().Append(link);
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    TableDef kunden = db.TableDefs()["Kunden"];
    EXPECT_TRUE(kunden.Attributes() & dbAttachedTable);
    EXPECT_EQ(kunden.Connect(), ";DATABASE=" + dir.file("BUCH.MDB"));
    EXPECT_EQ(kunden.Fields().Count(), 2);
    // With type 0 the engine chooses, and for an attached table it chooses a dynaset.
    Recordset rs = db.OpenRecordset("Kunden", 0, 0, dbOptimistic);
    EXPECT_EQ(rs.Type(), dbOpenDynaset);
    rs.Edit();
    rs.setValue("Name", "Meier & Co");
    rs.Update();
    // In Jet SQL & joins texts, so this statement adds a full stop to what the recordset wrote:
    // Meier & Co becomes "Meier & Co."
    db.Execute("UPDATE Kunden SET Name = Name & '.' WHERE OPKontoNr = 10000");
    db.Execute("INSERT INTO Kunden (OPKontoNr, Name) VALUES (10001, 'Schulz')");
    db.Close();
    Database other = ws().OpenDatabase(dir.file("BUCH.MDB"));
    Recordset p = other.OpenRecordset("SELECT Name FROM Personenkonten ORDER BY OPKontoNr");
    EXPECT_EQ(p.value(0).toString(), "Meier & Co.");
    EXPECT_EQ(p.RecordCount(), 2);
}

// This file holds a table of the attached one's name: a search and a statement
// reach the attached file's rows.
TEST_F(SchemaTest, AnAttachedTableIsSearchedAndQueriedInItsOwnFile) {
    {
        Database buch = create("BUCH.MDB");
        buch.Execute("CREATE TABLE Personenkonten (Nr LONG, Name TEXT(20))");
        buch.Execute("INSERT INTO Personenkonten VALUES (1, 'Meier')");
        buch.Execute("INSERT INTO Personenkonten VALUES (2, 'Schulz')");
        Database db = create();
        // The local table has the name of the link's source but only the row 7, Lokal. If the
        // source name were looked up in this file, that row would turn up in the results below.
        db.Execute("CREATE TABLE Personenkonten (Nr LONG, Name TEXT(20))");
        db.Execute("INSERT INTO Personenkonten VALUES (7, 'Lokal')");
        db.TableDefs().Append(db.CreateTableDef("Konten", dbAttachedTable, "Personenkonten", ";DATABASE=" + dir.file("BUCH.MDB")));
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    Recordset rs = db.OpenRecordset("Konten", dbOpenDynaset);
    rs.FindFirst("Name = 'Schulz'");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.value("Nr").toInt(), 2);
    rs.FindFirst("Name = 'Lokal'");
    EXPECT_TRUE(rs.NoMatch()) << "the row of this file's table is no row of the attached one";
    // Rows 1 and 2 of the attached file match, and the last of them is Schulz; the local row has
    // Nr 7 and would not match.
    rs.FindLast("Nr < 3");
    EXPECT_EQ(rs.value("Name").toString(), "Schulz");

    // A statement over the local name reads and writes the attached file's rows.
    for (int typ : {dbOpenDynaset, dbOpenSnapshot}) {
        Recordset q = db.OpenRecordset("SELECT Nr, Name FROM Konten WHERE Nr > 0 ORDER BY Name DESC", typ);
        ASSERT_EQ(q.RecordCount(), 2) << typ;
        EXPECT_EQ(q.value("Name").toString(), "Schulz") << typ;
    }
    // The alias must lead to the attached table as well, and the edited row must be written back
    // there. Afterwards the local table still holds Lokal.
    Recordset q = db.OpenRecordset("SELECT Name FROM Konten AS k WHERE k.Nr = 1", dbOpenDynaset);
    q.Edit();
    q.setValue("Name", "Meier AG");
    q.Update();
    EXPECT_EQ(db.OpenRecordset("SELECT Name FROM Personenkonten").value(0).toString(), "Lokal");
    Recordset konten = db.OpenRecordset("Konten", dbOpenDynaset);
    konten.FindFirst("Nr = 1");
    EXPECT_EQ(konten.value("Name").toString(), "Meier AG");
}

// A statement over an attached table's local name writes the attached file: where the
// file's table has the local name too, and where it has more fields than SQLite takes
// arguments in one call.
TEST_F(SchemaTest, StatementsOverAnAttachedTableWriteItsFile) {
    // 199 fields, F1 to F199; with Nr and Name the table Breit has 201.
    QStringList wide;
    for (int i = 1; i < 200; ++i) wide << QStringLiteral("F%1 TEXT(5)").arg(i);
    const struct {
        const char* local;
        // The table's name in BUCH.MDB. Kontakte and Adressen are two links to the same table, so
        // rows written through one meet the key of the other.
        const char* source;
    } cases[] = {{"Kontakte", "Kontakte"}, {"Adressen", "Kontakte"}, {"Breit", "Breit"}};
    {
        Database buch = create("BUCH.MDB");
        buch.Execute("CREATE TABLE Kontakte (Nr LONG CONSTRAINT pk PRIMARY KEY, Name TEXT(20))");
        buch.Execute("CREATE TABLE Breit (Nr LONG, Name TEXT(20), " + wide.join(", ") + ")");
        Database db = create();
        for (const auto& c : cases)
            db.TableDefs().Append(db.CreateTableDef(c.local, dbAttachedTable, c.source, ";DATABASE=" + dir.file("BUCH.MDB") + ";"));
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    int nr = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        const QString local = QString::fromLatin1(c.local);
        // A number of its own for each case, 1 to 3: the first two cases write into the same
        // table, whose primary key allows no repeats.
        const int row = ++nr;
        db.Execute("INSERT INTO " + local + " (Nr, Name) VALUES (?, 'Neu')", 0, {row});
        EXPECT_EQ(db.RecordsAffected(), 1);
        // A second row, so that the update must hit one row of several, and the delete must take
        // this one and leave the other.
        db.Execute("INSERT INTO " + local + " (Nr, Name) VALUES (?, 'Bleibt')", 0, {row + 100});
        db.Execute("UPDATE " + local + " SET Name = 'Geändert' WHERE Nr = ?", 0, {row});
        EXPECT_EQ(db.RecordsAffected(), 1);
        db.Execute("DELETE FROM " + local + " WHERE Nr = ?", 0, {row + 100});
        EXPECT_EQ(db.RecordsAffected(), 1);
    }
    // Number 1 was inserted through the link Kontakte; the key of the shared table refuses it
    // through Adressen too.
    EXPECT_EQ(errorOf([&] { db.Execute("INSERT INTO Adressen (Nr, Name) VALUES (1, 'Doppelt')"); }), kDuplicateKey);
    db.Close();
    Database buch = ws().OpenDatabase(dir.file("BUCH.MDB"));
    Recordset kontakte = buch.OpenRecordset("SELECT Nr & ' ' & Name FROM Kontakte ORDER BY Nr", dbOpenSnapshot);
    QStringList rows;
    for (; !kontakte.Eof(); kontakte.MoveNext()) rows << kontakte.value(0).toString();
    EXPECT_EQ(rows, QStringList({"1 Geändert", "2 Geändert"}));
    Recordset breit = buch.OpenRecordset("SELECT Nr, Name FROM Breit", dbOpenSnapshot);
    ASSERT_EQ(breit.RecordCount(), 1);
    EXPECT_EQ(breit.value("Nr").toInt(), 3);
    EXPECT_EQ(breit.value("Name").toString(), "Geändert");
}

// Binding and opening write nothing into the files attached tables name: a plain SQLite
// file gets no metadata table, and stays as it was to the byte.
TEST_F(SchemaTest, OpeningWritesNothingIntoAnAttachedFile) {
    const QString notes = dir.file("notes.sqlite");
    writePlainNotes(notes);
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes as they are before the engine is told of the file, for the comparison at the end.
    const QByteArray before = file.readAll();
    file.close();
    {
        Database db = create();
        db.TableDefs().Append(db.CreateTableDef("Kontakte", dbAttachedTable, "Kontakte", ";DATABASE=" + notes + ";"));
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    EXPECT_EQ(db.OpenRecordset("SELECT Name FROM Kontakte").value(0).toString(), "Notiz");
    // Names the file directly in the statement, a second way to it besides the link; this must not
    // write into it either.
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM Kontakte IN '" + notes + "'").value(0).toInt(), 1);
    // Closed before the bytes are read again, so that anything written on closing would count as
    // well.
    db.Close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SchemaTest, TablesTellTheirLastDesignChangeAndExactRowCount) {
    const QDateTime vorher = QDateTime::currentDateTime().addMSecs(-1);
    QDateTime gemacht;
    {
        Database buch = create("BUCH.MDB");
        buch.Execute("CREATE TABLE Personenkonten (Nr LONG)");
        for (int i = 0; i < 4; ++i) buch.Execute("INSERT INTO Personenkonten (Nr) VALUES (?)", 0, {i});
        Database db = create();
        TableDef neu = db.CreateTableDef("Neu");
        // A table not yet appended has neither a date nor rows: the date is invalid, and the count
        // is 0 instead of an error.
        EXPECT_FALSE(neu.LastUpdated().isValid()) << "not appended";
        EXPECT_EQ(neu.RecordCount(), 0);
        addKundenSchema(db);
        for (int i = 0; i < 3; ++i) db.Execute("INSERT INTO Kunden (KdNr, Name) VALUES (?, 'X')", 0, {i});
        // Read after the three inserts and compared again after reopening; the value must be the
        // same then.
        gemacht = db.TableDefs()["Kunden"].LastUpdated();
        EXPECT_GE(gemacht, vorher);
        EXPECT_LE(gemacht, QDateTime::currentDateTime());
        db.TableDefs().Append(db.CreateTableDef("Konten", dbAttachedTable, "Personenkonten", ";DATABASE=" + dir.file("BUCH.MDB")));
        // Makes a table without the engine. It is listed and its rows are counted, but no date of
        // a design change is known for it.
        sqlite3* roh = nullptr;
        sqlite3_open(QFile::encodeName(dir.file("FIRMA.MDB")).constData(), &roh);
        sqlite3_exec(roh, "CREATE TABLE Fremd (A INTEGER); INSERT INTO Fremd VALUES (1), (2);", nullptr, nullptr, nullptr);
        sqlite3_close(roh);
    }
    Database db = ws().OpenDatabase(dir.file("FIRMA.MDB"));
    TableDef kunden = db.TableDefs()["Kunden"];
    EXPECT_EQ(kunden.LastUpdated(), gemacht) << "rows do not change the design; the date survives reopening";
    EXPECT_EQ(kunden.RecordCount(), 3);
    EXPECT_EQ(db.TableDefs()["Auftrag"].RecordCount(), 0);
    EXPECT_EQ(db.TableDefs()["Konten"].RecordCount(), 4) << "the attached file's rows";
    EXPECT_FALSE(db.TableDefs()["Fremd"].LastUpdated().isValid()) << "made outside the engine";
    EXPECT_EQ(db.TableDefs()["Fremd"].RecordCount(), 2);
    // Lets the clock move on, so that the date of the next change is strictly later than the
    // first.
    QThread::msleep(5);
    kunden.Fields().Append(kunden.CreateField("Telefon", dbText, 20));
    EXPECT_GT(db.TableDefs()["Kunden"].LastUpdated(), gemacht);
    EXPECT_EQ(db.TableDefs()["Kunden"].RecordCount(), 3);
}

// Exports twice to the same path with the file deleted in between. On Unix a deleted file lives on
// while it is open, so a connection kept from the first round would write into the old file, and
// the new one would lack the rows.
TEST_F(SchemaTest, AFileMadeAnewUnderAnAttachedNameIsTheOneReached) {
    Database db = create();
    db.Execute("CREATE TABLE Quelle (Nr LONG)");
    db.Execute("INSERT INTO Quelle (Nr) VALUES (1)");
    const QString pfad = dir.file("EXPORT.MDB");
    const QString in = " IN '" + pfad + "'";
    for (int lauf = 0; lauf < 2; ++lauf) {
        create("EXPORT.MDB").Close();
        db.Execute("SELECT * INTO Zeilen" + in + " FROM Quelle");
        Database datei = ws().OpenDatabase(pfad);
        EXPECT_EQ(datei.OpenRecordset("SELECT Count(*) FROM Zeilen").value(0).toInt(), 1) << lauf;
        datei.Close();
        // The path must be free before the next round makes a new file under it.
        ASSERT_TRUE(QFile::remove(pfad));
    }
}

TEST_F(SchemaTest, BadFilesAreRefusedAndLeftAlone) {
    QByteArray text = "Dies ist keine Datenbank, nur ein Brief.\n";
    // 41 bytes repeated 50 times make 2050, far more than the 100-byte header of an SQLite file,
    // so it is the content that gives the letter away and not its length.
    text = text.repeated(50);
    QString notDb = dir.write("BRIEF.MDB", text);
    // SQLite itself takes an empty file for a new, empty database; the engine has to refuse it.
    QString empty = dir.write("LEER.MDB", {});
    {
        Database db = create("GANZ.MDB");
        addKundenSchema(db);
        // One transaction for the 300 rows saves a commit for each. The rows make the file large
        // enough for the cut below to take pages away.
        ws().BeginTrans();
        for (int i = 0; i < 300; ++i) db.Execute(QStringLiteral("INSERT INTO Kunden (KdNr, Name) VALUES ('%1', '%2')").arg(i).arg(QString(200, 'x').left(30)));
        ws().CommitTrans();
    }
    QByteArray whole = dir.read("GANZ.MDB");
    // The first half keeps the header, so the file is still recognised as a database but lacks
    // pages. That is why it counts as damaged and not as an unknown format.
    QString cut = dir.write("HALB.MDB", whole.left(whole.size() / 2));
    struct Case {
        QString path;
        int number;
    } cases[] = {{dir.file("FEHLT.MDB"), kFileNotFound}, {notDb, kUnrecognizedFormat}, {empty, kUnrecognizedFormat}, {cut, kDatabaseDamaged}};
    for (const auto& c : cases) {
        // A missing file stands as empty bytes, before and after. The comparison therefore tells a
        // change of content; that no file was made is checked separately after the loop.
        QByteArray before = QFile::exists(c.path) ? dir.read(QFileInfo(c.path).fileName()) : QByteArray();
        int number = errorOf([&] { ws().OpenDatabase(c.path); });
        EXPECT_EQ(number, c.number) << c.path.toStdString();
        EXPECT_EQ(QFile::exists(c.path) ? dir.read(QFileInfo(c.path).fileName()) : QByteArray(), before) << "nothing written";
    }
    // sqlite3_open would make a missing file once something is written to it; a refused opening
    // must leave none behind.
    EXPECT_FALSE(QFile::exists(dir.file("FEHLT.MDB")));
}

} // namespace
} // namespace zarfin::jet::test
