/*
 * Pins down the default layouts of the list grids, chosen by a layout code: which columns show, in
 * what order, with which captions, merging and formats. Most cases run through a table that pairs
 * a recordset's field names with the expected picture of the grid. The remaining checks look at
 * what such a picture leaves out, such as hidden columns, sort expressions, value lists, widths,
 * alignment and wrapping. The fields are given in an order unlike the layout's in many cases, so a
 * layout that merely kept the recordset's order would fail.
 */
#include "platform/jet/Constants.h"
#include "ui/GridGrundeinstellungTest.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

using namespace test;

// Declares each field as text, a type that brings no number format of its own. A format that
// appears in a picture therefore comes from the layout code and not from the field type.
QList<FeldTyp> Textfelder(const QStringList& namen) {
    QList<FeldTyp> f;
    for (const QString& n : namen) f.append({n, jet::dbText});
    return f;
}

// Visible columns left to right as "caption" with "|" for the caption's line
// break, "~1"/"~2" for merging, and "=format" where a format is set.
QStringList Bild(const grid::ColumnSet& s) {
    QStringList r;
    // The display order decides here, not the index in the column list, since a layout moves
    // columns by their order and leaves the list as it is.
    for (int i : s.displayOrder()) {
        const grid::Column& c = s.columns[i];
        if (!c.visible) continue;
        // The replacement works on a copy, as the column set is const and the caption is needed
        // unchanged.
        QString t = QString(c.caption).replace("\r\n", "|");
        if (c.merge) t += "~" + QString::number(c.merge);
        if (!c.numberFormat.isEmpty()) t += "=" + c.numberFormat;
        r.append(t);
    }
    return r;
}

// One row of a case table: the layout code, the fields offered to it and the picture expected from
// them.
struct Fall {
    qint16 code;
    QStringList felder;  // in the recordset's order
    QStringList bild;
    // Passed on as the last setting. It matters for code 6, where the control list has a different
    // set of columns and merging.
    bool kontrolle = false;
};

// Compares the picture for each case and also the number of columns. A layout may hide a field, as
// code 3 does with Gewicht, but it must neither add nor remove a column, and the picture alone
// would not show that.
void Prüfen(const QList<Fall>& fälle) {
    for (const Fall& f : fälle) {
        const grid::ColumnSet s = Grundeinstellung(f.code, Textfelder(f.felder), Werte(false, 1, false, f.kontrolle));
        EXPECT_EQ(Bild(s), f.bild) << "code " << f.code << (f.kontrolle ? " control list" : "");
        EXPECT_EQ(s.columns.size(), f.felder.size());
    }
}

