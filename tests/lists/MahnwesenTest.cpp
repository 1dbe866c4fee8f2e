// Dunning on a small company: the reconciliation of customers' levels and
// delivery blocks with their open journal rows, and the raise of the listed
// rows with the notes in the customers' remarks.
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "lists/ListenAbfrage.h"
#include "lists/Mahnwesen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"
#include "support/Abfragezeilen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FremdeSperre.h"
#include "support/OffeneFirma.h"
#include "support/ZweiWaehrungen.h"

namespace zarfin {
namespace {

struct Mahnwesen : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // K1 level 3 open, K2 level 2 open (a paid row at 5), K3 all paid but dunned before,
        // K4 level 1 with a hand-set block, K'5 with an apostrophe in its number.
        for (const char* k : {"'K1', 0, False, ''", "'K2', 0, False, 'Zeile'", "'K3', 4, True, ''",
                              "'K4', 1, True, ''", "'K''5', 0, False, ''"})
            sql(QString("INSERT INTO Kunden (OPKontoNr, Mahnstufe, Liefersperre, Bemerkung, Mahnsperre) VALUES (%1, False)")
                    .arg(k));
        for (const char* r : {"'K1', 'R-1', 10, 3", "'K1', 'R-2', -4, 1", "'K2', 'R-3', 5, 2", "'K2', 'R-4', 0, 5",
                              "'K3', 'R-5', 0, 4", "'K4', 'R-6', 7, 1", "'K''5', 'R-7', 3, Null"})
            sql(QString("INSERT INTO Rechnungsbuch (KundenNr, IdentNr, Rest, Mahnstufe, Mahnsperre) VALUES (%1, False)")
                    .arg(r));
    }
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QStringList werte(const QString& abfrage) { return test::Abfragezeilen(abfrage); }
    static QStringList kunden() { return werte("SELECT OPKontoNr, Mahnstufe, Liefersperre FROM Kunden ORDER BY OPKontoNr"); }
    // The dunning list as the window opens it.
    static jet::Recordset mahnliste() {
        StammTabellenZustand z = ListeDaten(601, ListenOptionen{});
        ListeAbfrageBauen(z, ListenAuswahl{}, QDate::currentDate(), {});
        return HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, jet::dbPessimistic);
    }
};

TEST_F(Mahnwesen, AbgleichOhneUndMitSchwelle) {
    // Without a threshold the blocks stay; paid customers go back to 0.
    MahnabgleichErgebnis e = MahnstufenAbgleichen(jet::dbPessimistic);
    EXPECT_TRUE(e.meldung.isEmpty());
    EXPECT_EQ(e.geändert, 3);
    EXPECT_EQ(kunden(), (QStringList{"K'5|0|false", "K1|3|false", "K2|2|false", "K3|0|true", "K4|1|true"}));

    // Threshold 2: at or above it blocks, below it a block set by hand goes.
    EinstellungSchreiben("MahnwesenLiefersperreabMahnstufe:", "2");
    e = MahnstufenAbgleichen(jet::dbPessimistic);
    EXPECT_EQ(kunden(), (QStringList{"K'5|0|false", "K1|3|true", "K2|2|true", "K3|0|false", "K4|1|false"}));
    EXPECT_EQ(e.geändert, 4);
    // Nothing changed since: nothing is written.
    EXPECT_EQ(MahnstufenAbgleichen(jet::dbPessimistic).geändert, 0);
}

TEST_F(Mahnwesen, AbgleichLässtEinenGesperrtenKunden) {
    const MahnabgleichErgebnis e = [&] {
        test::FremdeSperre sperre(firma, "SELECT * FROM Kunden WHERE OPKontoNr = 'K1'");
        return MahnstufenAbgleichen(jet::dbPessimistic);
    }();
    EXPECT_EQ(e.fehler, 1);
    EXPECT_EQ(kunden().value(1), "K1|0|false");
    EXPECT_EQ(kunden().value(2), "K2|2|false");
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Mahnwesen, VermerkeVorneHintenOderKeine) {
    const QDate tag(2026, 12, 14);
    EXPECT_EQ(Mahnvermerk(tag, "R-7", 1), "Mahnung vom: 14.12.2026 für Rg: R-7 Mahnstufe: 1");
    EXPECT_EQ(BemerkungMitVermerk("", "V", 1), "V\r\n");
    EXPECT_EQ(BemerkungMitVermerk("Zeile", "V", 1), "V\r\nZeile");
    EXPECT_EQ(BemerkungMitVermerk("", "V", 2), "V");
    EXPECT_EQ(BemerkungMitVermerk("Zeile", "V", 2), "Zeile\r\nV");
    EXPECT_EQ(BemerkungMitVermerk("Zeile", "V", 3), "Zeile");
}

