// The special lists on a small company: every sub-list's statement shows its
// rows once with the title, print context and order of the sub-list; the
// supplier discounts written into the articles; the price correction of each
// price kind and base.
#include "core/Suchkriterien.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "lists/ListenAbfrage.h"
#include "lists/Lieferantenrabatte.h"
#include "lists/Preiskorrektur.h"
#include "lists/Sonderlisten.h"
#include "platform/jet/Constants.h"
#include "support/Abfragezeilen.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FremdeSperre.h"
#include "support/OffeneFirma.h"

#include <QSet>

namespace zarfin {
namespace {

// Seeds one small company and checks against it the statements of the special lists, the writing
// of supplier discounts into articles and the correction of prices. A list test builds a state
// with liste(), which leaves the finished statement in ListenSQL, and reads it through zeilen() or
// a recordset of its own; werte() then reads the tables back with plain queries. SetUp() rebuilds
// the rows before each test, but within a test the steps work on what earlier steps wrote.
// Expected values across several tests rest on the same seeded rows, so changing one row means
// checking them all.
struct Sonderlisten : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        sql("INSERT INTO Artikel (Nummer, Suchname, EK, Preis, LieferantenNrArtikel) VALUES ('100', 'Ziegel', 12.5, 19.99, 'L-1')");
        // The Null EK matters: article 200 is the row that a correction based on EK has to pass
        // over. It also shares the number L-1 with article 100, so one supplier discount reaches
        // two articles.
        sql("INSERT INTO Artikel (Nummer, Suchname, EK, Preis, LieferantenNrArtikel) VALUES ('200', 'Mörtel', Null, 10.125, 'L-1')");
        sql("INSERT INTO Artikel (Nummer, Suchname, EK, Preis, LieferantenNrArtikel) VALUES ('300', 'Sand', 4, 8, 'L-3')");
        for (const char* k : {"'K1', 'Dach'", "'L1', 'Lieferant'", "'L2', 'Zweiter'"})
            sql(QString("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (%1)").arg(k));
        sql("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr, Preis) VALUES ('100', 'L1', 9)");
        sql("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', '100', 18)");
        sql("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', '300', 7)");
        // The scale from 10 is inserted before the scale from 1, so the expected order 19.5, 19
        // can only come from sorting by VonMenge, not from the order of insertion.
        sql("INSERT INTO Mengenpreise (Nummer, VonMenge, Preis) VALUES ('100', 10, 19)");
        sql("INSERT INTO Mengenpreise (Nummer, VonMenge, Preis) VALUES ('100', 1, 19.5)");
        sql("INSERT INTO Preisgruppen (Nummer, Preisgruppe, Preis) VALUES ('100', 2, 17)");
        sql("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('100', '300', 2, 1)");
        sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-1', 'K1')");
        sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, SerienNr) VALUES (1, 1, 'A', '100', 'S-1')");
        sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, SerienNr) VALUES (1, 2, 'A', '200', '')");
        sql("INSERT INTO Artikelzugang (Nummer, Veränderung, SerienNr) VALUES ('100', 1, 'S-2')");
        sql("INSERT INTO Artikelzugang (Nummer, Veränderung) VALUES ('200', 1)");
        sql("INSERT INTO SerienNummern (SerienNr, ArtikelNr, Zugang) VALUES ('S-2', '100', Date())");
        // S-1 has an Abgang and S-2 has none; this alone separates the two rows for sub-lists 7
        // and 8 of list 300.
        sql("INSERT INTO SerienNummern (SerienNr, ArtikelNr, Zugang, Abgang) VALUES ('S-1', '100', Date(), Date())");
        sql("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('L1', 'L-1', 5)");
        // A discount row whose value is Null: it still joins to article 300 and is counted, but
        // leaves that article's RabattIntern empty.
        sql("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('L1', 'L-3', Null)");
        sql("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('L2', 'L-3', 7)");
        sql("INSERT INTO Rechnungsanschrift (OPKontoNr, Anschrift) VALUES ('K1', 'Postfach')");
        sql("INSERT INTO Lieferanschrift (OPKontoNr, Anschrift) VALUES ('K1', 'Baustelle')");
        sql("INSERT INTO Lieferanschrift (OPKontoNr, Anschrift) VALUES ('L1', 'Lager')");
        sql("INSERT INTO Erlöskonten (KundenNr, Erlöskonto0, UStKonto4) VALUES ('K1', '8400', '1776')");
        sql("INSERT INTO KundenVario (KundenNr, Variofeld1, Variofeld6) VALUES ('K1', 'eins', 'sechs')");
        // The older contact goes in first, while the list is expected to start with the newer one.
        sql("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES ('K1', #01-02-2026#, 'alt')");
        sql("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES ('K1', #03-04-2026#, 'neu')");
    }
    // Without dbFailOnError, Jet would skip rows it cannot write without raising an error, and a
    // test would go on with incomplete data.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // Gives one string per row with the fields joined by "|"; a Null shows as nothing, so "100|"
    // is article 100 with an empty second field and "200|0" is a real zero.
    static QStringList werte(const QString& abfrage) { return test::Abfragezeilen(abfrage); }

    // The state of sub-list n, built as the window's first run builds it.
    static StammTabellenZustand liste(int art, int n, const QString& nr = {}) {
        StammTabellenZustand z = ListeDaten(art, ListenOptionen{});
        // The sub-list has to be laid over the base state before the query is built, because
        // ListeAbfrageBauen composes ListenSQL from what the state holds by then.
        SonderlisteAnwenden(z, n);
        if (art == 300) SonderlisteNummernfeld(z, n);
        ListenAuswahl p;
        // The selection carries the same index as the call to SonderlisteAnwenden, so that state
        // and selection describe one sub-list.
        p.Combo1[0].index = n;
        p.NrVonBis = nr;
        ListeAbfrageBauen(z, p, QDate::currentDate(), {});
        return z;
    }
    // The values of `feld` in the list's order; a row seen twice fails the test.
    static QStringList zeilen(const StammTabellenZustand& z, const QString& feld) {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
        QSet<QByteArray> gesehen;
        QStringList w;
        for (; !satz.Eof(); satz.MoveNext()) {
            // The check goes by bookmark and not by value, since equal values are legitimate: L1
            // appears three times in sub-list 9 of list 300, each time with another article or
            // discount row. It is an EXPECT because the fatal ASSERT macros of GoogleTest only
            // compile in functions returning void.
            EXPECT_FALSE(gesehen.contains(satz.Bookmark())) << z.ListenSQL.toStdString();
            gesehen.insert(satz.Bookmark());
            w << satz.value(feld).toString();
        }
        return w;
    }
};

