#include "core/Suchkriterien.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(Suchhilfen, DatesNamesAndClearing) {
    EXPECT_EQ(SqlDatum(QDate(2024, 3, 5)), "#03-05-2024#");
    EXPECT_EQ(SqlDatum(QDate(2024, 12, 31)), "#12-31-2024#");
    EXPECT_EQ(SqlNameKlammern("Kunden.Suchname"), "Kunden.[Suchname]");
    EXPECT_EQ(SqlNameKlammern("Lfd Nr"), "[Lfd Nr]");
    EXPECT_EQ(SqlNameKlammern("Suchname"), "Suchname");

    SuchZustand z{3, 2, QString("x"), "Ort = 'Bonn'", true};
    SuchZustandLeeren(z);
    EXPECT_EQ(z.SuchArt, 3);
    EXPECT_EQ(z.Suchunterart, 0);
    EXPECT_EQ(z.Suchwert, QVariant(QString()));
    EXPECT_EQ(z.suchsql, "");
    EXPECT_FALSE(z.SuchVolltextForm);
}
