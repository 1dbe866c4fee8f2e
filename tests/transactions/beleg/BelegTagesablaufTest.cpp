// A day's documents without a window: a quote typed by article number goes to
// order, delivery note and invoice, each saved; the invoice is posted (stock,
// revenue, open amount, journal row) and its posting reversed, which gives
// every value back.
#include "Belegfirma.h"

#include "posting/BelegVerbuchen.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangKopieren.h"

namespace zarfin::test {
namespace {

struct Tagesablauf : Belegfirma {
    void SetUp() override {
        Belegfirma::SetUp();
        BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = true;
    }
    Beleg umgewandelt(const Beleg& quelle, const char* zielart) {
        Beleg neu = BelegUmwandlung(quelle, zielart, false, false, AktuelleBerechnungseinstellungen(), urheber());
        const Belegspeicherung e = BelegSpeichern(neu);
        EXPECT_TRUE(e.gespeichert()) << zielart << ": " << e.fehlertext.toStdString();
        return neu;
    }
    // What a posting changes, row by row.
    QStringList stand() {
        return zeilen("SELECT Nummer, Bestand, Umsatz, UmsatzinStück FROM Artikel ORDER BY Nummer") +
               zeilen("SELECT OPKontoNr, Umsatz, OPBetrag FROM Kunden ORDER BY OPKontoNr") +
               zeilen("SELECT VorgangNr, IdentNr, GesamtBrutto, Rest FROM Rechnungsbuch") +
               zeilen("SELECT Nummer, Verbucht FROM Vorgang ORDER BY Nummer") +
               zeilen("SELECT VorgangNr, ZeilenNr, ZeileVerbucht FROM Vorgangszeilen ORDER BY VorgangNr, ZeilenNr");
    }
};

TEST_F(Tagesablauf, AngebotBisRechnungVerbuchtUndZurückgenommen) {
    const Belegfall& fall = Belegfälle()[0];
    Beleg angebot = getippt(fall, "N");
    ASSERT_TRUE(BelegSpeichern(angebot).gespeichert());
    EXPECT_EQ(angebot.IdentNr(), "1");

    const Beleg auftrag = umgewandelt(angebot, "A");
    const Beleg schein = umgewandelt(auftrag, "L");
    Beleg rechnung = umgewandelt(schein, "R");
    EXPECT_EQ(wert("SELECT LSEinfügung FROM Vorgang WHERE Nummer = " + QString::number(schein.Nummer())), true);
    EXPECT_EQ(anzahl("Vorgang"), 4);
    for (const Beleg* b : std::initializer_list<const Beleg*>{&angebot, &auftrag, &schein, &rechnung}) {
        SCOPED_TRACE(b->Vorgangsart().toStdString());
        EXPECT_EQ(b->IdentNr(), "1") << "each kind counts on its own";
        EXPECT_DOUBLE_EQ(b->kopf.value("GesamtBrutto").toDouble(), fall.brutto);
        EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = " + QString::number(b->Nummer())), 3);
    }

    const QStringList vorher = stand();
    ASSERT_TRUE(BelegVerbuchen(rechnung, false).istErledigt());
    EXPECT_TRUE(rechnung.kopf.value("Verbucht").toBool());
    EXPECT_EQ(zeilen("SELECT Nummer, Bestand, UmsatzinStück FROM Artikel ORDER BY Nummer"),
              (QStringList{"A19|8|2", "A7|46|4"}));
    EXPECT_DOUBLE_EQ(wert("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'").toDouble(), fall.brutto);
    EXPECT_DOUBLE_EQ(wert("SELECT Umsatz FROM Kunden WHERE OPKontoNr = 'K1'").toDouble(), fall.netto);
    EXPECT_EQ(zeilen("SELECT VorgangNr, IdentNr, GesamtBrutto, Rest FROM Rechnungsbuch"),
              QStringList{QString::number(rechnung.Nummer()) + "|1|267.7|267.7"});

    ASSERT_TRUE(BelegVerbuchen(rechnung, true).istErledigt());
    EXPECT_FALSE(rechnung.kopf.value("Verbucht").toBool());
    EXPECT_EQ(stand(), vorher);
}

} // namespace
} // namespace zarfin::test
