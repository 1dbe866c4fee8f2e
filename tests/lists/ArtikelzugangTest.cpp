// Stock receipts on a small company: entry lines written through the list's
// own statement, posting them to stock and serial numbers, and receipts taken
// over from purchase orders; stock, marks, serial numbers and purchase figures
// agree also when a write fails half way.
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "lists/Artikelzugang.h"
#include "lists/Bestellzugang.h"
#include "lists/Listenarten.h"
#include "lists/ZugangVerbuchen.h"
#include "database/Fortschritt.h"
#include "platform/jet/Constants.h"
#include "support/Einfuegesperre.h"
#include "support/Abfragewerte.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QDate>

namespace zarfin {
namespace {

// The three articles cover the starting points that matter: 100 has stock but no purchase figures,
// 200 has a Null stock, and 300 has both. The figures of 300 fit together, 100 over 10 pieces
// giving the average 10, while its EK of 9 differs so that a change to it can be seen.
struct Zugang : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        sql("INSERT INTO Artikel (Nummer, Suchname, Bestand) VALUES ('100', 'Ziegel', 5)");
        sql("INSERT INTO Artikel (Nummer, Suchname) VALUES ('200', 'Mörtel')");
        sql("INSERT INTO Artikel (Nummer, Suchname, Bestand, GesamtEKWert, GesamtEKStück, EKMittel, EK) "
            "VALUES ('300', 'Sand', 2, 100, 10, 10, 9)");
    }
    void TearDown() override {
        // The switches are globals and outlive a test, so they are put back here even when a test
        // has stopped early.
        BruttoModus = BestellungMitEKAktiv = BestellungMitLiefermengeAktiv = false;
        OffeneFirma::TearDown();
    }
    // With dbFailOnError a statement that fails raises an error, so a test does not go on with
    // half of its data.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // The result is one text with "|" between fields and ";" between rows; a Null field leaves its
    // place empty.
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    // A null QString is stored as Null, whereas an empty or blank text is stored as it is. The
    // default serial number is therefore Null, not "".
    static void zugang(const QString& nummer, double menge, const QString& serienNr = {}, bool verbucht = false) {
        jet::Recordset t = HauptDatenbank.OpenRecordset("Artikelzugang", jet::dbOpenTable);
        t.AddNew();
        t.setValue("Nummer", nummer.isNull() ? QVariant() : QVariant(nummer));
        t.setValue("Veränderung", menge);
        t.setValue("SerienNr", serienNr.isNull() ? QVariant() : QVariant(serienNr));
        t.setValue("Verbucht", verbucht);
        t.Update();
    }
    static QString bestand() { return wert("SELECT Bestand FROM Artikel ORDER BY Nummer"); }
};

// The receipts cover a single piece with and without a serial number, several pieces, a return, an
// empty stock, an unknown and a missing article number, and one already posted.
TEST_F(Zugang, PostingChangesStockAddsSerialNumbersOfSinglePiecesAndCounts) {
    zugang("100", 1, "A-17");
    zugang("100", 1, "   ");
    zugang("300", 3, "X-3");
    zugang("300", -1, "Y-1");
    zugang("200", 2.5);
    zugang("999", 5);
    zugang(QString(), 4);
    zugang("100", 7, {}, true);

    ZugangsVerbuchung v = ArtikelzugängeVerbuchen(OhneFortschritt());
    // The first five receipts are posted. The one for 999 counts as a wrong number; the one
    // without any number appears in none of the three counts.
    EXPECT_EQ(v.verbucht, 5);
    EXPECT_EQ(v.falscheArtikelNr, 1);
    EXPECT_EQ(v.fehler, 0);
    EXPECT_EQ(ZugangsVerbuchungMeldung(v),
              "Es wurden 5 Datensätze verbucht.\rBei 1 Zeilen war eine falsche Artikel-Nr angegeben.");
    // An empty stock counts as 0; the posted receipt of 7 is left alone.
    EXPECT_EQ(bestand(), "7;2.5;4");
    // Only A-17 is added. The other receipts with a serial number have a blank one or a quantity
    // of 3 or -1, and a serial number is taken up for exactly one piece.
    EXPECT_EQ(wert("SELECT ArtikelNr, SerienNr, KundenNr, Abgang FROM SerienNummern"), "100|A-17||");
    EXPECT_TRUE(wert("SELECT Zugang FROM SerienNummern").startsWith(QDate::currentDate().toString(Qt::ISODate)));
    // The text "999;" stands for two rows: the unknown number and, after the semicolon, the
    // receipt whose number is Null.
    EXPECT_EQ(wert("SELECT Nummer FROM Artikelzugang WHERE Verbucht = False ORDER BY LfdNr"), "999;");

    // A second run takes only what is left and changes nothing.
    v = ArtikelzugängeVerbuchen(OhneFortschritt());
    EXPECT_EQ(ZugangsVerbuchungMeldung(v),
              "Es wurden 0 Datensätze verbucht.\rBei 1 Zeilen war eine falsche Artikel-Nr angegeben.");
    EXPECT_EQ(bestand(), "7;2.5;4");
}

