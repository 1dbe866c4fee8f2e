// The article information's data over a small company: the price list in its
// order and texts, the five pages with their restrictions and orders, the open
// quantity, and numbers holding an apostrophe.
#include "pricing/ArtikelInfoDaten.h"
#include "transactions/Belege.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks the price list, the five list pages and the arithmetic of the article information against
// a small set of master data stored anew for each database test. A test adds the documents it
// needs, changes single fields of one ArtikelInfoAuswahl and opens the page again after every
// change. The rows come back as joined strings, so one comparison covers content, count and order
// together. The last test needs no stored data and calls the calculating and text functions
// directly.
struct ArtikelInfoDaten : Belege {
    // Article "A'1" and "B2"; customers "K'1" and "K2", supplier "L1".
    void SetUp() override {
        Belege::SetUp();
        einfügen("Artikel", {{"Nummer", "A'1"}, {"Suchname", "Kabel"}, {"Preis", 100}, {"EK", 80}});
        einfügen("Artikel", {{"Nummer", "B2"}, {"Suchname", "Stecker"}, {"Preis", 5}, {"EK", 0}});
        for (const char* konto : {"K'1", "K2", "L1", "L'2"}) einfügen("Kunden", {{"OPKontoNr", konto}, {"Suchname", konto}});
        // Group 2 goes in before group 1, so the expected list, with group 1 first, can't come
        // from the order of insertion.
        einfügen("Preisgruppen", {{"Nummer", "A'1"}, {"Preisgruppe", 2}, {"Preis", 95}});
        einfügen("Preisgruppen", {{"Nummer", "A'1"}, {"Preisgruppe", 1}, {"Preis", 97.5}});
        // The broken upper bound shows the number format of the text: the row reads "99,5" with a
        // comma, while the prices compared beside it keep the point.
        einfügen("Mengenpreise", {{"Nummer", "A'1"}, {"VonMenge", 10}, {"BisMenge", 99.5}, {"Preis", 90}});
        einfügen("Sonderpreise", {{"OPKontoNr", "K'1"}, {"Nummer", "A'1"}, {"Bemerkung", "Rahmenvertrag"}, {"Preis", 85}});
        einfügen("Sonderpreise", {{"OPKontoNr", "K'1"}, {"Nummer", "B2"}, {"Bemerkung", "  "}, {"Preis", 4}});
        // A special price of another customer for the same article; it must stay out of the list
        // for K'1.
        einfügen("Sonderpreise", {{"OPKontoNr", "K2"}, {"Nummer", "A'1"}, {"Preis", 70}});
    }
    // Opens the page afresh on each call, so a changed selection takes effect. A page without rows
    // gives an empty list.
    QStringList zeilen(int seite, const ArtikelInfoAuswahl& a, const QStringList& felder) {
        QStringList ergebnis;
        jet::Recordset rs = SeiteÖffnen(seite, a);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList werte;
            for (const QString& f : felder) werte << rs.value(f).toString();
            ergebnis << werte.join('|');
        }
        return ergebnis;
    }
};

QStringList texte(const QList<Preiszeile>& liste) {
    QStringList t;
    for (const Preiszeile& z : liste) t << z.Preisart + ";" + z.Preis.toString();
    return t;
}

TEST_F(ArtikelInfoDaten, PreislisteInIhrerOrdnung) {
    EXPECT_EQ(texte(Preisliste("A'1", "K'1", 100.0, 80.0)),
              (QStringList{"Normalpreis;100", "Preisgruppe: 1;97.5", "Preisgruppe: 2;95",
                           "Mengenpreis Von: 10  Bis: 99,5;90", "Rahmenvertrag\r\n(Kundensonderpreis);85",
                           "Einkaufspreis;80"}));
    // A blank remark gives the plain marker; without a customer no special price; EK 0 adds no row.
    EXPECT_EQ(texte(Preisliste("B2", "K'1", 5.0, 0.0)), (QStringList{"Normalpreis;5", "Kundensonderpreis;4"}));
    // A null purchase price adds no row, just like 0 above and -1 below.
    EXPECT_EQ(texte(Preisliste("B2", "", 5.0, QVariant())), (QStringList{"Normalpreis;5"}));
    // The special price is stored under "B2". Asked for as "b2" it isn't found, so the article
    // number is compared with its case.
    EXPECT_EQ(texte(Preisliste("b2", "K'1", 5.0, -1.0)), (QStringList{"Normalpreis;5"}));
}

