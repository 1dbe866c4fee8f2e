// A day's documents without a window: a quote typed by article number goes to
// order, delivery note and invoice, each saved; the invoice is posted (stock,
// revenue, open amount, journal row) and its posting reversed, which gives
// every value back.
#include "Belegfirma.h"

#include "posting/BelegVerbuchen.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangKopieren.h"

namespace zarfin::test {
namespace {

// Follows documents through conversion, posting and reversal against a real database. The fixture
// turns on the stock and revenue postings; umgewandelt converts a document and saves the result,
// and stand takes a snapshot of the tables a posting touches. Comparing two snapshots shows that a
// reversal, or a save whose posting fails, leaves no trace. A document is saved before it is
// posted, except where BelegSpeichernUndVerbuchen does both in one go.
struct Tagesablauf : Belegfirma {
    void SetUp() override {
        Belegfirma::SetUp();
        BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = true;
    }
    // Returns the new document after its save, so it already carries its number and can serve as
    // the next source. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    Beleg umgewandelt(const Beleg& quelle, const char* zielart) {
        Beleg neu = BelegUmwandlung(quelle, zielart, false, false, AktuelleBerechnungseinstellungen(), urheber());
        const Belegspeicherung e = BelegSpeichern(neu);
        EXPECT_TRUE(e.gespeichert()) << zielart << ": " << e.fehlertext.toStdString();
        return neu;
    }
    // What a posting changes, row by row.
    QStringList stand() {
        // The queries that may give several rows are sorted, so two snapshots differ only if
        // values differ and not because rows came in another order.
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
    // Saving the invoice must also mark the delivery note it came from as taken over.
    EXPECT_EQ(wert("SELECT LSEinfügung FROM Vorgang WHERE Nummer = " + QString::number(schein.Nummer())), true);
    EXPECT_EQ(anzahl("Vorgang"), 4);
    for (const Beleg* b : std::initializer_list<const Beleg*>{&angebot, &auftrag, &schein, &rechnung}) {
        SCOPED_TRACE(b->Vorgangsart().toStdString());
        EXPECT_EQ(b->IdentNr(), "1") << "each kind counts on its own";
        EXPECT_DOUBLE_EQ(b->kopf.value("GesamtBrutto").toDouble(), fall.brutto);
        EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = " + QString::number(b->Nummer())), 3);
    }

    // Taken after the four saves, so the comparison at the end covers only the posting and its
    // reversal.
    const QStringList vorher = stand();
    ASSERT_TRUE(BelegVerbuchen(rechnung, false).istErledigt());
    EXPECT_TRUE(rechnung.kopf.value("Verbucht").toBool());
    // From a stock of 10 and 50 the invoice takes 2 of A19 and 4 of A7, leaving 8 and 46; the same
    // 2 and 4 count as pieces sold.
    EXPECT_EQ(zeilen("SELECT Nummer, Bestand, UmsatzinStück FROM Artikel ORDER BY Nummer"),
              (QStringList{"A19|8|2", "A7|46|4"}));
    // The customer owes the gross amount, while revenue below counts net.
    EXPECT_DOUBLE_EQ(wert("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'").toDouble(), fall.brutto);
    EXPECT_DOUBLE_EQ(wert("SELECT Umsatz FROM Kunden WHERE OPKontoNr = 'K1'").toDouble(), fall.netto);
    EXPECT_EQ(zeilen("SELECT VorgangNr, IdentNr, GesamtBrutto, Rest FROM Rechnungsbuch"),
              QStringList{QString::number(rechnung.Nummer()) + "|1|267.7|267.7"});

    ASSERT_TRUE(BelegVerbuchen(rechnung, true).istErledigt());
    EXPECT_FALSE(rechnung.kopf.value("Verbucht").toBool());
    // The snapshot includes the journal, so its row must be gone too, not merely set to zero.
    EXPECT_EQ(stand(), vorher);
}

TEST_F(Tagesablauf, GelöschterBelegIstNichtVerbucht) {
    Beleg rechnung = getippt(Belegfälle()[0], "R");
    ASSERT_TRUE(BelegSpeichern(rechnung).gespeichert());
    // Another workstation deleted it meanwhile.
    HauptDatenbank.Execute("DELETE FROM Vorgang WHERE Nummer = " + QString::number(rechnung.Nummer()));
    // Announced before the call, since the failed posting writes one entry to the error log.
    ErwarteteFehlerprotokollEinträge(1);
    const Ergebnis e = BelegVerbuchen(rechnung, false);
    EXPECT_TRUE(e.istFehlgeschlagen());
    EXPECT_EQ(e.meldung(), VorgangFehltText());
    EXPECT_EQ(anzahl("Rechnungsbuch"), 0);
    EXPECT_EQ(zeilen("SELECT Bestand FROM Artikel ORDER BY Nummer"), (QStringList{"10", "50"}));
    // The failure comes back in the result alone; no dialog appears, unlike the failed save with
    // posting in the next test.
    EXPECT_TRUE(d->shown().empty());
}

TEST_F(Tagesablauf, GespeichertUndVerbuchtInEinemZugOderGarNicht) {
    Beleg erste = getippt(Belegfälle()[0], "R");
    ASSERT_TRUE(BelegSpeichernUndVerbuchen(erste).gespeichert());
    EXPECT_EQ(erste.IdentNr(), "1");
    EXPECT_TRUE(erste.kopf.value("Verbucht").toBool());
    EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang WHERE Nummer = " + QString::number(erste.Nummer())), true);
    EXPECT_EQ(anzahl("Rechnungsbuch"), 1);

    // The journal row cannot be written: the posting fails (and logs it), and the save with it.
    einfügenScheitertBei(firma, "Rechnungsbuch", "1");
    ErwarteteFehlerprotokollEinträge(1);
    // Already holds the first invoice's posting, which the failed second one must leave as it is.
    const QStringList vorher = stand();
    Beleg zweite = getippt(Belegfälle()[1], "R");
    // A copy to compare with, because saving writes into the document passed to it.
    const Beleg getipptVorher = zweite;
    const Belegspeicherung e = BelegSpeichernUndVerbuchen(zweite);
    EXPECT_FALSE(e.gespeichert());
    EXPECT_TRUE(e.fehlertext.startsWith("Fehler bei der Verbuchung der Vorgangsdaten!")) << e.fehlertext.toStdString();
    EXPECT_EQ(d->shown().size(), 1u) << "the posting reports its failure";
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(anzahl("Vorgang"), 1);
    EXPECT_TRUE(zweite.neu());
    EXPECT_EQ(zweite.kopf, getipptVorher.kopf);

    // No number was drawn for it.
    ASSERT_TRUE(BelegSpeichern(zweite).gespeichert());
    EXPECT_EQ(zweite.IdentNr(), "2");
}

} // namespace
} // namespace zarfin::test
