// Field names with a blank and with "]", as a layout names them, through the
// filter row and the heading sort into real queries.
#include "platform/jet/Constants.h"
#include "support/GridTabellen.h"
#include "support/TempDir.h"
#include "ui/GridFilter.h"
#include "ui/GridSortierung.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// The table name has a blank as well, so it needs its brackets even in the base statement.
const QString kBasis = "SELECT * FROM [Lfd Liste]";

class GridNamenTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::DBEngine::Workspaces(0).CreateDatabase(dir.file("NAMEN.MDB"));
        test::namenTabelle(db);
        spalten.columns.resize(3);
        // Only this column carries a table tag. A sort on it is therefore reported with the table
        // in front, while one on "Preis]alt" gives the bare field name.
        spalten.columns[0].dataField = "Lfd Nr";
        spalten.columns[0].tableTag = "Lfd Liste";
        spalten.columns[1].dataField = "Preis]alt";
        spalten.columns[2].dataField = "Name";
    }
    // The names of the rows the statement returns, in order.
    QStringList namen(const QString& sql) {
        QStringList liste;
        for (jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
            liste << rs.value("Name").toString();
        return liste;
    }
    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file.
    test::TempDir dir;
    jet::Database db;
    grid::ColumnSet spalten;
};

TEST_F(GridNamenTest, HeadingSortOnOddNamesRunsAndSorts) {
    QString feld = "Name", richtung = "ASC";
    // Field and direction are passed in and updated. The first click on column 1 replaces "Name"
    // and sorts ascending; the second click on the same column turns the direction round, hence
    // the reversed row order. A "]" inside brackets has to be doubled, so Preis]alt becomes
    // [Preis]]alt].
    ASSERT_TRUE(GridKopfKlick(spalten, 1, jet::dbCurrency, feld, richtung));
    EXPECT_EQ(feld, "Preis]alt");
    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, feld, richtung), kBasis + " ORDER BY [Preis]]alt] ASC");
    EXPECT_EQ(namen(SortierteAbfrage(kBasis, spalten, feld, richtung)), QStringList({"Bert", "Dora", "Cora", "Anna"}));
    ASSERT_TRUE(GridKopfKlick(spalten, 1, jet::dbCurrency, feld, richtung));
    EXPECT_EQ(namen(SortierteAbfrage(kBasis, spalten, feld, richtung)), QStringList({"Anna", "Cora", "Dora", "Bert"}));

    // The sort read back from the layout carries the table tag.
    spalten.columns[0].headingStyle = grid::styles::Ascending;
    // Puts column 1 back to the plain heading, so that column 0 is the only one whose style names
    // a sort.
    spalten.columns[1].headingStyle = grid::styles::Heading;
    GridSortierungAnzeigen(spalten, feld, richtung);
    EXPECT_EQ(feld, "Lfd Liste.Lfd Nr");
    // Table and field are bracketed separately around the dot.
    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, feld, richtung), kBasis + " ORDER BY [Lfd Liste].[Lfd Nr] ASC");
    // The sort is by number, not by text: the filter test shows that the numbers of Anna and Cora
    // both begin with 1, yet Cora comes last.
    EXPECT_EQ(namen(SortierteAbfrage(kBasis, spalten, feld, richtung)), QStringList({"Anna", "Bert", "Dora", "Cora"}));

    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, "[Lfd Nr] * -1", ""), kBasis + " ORDER BY [Lfd Nr] * -1")
        << "a sort expression is Jet SQL and stays as written";
    // Without a field there is no ORDER BY at all, whatever the direction says.
    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, "", "ASC"), kBasis);
    // A plain name stays without brackets, and the direction comes out in upper case.
    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, "Name", "desc"), kBasis + " ORDER BY Name DESC");
    EXPECT_EQ(SortierteAbfrage(kBasis, spalten, "Name", "ASC; DROP TABLE Liste"), kBasis + " ORDER BY Name")
        << "only a direction follows the field";
}

TEST_F(GridNamenTest, FilterRowOnOddNamesRunsAndFilters) {
    const jet::Recordset satz = db.OpenRecordset(kBasis, jet::dbOpenDynaset);
    struct Fall {
        // Each text matches the beginning of a value, and several columns are joined by AND: "1"
        // on Lfd Nr finds Anna and Cora, and "3" on the price then leaves Anna.
        QList<FilterSpalte> filter;
        QString bedingung;
        QStringList namen;
    } fälle[] = {
        {{{"Lfd Nr", "1"}}, "([Lfd Liste].[Lfd Nr] LIKE '1*')", {"Anna", "Cora"}},
        {{{"Preis]alt", "2"}}, "([Lfd Liste].[Preis]]alt] LIKE '2*')", {"Cora"}},
        {{{"Lfd Nr", "1"}, {"Preis]alt", "3"}}, "([Lfd Liste].[Lfd Nr] LIKE '1*' AND [Lfd Liste].[Preis]]alt] LIKE '3*')", {"Anna"}},
    };
    for (const Fall& f : fälle) {
        // The filter entries name no table; the [Lfd Liste] in front of each field is taken from
        // the recordset.
        const QString bedingung = GridFilterBedingung(f.filter, satz);
        EXPECT_EQ(bedingung, f.bedingung);
        // The condition is added first, because SortierteAbfrage puts ORDER BY at the very end.
        EXPECT_EQ(namen(SortierteAbfrage(kBasis + " WHERE " + bedingung, spalten, "Lfd Nr", "ASC")), f.namen) << f.bedingung.toStdString();
    }
}

} // namespace
} // namespace zarfin