TEST_F(ArtikelInfoDaten, RückständeNachArtikelUndKunde) {
    vorgang(1, "A", "A-1", {{"KundenNr", "K'1"}, {"VorgangsDatum", QDate(2026, 11, 1)}});
    // Posted, yet still part of the backlog on page 1; page 3 below leaves posted documents out.
    vorgang(2, "L", "L-1", {{"KundenNr", "K2"}, {"VorgangsDatum", QDate(2026, 12, 1)}, {"Verbucht", true}});
    // The two quantities are ordered and delivered: 10 - 4 leaves the backlog of 6 expected below.
    artikelzeile(1, 1, "A'1", 10, 4, 100);
    artikelzeile(1, 2, "B2", 3, 1, 5);
    artikelzeile(1, 3, "B2", 3, 3, 5);  // delivered in full
    artikelzeile(2, 1, "A'1", 2, 0, 100);
    // Same article and quantities as the line before, only the line kind differs; a text line must
    // add no second row of document 2.
    artikelzeile(2, 2, "A'1", 2, 0, 100, {{"Zeilenart", "T"}});
    ArtikelInfoAuswahl a{"A'1", "", true};
    const QStringList felder{"ArtikelNr", "VorgangNr", "ZeilenNr", "Rückstand"};
    EXPECT_EQ(zeilen(1, a, felder), (QStringList{"A'1|2|1|2", "A'1|1|1|6"}));
    a.KdNr = "K'1";
    EXPECT_EQ(zeilen(1, a, felder), (QStringList{"A'1|1|1|6"}));
    a.NurAktuellerArtikel = false;
    a.KdNr.clear();
    // Sorted by article first, and within A'1 the later document 2 stands before document 1.
    EXPECT_EQ(zeilen(1, a, felder), (QStringList{"A'1|2|1|2", "A'1|1|1|6", "B2|1|2|2"}));
    // The price column follows the gross mode.
    EXPECT_EQ(zeilen(1, a, {"Netto"}).first(), "100");
    // Document 2 comes first with a net price of 100, which at 19 % VAT gives the 119 of the gross
    // column.
    a.Brutto = true;
    EXPECT_EQ(zeilen(1, a, {"Brutto"}).first(), "119");
    EXPECT_EQ(SeitenÜberschrift(1, "", true), "Liefer-Rückstände für alle Kunden");
    EXPECT_EQ(SeitenÜberschrift(1, "K'1", true), "Liefer-Rückstände für KdNr: K'1");
}

TEST_F(ArtikelInfoDaten, HistorieUndOffeneBestellungen) {
    vorgang(1, "B", "B-1", {{"VorgangsDatum", QDate(2026, 10, 1)}});
    vorgang(2, "B", "B-2", {{"VorgangsDatum", QDate(2026, 11, 1)}});
    vorgang(3, "A", "A-1", {{"KundenNr", "K'1"}, {"VorgangsDatum", QDate(2026, 12, 1)}});
    // The newest purchase order is posted: it counts among the five rows of the history but must
    // not appear as open on page 3.
    vorgang(4, "B", "B-3", {{"VorgangsDatum", QDate(2026, 12, 2)}, {"Verbucht", true}});
    vorgang(5, "R", "R-1", {{"KundenNr", "K'1"}, {"VorgangsDatum", QDate(2026, 12, 3)}});
    artikelzeile(1, 1, "A'1", 10, 6, 80);
    artikelzeile(2, 1, "A'1", 5, 5, 80);
    artikelzeile(3, 1, "A'1", 3, 1, 100);
    artikelzeile(4, 1, "A'1", 7, 7, 80);
    artikelzeile(5, 1, "A'1", 1, 1, 99);
    ArtikelInfoAuswahl a{"A'1", "K'1", true};
    // Newest first. The purchase orders carry no customer K'1, so only the invoice and the order
    // confirmation remain.
    EXPECT_EQ(zeilen(2, a, {"Art", "KundenNr", "Netto"}), (QStringList{"Rechnung|K'1|99", "Auftrag|K'1|100"}));
    a.KdNr.clear();
    EXPECT_EQ(zeilen(2, a, {"Art"}).size(), 5);
    // Page 3 ignores the customer; purchase orders count up, order confirmations down, posted ones not at all.
    a.KdNr = "K'1";
    EXPECT_EQ(zeilen(3, a, {"Art", "Menge"}), (QStringList{"Auftrag|-3", "Bestellung|5", "Bestellung|10"}));
    jet::Recordset seite = SeiteÖffnen(3, a);
    // Standing on the last row, the sum has to reach the rows before it as well: -3 + 5 + 10 = 12.
    seite.MoveLast();
    EXPECT_FLOAT_EQ(OffeneMenge(seite), 12);
    // The sum leaves the list where it stood.
    EXPECT_EQ(seite.value("Menge").toInt(), 10);
    a.MitLiefermenge = true;
    // The delivered quantity now replaces the ordered one: 1, 5 and 6 instead of 3, 5 and 10, with
    // the same signs, so the sum becomes -1 + 5 + 6 = 10.
    EXPECT_EQ(zeilen(3, a, {"Menge"}), (QStringList{"-1", "5", "6"}));
    seite = SeiteÖffnen(3, a);
    EXPECT_FLOAT_EQ(OffeneMenge(seite), 10);
}