// Runs every sub-list of the table through the same two helpers. Most expectations follow directly
// from SetUp(); the four rows of 300/9 come from the join with the articles: L1 with L-1 meets
// articles 100 and 200, L1 with L-3 meets 300, and L2 with L-3 meets 300 again.
TEST_F(Sonderlisten, JedeUnterlisteZeigtIhreZeilenEinmal) {
    const struct {
        int art, n;
        const char* feld;
        QStringList erwartet;
    } fälle[] = {
        {300, 0, "LieferantenPreise.Preis", {"9"}},
        {300, 1, "Sonderpreise.Preis", {"18", "7"}},
        {300, 2, "Mengenpreise.Preis", {"19.5", "19"}},
        {300, 3, "Preisgruppen.Preis", {"17"}},
        {300, 4, "HauptArtikel_Suchname", {"Ziegel"}},
        {300, 5, "SerienNr", {"S-1"}},
        {300, 6, "SerienNr", {"S-2"}},
        {300, 7, "SerienNr", {"S-2"}},
        {300, 8, "SerienNr", {"S-1"}},
        {300, 9, "LieferantenRabatte.OPKontoNr", {"L1", "L1", "L1", "L2"}},
        {300, 10, "Nummer", {"100", "200", "300"}},
        {400, 0, "Preis", {"19.99", "10.125", "8"}},
        {400, 1, "Preis", {"19.5", "19"}},
        {400, 2, "Preis", {"17"}},
        {400, 3, "Preis", {"18", "7"}},
        {700, 0, "Anschrift", {"Postfach"}},
        {700, 1, "Anschrift", {"Baustelle", "Lager"}},
        {700, 2, "UStKonto4", {"1776"}},
        {700, 3, "Variofeld6", {"sechs"}},
        {700, 4, "Kurzhinweis", {"neu", "alt"}},
    };
    for (const auto& f : fälle) {
        const StammTabellenZustand z = liste(f.art, f.n);
        QStringList w = zeilen(z, QString::fromUtf8(f.feld));
        // The art, index and statement go into the message because all cases share this one
        // assertion, and a failure would otherwise not tell which sub-list it belongs to.
        EXPECT_EQ(w, f.erwartet) << f.art << "/" << f.n << ": " << z.ListenSQL.toStdString();
    }
}

