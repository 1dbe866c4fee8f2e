// The sheet over stored lines: the kinds from articles and text blocks, the
// take-over of the new prices in net and gross mode, and the print's variables.
#include "pricing/Blattrechnung.h"
#include "pricing/Kalkulationsdruck.h"
#include "platform/report/Expression.h"
#include "transactions/Belege.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeileneingabe.h"

using namespace zarfin;
using namespace zarfin::test;
namespace A = Artspalte;
namespace B = Blattspalte;

namespace {

// Runs the calculation sheet over lines read back from the database. The set-up stores one
// invoice, reads its lines into zeilen and fills blatt from them. A test then sets a rule in the
// kinds grid and calls Berechnen, and only after that takes the prices back into zeilen or builds
// the print variables, since both use the computed sheet.
struct BlattDB : Belege {
    // Invoice 1 of the customer O'Brien: a "Material" article, a "Lohn" text
    // block line without price, a subtotal, an article without master record.
    void SetUp() override {
        Belege::SetUp();
        einfügen("Artikel", {{"Nummer", "M'1"}, {"Suchname", "Kabel"}, {"Kalkulationsart", "Material"}});
        einfügen("Textbausteine", {{"Nummer", "L1"}, {"Suchname", "Montage"}, {"Kalkulationsart", "Lohn"}});
        einfügen("Kunden", {{"OPKontoNr", "O'Brien"}, {"Suchname", "Brien & Söhne"}});
        // The null delivery date is there for the print test, which expects a special text for it.
        vorgang(1, "R", "R-1", {{"KundenNr", "O'Brien"}, {"Lieferdatum", QVariant()}});
        artikelzeile(1, 1, "M'1", 3, 3, 9.99, {{"EK", 5}});
        artikelzeile(1, 2, "L1", 2, 2, 0,
                     {{"Zeilenart", "T"}, {"EinzelPreisNetto", QVariant()}, {"EinzelPreisBrutto", QVariant()}});
        // A subtotal with a price of its own: it gets no row in the sheet, so from here on sheet
        // rows and document lines no longer share an index.
        artikelzeile(1, 3, "", 1, 1, 7, {{"Zeilenart", "Z"}});
        artikelzeile(1, 4, "X9", 1, 1, 4);
        zeilen = zeilenwerte(1);
        blatt.Füllen(BlattzeilenLesen(zeilen));
    }
    std::vector<Vorgangszeile> zeilen;
    Blattrechnung blatt{2, 2};
};

TEST_F(BlattDB, ArtenKommenAusArtikelnUndTextbausteinen) {
    // Four lines are stored, three reach the sheet. The check stops the test here on a wrong
    // count, as the rows 0 to 2 are read next.
    ASSERT_EQ(blatt.Zeilen.Count(1), 3);
    EXPECT_EQ(blatt.Zeilen.Value(0, B::Kalkulationsart).toString(), "Material");
    EXPECT_EQ(blatt.Zeilen.Value(1, B::Kalkulationsart).toString(), "Lohn");
    EXPECT_EQ(blatt.Zeilen.Value(2, B::Kalkulationsart).toString(), "Ohne");
    // The sheet holds the purchase value of the whole line: 3 pieces at 5.
    EXPECT_DOUBLE_EQ(blatt.Zeilen.Value(0, B::EK).toDouble(), 15);
}

TEST_F(BlattDB, ÜbernahmeSchreibtNettopreiseUndImBruttomodusDenBruttopreis) {
    // Row 1 of the kinds is "Material", and rule 1 adds a percentage to the sales price: 9.99 plus
    // 10 % is 10.989, rounded to 10.99.
    blatt.Arten.setValue(1, A::Rechenart, 1);
    blatt.Arten.setValue(1, A::Wert, 10);
    blatt.Berechnen();
    Berechnungseinstellungen netto;
    BlattpreiseÜbernehmen(zeilen, blatt, netto);
    // Each sheet line's price reaches the line it came from, past the subtotal.
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto), (QStringList{"10.99", "0", "7", "4"}));
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisBrutto)[0], "11.8881"); // untouched in net mode
    EXPECT_EQ(spalte(1, "EinzelPreisNetto")[0], "9.99") << "only the values change";

    // In gross mode the new price survives the line calculation that follows.
    Berechnungseinstellungen brutto;
    brutto.BruttoModus = true;
    // The rule starts again from the opening price: 9.99 plus 20 % rounds to 11.99. Starting from
    // the 10.99 just computed would give 13.19.
    blatt.Arten.setValue(1, A::Wert, 20);
    blatt.Berechnen();
    BlattpreiseÜbernehmen(zeilen, blatt, brutto);
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto)[0], "11.99");
    // The gross price follows the new net one: 11.99 * 1.19 = 14.2681. Were the old 11.8881 left,
    // a calculation starting from gross would return to 9.99.
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisBrutto)[0], "14.27");
    ZeilenNeuBepreisen(zeilen, brutto);
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::EinzelPreisNetto)[0], "11.99");
    EXPECT_EQ(preise(zeilen, &Vorgangszeile::GesamtPreisNetto)[0], "35.97");
}

