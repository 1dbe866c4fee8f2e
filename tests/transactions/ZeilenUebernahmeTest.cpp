// Lines from other transactions: delivery notes with their heading lines and
// marks, the line copy with its filter, back orders, and failures in the
// middle that leave the invoice and every source as they were.
#include "Belege.h"

#include "search/Zeilenkopie.h"
#include "support/Einfuegesperre.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeilenmitnahme.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks how lines of other transactions are copied into an invoice, with the results read back
// from the database column by column. ZeilenAusVorgängenEinfügen takes over delivery notes or
// plain copies, and RückständeÜbernehmen adds lines for quantities still open; both return an
// empty text on success and the error message otherwise. The failure tests let one insert break in
// the middle and then compare target and sources with the state before. The line copy also depends
// on the global filter ZeilenkopieArtikelNr, which keeps its value between calls.
struct ZeilenUebernahmeTest : Belege {
    // Invoice 1 with its line 7; open delivery notes 2 (two lines) and 3 (one
    // posted line) of its customer, dated 01.12. and 02.12.2026.
    void rechnungMitLieferscheinen() {
        vorgang(1, "R", "R-1");
        // Starts at 7 rather than 1, so that numbering from the highest existing number, giving 8,
        // can be told from numbering by the count of lines, giving 2.
        artikelzeile(1, 7, "10", 1, 1, 5);
        vorgang(2, "L", "L-1");
        artikelzeile(2, 1, "12", 2, 2, 50);
        artikelzeile(2, 2, "13", 1, 1, 20);
        vorgang(3, "L", "L-2", {{"VorgangsDatum", QDate(2026, 12, 2)}});
        artikelzeile(3, 1, "14", 4, 4, 1, {{"ZeileVerbucht", true}});
    }
};