TEST_F(Sonderlisten, SeriennummernabgangNachArtikelMitSeinemKunden) {
    // Lines with a serial number on two customers' documents, by article; out: a text line with
    // one, an empty and a missing number, and a line whose document has no customer.
    sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('050', 'Kies')");
    sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (2, 'R', 'R-2', 'L2')");
    // No Kunden row has the number X9, so the line with S-6 drops out although its serial number
    // is filled.
    sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (3, 'R', 'R-3', 'X9')");
    for (const char* z : {"2, 1, 'A', '300', 'S-3'", "2, 2, 'T', '050', 'S-4'", "2, 3, 'A', '050', 'S-5'", "2, 4, 'A', '200', Null",
                          "3, 1, 'A', '200', 'S-6'"})
        sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, SerienNr) VALUES (%1)").arg(z));
    const StammTabellenZustand z = liste(300, 5);
    // The order follows the article numbers 050, 100, 300 and not the serial numbers, which would
    // put S-1 first.
    EXPECT_EQ(zeilen(z, "SerienNr"), (QStringList{"S-5", "S-1", "S-3"}));
    // Kunden and Artikel both have a Suchname, so the field must be asked for with its table name.
    // S-5 and S-3 are on document 2 of customer L2, S-1 on document 1 of K1.
    EXPECT_EQ(zeilen(z, "Kunden.Suchname"), (QStringList{"Zweiter", "Dach", "Zweiter"}));
    EXPECT_EQ(zeilen(z, "Artikel.Suchname"), (QStringList{"Kies", "Ziegel", "Sand"}));
}

TEST_F(Sonderlisten, TitelKontextOrdnungUndNummernfeld) {
    StammTabellenZustand z = ListeDaten(300, ListenOptionen{});
    // A filter and a search are planted first, so the later checks for empty prove that switching
    // the sub-list clears them; conditions of the previous list could name fields the new one
    // lacks.
    z.FilterBedingung = "(Artikel.Nummer = '1')";
    z.LetzteSuche.suchsql = "Suchname = 'x'";
    EXPECT_EQ(SonderlisteAnwenden(z, 2), "Mengenpreise");
    EXPECT_EQ(z.ListenTitel, "Artikel-Sonderliste2");
    // The title carries the index as it is, 2, while the print context counts one higher, G3.
    EXPECT_EQ(z.Druckkontext, "SonderlisteG3Artikel");
    EXPECT_TRUE(z.FilterBedingung.isEmpty());
    EXPECT_TRUE(z.LetzteSuche.suchsql.isEmpty());
    EXPECT_EQ(z.ZusatzSortierung, "Artikel.Nummer ASC, Mengenpreise.Vonmenge ASC");
    EXPECT_TRUE(z.ZusatzSortierungAktiv);
    // The same state is used again on purpose: sub-list 0 has no extra order, so the one left by
    // sub-list 2 must be removed and its flag switched off.
    SonderlisteAnwenden(z, 0);
    EXPECT_TRUE(z.ZusatzSortierung.isEmpty());
    EXPECT_FALSE(z.ZusatzSortierungAktiv);
    // The return value is the label, and the field for the range goes into the state as a side
    // effect. The literal holds a backslash followed by the digit 2, not a control character. For
    // the discount list the field stays empty; index 4 sets it to Artikel.Nummer.
    EXPECT_EQ(SonderlisteNummernfeld(z, kLieferantenRabattListe), "\\2für OPKontoNr");
    EXPECT_TRUE(z.NrVonBisFeld.isEmpty());
    EXPECT_EQ(SonderlisteNummernfeld(z, 4), "\\2Von - Bis ArtikelNr");
    EXPECT_EQ(z.NrVonBisFeld, "Artikel.Nummer");

    StammTabellenZustand k = ListeDaten(700, ListenOptionen{});
    SonderlisteAnwenden(k, 2);
    EXPECT_EQ(k.ListenTitel, "Kunden-Sonderliste2");
    EXPECT_EQ(k.Druckkontext, "SonderlisteG3Kunden");
    EXPECT_TRUE(k.GrundSQL.startsWith("SELECT Kunden.OPKontoNr, Kunden.Suchname, Erlöskonto0, UStKonto0, Erlöskonto1"));

    StammTabellenZustand p = ListeDaten(400, ListenOptionen{});
    SonderlisteAnwenden(p, 1);
    EXPECT_EQ(p.GrundSQL, "SELECT Artikel.Nummer, Artikel.Suchname, Artikel.EK, Mengenpreise.Preis FROM Artikel, "
                          "Mengenpreise, Mengenpreise INNER JOIN Artikel ON Mengenpreise.Nummer = Artikel.Nummer");
    // Unlike lists 300 and 700, the price correction has a title without the index.
    EXPECT_EQ(p.ListenTitel, "Artikel-Preiskorrektur");
}