// Codes 5 and 102 get the same fields, yet 102 leaves out Suchname and Mahnsperre. Code 6 comes
// twice: as a control list it merges with mode 2 instead of 1 and adds article and commission rate
// columns. In the first of these cases the fields carry their table name, as both tables have a
// VertreterNr.
TEST(GridGrundeinstellungListenTest, TransactionJournalHistoryAndCommissionLists) {
    Prüfen({
        {3, {"Nummer", "Vorgangsart", "IdentNr", "KundenNr", "VorgangsDatum", "Betreff", "GesamtNetto", "Suchname", "Gewicht"},
         {"Beleg-Nr", "Kunden-Nr", "Suchname", "Vorgangsart", "Vom", "Betreff", "Gesamt netto"}},
        {100, {"Nummer", "IdentNr", "Vorgangsart", "KundenNr", "VorgangsDatum", "Betreff", "GesamtNetto", "ArtikelNr", "Bestellmenge",
               "Liefermenge", "EinzelPreisNetto", "GesamtPreisNetto", "EK", "SerienNr"},
         {"Beleg-Nr", "Kunden-Nr", "Vom", "Artikel-Nr", "Bestellmenge", "Liefermenge", "Einzelpreis netto",
          "Gesamtpreis netto", "EK", "Serien-Nr"}},
        {101, {"Nummer", "IdentNr", "KundenNr", "VorgangsDatum", "Betreff", "GesamtNetto", "GesamtEK", "VertreterNr", "GesamtProvision",
               "Suchname"},
         {"Beleg-Nr", "Kunden-Nr", "Vom", "Betreff", "Gesamt netto", "Gesamt EK", "Vertreter-Nr", "Provision"}},
        {5, {"LfdNr", "Rest", "IdentNr", "Mahnstufe", "KundenNr", "Suchname", "VorgangsDatum", "FälligDatum", "GesamtBrutto", "Mahnsperre"},
         {"Beleg-Nr", "Kunden-Nr~1", "Suchname~1", "Vom", "Fällig", "Gesamt", "Offen", "Mahnsperre", "Mahnstufe"}},
        {102, {"LfdNr", "Rest", "IdentNr", "Mahnstufe", "KundenNr", "Suchname", "VorgangsDatum", "FälligDatum", "GesamtBrutto", "Mahnsperre"},
         {"Beleg-Nr", "Kunden-Nr~1", "Vom", "Fällig", "Gesamt", "Offen", "Mahnstufe"}},
        {201, {"Zahlung", "Rest", "IdentNr", "Mahnstufe", "Mahnsperre", "KundenNr", "Suchname", "VorgangsDatum", "FälligDatum", "LfdNr"},
         {"Beleg-Nr", "Vom", "Fällig", "Kunden-Nr~1", "Suchname~1", "Mahn-|Stufe", "Mahn-|Sperre", "Offen", "bisherige|Zahlungen"}},
        {6, {"Vertreter", "Vorgang.VertreterNr", "Vorgang.VertreterNr2", "GesamtProvision2", "IdentNr", "Vorgangsart", "Suchname",
             "VorgangsDatum", "GesamtProvision", "Kunden.VertreterNr"},
         {"1. Vertreter~1", "Suchname~1", "Vorgangsart", "Beleg-Nr", "Vom", "Provision", "2. Vertreter~1", "2. Provision"}},
        {6, {"Vertreter", "VertreterNr", "VertreterNr2", "Provision", "Provision2", "GesamtProvision2", "IdentNr", "Vorgangsart",
             "Suchname", "VorgangsDatum", "GesamtProvision", "ArtikelNr", "Bezeichnung", "GesamtPreisNetto"},
         {"1. Vertreter~2", "Suchname~2", "Vorgangsart~2", "Beleg-Nr~2", "Vom~2", "Provision~2", "2. Vertreter~2",
          "2. Provision~2", "Artikel-Nr", "Bezeichnung", "Gesamtpreis netto", "Provisionsschlüssel", "2. Provisionsschlüssel"},
         true},
    });
}

// Layout 102 hides Suchname but still puts it third, after IdentNr and KundenNr. A column made
// visible later thus appears in its proper place.
TEST(GridGrundeinstellungListenTest, HiddenColumnsOfTheJournalsAreOrderedAllTheSame) {
    const grid::ColumnSet s = Grundeinstellung(102, Textfelder({"Rest", "Mahnsperre", "Suchname", "IdentNr", "KundenNr"}));
    EXPECT_EQ(s.column("Suchname")->order, 2);
    EXPECT_FALSE(s.column("Suchname")->visible);
    EXPECT_FALSE(s.column("Mahnsperre")->visible);
}