TEST_F(ZeilenUebernahmeTest, ZweiLieferscheineMitKopfzeilenInReihenfolgeUndGekennzeichnet) {
    rechnungMitLieferscheinen();
    ASSERT_EQ(ZeilenAusVorgängenEinfügen(1, {2, 3}, true, false), "");
    EXPECT_EQ(spalte(1, "ZeilenNr"), (QStringList{"7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(spalte(1, "Zeilenart"), (QStringList{"A", "T", "A", "A", "T", "A"}));
    EXPECT_EQ(spalte(1, "Bezeichnung"), (QStringList{"Teil 10", "Lieferschein-Nr: L-1 vom: 01.12.2026", "Teil 12",
                                                      "Teil 13", "Lieferschein-Nr: L-2 vom: 02.12.2026", "Teil 14"}));
    EXPECT_EQ(spalte(1, "ArtikelNr"), (QStringList{"10", "", "12", "13", "", "14"}));
    // Asked in SQL because the text list above shows an empty string for Null and could not tell
    // the two apart.
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 1 AND ZeilenNr = 8 AND ArtikelNr Is Null"), 1);
    // Posted note lines stay posted in the invoice.
    EXPECT_EQ(spalte(1, "ZeileVerbucht"), (QStringList{"false", "false", "false", "false", "false", "true"}));
    // Quantity times price: 2 x 50, 1 x 20 and 4 x 1. The headings carry no amount at all, not a
    // zero.
    EXPECT_EQ(spalte(1, "GesamtPreisNetto"), (QStringList{"5", "", "100", "20", "", "4"}));
    EXPECT_TRUE(kopf(2, "LSEinfügung").toBool());
    EXPECT_TRUE(kopf(3, "LSEinfügung").toBool());
    // The notes keep their three lines; the invoice receives copies.
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr IN (2, 3)"), 3);

    // A marked note is offered no more, and cannot be taken twice.
    EXPECT_EQ(anzahl("Vorgang", LieferscheinBedingung("K1")), 0);
    // Fails at the marking because note 2 already carries its mark. The count below stays at 6, so
    // no second set of lines remains in the invoice.
    EXPECT_TRUE(ZeilenAusVorgängenEinfügen(1, {2}, true, false)
                    .startsWith("Fehler bei der Kennzeichnung des eingefügten Lierferscheins!\r\rNr: 3197"));
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 1"), 6);
}

TEST_F(ZeilenUebernahmeTest, FehlerMittenImZweitenLieferscheinLässtAllesWieEsWar) {
    rechnungMitLieferscheinen();
    // Has to be inserted before the next step sets up the failure, as that would hit this line as
    // well.
    artikelzeile(3, 2, "15", 1, 1, 1, {{"Bezeichnung", "kaputt"}});
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.Bezeichnung = 'kaputt'");
    // By the time the bad line is reached, note 2 and the first line of note 3 have been
    // processed, so there is work to take back in the invoice and on the source.
    const QString meldung = ZeilenAusVorgängenEinfügen(1, {2, 3}, true, false);
    EXPECT_TRUE(meldung.startsWith("Fehler beim Einfügen der Einzelzeilen!\r\rNr: ")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("\rBeschreibung: Schreibfehler auf dem Datenträger")) << meldung.toStdString();
    EXPECT_EQ(spalte(1, "ZeilenNr"), QStringList{"7"});
    EXPECT_FALSE(kopf(2, "LSEinfügung").toBool());
    EXPECT_FALSE(kopf(3, "LSEinfügung").toBool());
    // Both notes are still on offer, so the user can repeat the step once the cause is gone.
    EXPECT_EQ(anzahl("Vorgang", LieferscheinBedingung("K1")), 2);
}

TEST_F(ZeilenUebernahmeTest, LieferscheinEinfügungNurInRechnungenMitKunde) {
    // An empty text means permitted; otherwise the return value is the message to show.
    EXPECT_EQ(LieferscheinEinfügungVerweigert("R", "K1"), "");
    EXPECT_EQ(LieferscheinEinfügungVerweigert("A", "K1"), "Die Lieferschein-Einfügung kann nur für eine Rechnung erfolgen!");
    EXPECT_EQ(LieferscheinEinfügungVerweigert("R", ""),
              "Die Lieferschein-Einfügung kann nur erfolgen, wenn eine Kunden-Nr zugewiesen ist!");
    // A customer number with an apostrophe still finds its notes.
    einfügen("Kunden", {{"OPKontoNr", "K1"}, {"Suchname", "Kunde K1"}});
    // An apostrophe ends a text literal in SQL, so the condition has to escape it; otherwise the
    // query would fail for such customers.
    vorgang(1, "L", "L-1", {{"KundenNr", "O'Brien"}});
    vorgang(2, "L", "L-2", {{"KundenNr", "K1"}});
    EXPECT_EQ(anzahl("Vorgang", LieferscheinBedingung("O'Brien")), 1);
    EXPECT_EQ(anzahl("Vorgang", ZeilenkopieBedingung(1)), 1);
    jet::Recordset kandidaten =
        HauptDatenbank.OpenRecordset(EinfügeKandidatenAbfrage(LieferscheinBedingung("K1")), jet::dbOpenSnapshot);
    EXPECT_EQ(kandidaten.value("IdentNr").toString(), "L-2");
    EXPECT_EQ(kandidaten.value("Suchname").toString(), "Kunde K1");
}

TEST_F(ZeilenUebernahmeTest, ZeilenkopieNimmtGefilterteZeilenUnverbucht) {
    vorgang(1, "R", "R-1");
    vorgang(2, "A", "A-1", {{"KundenNr", "K2"}});
    // Posted in the source, to show that a plain copy drops the mark while a delivery note keeps
    // it.
    artikelzeile(2, 1, "12", 1, 1, 1, {{"ZeileVerbucht", true}});
    artikelzeile(2, 2, "120", 1, 1, 2);
    artikelzeile(2, 3, "3", 1, 1, 3);
    einfügen("Vorgangszeilen", {{"VorgangNr", 2}, {"ZeilenNr", 4}, {"Zeilenart", "T"}, {"Bezeichnung", "Text"}});
    // The filter is more than a test for equality: "12" also takes 120. Article 3 and the text
    // line without an article number stay behind.
    ZeilenkopieArtikelNr = "12";
    ASSERT_EQ(ZeilenAusVorgängenEinfügen(1, {2}, false, false), "");
    EXPECT_EQ(spalte(1, "ArtikelNr"), (QStringList{"12", "120"}));
    // Numbered by what is inserted, so lines left out by the filter leave no gaps.
    EXPECT_EQ(spalte(1, "ZeilenNr"), (QStringList{"1", "2"}));
    EXPECT_EQ(spalte(1, "ZeileVerbucht"), (QStringList{"false", "false"}));
    // A plain copy does not mark its source, which is why the second copy of the same transaction
    // below succeeds.
    EXPECT_FALSE(kopf(2, "LSEinfügung").toBool());

    // An empty filter lets everything through, text lines included: the four source lines follow
    // the two already there as 3 to 6.
    ZeilenkopieArtikelNr.clear();
    ASSERT_EQ(ZeilenAusVorgängenEinfügen(1, {2}, false, false), "");
    EXPECT_EQ(spalte(1, "ZeilenNr"), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(ZeilenUebernahmeTest, ZeilennummerÜber32767Scheitert) {
    vorgang(1, "R", "R-1");
    // The highest number a signed 16-bit integer can hold. The next line would need 32768, and the
    // copy must fail instead of wrapping round to a negative number.
    artikelzeile(1, 32767, "10", 1, 1, 5);
    vorgang(2, "A", "A-1");
    artikelzeile(2, 1, "12", 1, 1, 1);
    EXPECT_TRUE(ZeilenAusVorgängenEinfügen(1, {2}, false, false).startsWith("Fehler beim Einfügen der Einzelzeilen!\r\rNr: 6"));
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 1"), 1);
}

// The open quantities are 10 - 4 = 6 and 3 - 1 = 2, different so that a mix-up shows. One source
// is posted and one is not, and both carry totals that would reveal an unwanted recalculation.
struct Rückstände : Belege {
    // Invoice 1 being edited; order confirmation 2 (unposted) with 10 ordered,
    // 4 delivered at 5.00; posted invoice 3 with 3 ordered, 1 delivered at 2.00.
    void SetUp() override {
        Belege::SetUp();
        vorgang(1, "R", "R-1");
        artikelzeile(1, 1, "10", 1, 1, 1);
        // Has 3 open itself. The first test names it in its selection to show that a transaction
        // takes over no back orders from itself.
        artikelzeile(1, 2, "10", 5, 2, 1);
        vorgang(2, "A", "A-1", {{"GesamtNetto", 20.0}, {"GesamtBrutto", 23.8}});
        artikelzeile(2, 1, "12", 10, 4, 5, {{"ZeileVerbucht", true}});
        vorgang(3, "R", "R-3", {{"Verbucht", true}, {"GesamtNetto", 2.0}, {"GesamtBrutto", 2.38}});
        artikelzeile(3, 1, "13", 3, 1, 2);
    }
};

TEST_F(Rückstände, NeueZeileÜberDieOffeneMengeMitVerweisAufDieQuelle) {
    // The selection is a list of pairs, transaction and line, parted by semicolons. "1,2" belongs
    // to the invoice itself and "2,9" does not exist; both are passed over without an error, so
    // two lines are added.
    ASSERT_EQ(RückständeÜbernehmen(1, "2,1;3,1;1,2;2,9", Berechnungseinstellungen{}), "");
    EXPECT_EQ(spalte(1, "ZeilenNr"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(spalte(1, "ArtikelNr"), (QStringList{"10", "10", "12", "13"}));
    // The new lines take the open quantity as ordered, 6 and 2, not the 10 and 3 of the sources,
    // and as delivered too, so they leave no back order of their own.
    EXPECT_EQ(spalte(1, "Bestellmenge"), (QStringList{"1", "5", "6", "2"}));
    EXPECT_EQ(spalte(1, "Liefermenge"), (QStringList{"1", "2", "6", "2"}));
    EXPECT_EQ(spalte(1, "ZeileVerbucht"), (QStringList{"false", "false", "false", "false"}));
    EXPECT_EQ(spalte(1, "EinzelPreisNetto"), (QStringList{"1", "1", "5", "2"}));
    // 6 x 5 = 30 and 2 x 2 = 4, worked out anew; the source amounts of 20 and 2 belong to what was
    // delivered earlier.
    EXPECT_EQ(spalte(1, "GesamtPreisNetto"), (QStringList{"1", "2", "30", "4"})) << "priced for what is delivered now";

    // The sources keep what was ordered and delivered, their amounts and
    // totals; the new lines' links close their back orders.
    EXPECT_EQ(spalte(2, "Bestellmenge"), QStringList{"10"});
    EXPECT_EQ(spalte(2, "Liefermenge"), QStringList{"4"});
    EXPECT_EQ(spalte(2, "GesamtPreisNetto"), QStringList{"20"});
    EXPECT_DOUBLE_EQ(kopf(2, "GesamtNetto").toDouble(), 20);
    EXPECT_DOUBLE_EQ(kopf(2, "GesamtBrutto").toDouble(), 23.8);
    EXPECT_EQ(spalte(3, "Bestellmenge"), QStringList{"3"});
    EXPECT_EQ(spalte(3, "Liefermenge"), QStringList{"1"});
    EXPECT_EQ(spalte(3, "GesamtPreisNetto"), QStringList{"2"});
    EXPECT_DOUBLE_EQ(kopf(3, "GesamtNetto").toDouble(), 2);
    EXPECT_EQ(spalte(1, "RückstandVorgangNr"), (QStringList{"", "", "2", "3"}));
    EXPECT_EQ(spalte(1, "RückstandMenge"), (QStringList{"", "", "6", "2"}));
    // 10 ordered less 4 delivered less the 6 that the new line links to leaves 0. The source
    // itself is unchanged, so deleting the link or its quantity would open the back order again.
    EXPECT_DOUBLE_EQ(OffenerRückstand(2, 1), 0);
    EXPECT_DOUBLE_EQ(OffenerRückstand(3, 1), 0);
    EXPECT_EQ(spalte(1, "Liefermenge").size(), 4);
}

TEST_F(Rückstände, FehlerBeimZweitenLässtQuellenUndVorgangUnverändert) {
    artikelzeile(2, 2, "14", 2, 0, 1, {{"Bezeichnung", "kaputt"}});
    artikelzeile(2, 3, "15", 2, 0, 1);
    // Limited to inserts into transaction 1, so that the failure strikes the copy in the invoice.
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.Bezeichnung = 'kaputt' AND NEW.VorgangNr = 1");
    // The first pair succeeds, the second fails and the third would succeed. The two line numbers
    // left below show that neither the finished one nor the one after the failure remains.
    const QString meldung = RückständeÜbernehmen(1, "2,1;2,2;2,3", Berechnungseinstellungen{});
    EXPECT_TRUE(meldung.startsWith("Fehler beim Einfügen der Rückstände!\r\rNr: ")) << meldung.toStdString();
    EXPECT_EQ(spalte(1, "ZeilenNr"), (QStringList{"1", "2"}));
    EXPECT_EQ(spalte(2, "Liefermenge"), (QStringList{"4", "0", "0"}));
    EXPECT_DOUBLE_EQ(kopf(2, "GesamtNetto").toDouble(), 20);

    // "2" lacks a line number and "x" is no number. A malformed selection is reported with the
    // same opening words as a database failure, not silently skipped like a line that does not
    // exist.
    EXPECT_TRUE(RückständeÜbernehmen(1, "2;x", Berechnungseinstellungen{}).startsWith("Fehler beim Einfügen der Rückstände!"));
}

} // namespace