// Follows RabattIntern through consecutive runs on the same articles, so each expectation includes
// the reset of what the run before left behind.
TEST_F(Sonderlisten, LieferantenRabatteZurücksetzenUndEinsetzen) {
    sql("UPDATE Artikel SET RabattIntern = 3");
    sql("UPDATE Artikel SET RabattIntern = 0 WHERE Nummer = '200'");
    // Reset only: every non-zero value becomes Null, a 0 stays.
    LieferantenRabatteErgebnis e = LieferantenRabatteEinsetzen({}, true, jet::dbPessimistic, OhneFortschritt());
    EXPECT_EQ(werte("SELECT Nummer, RabattIntern FROM Artikel ORDER BY Nummer"), (QStringList{"100|", "200|0", "300|"}));

    // L1: two articles share its number L-1; L-3's discount is Null.
    e = LieferantenRabatteEinsetzen("L1", false, jet::dbPessimistic, OhneFortschritt());
    // Three articles match by supplier number, 100 and 200 through L-1 and 300 through L-3. The
    // count includes 300, although its discount is Null and only two values are filled.
    EXPECT_EQ(e.artikel, 3);
    EXPECT_EQ(e.fehler, 0);
    EXPECT_TRUE(e.meldung.isEmpty());
    EXPECT_EQ(werte("SELECT Nummer, RabattIntern FROM Artikel ORDER BY Nummer"), (QStringList{"100|5", "200|5", "300|"}));
    e = LieferantenRabatteEinsetzen("L2", false, jet::dbPessimistic, OhneFortschritt());
    // The 5 in articles 100 and 200 came from L1 and is gone: a run for one supplier first empties
    // the values of the previous one, then writes its own.
    EXPECT_EQ(werte("SELECT Nummer, RabattIntern FROM Artikel ORDER BY Nummer"), (QStringList{"100|", "200|", "300|7"}));

    // A supplier without discount rows and a number with an apostrophe: nothing filled, no message.
    for (const QString nr : {"L9", "L2' OR '1'='1"}) {
        e = LieferantenRabatteEinsetzen(nr, false, jet::dbPessimistic, OhneFortschritt());
        EXPECT_EQ(e.artikel, 0);
        EXPECT_TRUE(e.meldung.isEmpty());
        // The 7 that L2 left in article 300 is gone too, so the reset also happens when the
        // supplier has nothing to fill in.
        EXPECT_EQ(werte("SELECT COUNT(*) FROM Artikel WHERE RabattIntern IS NOT NULL"), QStringList{"0"});
    }
}

TEST_F(Sonderlisten, GesperrteArtikelWerdenGezähltUndGemeldet) {
    // A second workstation holds article 100 in an edit.
    const LieferantenRabatteErgebnis e = [&] {
        // The lock lives only inside the lambda; the result is computed while it is held, and the
        // checks afterwards read the table without it.
        test::FremdeSperre sperre(firma, "SELECT * FROM Artikel WHERE Nummer = '100'");
        return LieferantenRabatteEinsetzen("L1", false, jet::dbPessimistic, OhneFortschritt());
    }();
    EXPECT_EQ(e.fehler, 1);
    EXPECT_EQ(e.meldung, "Beim Einsetzen der kundenspezifischen Rabatte traten 1 Fehler auf.");
    // Article 100 was empty before and stays so, while 200 still gets its 5: one failed row does
    // not end the run.
    EXPECT_EQ(werte("SELECT Nummer, RabattIntern FROM Artikel ORDER BY Nummer"), (QStringList{"100|", "200|5", "300|"}));
    test::ErwarteteFehlerprotokollEinträge(1);
}