TEST_F(BlattDB, DruckvariablenVonVorgangKundeUndErgebnis) {
    // Rule 4 adds a fixed amount to the purchase price: 5 + 1 = 6 a piece, so 18 for three pieces,
    // with a profit of 3 over 15.
    blatt.Arten.setValue(1, A::Rechenart, 4);
    blatt.Arten.setValue(1, A::Wert, 1);
    blatt.Berechnen();
    const AusgabeVariablen variablen = KalkulationsVariablen(1, blatt);
    QHash<QString, AusgabeVariable> nachName;
    // Starts at 1 because entry 0 is a special one of type 0. A name that is missing gives an
    // empty value on lookup, not an error.
    for (qsizetype i = 1; i < variablen.size(); ++i) nachName.insert(variablen[i].Name, variablen[i]);
    EXPECT_EQ(variablen[0].Typ, 0);
    EXPECT_EQ(nachName.value("Vorgang.IdentNr").Wert.toString(), "R-1");
    EXPECT_EQ(nachName.value("Vorgang.Verbucht").Wert.toString(), "F");
    EXPECT_EQ(nachName.value("Vorgang.Lieferdatum").Wert.toString().trimmed(), "1E+100");
    EXPECT_EQ(nachName.value("Kunden.Suchname").Wert.toString(), "Brien & Söhne");
    EXPECT_EQ(nachName.value("Kunden.Suchname").Typ, report::typ::Text);

    int ergebnisse = 0;
    for (const AusgabeVariable& v : variablen) ergebnisse += v.Name.startsWith("Ergebnis.");
    // Four kinds with seven values each. The number at the end of a name is the grid row plus one,
    // so "Material" in row 1 prints as 2.
    EXPECT_EQ(ergebnisse, 28);
    EXPECT_EQ(nachName.value("Ergebnis.Kalkulationsart2").Wert.toString(), "Material");
    EXPECT_EQ(nachName.value("Ergebnis.Rechenart2").Wert.toString(), "Fixwert Basis EK");
    // No rule was set for this kind in the test; it prints with the text of rule 1.
    EXPECT_EQ(nachName.value("Ergebnis.Rechenart1").Wert.toString(), "Prozentual Basis VK");
    EXPECT_DOUBLE_EQ(nachName.value("Ergebnis.Wert2").Wert.toDouble(), 1);
    EXPECT_DOUBLE_EQ(nachName.value("Ergebnis.VKNetto2").Wert.toDouble(), 18);
    EXPECT_DOUBLE_EQ(nachName.value("Ergebnis.EK2").Wert.toDouble(), 15);
    // Printed as a percentage, 3 / 15 = 20, whereas the sheet itself keeps the fraction 0.2.
    EXPECT_DOUBLE_EQ(nachName.value("Ergebnis.Spanne2").Wert.toDouble(), 20);
    EXPECT_DOUBLE_EQ(nachName.value("Ergebnis.Spanne4").Wert.toDouble(), 0);

    // Without a customer row the customer variables are there, empty.
    HauptDatenbank.Execute("DELETE FROM Kunden", jet::dbFailOnError);
    const AusgabeVariablen ohne = KalkulationsVariablen(1, blatt);
    // Starts as false, so a variable that is absent fails the test too; a lookup by name would
    // pass it off as empty.
    bool suchname = false;
    for (const AusgabeVariable& v : ohne)
        if (v.Name == u"Kunden.Suchname") suchname = v.Wert.toString().isEmpty();
    EXPECT_TRUE(suchname);
}

} // namespace