// Whichever write of a receipt fails, its stock, mark and serial number stay
// as before, the others are posted, and the next run posts it exactly once.
void einerScheitert(const QString& firma, void (*sperre)(const QString&, const QString&, const QString&),
                    const char* tabelle, const char* bedingung) {
    // Enough receipts for several batches; the failing one is in the second.
    {
        database::Transaktion t;
        // Receipt 700 of article 300 and the extra one of article 100 carry the serial number that
        // the block reacts to, so one failure lies among many good receipts and one is the last of
        // all.
        for (int i = 0; i < 1200; ++i) Zugang::zugang("300", 1, i == 700 ? "kaputt" : QString());
        Zugang::zugang("100", 1, "kaputt");
        t.commit();
    }
    sperre(firma, tabelle, bedingung);

    ZugangsVerbuchung v = ArtikelzugängeVerbuchen(OhneFortschritt());
    // Of 1201 receipts two fail. Article 300 goes from 2 to 2 + 1199 = 1201, and article 100 stays
    // at 5 because its only receipt failed.
    EXPECT_EQ(v.verbucht, 1199);
    EXPECT_EQ(v.fehler, 2);
    EXPECT_EQ(ZugangsVerbuchungMeldung(v), "Es wurden 1199 Datensätze verbucht.\rBei 2 Änderungen traten Fehler auf.");
    EXPECT_EQ(Zugang::bestand(), "5;;1201");
    EXPECT_EQ(Zugang::wert("SELECT COUNT(*) FROM Artikelzugang WHERE Verbucht = False"), "2");
    EXPECT_EQ(Zugang::wert("SELECT COUNT(*) FROM SerienNummern"), "0");
    // Each failed receipt leaves one entry in the error log, and the test has to announce both.
    test::ErwarteteFehlerprotokollEinträge(2);

    // The new serial number no longer meets the block's condition. The update itself gets through
    // because these receipts are still unposted.
    Zugang::sql("UPDATE Artikelzugang SET SerienNr = 'heil' WHERE SerienNr = 'kaputt'");
    v = ArtikelzugängeVerbuchen(OhneFortschritt());
    EXPECT_EQ(v.verbucht, 2);
    EXPECT_EQ(v.fehler, 0);
    // Each article gains just its one outstanding piece, 5 to 6 and 1201 to 1202; a receipt posted
    // twice would show here.
    EXPECT_EQ(Zugang::bestand(), "6;;1202");
    EXPECT_EQ(Zugang::wert("SELECT ArtikelNr, SerienNr FROM SerienNummern ORDER BY ArtikelNr"), "100|heil;300|heil");
    EXPECT_EQ(ArtikelzugängeVerbuchen(OhneFortschritt()).verbucht, 0);
    EXPECT_EQ(Zugang::bestand(), "6;;1202");
}

TEST_F(Zugang, AReceiptWhoseMarkFailsIsRolledBackAloneAndPostedOnceLater) {
    // The condition includes Verbucht, so the block strikes only when the receipt is being marked
    // as posted.
    einerScheitert(firma, test::ändernScheitertBei, "Artikelzugang", "NEW.Verbucht <> 0 AND NEW.SerienNr = 'kaputt'");
}

TEST_F(Zugang, AReceiptWhoseSerialNumberFailsIsRolledBackAloneAndPostedOnceLater) {
    // Here the mark could be written, but the new row in SerienNummern is refused; stock and mark
    // must not remain without it.
    einerScheitert(firma, test::einfügenScheitertBei, "SerienNummern", "NEW.SerienNr = 'kaputt'");
}

