// Crosstabs (TRANSFORM ... PIVOT) through the engine: the rows, columns, Null
// cells and field types a recordset shows, and TOP with ties, on a small company.
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::jet::test {

namespace {

// Builds a small company database for each test, opens crosstabs on it and compares what the
// recordset shows. SetUp() writes the customers and transactions that the expected sums come from,
// so changing a row there shifts figures in several tests. table() turns a whole result into text
// lines, headings first, while types() reads just the field types. Tests that need more rows add
// them before opening, except the requery test, which adds one while its recordset is open.
class CrosstabTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = DBEngine::Workspaces(0).CreateDatabase(dir.file(u"FIRMA.MDB"_qs));
        db.Execute(u"CREATE TABLE Kunden (OPKontoNr TEXT(10), Suchname TEXT(30))"_qs);
        db.Execute(u"CREATE TABLE Vorgang (Nummer LONG, KundenNr TEXT(10), Vorgangsart TEXT(1), "
                   "Vorgangsdatum DATETIME, GesamtNetto CURRENCY, Menge DOUBLE)"_qs);
        for (const char* row : {"'K1', 'Müller'", "'K2', 'Schmidt'", "'K3', NULL"})
            db.Execute(u"INSERT INTO Kunden VALUES ("_qs + QString::fromUtf8(row) + u')');
        // The rows hold the edge cases: row 3 has a time of day, row 5 spells its customer "k1",
        // and row 6 has no date. By customer and year they sum to 100 and 200 + 10 = 210 for K1,
        // -50 + 75 = 25 for K2, and 7 without a year for K3.
        for (const char* row : {"1, 'K1', 'R', #03-15-2023#, 100, 1.5", "2, 'K1', 'R', #02-29-2024#, 200, 2",
                                "3, 'K2', 'G', #02-29-2024 10:30:00#, -50, 1", "4, 'K2', 'R', #12-01-2024#, 75, 3",
                                "5, 'k1', 'R', #12-31-2024#, 10, 1", "6, 'K3', 'A', NULL, 7, 1"})
            db.Execute(u"INSERT INTO Vorgang VALUES ("_qs + QString::fromUtf8(row) + u')');
    }
    void TearDown() override { db.Close(); }

    // The field names, then each row's values joined by "|", Null as "<null>".
    QStringList table(const QString& jet) {
        Recordset rs = db.OpenRecordset(jet, dbOpenDynaset, dbReadOnly);
        QStringList lines;
        QStringList names;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            names << rs.Fields()[i].Name();
        lines << names.join(u'|');
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const QVariant v = rs.value(i);
                // A Null would turn into an empty string through toString() and look like empty
                // text, so it gets a mark of its own.
                values << (v.isNull() ? u"<null>"_qs : v.toString());
            }
            lines << values.join(u'|');
        }
        return lines;
    }

    // The type codes in field order, row headings first. They come from the field list alone,
    // without stepping through rows.
    QList<int> types(const QString& jet) {
        Recordset rs = db.OpenRecordset(jet, dbOpenDynaset, dbReadOnly);
        QList<int> result;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            result << rs.Fields()[i].Type();
        return result;
    }

    // Declared before db and so destroyed after it: the folder outlives the handle on the file
    // inside it.
    zarfin::test::TempDir dir;
    Database db;
};

// In Jet, + with a Null operand gives Null, so IIF swaps a missing name for '' and K3 still gets
// the heading "K3 ". The period test replaces the exact texts "'yyyy')" and "GROUP BY" in this
// statement, so keep their spelling and case.
const QString kByYear = u"TRANSFORM SUM(Vorgang.GesamtNetto) AS Umsatz SELECT (Trim(OPKontoNr) + ' ' + IIF(ISNULL(Suchname), '', "
                        "Suchname)) AS Kunde FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = Vorgang.KundenNr "
                        "GROUP BY Kunden.OPKontoNr, Kunden.Suchname Pivot Format(Vorgang.Vorgangsdatum, 'yyyy')"_qs;

TEST_F(CrosstabTest, RowsPerGroupColumnsPerValueNullWhereNothingFalls) {
    // Without a year condition the transaction without a date makes the column "<>";
    // "k1" and "K1" are one customer, as Jet compares text.
    EXPECT_EQ(table(kByYear), (QStringList{u"Kunde|<>|2023|2024"_qs, u"K1 Müller|<null>|100|210"_qs,
                                           u"K2 Schmidt|<null>|<null>|25"_qs, u"K3 |7|<null>|<null>"_qs}));
    // The joined row heading is an expression and reports type 0. The value columns take the type
    // of GesamtNetto.
    EXPECT_EQ(types(kByYear), (QList<int>{0, dbCurrency, dbCurrency, dbCurrency}));
}

