// The line import's rows taken into a stored invoice as its value: priced as
// typed lines, numbered after the stored lines and appended to them; a row of
// a missing article refused and a quantity held to the stock noted, each by
// its file line; a failed write
// leaves the stored lines as they were.
#include "Belegfirma.h"

#include "support/Einfuegesperre.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/ZeilenImportUebernahme.h"

namespace zarfin::test {
namespace {

struct ZeilenImportÜbernahme : Belegfirma {
    // An invoice for K1 with one line A7, stored.
    Beleg rechnung() {
        Beleg beleg = BelegNeu("R", urheber());
        KundeInBelegÜbernehmen(beleg, "K1");
        ArtikelzeileAnfügen(beleg, "A7", 1);
        EXPECT_TRUE(BelegSpeichern(beleg).gespeichert());
        return beleg;
    }
    QStringList gespeicherteZeilen(const Beleg& beleg) {
        return zeilen(QStringLiteral("SELECT ZeilenNr, Zeilenart, ArtikelNr, OrderNr, Bestellmenge, Liefermenge, "
                                     "EinzelPreisNetto, GesamtPreisNetto FROM Vorgangszeilen WHERE VorgangNr = %1 "
                                     "ORDER BY ZeilenNr")
                          .arg(beleg.Nummer()));
    }
};

TEST_F(ZeilenImportÜbernahme, ZeilenWieGetipptAngehängtUndVermerkt) {
    const Beleg beleg = rechnung();
    BestandsVerbuchungAktiv = true;
    // From a file with a header: the rows stood in lines 2 to 4.
    const QList<ImportZeile> import = {{"A19", "O-1", 12, 15.0, 2}, {"X9", "", 2, std::nullopt, 3},
                                       {"A7", "", 3, std::nullopt, 4}};
    const Importbilanz bilanz = ImportzeilenAnfügen(beleg, import, 2);
    EXPECT_EQ(bilanz.Übernommen(), 2);
    EXPECT_EQ(bilanz.Abgewiesen(), 1) << "a line without its article would have no description and no price";
    EXPECT_EQ(bilanz.Meldung("Zeile"),
              "2 Datensätze übernommen, 1 abgewiesen.\r\r"
              "Zeile 2: Artikel A19: Lagerbestand kleiner als die Liefermenge 12, 10 eingesetzt\r"
              "Zeile 3: Artikel X9 ist nicht gespeichert");
    EXPECT_EQ(gespeicherteZeilen(beleg), (QStringList{"1|A|A7|||1|12.5|12.5", "2|A|A19|O-1|15|10|100|1000",
                                                      "3|A|A7|||3|12.5|37.5"}));
}

TEST_F(ZeilenImportÜbernahme, EinFehlerBeimSchreibenLässtDieZeilenWieSieWaren) {
    const Beleg beleg = rechnung();
    const QStringList vorher = gespeicherteZeilen(beleg);
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.ArtikelNr = 'A19'");
    const QList<ImportZeile> import = {{"A7", "", 2, std::nullopt}, {"A19", "", 1, std::nullopt}};
    EXPECT_THROW(ImportzeilenAnfügen(beleg, import, 2), jet::JetError);
    EXPECT_EQ(gespeicherteZeilen(beleg), vorher) << "the row stored before the failure is gone again";
}

} // namespace
} // namespace zarfin::test