TEST(GridGrundeinstellungListenTest, TransactionKindsSortExpressionsAndTheMainCurrencyTotal) {
    // The total in the main currency is not a stored field, so its sort expression works it out.
    // An empty or zero rate or unit counts as 1, which also keeps the division from failing: a
    // GesamtNetto of 100 at a rate of 2 with no unit gives 100 * 2 / 1 = 200.
    const grid::ColumnSet vorgänge =
        Grundeinstellung(3, Textfelder({"IdentNr", "Vorgangsart", "GesamtNetto", "HWGesamtNetto", "Währungkurs"}));
    EXPECT_EQ(Werteliste(*vorgänge.column("Vorgangsart")),
              QStringList({"R=Rechnung", "N=Angebot", "A=Auftrag", "L=Lieferschein", "G=Gutschrift", "B=Bestellung"}));
    // With translate set, the grid shows the text from the value list in place of the stored
    // letter, such as Rechnung for R.
    EXPECT_TRUE(vorgänge.column("Vorgangsart")->translate);
    const grid::Column* hw = vorgänge.column("HWGesamtNetto");
    EXPECT_TRUE(hw->locked);
    EXPECT_EQ(hw->defaultValue, "IIF(isnull(GesamtNetto) or GesamtNetto = 0, 0, GesamtNetto) * IIF(isnull(Währungkurs) or "
                                "Währungkurs = 0, 1, Währungkurs) / IIF(isnull(Währungseinheit) or Währungseinheit = 0, 1, "
                                "Währungseinheit)");
    EXPECT_FALSE(hw->visible) << "the list names GesamtNetto, which does not contain HWGesamtNetto";

    // Two heading lines are needed because this layout's captions, such as those of Mahnstufe and
    // Zahlung, contain a line break. Three of the fields sort by a name with the table in front;
    // Rest has no such expression.
    const grid::ColumnSet journal = Grundeinstellung(201, Textfelder({"Mahnstufe", "Mahnsperre", "Zahlung", "Rest"}));
    EXPECT_EQ(journal.headLines, 2);
    EXPECT_EQ(journal.column("Mahnstufe")->defaultValue, "Rechnungsbuch.Mahnstufe");
    EXPECT_EQ(journal.column("Mahnsperre")->defaultValue, "Rechnungsbuch.Mahnsperre");
    EXPECT_EQ(journal.column("Zahlung")->defaultValue, "Rechnungsbuch.Zahlung");
    EXPECT_TRUE(journal.column("Rest")->defaultValue.isEmpty());

    // The same fields go through code 6 twice, with the control setting off and on. The control
    // list offers no orders, so A=Auftrag is missing from its value list.
    const QList<FeldTyp> provision = Textfelder({"Vertreter", "VertreterNr", "Vorgangsart"});
    const grid::ColumnSet abrechnung = Grundeinstellung(6, provision, Werte(false, 1, false, false));
    EXPECT_EQ(Werteliste(*abrechnung.column("Vorgangsart")), QStringList({"R=Rechnung", "G=Gutschrift", "A=Auftrag"}));
    EXPECT_FALSE(abrechnung.column("Vertreter")->visible) << "passes the substring test but is hidden";
    const grid::ColumnSet kontrolle = Grundeinstellung(6, provision, Werte(false, 1, false, true));
    EXPECT_EQ(Werteliste(*kontrolle.column("Vorgangsart")), QStringList({"R=Rechnung", "G=Gutschrift"}));
    EXPECT_FALSE(kontrolle.column("Vertreter")->visible);
}

