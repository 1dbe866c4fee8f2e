// What the statistics make of a result: column sums and the grand total, the
// comparison footers, the previous-year table and the computed cells.
#include "core/ZahlenFormate.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Workspace.h"
#include "statistics/Umsatztabelle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using jet::Currency;

// Gives each test a fresh Jet database with a single table, so the functions work on real crosstab
// recordsets. A test books sales, opens a crosstab over them and hands the recordset to the
// function that sums its columns or fills the previous-year table. The footer and cell functions
// take plain values and need no recordset. The database is a member declared after the directory,
// so it is destroyed before it.
struct Umsatztabelle : ::testing::Test {
    test::TempDir dir;
    jet::Database db;

    void SetUp() override {
        // Runs before anything is formatted, since the tests compare finished texts such as
        // "10,25".
        ZahlenformateEinrichten();
        db = jet::DBEngine::Workspaces(0).CreateDatabase(dir.file("STAT.MDB"));
        // There are no currency fields here: the amounts are summed as booked, and conversion is
        // left to the statement tests.
        db.Execute("CREATE TABLE Vorgang (KundenNr TEXT(10), Vorgangsdatum DATETIME, GesamtNetto CURRENCY)");
    }
    void TearDown() override { db.Close(); }
    // datum goes into a Jet date literal and is read as month-day-year, so "01-20-2024" is 20
    // January. betrag is placed in the statement unquoted and therefore needs a decimal point.
    void buchen(const QString& kunde, const QString& datum, const QString& betrag) {
        db.Execute("INSERT INTO Vorgang VALUES ('" + kunde + "', #" + datum + "#, " + betrag + ")");
    }
    jet::Recordset öffnen(const QString& sql) { return db.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly); }
    // Row texts of the table, cells joined by "|".
    static QStringList zeilen(const grid::DatenArray& t) {
        QStringList z;
        // The bounds match the arrays the tests create: column 0 is the caption, 1 to 12 the
        // months and 13 the total. A Null cell and an empty text both come out as nothing between
        // the bars.
        for (int r = 0; r <= 3; ++r) {
            QStringList zellen;
            for (int c = 0; c <= 13; ++c) zellen << t.Value(r, c).toString();
            z << zellen.join('|');
        }
        return z;
    }
};

// K1 has 100.5 in 2023 and -20 in 2024, and K2 only 30.25 in 2024. The missing K2 cell for 2023 is
// Null and adds nothing, so the columns give 100.5 and 10.25 and the grand total is 110.75.
TEST_F(Umsatztabelle, ColumnSumsCountNullAsZeroAndLeaveTheHeadingOut) {
    buchen("K1", "01-10-2023", "100.5");
    buchen("K1", "02-10-2024", "-20");
    buchen("K2", "03-10-2024", "30.25");
    jet::Recordset rs = öffnen("TRANSFORM SUM(GesamtNetto) SELECT KundenNr FROM Vorgang GROUP BY KundenNr "
                               "PIVOT Format(Vorgangsdatum, 'yyyy')");
    const Spaltensummen s = SpaltensummenErmitteln(rs);
    // One entry per field, so an index into the sums is also the field's index. The heading keeps
    // its place with a zero. The check stops the test before at() could go out of range.
    ASSERT_EQ(s.summe.size(), 3);
    EXPECT_EQ(s.summe.at(0), Currency());
    EXPECT_EQ(s.summe.at(1), Currency::fromString("100.5"));
    EXPECT_EQ(s.summe.at(2), Currency::fromString("10.25"));
    EXPECT_EQ(s.gesamt, Currency::fromString("110.75"));
    EXPECT_EQ(SummenFuß(s.summe.at(2)), "10,25");
    // A zero sum leaves the footer blank instead of showing 0,00.
    EXPECT_EQ(SummenFuß(Currency()), "");
}

// The percentage is the change divided by the earlier year: 250 of 1000 is +25,00%. An earlier
// year of 0 gives no percentage, as there is nothing to divide by, and equal years leave both
// texts blank.
TEST_F(Umsatztabelle, ComparisonFootersShowOnlyRealChanges) {
    struct Fall {
        const char *vor, *jahr, *änderung, *prozent;
    } fälle[] = {
        {"1000", "1250", "250,00", "+25,00%"},
        {"1000", "800", "-200,00", "-20,00%"},
        {"0", "500", "500,00", ""},
        {"700", "700", "", ""},
        // 0.00004 of the earlier year rounds to 0 at four decimals.
        {"100000", "100004", "4,00", ""},
    };
    for (const Fall& f : fälle) {
        const VergleichsFuß fuß = VergleichsFußZeile(Currency::fromString(f.vor), Currency::fromString(f.jahr));
        EXPECT_EQ(fuß.änderung, f.änderung) << f.vor << " " << f.jahr;
        EXPECT_EQ(fuß.prozent, f.prozent) << f.vor << " " << f.jahr;
    }
}

