// Two workstations saving new documents into one company file at the same time:
// every save succeeds at the first try, and every document gets its own number.
#include "Belegfirma.h"

#include "support/Arbeitsplätze.h"
#include "transactions/BelegSpeichern.h"

#include <QFileInfo>
#include <QSet>

namespace zarfin::test {
namespace {

// Run by ZweiArbeitsplätzeSpeichernOhneFehlerUndDoppelteNummern in two processes
// of this program: a workstation that saves 200 new invoices one after another.
TEST(BelegArbeitsplatz, DISABLED_Helfer) {
    const QString datei = ArbeitsplatzFirma();
    if (datei.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    ScriptedDialogsScope dialoge;
    KernDiensteEinrichten();
    LokalerOrdner = ProgrammOrdner = QFileInfo(datei).absolutePath() + "/";
    DatenbankPfad = datei;
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    for (int i = 0; i < 200; ++i) {
        Beleg beleg = BelegNeu("R", Belegfirma::urheber());
        KundeInBelegÜbernehmen(beleg, "K1");
        ArtikelzeileAnfügen(beleg, "A7", 1);
        const Belegspeicherung e = BelegSpeichern(beleg);
        ASSERT_TRUE(e.gespeichert()) << i << ": " << e.fehlerNr << " " << e.fehlertext.toStdString();
    }
    DatenbankSchließen();
}

using BelegArbeitsplätze = Belegfirma;

TEST_F(BelegArbeitsplätze, ZweiArbeitsplätzeSpeichernOhneFehlerUndDoppelteNummern) {
    DatenbankSchließen();
    ArbeitsplätzeGleichzeitig("BelegArbeitsplatz.DISABLED_Helfer", firma);
    DatenbankÖffnen(false);
    QSet<QString> nummern;
    QSet<QString> schlüssel;
    for (const QString& zeile : zeilen("SELECT IdentNr, Nummer FROM Vorgang")) {
        nummern.insert(zeile.section('|', 0, 0));
        schlüssel.insert(zeile.section('|', 1, 1));
    }
    EXPECT_EQ(anzahl("Vorgang"), 400);
    EXPECT_EQ(nummern.size(), 400);
    EXPECT_EQ(schlüssel.size(), 400);
    EXPECT_TRUE(nummern.contains("400"));
    EXPECT_EQ(anzahl("Vorgangszeilen"), 400);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "400");
}

} // namespace
} // namespace zarfin::test
