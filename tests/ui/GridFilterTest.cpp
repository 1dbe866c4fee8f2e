/*
 * Checks how the texts typed into a grid's filter row become one SQL condition. The filter looks
 * up each column in the open recordset to find its source table and type, and joins the usable
 * parts with AND. Some tests compare the condition as text, others run it and count the records
 * found.
 */
#include "support/GridTabellen.h"
#include "support/TempDir.h"
#include "ui/GridFilter.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

class GridFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::gridTabellen(dir.file("FIRMA.MDB"));
        // The query mixes fields of two tables, Aktiv without a table name and the computed
        // Doppelt. The filter has to name the table for Aktiv itself, and leaves Doppelt out
        // because it belongs to none.
        satz = db.OpenRecordset("SELECT Kunden.Suchname, Vorgang.*, Aktiv, GesamtNetto * 2 AS Doppelt FROM Vorgang INNER JOIN Kunden "
                                "ON Kunden.OPKontoNr = Vorgang.KundenNr",
                                jet::dbOpenDynaset);
    }
    // The condition runs against Kunden alone, so it may name fields of that table only.
    qint64 treffer(const QString& bedingung) {
        return db.OpenRecordset("SELECT * FROM Kunden WHERE " + bedingung, jet::dbOpenDynaset).RecordCount();
    }
    test::TempDir dir;
    jet::Database db;
    jet::Recordset satz;
};

// Input that gives no usable value, such as the date 31.02.2024 or blanks alone, drops its column
// instead of failing, and with no column left the condition is empty. Leading blanks before a text
// are kept.
TEST_F(GridFilterTest, ConditionPerColumnType) {
    struct Fall {
        QList<FilterSpalte> spalten;
        QString bedingung;
    } fälle[] = {
        {{{"Suchname", "Mü"}, {"VorgangsDatum", "12.03.2024"}},
         "(Kunden.[Suchname] LIKE 'Mü*' AND Vorgang.[VorgangsDatum] = #03-12-2024#)"},
        {{{"Suchname", "  "}, {"IdentNr", ""}}, ""},
        {{{"Suchname", "  Mü"}}, "(Kunden.[Suchname] LIKE '  Mü*')"},
        {{{"GesamtNetto", "1"}}, "(Vorgang.[GesamtNetto] LIKE '1*')"},
        {{{"Aktiv", "0"}}, "(Kunden.[Aktiv] = False)"},
        {{{"Aktiv", "Wahr"}, {"Nummer", "2"}}, "(Kunden.[Aktiv] = True AND Vorgang.[Nummer] LIKE '2*')"},
        {{{"Aktiv", "vielleicht"}, {"VorgangsDatum", "31.02.2024"}}, ""},
        {{{"Doppelt", "2"}, {"Unbekannt", "x"}}, ""},
        {{{"Suchname", "O'B"}}, "(Kunden.[Suchname] LIKE 'O''B*')"},
    };
    for (const Fall& f : fälle) EXPECT_EQ(GridFilterBedingung(f.spalten, satz), f.bedingung) << f.bedingung.toStdString();
}

// A Yes/No column reads a number as every input does; what is no German number
// ("0.125" is no 125, "1e3" no thousand) is no truth value either.
TEST_F(GridFilterTest, AYesNoColumnReadsGermanNumbers) {
    const std::pair<const char*, const char*> fälle[] = {
        {"1.000", "(Kunden.[Aktiv] = True)"}, {"1,5", "(Kunden.[Aktiv] = True)"}, {"0,0", "(Kunden.[Aktiv] = False)"},
        {"-2", "(Kunden.[Aktiv] = True)"},    {"0.125", ""},                       {"1e3", ""},
        {"12.5", ""},
    };
    for (const auto& [text, bedingung] : fälle)
        EXPECT_EQ(GridFilterBedingung({{"Aktiv", text}}, satz), QString::fromUtf8(bedingung)) << text;
}

TEST_F(GridFilterTest, TypedApostropheMatchesItselfAndTypedWildcardsStay) {
    EXPECT_EQ(treffer(GridFilterBedingung({{"Suchname", "O'Brien"}}, satz)), 1);
    EXPECT_EQ(treffer(GridFilterBedingung({{"Suchname", "*söhne"}}, satz)), 1) << "a leading * finds the text anywhere";
    EXPECT_EQ(treffer(GridFilterBedingung({{"Suchname", "mü"}}, satz)), 2);
}

} // namespace
} // namespace zarfin
