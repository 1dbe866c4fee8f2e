// SELECT statements in the Jet dialect, checked by the rows they return.
#include "SqlFixture.h"

#include "platform/jet/JetError.h"

namespace zarfin::jet::sql::test {

namespace {

// Runs SELECT statements in the Jet dialect against the fixture's tables and compares the rows,
// with columns joined by | and in the order returned. The large case table covers filters, TOP,
// joins, grouping and subqueries. Smaller tests look at column names, boolean values, tables in
// another file and bound parameters, the last by preparing and stepping the translated text
// directly.
struct Case {
    const char* what;
    const char* jet;
    QStringList expected; // in order
};

class SelectTest : public SqlFixture {};

// TOP keeps all rows that tie with the last one: the two customers at 100.0 turn TOP 2 into three
// rows, and a second sort key, OPKontoNr, breaks the tie and brings it back to two. PERCENT counts
// the rows of the result, so 40 percent of five customers is two, and 50 percent of four groups is
// two. A date literal without a time means midnight, which is why the range ending on #02-29-2024#
// leaves out record 3, at 10:30 that day.
TEST_F(SelectTest, ReturnsTheRowsJetReturns) {
    // A table listed in FROM and named again in a join counts once; otherwise the five records of
    // Vorgang would be multiplied by the extra copies. A table that appears in no join, such as
    // Kunden beside Vorgang INNER JOIN Sonderpreise, does form a cross product, and only the WHERE
    // narrows it. Record 5 has no matching customer, so the LEFT JOIN shows <null>. StDev and Var
    // of a single row are Null, while StDevP is 0.0.
    const Case cases[] = {
        {"date literal mm-dd-yyyy", "SELECT Nummer FROM Vorgang WHERE Vorgangsdatum = #02-29-2024#", {"2"}},
        {"date literal m/d/yyyy with time", "SELECT Nummer FROM Vorgang WHERE Vorgangsdatum = #2/29/2024 10:30:00#", {"3"}},
        {"date range", "SELECT Nummer FROM Vorgang WHERE (Vorgangsdatum >= #01-01-2024#) AND (Vorgangsdatum <= #02-29-2024#) ORDER BY Nummer", {"2"}},
        {"Between dates", "SELECT Nummer FROM Vorgang WHERE (Vorgangsdatum BETWEEN #01-01-2024# AND #12-31-2024#) ORDER BY Nummer", {"2", "3", "4", "5"}},
        {"Like with umlaut, any case", "SELECT OPKontoNr FROM Kunden WHERE Suchname Like 'mü*'", {"K1"}},
        {"& with Null fields", "SELECT OPKontoNr FROM Kunden WHERE [Kunden].[Suchname] & [Kunden].[Ort] Like '*Berg*' ORDER BY OPKontoNr", {"K3", "K4"}},
        {"= ignores case of umlauts", "SELECT OPKontoNr FROM Kunden WHERE Suchname = 'müller'", {"K1"}},
        {"expression = ignores case", "SELECT OPKontoNr FROM Kunden WHERE Left$(Suchname, 3) = 'SCH'", {"K2"}},
        {"German order", "SELECT Suchname FROM Kunden WHERE Suchname > '' ORDER BY Suchname", {"Ärmel", "Bergmann", "MÜLLER", "Schmidt"}},
        {"TOP with a tie", "SELECT TOP 2 OPKontoNr FROM Kunden ORDER BY Umsatz DESC, OPKontoNr", {"K2", "K1"}},
        {"TOP 2 includes the tie", "SELECT TOP 2 Umsatz FROM Kunden ORDER BY Umsatz DESC", {"250.0", "100.0", "100.0"}},
        {"TOP without order", "SELECT TOP 1 OPKontoNr FROM Kunden WHERE OPKontoNr > 'K3'", {"K4"}},
        {"TOP PERCENT", "SELECT TOP 40 PERCENT OPKontoNr FROM Kunden ORDER BY OPKontoNr", {"K1", "K2"}},
        {"grouped TOP includes the ties", "SELECT TOP 2 Count(*) AS n FROM Kunden GROUP BY Umsatz ORDER BY Count(*) DESC", {"2", "1", "1", "1"}},
        {"grouped TOP PERCENT", "SELECT TOP 50 PERCENT Umsatz, Count(*) AS n FROM Kunden GROUP BY Umsatz ORDER BY Umsatz DESC", {"250.0|1", "100.0|2"}},
        {"True and False", "SELECT OPKontoNr FROM Kunden WHERE Aktiv = True AND Umsatz > 90", {"K1", "K3"}},
        {"Not on a boolean field", "SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R' AND NOT Verbucht ORDER BY Nummer", {"2", "4"}},
        {"In and Not In", "SELECT Nummer FROM Vorgang WHERE NOT (Vorgangsart IN('R', 'G')) AND Nummer In (1, 5)", {"5"}},
        {"Is Null", "SELECT OPKontoNr FROM Kunden WHERE Ort Is Null OR Suchname IS NULL ORDER BY OPKontoNr", {"K2", "K3"}},
        {"Jet join idiom: one join, no cross product",
         "SELECT Vorgang.Nummer, Kunden.Suchname FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.KundenNr ORDER BY Vorgang.Nummer",
         {"1|MÜLLER", "2|MÜLLER", "3|Schmidt", "4|Schmidt", "5|<null>"}},
        {"two joins on the same table merged",
         "SELECT Vorgang.Nummer, Sonderpreise.Preis, Kunden.Ort FROM Vorgang, Kunden, Sonderpreise, Vorgang INNER JOIN Sonderpreise ON Vorgang.KundenNr = Sonderpreise.OPKontoNr, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.KundenNr WHERE Vorgang.Nummer <= 3 ORDER BY Vorgang.Nummer",
         {"1|9.5|Berlin", "2|9.5|Berlin", "3|4.0|<null>"}},
        {"plain table beside a join stays a cross product",
         "SELECT Kunden.OPKontoNr, Vorgang.Nummer FROM Kunden, Vorgang INNER JOIN Sonderpreise ON Vorgang.KundenNr = Sonderpreise.OPKontoNr WHERE Kunden.OPKontoNr = Vorgang.KundenNr ORDER BY Vorgang.Nummer",
         {"K1|1", "K1|2", "K2|3", "K2|4"}},
        {"DISTINCTROW counts the shown records once",
         "SELECT DISTINCTROW Suchname FROM Kunden, Vorgang WHERE Vorgang.KundenNr = OPKontoNr ORDER BY Suchname",
         {"MÜLLER", "Schmidt"}},
        {"aggregates and grouping",
         "SELECT KundenNr, Count(*) AS n, Sum(GesamtNetto) AS s, First(Nummer) AS f, Last(Nummer) AS l FROM Vorgang GROUP BY KundenNr HAVING Count(*) > 1 ORDER BY KundenNr",
         {"K1|2|300.0|1|2", "K2|2|125.0|3|4"}},
        {"StDev and Var", "SELECT StDev(Umsatz), Var(Umsatz), StDevP(GesamtNetto) FROM Kunden, Vorgang WHERE Kunden.OPKontoNr = 'K1' AND Vorgang.Nummer = 1",
         {"<null>|<null>|0.0"}},
        {"subquery in the select list",
         "SELECT Nummer, (SELECT Suchname FROM Kunden WHERE Vorgang.KundenNr = Kunden.OPKontoNr) as Suchname FROM Vorgang WHERE Nummer < 3 ORDER BY Nummer",
         {"1|MÜLLER", "2|MÜLLER"}},
        {"Not In subquery",
         "SELECT OPKontoNr FROM Kunden WHERE OPKontoNr Not IN(Select KundenNr FROM Vorgang Where KundenNr > '' GROUP BY KundenNr) ORDER BY OPKontoNr",
         {"K3", "K4", "K5"}},
        {"birthday of today", "SELECT OPKontoNr FROM Kunden WHERE Day(Geburtstag) = Day(Now) And Month(Geburtstag) = Month(Now) And Year(Now) < 1900", {}},
        {"UNION with ORDER BY", "SELECT OPKontoNr FROM Kunden WHERE OPKontoNr = 'K1' UNION SELECT KundenNr FROM Vorgang WHERE Nummer = 5 ORDER BY 1",
         {"K1", "K9"}},
        {"table alias without AS", "SELECT k.OPKontoNr FROM Kunden k WHERE k.Umsatz = 50", {"K4"}},
        {"unnamed expression columns are Expr1000, ...",
         "SELECT Nummer + 1, Nummer * 2 FROM Vorgang WHERE Nummer = 1", {"2|2"}},
    };
    // The cases hold umlauts as UTF-8, hence fromUtf8. A failing case shows its label and the rest
    // still run.
    for (const Case& c : cases)
        EXPECT_EQ(rows(QString::fromUtf8(c.jet)), c.expected) << c.what;
}

TEST_F(SelectTest, NamesExpressionColumnsAsJetDoes) {
    // Only unnamed expressions use up a number, counted from 1000: the fourth column is Expr1001
    // because the plain field and the alias before it take none.
    EXPECT_EQ(query(u"SELECT Nummer, Nummer + 1, Nummer AS Nr, Count(*) FROM Vorgang GROUP BY Nummer"_qs).first(),
              u"Nummer|Expr1000|Nr|Expr1001"_qs);
}

TEST_F(SelectTest, BooleanResultsAreMinusOne) {
    // SQLite's own comparisons give 1 for true; both the function and the comparison must arrive
    // as Jet's -1, with or without an alias.
    EXPECT_EQ(rows(u"SELECT IsNull(Ort), Umsatz > 200 AS Gross FROM Kunden WHERE OPKontoNr = 'K2'"_qs),
              QStringList{u"-1|-1"_qs});
}

TEST_F(SelectTest, TablesOfAnotherFile) {
    // The fixture has a Kunden of its own, so the row 'Alt' proves that the table was read from
    // the other file.
    const QString other = otherFile(u"alt.mdb"_qs,
        u"CREATE TABLE Kunden (OPKontoNr TEXT, Suchname TEXT); INSERT INTO Kunden VALUES ('A1', 'Alt')"_qs);
    EXPECT_EQ(rows(u"SELECT Kunden.Suchname FROM Kunden IN '"_qs + other + u"'"_qs), QStringList{u"Alt"_qs});
    // The path may stand in double quotes as well, and IN comes after the alias, which the WHERE
    // can still use.
    EXPECT_EQ(rows(u"SELECT k.Suchname FROM Kunden AS k IN \""_qs + other + u"\" WHERE k.OPKontoNr = 'A1'"_qs), QStringList{u"Alt"_qs});
}

TEST_F(SelectTest, ParametersAreBound) {
    // SQLite numbers parameters as they appear, so ? is 1 and :min is 2. The translation has to
    // keep both and their order, or the binds below would reach the wrong places.
    const Translation t = translate(u"SELECT Suchname FROM Kunden WHERE OPKontoNr = ? AND Umsatz > :min"_qs, *this);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, t.sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
    // SQLITE_STATIC makes SQLite use the buffer without copying it, which works because a string
    // literal outlives the statement.
    sqlite3_bind_text(stmt, 1, "K2", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, 200);
    // Without a row there is no column to read, so the test ends here if the step yields none.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The column text belongs to the statement and has to be compared before finalize releases it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Schmidt");
    sqlite3_finalize(stmt);
}

} // namespace

} // namespace zarfin::jet::sql::test
