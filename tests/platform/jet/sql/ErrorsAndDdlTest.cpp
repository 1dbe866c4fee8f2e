// Statements the translator refuses, and the Jet DDL it hands back parsed.
#include "SqlFixture.h"

#include "platform/jet/JetError.h"

namespace zarfin::jet::sql::test {

namespace {

// Drives translate with Jet text and checks three outcomes: a JetError thrown during translation,
// SQLite text whose function fails only when the statement is stepped, and table or index
// statements that come back parsed in Translation::ddl. The fixture object doubles as the context
// translate needs, and its db connection compiles and runs the translated text. One test skips the
// translator and calls the jet_ functions in plain SQLite text.
class RefusalTest : public SqlFixture {};

TEST_F(RefusalTest, UntranslatableStatementsThrowJetErrorNamingTheConstruct) {
    const struct {
        const char* jet;
        int number;
        // Part of the description that must turn up somewhere in it. QString::contains respects
        // case here, so "LEFT JOIN" and "TOP" have to match in capitals.
        const char* named;
    } cases[] = {
        {"SELECT Foo(1) FROM Kunden", 3085, "Foo"},
        {"SELECT * FROM Kunden WHERE", 3075, "Operand"},
        {"SELECT * FROM Vorgang WHERE Vorgangsdatum = #02-30-2024#", 3075, "#02-30-2024#"},
        {"SELECT * FROM Kunden WHERE Suchname = 'abc", 3075, "'abc"},
        {"UPDATE Vorgang LEFT JOIN Kunden ON Vorgang.KundenNr = Kunden.OPKontoNr SET Vorgang.GesamtNetto = 0", 3075, "LEFT JOIN"},
        {"UPDATE Vorgang INNER JOIN Kunden ON Vorgang.KundenNr = Kunden.OPKontoNr SET Vorgang.GesamtNetto = 0, Kunden.Ort = ''", 3075, "mehrerer Tabellen"},
        {"SELECT DISTINCT TOP 2 Ort FROM Kunden ORDER BY Ort", 3075, "TOP"},
        {"SELECT * FROM Kunden WHERE Aktiv Eqv True", 3075, "Eqv"},
        {"SELECT Left(Suchname) FROM Kunden", 3075, "Left"},
        {"PROCEDURE Abfrage", 3129, "SELECT"},
        {"SELECT * FROM Kunden Kunde Extra", 3075, "Extra"},
    };
    for (const auto& c : cases) {
        try {
            translate(QString::fromUtf8(c.jet), *this);
            // Reached only when translate returns normally. ADD_FAILURE does not end the test, so
            // the remaining statements are still tried.
            ADD_FAILURE() << "translated: " << c.jet;
        } catch (const JetError& e) {
            EXPECT_EQ(e.number(), c.number) << c.jet;
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.named))) << c.jet << ": " << e.description().toStdString();
        }
    }
}

// These statements translate and prepare without complaint, and the function itself fails while
// running. A Jet error number travels through SQLite as the message "jet:<number>:", so 1 / 0
// arrives as "jet:11:" and Space(-1) as "jet:5:".
TEST_F(RefusalTest, FunctionErrorsReachTheCallerAsJetNumbers) {
    const struct {
        const char* jet;
        const char* message;
    } cases[] = {
        {"SELECT 1 / 0", "jet:11:"},
        {"SELECT Space(-1)", "jet:5:"},
        {"SELECT Space(65536)", "jet:14:"},
        {"SELECT Space(2000000000)", "jet:14:"},
        {"SELECT String(900000000, 'x')", "jet:14:"},
        {"SELECT String(1e300, 65)", "jet:14:"},
        {"SELECT Left('abc', -1)", "jet:5:"},
        {"SELECT CStr(Null)", "jet:94:"},
        {"SELECT Year('kein Datum')", "jet:3464:"},
    };
    for (const auto& c : cases) {
        const Translation t = translate(QString::fromUtf8(c.jet), *this);
        sqlite3_stmt* stmt = nullptr;
        // An ASSERT, because stepping makes no sense without a prepared statement. The UTF-8
        // temporary lives until the end of this full expression, which is long enough since SQLite
        // keeps its own copy of the text.
        ASSERT_EQ(sqlite3_prepare_v2(db, t.sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK) << c.jet;
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ERROR) << c.jet;
        // sqlite3_errmsg describes the latest call on the connection, so it is read before the
        // statement is finalized.
        EXPECT_STREQ(sqlite3_errmsg(db), c.message) << c.jet;
        sqlite3_finalize(stmt);
    }
    // 65535 is the longest text that still works, one below the refused 65536 above. String counts
    // characters, so 'xy' three times gives length 3, not 6.
    EXPECT_EQ(rows(u"SELECT Len(Space(65535)) & '|' & Len(String(3, 'xy'))"_qs), QStringList{u"65535|3"_qs});
}

// A view in a crafted file reaches the functions without the translator's argument check.
TEST_F(RefusalTest, FunctionsTakeOnlyTheirArgumentCounts) {
    // The count is refused while preparing, before a function body could read an argument that is
    // not there.
    for (const char* sql : {"SELECT jet_mid('abc')", "SELECT jet_instr('abc')", "SELECT jet_left('abc')",
                            "SELECT jet_datediff('d', 1, 2, 1, 1)", "SELECT jet_concat()"}) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_ERROR) << sql;
        EXPECT_TRUE(QString::fromUtf8(sqlite3_errmsg(db)).startsWith(u"wrong number of arguments"_qs)) << sql;
        // A failed prepare leaves the handle null, and finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
}