// January goes from 100 to 150, a change of 50 or 50 percent. February falls from 80 to nothing,
// which is -100. April has no earlier value and so no percentage. The totals 240 and 250 give 10,
// and 10 / 240 is the long fraction in the last cell, since the table holds unrounded numbers.
TEST_F(Umsatztabelle, PreviousYearTableComparesMonthByMonth) {
    buchen("K1", "01-10-2022", "999");  // neither of the two years
    buchen("K1", "01-10-2023", "100");
    buchen("K1", "01-20-2024", "150");
    buchen("K1", "02-10-2023", "80");   // only the earlier year
    buchen("K1", "03-10-2023", "60");   // equal in both years
    buchen("K1", "03-11-2024", "60");
    buchen("K1", "04-11-2024", "40");   // only the later year
    // The fixed month list makes field numbers 1 to 12 match the months, even though only four of
    // them have sales.
    jet::Recordset rs = öffnen("TRANSFORM SUM(GesamtNetto) SELECT Year(Vorgangsdatum) AS Jahr FROM Vorgang "
                               "GROUP BY Year(Vorgangsdatum) PIVOT Month(Vorgangsdatum) IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)");
    grid::DatenArray t(0, 3, 0, 13);
    // Row 2, column 7 is the change for July, a month without sales in either year. If old
    // contents were not cleared, the value would show up in the compared text.
    t.setValue(2, 7, 12345);  // an earlier computation's cell is emptied
    VorjahresTabelleFüllen(t, rs, 2024);
    EXPECT_EQ(zeilen(t).join("\n").toStdString(), QStringList({"2023|100|80|60||||||||||240", "2024|150||60|40|||||||||250",
                                      "Änderung|50|-80||40|||||||||10", "in %|50|-100|||||||||||4.166666666666666"}).join("\n").toStdString());
}

// The recordset has no row for 2023, yet the table still labels that year and leaves its cells
// empty.
TEST_F(Umsatztabelle, PreviousYearTableWithoutEarlierSalesHasNoPercentages) {
    buchen("K1", "05-10-2024", "70");
    jet::Recordset rs = öffnen("TRANSFORM SUM(GesamtNetto) SELECT Year(Vorgangsdatum) AS Jahr FROM Vorgang "
                               "GROUP BY Year(Vorgangsdatum) PIVOT Month(Vorgangsdatum) IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)");
    grid::DatenArray t(0, 3, 0, 13);
    VorjahresTabelleFüllen(t, rs, 2024);
    EXPECT_EQ(zeilen(t).join("\n").toStdString(), QStringList({"2023|||||||||||||", "2024|||||70||||||||70", "Änderung|||||70||||||||70",
                                      "in %|||||||||||||"}).join("\n").toStdString());
    // Without a year nothing is compared and the year rows have no label.
    VorjahresTabelleFüllen(t, rs, std::nullopt);
    // The array still held the figures of the first call, so this also checks that they are
    // removed.
    EXPECT_EQ(zeilen(t).join("\n").toStdString(), QStringList({"|||||||||||||", "|||||||||||||", "Änderung|||||||||||||",
                                      "in %|||||||||||||"}).join("\n").toStdString());
}

// UmsatzZelle returns no value when a column is not computed or the comparison year is missing,
// and a text, possibly empty, when it is.
TEST_F(Umsatztabelle, ComputedCellsByTheirCaption) {
    // Field names and row values run in parallel, with the heading at index 0.
    const QStringList monate{"Kunde", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // 100 + Null + 50.5 gives 150,50, and 150.5 / 600 gives the share +25,08%.
    QVariantList werte{"K1", 100.0, QVariant(), 50.5};
    while (werte.size() < 13) werte << QVariant();
    // A row with fewer values than fields: the missing ones count as nothing.
    const QVariantList leer{"K2"};
    const QStringList jahre{"Kunde", "2023", "2024"};
    const Currency gesamt = Currency::fromInteger(600);
    // vorjahr is the later year of the pair, so 2024 compares the column "2024" with "2023".
    struct Fall {
        QString spalte;
        QVariantList werte;
        QStringList felder;
        Currency gesamt;
        std::optional<int> vorjahr;
        std::optional<QString> text;
    } fälle[] = {
        {"Gesamt", werte, monate, gesamt, {}, "150,50"},
        {"Gesamt", leer, monate, gesamt, {}, "0,00"},
        {"Anteil%", werte, monate, gesamt, {}, "+25,08%"},
        {"Anteil%", leer, monate, gesamt, {}, " "},
        {"Anteil%", werte, monate, Currency(), {}, "150,5"},
        {"Änderung", {"K1", 1000.0, 1250.0}, jahre, {}, 2024, "250,00"},
        {"in %", {"K1", 1000.0, 1250.0}, jahre, {}, 2024, "+25,00%"},
        {"in %", {"K1", 1000.0, 900.0}, jahre, {}, 2024, "-10,00%"},
        {"Änderung", {"K1", 700.0, 700.0}, jahre, {}, 2024, ""},
        {"in %", {"K1", QVariant(), 300.0}, jahre, {}, 2024, ""},
        {"Änderung", {"K1", QVariant(), 300.0}, jahre, {}, 2024, "300,00"},
        // The previous year has no column, or only one year is there.
        {"Änderung", {"K1", 300.0, 1.0}, {"Kunde", "2024", "2025"}, {}, 2024, ""},
        {"in %", {"K1", 300.0}, {"Kunde", "2024"}, {}, 2024, ""},
        {"Änderung", {"K1", 1000.0, 1250.0}, jahre, {}, std::nullopt, std::nullopt},
        {"Umsatz", {"K1", 1000.0}, {"Kunde", "Umsatz"}, {}, 2024, std::nullopt},
    };
    // The comparison is between optionals, so an empty text and no value are told apart.
    for (const Fall& f : fälle)
        EXPECT_EQ(UmsatzZelle(f.spalte, f.werte, f.felder, f.gesamt, f.vorjahr), f.text) << f.spalte.toStdString();
}

} // namespace
} // namespace zarfin