TEST_F(Mahnwesen, AnhebenAllerZeilenMitVermerkenBeimKunden) {
    const QDate tag(2026, 12, 14);
    jet::Recordset liste = mahnliste();
    const MahnstufenAnhebenErgebnis e = MahnstufenAnheben(liste, {}, 2, tag, jet::dbPessimistic);
    // The dunnable rows: the paid ones are not listed.
    EXPECT_EQ(e.angehoben, 5);
    EXPECT_EQ(e.fehler, 0);
    EXPECT_EQ(werte("SELECT IdentNr, Mahnstufe FROM Rechnungsbuch ORDER BY IdentNr"),
              (QStringList{"R-1|4", "R-2|2", "R-3|3", "R-4|5", "R-5|4", "R-6|2", "R-7|1"}));
    // One note per row, behind the remark; a Null level becomes 1.
    EXPECT_EQ(werte("SELECT Bemerkung FROM Kunden WHERE OPKontoNr = 'K1'").value(0),
              "Mahnung vom: 14.12.2026 für Rg: R-1 Mahnstufe: 4\r\nMahnung vom: 14.12.2026 für Rg: R-2 Mahnstufe: 2");
    EXPECT_EQ(werte("SELECT Bemerkung FROM Kunden WHERE OPKontoNr = 'K2'").value(0),
              "Zeile\r\nMahnung vom: 14.12.2026 für Rg: R-3 Mahnstufe: 3");
    EXPECT_EQ(werte("SELECT Bemerkung FROM Kunden WHERE OPKontoNr = 'K''5'").value(0),
              "Mahnung vom: 14.12.2026 für Rg: R-7 Mahnstufe: 1");
}

TEST_F(Mahnwesen, AnhebenNurDerMarkiertenOhneVermerk) {
    jet::Recordset liste = mahnliste();
    QList<QByteArray> marken;
    for (; !liste.Eof(); liste.MoveNext())
        if (liste.value("IdentNr").toString() == "R-6" || liste.value("IdentNr").toString() == "R-3")
            marken << liste.Bookmark();
    ASSERT_EQ(marken.size(), 2);
    const MahnstufenAnhebenErgebnis e = MahnstufenAnheben(liste, marken, 0, QDate(2026, 12, 14), jet::dbPessimistic);
    EXPECT_EQ(e.angehoben, 2);
    EXPECT_EQ(werte("SELECT IdentNr, Mahnstufe FROM Rechnungsbuch WHERE IdentNr IN ('R-1', 'R-3', 'R-6') ORDER BY IdentNr"),
              (QStringList{"R-1|3", "R-3|3", "R-6|2"}));
    EXPECT_EQ(werte("SELECT Bemerkung FROM Kunden WHERE OPKontoNr = 'K2'").value(0), "Zeile");
}

TEST_F(Mahnwesen, EinGesperrterKundeLässtZeileUndVermerk) {
    jet::Recordset liste = mahnliste();
    const MahnstufenAnhebenErgebnis e = [&] {
        test::FremdeSperre sperre(firma, "SELECT * FROM Kunden WHERE OPKontoNr = 'K2'");
        return MahnstufenAnheben(liste, {}, 1, QDate(2026, 12, 14), jet::dbPessimistic);
    }();
    EXPECT_EQ(e.fehler, 1);
    EXPECT_EQ(e.angehoben, 4);
    // The row whose note could not be written keeps its level.
    EXPECT_EQ(werte("SELECT Mahnstufe FROM Rechnungsbuch WHERE IdentNr = 'R-3'").value(0), "2");
    EXPECT_EQ(werte("SELECT Bemerkung FROM Kunden WHERE OPKontoNr = 'K2'").value(0), "Zeile");
    test::ErwarteteFehlerprotokollEinträge(1);
}

// Whether a customer is dunned at all goes by what he owes in the main
// currency: 119,00 € open against a dollar credit of 150,00 USD (75,00 €)
// leaves 44,00 € to dun, where the rests added as one number are below 0.
using Mahnauswahl = test::OffeneFirma;
TEST_F(Mahnauswahl, KundeNachDemOffenenBetragInDerHauptwährung) {
    test::ZweiWährungenAnlegen();
    HauptDatenbank.Execute("UPDATE Kunden SET Mahnsperre = False", jet::dbFailOnError);
    HauptDatenbank.Execute("UPDATE Rechnungsbuch SET Rest = -150, Gutschrift = True WHERE IdentNr = 'R-USD'",
                           jet::dbFailOnError);
    QStringList gemahnt;
    for (jet::Recordset liste = Mahnwesen::mahnliste(); !liste.Eof(); liste.MoveNext())
        gemahnt << liste.value("IdentNr").toString();
    EXPECT_EQ(gemahnt, (QStringList{"R-EUR", "R-USD"}));
}

// The selection converts each rest at its row's rate: the index it reads holds the rate too,
// and a file whose index ends before it gets the longer one at its next opening.
TEST_F(Mahnauswahl, DerIndexDerAuswahlHältDenKursAuchInÄlterenDateien) {
    const auto felder = [] {
        QStringList namen;
        for (const jet::Field& f : HauptDatenbank.TableDefs()["Rechnungsbuch"].Indexes()["Mahnwesen"].Fields())
            namen << f.Name();
        return namen;
    };
    const QStringList neu = felder();
    EXPECT_EQ(neu.mid(neu.size() - 3), (QStringList{"Währungseinheit", "Währungkurs", "GesamtNetto"}));
    jet::TableDef tabelle = HauptDatenbank.TableDefs()["Rechnungsbuch"];
    tabelle.Indexes().Delete("Mahnwesen");
    jet::Index alt = tabelle.CreateIndex("Mahnwesen");
    for (const QString& feld : neu.mid(0, neu.size() - 3)) alt.Fields().Append(alt.CreateField(feld));
    tabelle.Indexes().Append(alt);
    DatenbankSchließen();
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(felder(), neu);
}

} // namespace
} // namespace zarfin