TEST_F(CrosstabTest, FieldTypesFollowTheAggregateAndTheHeadings) {
    // The data holds the kinds A, G and R, hence three value columns after the row headings. Sum
    // keeps the Double of Menge, whereas Count below gives Long whatever it counts.
    EXPECT_EQ(types(u"TRANSFORM Sum(Menge) SELECT Year(Vorgangsdatum) AS Jahr, KundenNr FROM Vorgang "
                    "GROUP BY Year(Vorgangsdatum), KundenNr PIVOT Vorgangsart"_qs),
              (QList<int>{dbInteger, dbText, dbDouble, dbDouble, dbDouble}));
    EXPECT_EQ(types(u"TRANSFORM Count(*) SELECT KundenNr FROM Vorgang GROUP BY KundenNr PIVOT Vorgangsart"_qs),
              (QList<int>{dbText, dbLong, dbLong, dbLong}));
    // An expression converted to a type sums in that type.
    EXPECT_EQ(types(u"TRANSFORM Sum(CCur(IIf(Menge > 1, Menge * 2, Menge))) SELECT KundenNr FROM Vorgang "
                    "GROUP BY KundenNr PIVOT Vorgangsart"_qs),
              (QList<int>{dbText, dbCurrency, dbCurrency, dbCurrency}));
    // So does a sum converted as a whole.
    EXPECT_EQ(types(u"TRANSFORM CCur(Sum(IIf(Menge > 1, Menge * 2, Menge))) SELECT KundenNr FROM Vorgang "
                    "GROUP BY KundenNr PIVOT Vorgangsart"_qs),
              (QList<int>{dbText, dbCurrency, dbCurrency, dbCurrency}));
}

TEST_F(CrosstabTest, AnInListGivesItsColumnsInItsOrder) {
    const QStringList result = table(
        u"TRANSFORM SUM(Vorgang.GesamtNetto) AS Umsatz SELECT YEAR(Vorgang.Vorgangsdatum) as Jahr FROM Vorgang "
        "WHERE (Vorgang.Vorgangsart = 'R' OR Vorgang.Vorgangsart = 'G') GROUP BY Year(Vorgang.Vorgangsdatum) "
        "PIVOT Month(Vorgang.Vorgangsdatum) IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)"_qs);
    // The listed months keep their numeric order, and months without data still get a column.
    // February 2024 is 200 - 50 = 150, December 75 + 10 = 85. Row 6 is of kind A and falls to the
    // WHERE, so no row without a year appears.
    EXPECT_EQ(result, (QStringList{u"Jahr|1|2|3|4|5|6|7|8|9|10|11|12"_qs,
                                   u"2023|<null>|<null>|100|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"_qs,
                                   u"2024|<null>|150|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|85"_qs}));
    // A value the list leaves out makes no column; its row stays.
    EXPECT_EQ(table(u"TRANSFORM Sum(GesamtNetto) SELECT KundenNr FROM Vorgang WHERE Nummer < 5 GROUP BY KundenNr "
                    "PIVOT Vorgangsart IN ('G', 'X')"_qs),
              (QStringList{u"KundenNr|G|X"_qs, u"K1|<null>|<null>"_qs, u"K2|-50|<null>"_qs}));
    // Null in the list takes the cells without a value.
    EXPECT_EQ(table(u"TRANSFORM Sum(GesamtNetto) SELECT KundenNr FROM Vorgang WHERE Nummer <> 5 GROUP BY KundenNr "
                    "PIVOT Format(Vorgangsdatum, 'yyyy') IN (Null, '2024')"_qs),
              (QStringList{u"KundenNr|<>|2024"_qs, u"K1|<null>|200"_qs, u"K2|<null>|25"_qs, u"K3|7|<null>"_qs}));
}

TEST_F(CrosstabTest, FoundColumnsAreSortedAsText) {
    // The months found are 2, 3 and 12; as text "12" comes before "2". Leaving out row 6 avoids a
    // "<>" column.
    EXPECT_EQ(table(u"TRANSFORM Sum(GesamtNetto) SELECT KundenNr FROM Vorgang WHERE Nummer < 6 GROUP BY KundenNr "
                    "PIVOT Month(Vorgangsdatum)"_qs)
                  .first(),
              u"KundenNr|12|2|3"_qs);
}

TEST_F(CrosstabTest, PeriodPatternsGiveJetsColumns) {
    const struct {
        const char* pattern;
        QString columns;
    } cases[] = {
        {"'yyyy\\/\\Q\\u\\a\\r\\t\\a\\l\\:q'", u"Kunde|2023/Quartal:1|2024/Quartal:1|2024/Quartal:4"_qs},
        {"'yyyy\\/mm\\-mmm'", u"Kunde|2023/03-Mrz|2024/02-Feb|2024/12-Dez"_qs},
        // Jet's week starts on Sunday and week 1 holds 1 January: 31 December 2024 is week 53.
        {"'yyyy\\/K\\W\\:ww'", u"Kunde|2023/KW:11|2024/KW:49|2024/KW:53|2024/KW:9"_qs},
        {"'yyyy\\/\\M\\o\\n\\-\\T\\a\\g\\:mm\\-dd'", u"Kunde|2023/Mon-Tag:03-15|2024/Mon-Tag:02-29|2024/Mon-Tag:12-01|2024/Mon-Tag:12-31"_qs},
    };
    for (const auto& c : cases) {
        QString statement = kByYear;
        statement.replace(u"'yyyy')"_qs, QString::fromUtf8(c.pattern) + u')');
        // Row 6 has no date, so the comparison drops it, and with it the "<>" column that the
        // expected headings leave out.
        statement.replace(u"GROUP BY"_qs, u"WHERE Vorgangsdatum > #01-01-2000# GROUP BY"_qs);
        EXPECT_EQ(table(statement).first(), c.columns) << c.pattern;
    }
}

