/*
 * Runs JahresumsatzUmstellen() against an open company database and compares Umsatz and
 * UmsatzVorjahr of customers and articles before and after its question is answered. SetUp() fills
 * both tables, umsätze() reads them back as one list, and each test queues its answer in `d`
 * before the call.
 */
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "posting/JahresumsatzUmstellen.h"
#include "support/OffeneFirma.h"

namespace zarfin::test {
namespace {

struct Jahresumsatz : OffeneFirma {
    QStringList umsätze()
    {
        QStringList ergebnis;
        for (const char* abfrage : {"SELECT OPKontoNr, Umsatz, UmsatzVorjahr FROM Kunden ORDER BY OPKontoNr",
                                    "SELECT Nummer, Umsatz, UmsatzVorjahr FROM Artikel ORDER BY Nummer"}) {
            jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                ergebnis << rs.value(0).toString() + "|" + rs.value(1).toString() + "|" + rs.value(2).toString();
        }
        return ergebnis;
    }
    void SetUp() override
    {
        OffeneFirma::SetUp();
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Umsatz, UmsatzVorjahr) VALUES ('K1', 1000, 500)");
        HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('K2')");
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Umsatz) VALUES ('A1', 70.25)");
    }
};

TEST_F(Jahresumsatz, AddsTheYearToThePreviousYearTwiceWithoutChange)
{
    // K1 shows the sum: 1000 + 500 becomes 1500 and the year drops to 0. K2 and A1 start with
    // amounts left out of the INSERT, which must count as 0.
    const QStringList danach{"K1|0|1500", "K2|0|0", "A1|0|70.25"};
    // The second run adds a year of 0, so the same list must come out again.
    for (int lauf = 0; lauf < 2; ++lauf) {
        d->answer(dialogs::Answer::Yes);
        JahresumsatzUmstellen();
        EXPECT_EQ(umsätze(), danach) << lauf;
    }
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie für die aktuelle Datenbank:\r\r" + firma +
                                      "\r\rjetzt die Umsatzwerte umstellen?\r\r"
                                      "(Jahresumsatz dem Vorjahresumsatz hinzuaddieren, Jahresumsatz auf Null)");
}

TEST_F(Jahresumsatz, NoChangesNothing)
{
    const QStringList vorher = umsätze();
    d->answer(dialogs::Answer::No);
    JahresumsatzUmstellen();
    EXPECT_EQ(umsätze(), vorher);
    EXPECT_EQ(d->shown().size(), 1u);
}

} // namespace
} // namespace zarfin::test
