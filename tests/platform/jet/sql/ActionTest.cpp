// DELETE, UPDATE, INSERT and SELECT ... INTO in the Jet dialect.
#include "SqlFixture.h"

namespace zarfin::jet::sql::test {

namespace {

// Runs Jet action statements through the fixture and checks both the rows they touch and what a
// later query finds. run() gives the count of changed rows, and rows() gives each result row as
// text with its fields joined by "|". For SELECT ... INTO the tests call translate() themselves
// and build the CREATE TABLE ... AS from the target name and the query it returns. Each test needs
// the sample rows as first set up: one deletes the K1 price that the next expects to survive.
class ActionTest : public SqlFixture {};

TEST_F(ActionTest, DeleteStarAndDeleteWithCondition) {
    EXPECT_EQ(run(u"DELETE * FROM Sonderpreise WHERE OPKontoNr = 'K1'"_qs), 1);
    EXPECT_EQ(run(u"DELETE FROM Vorgang WHERE NOT (Vorgangsart IN('R', 'G'))"_qs), 1);
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Sonderpreise"_qs), QStringList{u"3"_qs});
}

// The join leaves Kunden.OPKontoNr Null where a price has no customer, so the condition picks just
// those rows. Only the table named before FROM loses rows; the customer count shows that the
// joined side is left alone.
TEST_F(ActionTest, DeleteThroughLeftJoinRemovesOnlyOrphans) {
    EXPECT_EQ(run(u"DELETE Sonderpreise.* FROM Sonderpreise LEFT JOIN Kunden ON Sonderpreise.OPKontoNr = Kunden.OPKontoNr "
                  "WHERE Kunden.OPKontoNr IS NULL"_qs), 2);
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Sonderpreise ORDER BY LfdNr"_qs), (QStringList{u"K1"_qs, u"K2"_qs}));
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Kunden"_qs), QStringList{u"5"_qs});
}

TEST_F(ActionTest, UpdateWithIIfAndNull) {
    // Umsatz is doubled with Null counted as 0, so the 100.0 below means 50 before. "UMSATZ" must
    // find the same field despite its case, and "= Null" in SET stores Null rather than comparing.
    run(u"UPDATE Kunden SET Umsatz = IIF(ISNULL(Umsatz), 0, Umsatz) + IIF(ISNULL(Umsatz), 0, UMSATZ), Ort = Null WHERE OPKontoNr = 'K4'"_qs);
    EXPECT_EQ(rows(u"SELECT Umsatz, Ort FROM Kunden WHERE OPKontoNr = 'K4'"_qs), QStringList{u"100.0|<null>"_qs});
    // Jet's True is -1, so the rows just set must be found by comparing with that number; storing
    // 1 would make the count fail.
    run(u"UPDATE Vorgang SET Verbucht = True WHERE Verbucht = False"_qs);
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Vorgang WHERE Verbucht = -1"_qs), QStringList{u"5"_qs});
}

TEST_F(ActionTest, UpdateThroughInnerJoin) {
    run(u"UPDATE Vorgang INNER JOIN Kunden ON Vorgang.KundenNr = Kunden.OPKontoNr SET Vorgang.GesamtNetto = Kunden.Umsatz "
        "WHERE Kunden.Suchname Like 'schm*'"_qs);
    // Row 1 belongs to K1, whom the Like pattern leaves out, so its 100.0 shows that the condition
    // limits the update. Rows 3 and 4 both take K2's 250.0.
    EXPECT_EQ(rows(u"SELECT Nummer, GesamtNetto FROM Vorgang WHERE KundenNr = 'K2' OR Nummer = 1 ORDER BY Nummer"_qs),
              (QStringList{u"1|100.0"_qs, u"3|250.0"_qs, u"4|250.0"_qs}));
    // The table whose fields are set is the one updated, wherever it stands.
    run(u"UPDATE Vorgang INNER JOIN Kunden ON Vorgang.KundenNr = Kunden.OPKontoNr SET Ort = 'Bonn' WHERE Vorgang.Nummer = 1"_qs);
    EXPECT_EQ(rows(u"SELECT Ort FROM Kunden WHERE OPKontoNr = 'K1'"_qs), QStringList{u"Bonn"_qs});
    // The Jet idiom names the tables before the join; it means the join alone.
    EXPECT_EQ(run(u"UPDATE Kunden, Vorgang, Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = Vorgang.KundenNr "
                  "SET Kunden.Ort = 'Kiel' WHERE Vorgang.Nummer = 3"_qs), 1);
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Ort = 'Kiel'"_qs), QStringList{u"K2"_qs});
}

TEST_F(ActionTest, SelectIntoAnotherFile) {
    const QString other = otherFile(u"export.mdb"_qs, {});
    // The translation splits the statement: the query without its INTO part goes to t.sql, the
    // target to t.intoTable. The target carries the schema name of the other file, since without
    // it the table would land in the main one.
    const Translation t = translate(u"SELECT * INTO RechnungsBuch IN \""_qs + other + u"\" FROM Vorgang WHERE Vorgang.Verbucht = False"_qs, *this);
    EXPECT_EQ(t.kind, Kind::SelectInto);
    EXPECT_EQ(t.intoTable, u"\"datei1\".\"RechnungsBuch\""_qs);
    exec(u"CREATE TABLE "_qs + t.intoTable + u" AS "_qs + t.sql);
    EXPECT_EQ(rows(u"SELECT Nummer FROM RechnungsBuch IN '"_qs + other + u"' ORDER BY Nummer"_qs),
              (QStringList{u"2"_qs, u"4"_qs, u"5"_qs}));
}

TEST_F(ActionTest, SelectIntoTheSameFile) {
    // Without IN the target stays a bare table name. "WHERE Aktiv" uses a yes/no field as the
    // whole condition, with no comparison.
    const Translation t = translate(u"SELECT Kunden.* INTO Kunden_Neu FROM Kunden WHERE Aktiv"_qs, *this);
    EXPECT_EQ(t.intoTable, u"Kunden_Neu"_qs);
    exec(u"CREATE TABLE "_qs + t.intoTable + u" AS "_qs + t.sql);
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden_Neu ORDER BY OPKontoNr"_qs), (QStringList{u"K1"_qs, u"K3"_qs, u"K5"_qs}));
}

TEST_F(ActionTest, InsertIntoAnotherFileMatchesFieldsByName) {
    // The other file's table holds the same fields in another order; the export
    // picks its rows through a second table as well.
    const QStringList sources = {u"FROM Sonderpreise WHERE Preis > 3"_qs,
                                 u"FROM Sonderpreise, Kunden WHERE Kunden.OPKontoNr = Sonderpreise.OPKontoNr"_qs};
    for (int i = 0; i < sources.size(); ++i) {
        // Each pass gets a file of its own, buch0.mdb and then buch1.mdb. Both sources pick the
        // same two prices, so a shared file would already hold their LfdNr keys on the second
        // pass.
        const QString other = otherFile(u"buch%1.mdb"_qs.arg(i),
            u"CREATE TABLE Sonderpreise (Preis REAL, OPKontoNr TEXT, LfdNr INTEGER PRIMARY KEY)"_qs);
        EXPECT_EQ(run(u"INSERT INTO Sonderpreise IN '"_qs + other + u"' SELECT Sonderpreise.* "_qs + sources[i]), 2) << sources[i].toStdString();
        EXPECT_EQ(rows(u"SELECT OPKontoNr, Preis FROM Sonderpreise IN '"_qs + other + u"' ORDER BY LfdNr"_qs),
                  (QStringList{u"K1|9.5"_qs, u"K2|4.0"_qs})) << sources[i].toStdString();
    }
}

TEST_F(ActionTest, InsertFromAnotherFileAndValues) {
    const QString other = otherFile(u"vorlage.mdb"_qs,
        u"CREATE TABLE Sonderpreise (LfdNr INTEGER PRIMARY KEY, OPKontoNr TEXT, Preis REAL); "
        "INSERT INTO Sonderpreise VALUES (10, 'K5', 7)"_qs);
    // Here IN follows FROM and so names the file that is read; in the test above it follows the
    // target and names the file written to.
    EXPECT_EQ(run(u"INSERT INTO Sonderpreise SELECT Sonderpreise.* FROM Sonderpreise IN '"_qs + other + u"'"_qs), 1);
    // LfdNr is left out, so the table has to number the row itself, above the 10 just copied, for
    // the query below to find it second. SQLite has no ^ operator, so the power must be
    // translated: 2 ^ 3 gives 8.0.
    EXPECT_EQ(run(u"INSERT INTO Sonderpreise (OPKontoNr, Preis) VALUES ('K3', 2 ^ 3)"_qs), 1);
    EXPECT_EQ(rows(u"SELECT OPKontoNr, Preis FROM Sonderpreise WHERE LfdNr >= 10 ORDER BY LfdNr"_qs),
              (QStringList{u"K5|7.0"_qs, u"K3|8.0"_qs}));
}

} // namespace

} // namespace zarfin::jet::sql::test
