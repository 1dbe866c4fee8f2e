// The sales statistics over a customer with a euro and a dollar invoice: on
// every basis and form the amounts are summed in euros, each converted with
// its document's rate, and only the pieces are counted as they stand.
#include "platform/jet/Recordset.h"
#include "statistics/UmsatzAbfrage.h"
#include "support/OffeneFirma.h"
#include "support/ZweiWaehrungen.h"

namespace zarfin::test {
namespace {

using Umsatzwährung = OffeneFirma;

TEST_F(Umsatzwährung, JedeBasisSummiertInDerHauptwährung) {
    ZweiWährungenAnlegen();
    const struct {
        Datenbasis basis;
        bool menge;
        double erwartet;
    } fälle[] = {
        {Datenbasis::KundenVorgang, false, 200},
        {Datenbasis::KundenRechnung, false, 200},
        {Datenbasis::Artikel, false, 200},
        {Datenbasis::Artikel, true, 3},
    };
    for (const auto& f : fälle) {
        UmsatzAuswahl a;
        a.basis = f.basis;
        a.ArtikelalsMenge = f.menge;
        const QString fall = QString::number(int(f.basis)) + (f.menge ? " Stück" : "");
        a.form = Anzeigeform::TopX;
        jet::Recordset rangliste = HauptDatenbank.OpenRecordset(UmsatzSQL(a).sql, jet::dbOpenSnapshot);
        ASSERT_FALSE(rangliste.Eof()) << fall.toStdString();
        EXPECT_DOUBLE_EQ(rangliste.value("Umsatz").toDouble(), f.erwartet) << fall.toStdString();
        a.form = Anzeigeform::Summierung;
        jet::Recordset monate = HauptDatenbank.OpenRecordset(UmsatzSQL(a).sql, jet::dbOpenSnapshot);
        ASSERT_FALSE(monate.Eof()) << fall.toStdString();
        EXPECT_DOUBLE_EQ(monate.value("12").toDouble(), f.erwartet) << fall.toStdString();
    }
}

} // namespace
} // namespace zarfin::test