// Where two tables supply a field of the same name, the layout goes by the qualified one: code 300
// shows Lieferantenpreise.Preis under the caption Preis and hides Artikel.Preis. The discount
// formats have the percent sign in quotes, which makes it plain text: 12.5 shows as 12.50 % and is
// not multiplied by 100.
TEST(GridGrundeinstellungListenTest, SpecialArticleLists) {
    Prüfen({
        {300, {"Lieferantenpreise.Preis", "Nummer", "Artikel.Suchname", "Artikel.Preis", "KundenNr", "Kunden.Suchname",
               "Lieferantenpreise.Bemerkung", "Bestand"},
         {"Nummer~1", "Artikel.Suchname~1", "KundenNr~1", "Kunden.Suchname~1", "Bemerkung", "Preis=Format2"}},
        {301, {"Artikel.Nummer", "Artikel.Suchname", "Sonderpreise.OPKontoNr", "Kunden.Suchname", "Sonderpreise.Bemerkung",
               "Sonderpreise.Preis", "Artikel.Preis"},
         {"Artikel.Nummer~1", "Artikel.Suchname~1", "KundenNr~1", "Kunden.Suchname~1", "Bemerkung", "Preis=Format2"}},
        {302, {"Mengenpreise.Preis", "BisMenge", "VonMenge", "Suchname", "Artikel.Nummer", "Mengenpreise.Nummer"},
         {"Artikel.Nummer~1", "Suchname~1", "VonMenge=Format3", "BisMenge=Format3", "Preis=Format2"}},
        {303, {"Preisgruppe", "Preisgruppen.Preis", "Artikel.Nummer", "Suchname"},
         {"Artikel.Nummer~1", "Suchname~1", "Preisgruppe", "Preis=Format2"}},
        {304, {"ArtikelNr", "Suchname", "Menge", "LfdNr", "HauptArtikelNr", "HauptArtikel_Suchname", "Preis"},
         {"HauptArtikelNr~1", "HauptSuchname~1", "LfdNr", "UnterartikelNr", "Suchname", "Menge=Format3"}},
        {305, {"SerienNr", "Liefermenge", "VorgangsDatum", "ArtikelNr", "Artikel.Suchname", "KundenNr", "Kunden.Suchname", "Zeilenart"},
         {"ArtikelNr~1", "Artikel.Suchname~1", "KundenNr~1", "Kunden.Suchname~1", "Vom", "SerienNr", "Liefermenge=Format3"}},
        {306, {"SerienNr", "Veränderung", "Artikelzugang.Nummer", "Suchname", "Artikel.Nummer"},
         {"Artikelzugang.Nummer~1", "Suchname~1", "SerienNr", "Veränderung=Standard"}},
        {307, {"Zugang", "Abgang", "KundenNr", "SerienNr", "Suchname", "ArtikelNr", "LfdNr"},
         {"ArtikelNr~1", "Suchname~1", "SerienNr", "Zugang", "KundenNr", "Abgang"}},
        {308, {"Abgang", "ArtikelNr", "Suchname", "SerienNr", "Zugang", "KundenNr"},
         {"ArtikelNr~1", "Suchname~1", "SerienNr", "Zugang", "KundenNr", "Abgang"}},
        {309, {"Preis", "LieferantenRabatt", "Nummer", "Artikel.Suchname", "Kunden.OPKontoNr", "Kunden.Suchname",
               "LieferantenRabatte.LieferantenNrArtikel", "LieferantenRabatte.Bemerkung"},
         {"Nummer~1", "Artikel.Suchname~1", "KundenNr~1", "Kunden.Suchname~1", "Rabattkürzel~1", "Bemerkung~1", "Preis=Format2",
          "Rabatt~1=###0.00 \"%\""}},
        {310, {"RabattIntern", "Preis", "Nummer", "Suchname", "Bestand", "EK", "LieferantenNrArtikel"},
         {"Nummer~1", "Suchname~1", "Rabattkürzel~1", "Preis=Format2", "Rabatt~1=###0.00 \"%\""}},
    });
    // Preis is hidden in layout 304 and still gets its format, so the formats do not depend on
    // what is visible. ArtikelNr is neither a price nor a quantity and stays without one.
    const grid::ColumnSet s = Grundeinstellung(304, Textfelder({"Preis", "Bestand", "PreisProMenge", "GesamtEKStück", "ArtikelNr"}));
    EXPECT_EQ(Formate(s), QStringList({"Format2", "Format3", "Format3", "Format3", ""})) << "the article formats of 300 to 306";
    EXPECT_EQ(Formate(Grundeinstellung(310, Textfelder({"Bestand"}))), QStringList({""})) << "not for 310";
}