// The cases run in sequence on the same tables, so their order counts. The second case starts from
// the prices of the first, which is why article 200, without an EK, still shows 11.14 there
// instead of 10.125.
TEST_F(Sonderlisten, PreiskorrekturJePreisartUndBasis) {
    PreisDezimalstellen = 2;
    const struct {
        int n;
        double prozent;
        bool vk;
        const char* tabelle;
        QStringList preise;
        int geändert;
    } fälle[] = {
        // 19.99 x 1.1 = 21.989; 10.125 rounds half away from zero.
        {0, 10, true, "SELECT Preis FROM Artikel ORDER BY Nummer", {"21.99", "11.14", "8.8"}, 3},
        // EK base: an empty EK leaves its row alone and uncounted.
        {0, 40, false, "SELECT Preis FROM Artikel ORDER BY Nummer", {"17.5", "11.14", "5.6"}, 2},
        // Every quantity scale of an article gets the price from its EK.
        {1, 0, false, "SELECT Preis FROM Mengenpreise ORDER BY LfdNr", {"12.5", "12.5"}, 2},
        {2, -100, true, "SELECT Preis FROM Preisgruppen", {"0"}, 1},
        {3, 0.5, true, "SELECT Preis FROM Sonderpreise ORDER BY Nummer", {"18.09", "7.04"}, 2},
    };
    for (const auto& f : fälle) {
        const StammTabellenZustand z = liste(400, f.n);
        jet::Recordset satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
        // With vk true the percentage applies to the listed price itself: 18 x 1.005 = 18.09, and
        // 7 x 1.005 = 7.035 becomes 7.04. With false it applies to the EK: 12.5 x 1.4 = 17.5
        // replaces the price.
        const PreiskorrekturErgebnis e = PreiseKorrigieren(satz, f.prozent, f.vk, PreisDezimalstellen, OhneFortschritt());
        EXPECT_EQ(e.geändert, f.geändert) << f.n;
        EXPECT_EQ(e.fehler, 0);
        EXPECT_EQ(werte(f.tabelle), f.preise) << f.n;
        // The purchase price is never written.
        EXPECT_EQ(werte("SELECT EK FROM Artikel ORDER BY Nummer"), (QStringList{"12.5", "", "4"}));
    }
    PreisDezimalstellen = 0;
    const StammTabellenZustand z = liste(400, 0);
    jet::Recordset satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
    // A change of 0 percent still rounds to the given number of places. The second case left 17.5,
    // 11.14 and 5.6, which become 18, 11 and 6.
    PreiseKorrigieren(satz, 0, true, 0, OhneFortschritt());
    EXPECT_EQ(werte("SELECT Preis FROM Artikel ORDER BY Nummer"), (QStringList{"18", "11", "6"}));
    EXPECT_EQ(PreiskorrekturMeldung({3, 0}), "Es wurden 3 Datensätze geändert.");
    // The initializer holds the changed rows first and the errors second; the error sentence
    // appears only when there are errors, separated by a bare carriage return.
    EXPECT_EQ(PreiskorrekturMeldung({2, 1}), "Es wurden 2 Datensätze geändert.\rBei 1 Datensätzen traten Fehler auf.");
    EXPECT_EQ(PreiskorrekturFrage(0, "EK-Basis", "12,5"),
              "Möchten Sie die Preis-Korrektur jetzt durchführen?\r\rAnzahl der zu ändernden Artikelpreise: 0\r"
              "Änderung auf EK-Basis um: 12,5%");
}

TEST_F(Sonderlisten, PreiskorrekturLässtEinenGesperrtenPreis) {
    PreisDezimalstellen = 2;
    const StammTabellenZustand z = liste(400, 3);
    // The recordset is opened before the foreign lock is taken, so it is the edit of the row that
    // fails and not the opening of the list.
    jet::Recordset satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
    const PreiskorrekturErgebnis e = [&] {
        test::FremdeSperre sperre(firma, "SELECT * FROM Sonderpreise WHERE Nummer = '100'");
        return PreiseKorrigieren(satz, 100, true, 2, OhneFortschritt());
    }();
    EXPECT_EQ(e.geändert, 1);
    EXPECT_EQ(e.fehler, 1);
    // The special price of article 100 keeps its 18, and that of article 300 doubles from 7 to 14,
    // since 100 percent is added to the price rather than being its new share.
    EXPECT_EQ(werte("SELECT Preis FROM Sonderpreise ORDER BY Nummer"), (QStringList{"18", "14"}));
    test::ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
} // namespace zarfin