TEST_F(RefusalTest, CreateTableWithJetTypes) {
    const Translation t = translate(
        u"CREATE TABLE Artikel (Nummer TEXT(20) NOT NULL, Preis CURRENCY, Notiz MEMO, Menge SHORT, LfdNr COUNTER, "
        "Datum DATETIME, Gesperrt YESNO, Bild LONGBINARY, Gewicht SINGLE, Stufe BYTE, Anzahl LONG, Faktor DOUBLE, "
        "Name TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (Nummer))"_qs, *this);
    EXPECT_EQ(t.kind, Kind::CreateTable);
    // No SQLite text comes with a CREATE TABLE; whoever carries it out has to work from ddl.
    EXPECT_TRUE(t.sql.isEmpty());
    const Ddl& d = t.ddl;
    EXPECT_EQ(d.table, u"Artikel"_qs);
    // The loop and the checks below index up to field 12, so a wrong count must end the test here.
    ASSERT_EQ(d.fields.size(), 13);
    // In the order of the column list. SHORT becomes Integer, while both COUNTER and LONG become
    // Long, so only autoIncrement tells LfdNr (field 4) from Anzahl (field 10).
    const JetType types[] = {JetType::Text, JetType::Currency, JetType::Memo, JetType::Integer, JetType::Long,
                             JetType::Date, JetType::Boolean, JetType::LongBinary, JetType::Single, JetType::Byte,
                             JetType::Long, JetType::Double, JetType::Text};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(d.fields[i].type, types[i]) << d.fields[i].name.toStdString();
    EXPECT_EQ(d.fields[0].size, 20);
    EXPECT_TRUE(d.fields[0].notNull);
    EXPECT_TRUE(d.fields[4].autoIncrement);
    // TEXT without a length gets 255.
    EXPECT_EQ(d.fields[12].size, 255);
    // A named PRIMARY KEY constraint fills the same index members that CREATE INDEX uses.
    EXPECT_EQ(d.index, u"PrimaryKey"_qs);
    EXPECT_TRUE(d.primary);
    EXPECT_EQ(d.indexFields, QStringList{u"Nummer"_qs});
}

TEST_F(RefusalTest, AlterCreateIndexAndDrop) {
    Translation t = translate(u"ALTER TABLE Kunden ADD COLUMN Fax TEXT(30)"_qs, *this);
    EXPECT_EQ(t.kind, Kind::AlterTable);
    EXPECT_EQ(t.ddl.alterAction, u"ADD"_qs);
    ASSERT_EQ(t.ddl.fields.size(), 1);
    EXPECT_EQ(t.ddl.fields[0].name, u"Fax"_qs);
    EXPECT_EQ(t.ddl.fields[0].size, 30);

    // Brackets are taken off the names, and dropped columns go to dropColumns as bare names
    // instead of to fields.
    t = translate(u"ALTER TABLE [Kunden] DROP COLUMN [Fax]"_qs, *this);
    EXPECT_EQ(t.ddl.alterAction, u"DROP"_qs);
    EXPECT_EQ(t.ddl.dropColumns, QStringList{u"Fax"_qs});

    t = translate(u"ALTER TABLE Kunden ALTER COLUMN Ort TEXT(50)"_qs, *this);
    EXPECT_EQ(t.ddl.alterAction, u"ALTER"_qs);
    EXPECT_EQ(t.ddl.fields[0].size, 50);

    t = translate(u"CREATE UNIQUE INDEX Nr ON Artikel (Nummer DESC, Name) WITH PRIMARY"_qs, *this);
    EXPECT_EQ(t.kind, Kind::CreateIndex);
    EXPECT_EQ(t.ddl.index, u"Nr"_qs);
    EXPECT_EQ(t.ddl.table, u"Artikel"_qs);
    // The sort direction stays inside the entry: "Nummer DESC" is one string, so code reading
    // indexFields must split it off.
    EXPECT_EQ(t.ddl.indexFields, (QStringList{u"Nummer DESC"_qs, u"Name"_qs}));
    EXPECT_TRUE(t.ddl.unique);
    // WITH PRIMARY sets the same flag as the table constraint.
    EXPECT_TRUE(t.ddl.primary);

    t = translate(u"DROP INDEX Nr ON Artikel"_qs, *this);
    EXPECT_EQ(t.kind, Kind::DropIndex);
    EXPECT_EQ(t.ddl.index, u"Nr"_qs);
    EXPECT_EQ(t.ddl.table, u"Artikel"_qs);

    t = translate(u"DROP TABLE Kunden_Neu"_qs, *this);
    EXPECT_EQ(t.kind, Kind::DropTable);
    EXPECT_EQ(t.ddl.table, u"Kunden_Neu"_qs);

    // A type name the translator does not know is an error rather than a column of some default
    // type.
    EXPECT_THROW(translate(u"CREATE TABLE x (a VARIANT)"_qs, *this), JetError);
}

} // namespace

} // namespace zarfin::jet::sql::test