TEST(GridGrundeinstellungListenTest, DiscountListsTakeWidthsFromOneReadingOfTheGridWidth) {
    // The last argument is the grid's width, and the column widths are shares of it: 400 is 8 % of
    // 5000 and 1000 is 20 %.
    const grid::ColumnSet s = Grundeinstellung(309, Textfelder({"Nummer", "LieferantenRabatte.Bemerkung", "Preis"}), Werte(), false, 5000);
    EXPECT_EQ(s.column("Nummer")->width, 400);
    EXPECT_EQ(s.column("LieferantenRabatte.Bemerkung")->width, 1000);
    // Here 1200 is 15 % of 8000. With three columns the highest position is 2, so RabattIntern
    // keeps the place it had in the recordset.
    const grid::ColumnSet r = Grundeinstellung(310, Textfelder({"Nummer", "Suchname", "RabattIntern"}), Werte(), false, 8000);
    EXPECT_EQ(r.column("RabattIntern")->width, 1200);
    EXPECT_EQ(r.column("RabattIntern")->order, 2) << "position 6 lies past the last column: skipped";
}

// Fields that share a name are told apart by their table: 601 gives the customer's and the
// invoice's Mahnstufe different captions, and 700 and 701 show the customer's account number but
// hide that of the address. A field without a caption of its own, like Feld1 in 703, appears under
// its field name.
TEST(GridGrundeinstellungListenTest, DunningAddressAndContactLists) {
    Prüfen({
        {601, {"LfdNr", "Rest", "Rechnungsbuch.Mahnstufe", "FälligDatum", "IdentNr", "Kunden.Mahnstufe", "Suchname", "KundenNr", "Name1"},
         {"Kunden-Nr~1", "Suchname~1", "Kunden-|Mahnstufe~1", "Beleg-Nr", "Fällig", "Mahn-|stufe", "Offen"}},
        {600, {"OPKontoNr", "OPKontoArt", "Suchname", "Adresse1"}, {"Kunden-Nr", "Art", "Suchname", "Adresse 1"}},
        {700, {"Kunden.OPKontoNr", "Suchname", "Anschrift", "Bemerkung", "Rechnungsanschrift.OPKontoNr"},
         {"KundenNr", "Suchname", "Anschrift", "Bemerkung"}},
        {701, {"Kunden.OPKontoNr", "Suchname", "Anschrift", "Bemerkung", "Lieferanschrift.OPKontoNr"},
         {"KundenNr", "Suchname", "Anschrift", "Bemerkung"}},
        {702, {"OPKontoNr", "Suchname", "FiBuKonto"}, {"Kunden-Nr", "Suchname", "FiBu-Konto"}},
        {703, {"OPKontoNr", "Suchname", "Feld1"}, {"Kunden-Nr~1", "Suchname~1", "Feld1"}},
        {704, {"OPKontoNr", "Suchname", "LfdNr", "KundenNr", "Verfasser", "Datum", "Wiedervorlage", "Kategorie", "Kurzhinweis", "Text",
               "Vorschau"},
         {"Kunden-Nr~1", "Suchname~1", "Verfasser~1", "Datum", "Wiedervorlage", "Kategorie~1", "Kurzhinweis", "Text"}},
    });
    // Both Mahnstufe columns are centred by the layout. Rest keeps the general alignment because
    // it is declared as text here; as a currency field it would be aligned right by its type.
    const grid::ColumnSet mahn = Grundeinstellung(601, Textfelder({"Kunden.Mahnstufe", "Rechnungsbuch.Mahnstufe", "Rest"}));
    EXPECT_EQ(mahn.headLines, 2);
    EXPECT_EQ(mahn.column("Kunden.Mahnstufe")->alignment, grid::AlignCenter);
    EXPECT_EQ(mahn.column("Rechnungsbuch.Mahnstufe")->alignment, grid::AlignCenter);
    EXPECT_EQ(mahn.column("Rest")->alignment, grid::AlignGeneral);
    const grid::ColumnSet anschriften = Grundeinstellung(700, Textfelder({"Anschrift", "Bemerkung", "Suchname"}));
    // The fields are text, which does not wrap by type, so the wrapping of Anschrift and Bemerkung
    // comes from the layout.
    EXPECT_EQ(Je(anschriften, [](const grid::Column& c) { return c.wrap ? "wrap" : ""; }), QStringList({"wrap", "wrap", ""}));
}

} // namespace
} // namespace zarfin