TEST_F(Zugang, EntryLinesAreCheckedAndWrittenThroughTheListStatement) {
    struct Fall {
        Zugangseingabe e;
        bool eingegeben;
        QString meldung;
        Zugangsfeld fokus;
    };
    const QString ergänzen = "\r\rBitte ergänzen Sie die Eingabe!";
    // The article number is checked before the quantity, and the focus goes to the field at fault.
    // A missing quantity is a Null value; -2 is valid, since receipts may also reduce the stock.
    for (const Fall& f : {
             Fall{{}, false, "Es sind keine Eingabedaten vorhanden!" + ergänzen, Zugangsfeld::ArtikelNr},
             Fall{{"", "S", 1}, true, "Die Artikel-Nr fehlt noch oder ist nicht vorhanden!" + ergänzen, Zugangsfeld::ArtikelNr},
             Fall{{"999", "", 1}, true, "Die Artikel-Nr fehlt noch oder ist nicht vorhanden!" + ergänzen, Zugangsfeld::ArtikelNr},
             Fall{{"100", "", QVariant()}, true, "Die Bestandsveränderung fehlt noch!" + ergänzen, Zugangsfeld::Veränderung},
             Fall{{"100", "", -2}, true, "", Zugangsfeld::Keines},
         }) {
        SCOPED_TRACE(f.e.Nummer.toStdString());
        const Zugangsprüfung p = ZugangszeilePrüfen(f.e, f.eingegeben);
        EXPECT_EQ(p.meldung, f.meldung);
        EXPECT_EQ(p.fokus, f.fokus);
    }
    EXPECT_EQ(ZugangSerienNrLänge(), 50);

    // The list joins the article's search name; new lines and edits reach Artikelzugang.
    jet::Recordset liste =
        HauptDatenbank.OpenRecordset(ListeDaten(500, {}).GrundSQL, jet::dbOpenDynaset, jet::dbSeeChanges, jet::dbPessimistic);
    // The last argument decides between a new row (true) and overwriting the current one (false).
    ZugangszeileSchreiben(liste, {"100", "A-1", 3}, true);
    ZugangszeileSchreiben(liste, {"300", "", -1}, true);
    // The list is read again so that the new lines stand in its own order with the joined search
    // name, and MoveFirst makes the first of them current for the edit.
    liste.Requery();
    liste.MoveFirst();
    EXPECT_EQ(liste.value("Suchname").toString(), "Ziegel");
    ZugangszeileSchreiben(liste, {"200", "", 4}, false);
    // The edit replaces the whole entry: the line that was 100, A-1, 3 now holds 200 and 4, and
    // its serial number is gone.
    EXPECT_EQ(wert("SELECT Nummer, SerienNr, Veränderung, Verbucht FROM Artikelzugang ORDER BY LfdNr"),
              "200||4|false;300||-1|false");
    // A mark that is still Null counts as not posted, so such a line can be edited.
    EXPECT_TRUE(ZugangBearbeitbar(QVariant()));
    EXPECT_FALSE(ZugangBearbeitbar(true));
}

TEST_F(Zugang, DeletingRemovesOnlyPostedReceipts) {
    zugang("100", 1, {}, true);
    zugang("300", 2);
    VerbuchteZugängeLöschen();
    EXPECT_EQ(wert("SELECT Nummer FROM Artikelzugang"), "300");
}

struct Bestellung : Zugang {
    void SetUp() override {
        Zugang::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('L1', 'Lieferant')");
        for (const char* v : {"10, 'B', 'B-10', False", "11, 'B', 'B-11', True", "12, 'R', 'R-12', False"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Verbucht, KundenNr, Währung) "
                        "VALUES (%1, 'L1', 'EUR')").arg(v));
        // Lines out of order: receipts follow ZeilenNr.
        for (const char* z : {"4, 'A', '100', 0, 2, 20, 10, 23.8, 11.9, ''",
                              "1, 'A', '300', 5, 0, 60, 12, 71.4, 14.28, 'S1'",
                              "2, 'T', '100', 1, 1, 0, 0, 0, 0, ''",
                              "3, 'A', '999', 1, 0, 5, 5, 5.95, 5.95, ''"})
            sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bestellmenge, Liefermenge, "
                        "GesamtPreisNetto, EinzelPreisNetto, GesamtPreisBrutto, EinzelPreisBrutto, SerienNr) "
                        "VALUES (10, %1)").arg(z));
    }
    // The fields come as total value, total pieces, average and EK, so "100|10|10|9" is the
    // untouched state of article 300.
    static QString ek(const char* nummer) {
        return wert(QString("SELECT GesamtEKWert, GesamtEKStück, EKMittel, EK FROM Artikel WHERE Nummer = '%1'").arg(nummer));
    }
};

TEST_F(Bestellung, OnlyUnpostedPurchaseOrdersAreOffered) {
    jet::Recordset offen = OffeneBestellungenÖffnen();
    QStringList nummern;
    for (; !offen.Eof(); offen.MoveNext()) nummern << offen.value("IdentNr").toString() + ' ' + offen.value("Suchname").toString();
    EXPECT_EQ(nummern, QStringList{"B-10 Lieferant"});
}