TEST_F(CrosstabTest, RowHeadingsThatSumTakeEveryColumn) {
    // Gesamt is summed per row over all kinds, not per column: K2 gets -50 + 75 = 25 beside its
    // separate G and R cells.
    EXPECT_EQ(table(u"TRANSFORM Sum(GesamtNetto) SELECT KundenNr, Sum(GesamtNetto) AS Gesamt FROM Vorgang "
                    "WHERE Nummer < 5 GROUP BY KundenNr PIVOT Vorgangsart"_qs),
              (QStringList{u"KundenNr|Gesamt|G|R"_qs, u"K1|300|<null>|300"_qs, u"K2|25|-50|75"_qs}));
}

TEST_F(CrosstabTest, MoreThan255FieldsFailWith3190) {
    db.Execute(u"CREATE TABLE Tage (Tag LONG, Betrag CURRENCY)"_qs);
    DBEngine::Workspaces(0).BeginTrans();
    // Tags 0 to 253 make 254 columns, and the single row heading brings the result to exactly 255
    // fields, the most that may open. Every Betrag is 1, so there is just one row. Tag 254, added
    // later, makes the 256th field.
    for (int tag = 0; tag < 254; ++tag) db.Execute(u"INSERT INTO Tage VALUES (?, 1)"_qs, 0, {tag});
    DBEngine::Workspaces(0).CommitTrans();
    const QString crosstab = u"TRANSFORM Sum(Betrag) SELECT Betrag FROM Tage GROUP BY Betrag PIVOT Tag"_qs;
    EXPECT_EQ(types(crosstab).size(), 255);
    db.Execute(u"INSERT INTO Tage VALUES (254, 1)"_qs);
    try {
        // The error must come from opening itself, before any row is read. If it opens, FAIL()
        // ends the test.
        db.OpenRecordset(crosstab, dbOpenDynaset, dbReadOnly);
        FAIL() << "more than 255 fields opened";
    } catch (const JetError& e) {
        EXPECT_EQ(e.number(), 3190);
    }
}

TEST_F(CrosstabTest, RequeryReadsTheNewCells) {
    Recordset rs = db.OpenRecordset(kByYear, dbOpenDynaset, dbReadOnly);
    db.Execute(u"INSERT INTO Vorgang VALUES (7, 'K2', 'R', #06-01-2023#, 5, 1)"_qs);
    // Requery starts again at the first row, K1, so one MoveNext reaches K2 with its new 5. The
    // column 2023 was already there through K1.
    rs.Requery();
    rs.MoveNext();
    EXPECT_EQ(rs.value(u"2023"_qs).toDouble(), 5.0);
    EXPECT_FALSE(rs.Updatable());
    // A scan reads the same cells as the rows, empty ones as Null, in the columns asked for.
    QStringList scanned;
    // The numbers are field positions in the order wanted: 2024, the heading, then "<>". The scan
    // begins at K1 although the recordset stands on K2.
    rs.ScanColumns({3, 0, 1}, [&](const QVariantList& values) {
        QStringList line;
        for (const QVariant& v : values) line << (v.isNull() ? u"<null>"_qs : v.toString());
        scanned << line.join(u'|');
    });
    EXPECT_EQ(scanned, (QStringList{u"210|K1 Müller|<null>"_qs, u"25|K2 Schmidt|<null>"_qs, u"<null>|K3 |7"_qs}));
}

TEST_F(CrosstabTest, TopTakesTheRowsThatTieWithTheLast) {
    db.Execute(u"INSERT INTO Vorgang VALUES (7, 'K3', 'R', #06-01-2023#, 18, 1)"_qs);
    // K2 and K3 both come to 25.
    EXPECT_EQ(table(u"SELECT Top 2 (Trim(OPKontoNr) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Kunde, "
                    "SUM(Vorgang.GesamtNetto) AS Umsatz FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = "
                    "Vorgang.KundenNr GROUP BY Kunden.OPKontoNr, Kunden.Suchname ORDER BY SUM(Vorgang.GesamtNetto) DESC"_qs)
                  .size() - 1,
              3);
}

} // namespace

} // namespace zarfin::jet::test