TEST_F(ArtikelInfoDaten, EKPreiseUndSeriennummern) {
    einfügen("LieferantenPreise", {{"ArtikelNr", "A'1"}, {"KundenNr", "L1"}, {"Bemerkung", "Palette"}, {"Preis", 78}});
    einfügen("LieferantenPreise", {{"ArtikelNr", "A'1"}, {"KundenNr", "L'2"}, {"Preis", 75}});
    einfügen("SerienNummern", {{"ArtikelNr", "A'1"}, {"SerienNr", "S-2"}, {"KundenNr", "K2"}});
    einfügen("SerienNummern", {{"ArtikelNr", "A'1"}, {"SerienNr", "S-1"}, {"KundenNr", "K'1"}});
    ArtikelInfoAuswahl a{"A'1", "", false};
    EXPECT_EQ(zeilen(4, a, {"Lieferant", "Preis"}), (QStringList{"L'2|75", "L1|78"}));
    // On page 4 the customer field of the selection holds a supplier's number.
    a.KdNr = "L'2";
    EXPECT_EQ(zeilen(4, a, {"Lieferant"}), (QStringList{"L'2"}));
    // A customer restricts the serial numbers only where nothing may be taken back.
    a.KdNr = "K'1";
    EXPECT_EQ(zeilen(5, a, {"SerienNr"}), (QStringList{"S-1"}));
    a.RückgabeErlaubt = true;
    EXPECT_EQ(zeilen(5, a, {"SerienNr"}), (QStringList{"S-2", "S-1"}));
    // With returns allowed the heading drops the customer although one is given, in step with the
    // unrestricted list; the trailing blank belongs to the text.
    EXPECT_EQ(SeitenÜberschrift(5, "K'1", true), "Seriennummern ");
    EXPECT_EQ(SeitenÜberschrift(5, "K'1", false), "Seriennummern für Kunde: K'1");
    EXPECT_EQ(SeitenÜberschrift(4, "", false), "Einkaufspreise für alle Lieferanten");
}

TEST(ArtikelInfoRechnung, SpanneZielpreisBreiteUndRückstände) {
    const Spanne s = SpanneBerechnen(80, 100);
    EXPECT_DOUBLE_EQ(s.Gewinn, 20);
    // The margin is taken on the purchase price: 20 / 80 = 25 %. With a purchase price of 0 there
    // is no percentage at all, which differs from the real 0 % of equal prices.
    EXPECT_DOUBLE_EQ(*s.Prozent, 25);
    EXPECT_FALSE(SpanneBerechnen(0, 10).Prozent);
    EXPECT_DOUBLE_EQ(SpanneBerechnen(80, 80).Prozent.value(), 0);
    // The reverse of the margin: 80 plus 25 % is 100. A purchase price or a percentage of 0 gives
    // no target price.
    EXPECT_DOUBLE_EQ(*ZielpreisBerechnen(80, 25), 100);
    EXPECT_FALSE(ZielpreisBerechnen(0, 25));
    EXPECT_FALSE(ZielpreisBerechnen(80, 0));

    // A positive width gets a blank where the minus sign would stand.
    EXPECT_EQ(SuchlistenbreiteText(26.5f), " 26.5");
    EXPECT_EQ(SuchlistenbreiteText(-3), "-3");
    // Reading takes the number at the start and stops at the first character that doesn't fit:
    // "12.5abc" gives 12.5, and "26,5" gives 26 because the comma is no decimal point here.
    // Without a leading number the result is 0.
    const struct {
        const char* text;
        float wert;
    } fälle[] = {{" 26.5", 26.5f}, {"33", 33}, {"", 0}, {"abc", 0}, {"12.5abc", 12.5f}, {"26,5", 26}};
    for (const auto& f : fälle) EXPECT_FLOAT_EQ(SuchlistenbreiteLesen(f.text), f.wert) << f.text;

    // Number and quantity are parted by a comma, the pairs by a semicolon, with none after the
    // last.
    EXPECT_EQ(RückständeText({{1207, 3}, {1311, 1}}), "1207,3;1311,1");
    EXPECT_EQ(RückständeText({}), "");
}

} // namespace