TEST_F(Bestellung, ArticleLinesBecomeReceiptsAndTheRunningAverageFollows) {
    const Bestellzugang b = ZugangAusBestellung(10);
    EXPECT_FALSE(b.fehlgeschlagen);
    EXPECT_EQ(b.meldung, "Es wurden 1 Datensätze eingefügt.\rBei 1 Einzelzeilen war eine falsche Artikel-Nr angegeben.");
    EXPECT_EQ(wert("SELECT Nummer, Veränderung, SerienNr, Verbucht FROM Artikelzugang"), "300|5|S1|false");
    // 100 + 60 over 10 + 5 pieces, with the Currency field's four decimals; EK stays without the switch.
    EXPECT_EQ(ek("300"), "160|15|10.6667|9");
    EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang WHERE Nummer = 10"), "true");
    // The stock itself changes only when the receipts are posted.
    EXPECT_EQ(bestand(), "5;;2");
    // Taking an order over marks it as posted, which removes it from the offered ones and keeps it
    // from being entered twice.
    EXPECT_EQ(OffeneBestellungenÖffnen().RecordCount(), 0);
}

TEST_F(Bestellung, TheSwitchesChooseQuantityAndPrices) {
    struct Fall {
        bool liefermenge, ek, brutto;
        const char* zugänge;
        const char* artikel300;
        const char* artikel100;
    };
    for (const Fall& f : {Fall{true, false, false, "100|2", "100|10|10|9", "20|2|10|"},
                          Fall{false, true, true, "300|5", "171.4|15|11.4267|14.28", "|||"}}) {
        SCOPED_TRACE(f.zugänge);
        sql("DELETE FROM Artikelzugang");
        // The first case has marked the order and changed the articles, so receipts, mark and
        // purchase figures are put back before each case.
        sql("UPDATE Vorgang SET Verbucht = False WHERE Nummer = 10");
        sql("UPDATE Artikel SET GesamtEKWert = 100, GesamtEKStück = 10, EKMittel = 10, EK = 9 WHERE Nummer = '300'");
        sql("UPDATE Artikel SET GesamtEKWert = Null, GesamtEKStück = Null, EKMittel = Null, EK = Null WHERE Nummer = '100'");
        BestellungMitLiefermengeAktiv = f.liefermenge;
        BestellungMitEKAktiv = f.ek;
        BruttoModus = f.brutto;
        EXPECT_FALSE(ZugangAusBestellung(10).fehlgeschlagen);
        EXPECT_EQ(wert("SELECT Nummer, Veränderung FROM Artikelzugang"), f.zugänge);
        EXPECT_EQ(ek("300"), f.artikel300);
        EXPECT_EQ(ek("100"), f.artikel100);
    }
}

TEST_F(Bestellung, ANegativeLineThatEmptiesTheTotalKeepsTheAverage) {
    // Only order 10 has lines, so the line number alone is enough to find the row. Value and
    // pieces of article 300 both come to 0, which leaves nothing to divide, and the average of 10
    // is kept.
    sql("UPDATE Vorgangszeilen SET Bestellmenge = -10, GesamtPreisNetto = -100 WHERE ZeilenNr = 1");
    EXPECT_FALSE(ZugangAusBestellung(10).fehlgeschlagen);
    EXPECT_EQ(wert("SELECT Veränderung FROM Artikelzugang"), "-10");
    EXPECT_EQ(ek("300"), "0|0|10|9");
}

TEST_F(Bestellung, AFailureInALaterLineLeavesEverythingAsBefore) {
    sql("UPDATE Vorgangszeilen SET Bestellmenge = 2 WHERE ZeilenNr = 4");
    test::einfügenScheitertBei(firma, "Artikelzugang", "NEW.Nummer = '100'");
    const Bestellzugang b = ZugangAusBestellung(10);
    EXPECT_TRUE(b.fehlgeschlagen);
    EXPECT_TRUE(b.meldung.startsWith("Fehler bei der Bestell-Einfügung!\rNr: ")) << b.meldung.toStdString();
    EXPECT_TRUE(b.meldung.contains("\rBeschreibung: "));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Artikelzugang"), "0");
    EXPECT_EQ(ek("300"), "100|10|10|9");
    EXPECT_EQ(wert("SELECT Verbucht FROM Vorgang WHERE Nummer = 10"), "false");
    EXPECT_EQ(OffeneBestellungenÖffnen().RecordCount(), 1);
    test::ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
} // namespace zarfin
