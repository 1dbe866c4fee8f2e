// Copying and converting stored transactions: the new header field by field,
// the numbering, the conversion marks, the negated and re-priced credit note,
// and a failure in the middle that leaves nothing behind.
#include "Belege.h"

#include "core/Einstellungen.h"
#include "platform/jet/Schema.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/VorgangKopieren.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks copying and converting by storing a source document, calling VorgangKopieren or
// VorgangUmwandeln and reading back header, lines and number counter. Both calls return a
// Vorgangsanlage: an empty message and the new number on success, number 0 and a text on failure.
// The source is checked too, since a conversion marks it and a failure must leave it untouched.
// Several tests run chains in which a new document becomes the next source or decides the next
// free number, so the order of their cases matters.
struct VorgangKopierenTest : Belege {
    // A posted, exported invoice R-7 with an article line (2 x 50) and a text line.
    void rechnung() {
        // The marks are set so that a copy which fails to clear them is noticed. The amounts fit
        // together: 100 net is 119 gross, and 10 paid leaves a Rest of 109.
        vorgang(5, "R", "7",
                {{"Verbucht", true}, {"TolvuExport", true}, {"ABUmwandelnInRG", true}, {"Anzahlung", 10.0},
                 {"Lieferdatum", QDate(2026, 12, 2)}, {"WVDatum", QDate(2026, 12, 3)}, {"Betreff", "Dach"},
                 {"Variofeld1", "Gerüst"}, {"GesamtNetto", 100.0}, {"GesamtBrutto", 119.0}, {"Rest", 109.0}});
        artikelzeile(5, 1, "12", 2, 2, 50, {{"ZeileVerbucht", true}});
        einfügen("Vorgangszeilen", {{"VorgangNr", 5}, {"ZeilenNr", 2}, {"Zeilenart", "T"}, {"Bezeichnung", "Hinweis"}});
    }
};

TEST_F(VorgangKopierenTest, KopieIstEinNeuerUnverbuchterVorgangMitNächsterNummer) {
    rechnung();
    // The copy takes its number from the counter of its kind, 99 + 1 = 100; the source's own
    // number 7 plays no part.
    EinstellungSchreiben("LetzteIdentNrR:", "99");
    const Vorgangsanlage neu = VorgangKopieren(5);
    ASSERT_EQ(neu.meldung, "");
    EXPECT_EQ(neu.nummer, 6);
    const struct {
        const char* feld;
        QVariant wert;
    } erwartet[] = {
        {"Vorgangsart", "R"},
        {"IdentNr", "100"},
        {"VorgangsDatum", QDate::currentDate()},
        {"Verbucht", false},
        // A new document has not been exported as a direct debit yet.
        {"TolvuExport", false},
        {"ABUmwandelnInRG", false},
        {"LSEinfügung", false},
        {"Anzahlung", QVariant()},
        {"KundenNr", "K1"},
        {"Lieferdatum", QDate(2026, 12, 2)},
        {"WVDatum", QDate(2026, 12, 3)},
        {"Betreff", "Dach"},
        {"Variofeld1", "Gerüst"},
        {"GesamtBrutto", 119.0},
        // No down payment on the copy: all of it is due.
        {"Rest", 119.0},
    };
    for (const auto& e : erwartet) {
        // Brings the stored value to the type of the expected one before comparing. An expected
        // QVariant() is not converted, so Anzahlung has to be Null and a stored 0 would fail.
        QVariant ist = kopf(6, e.feld);
        if (e.wert.typeId() == QMetaType::QDate) ist = ist.toDate();
        if (e.wert.typeId() == QMetaType::Bool) ist = ist.toBool();
        if (e.wert.typeId() == QMetaType::Double) ist = ist.toDouble();
        EXPECT_EQ(ist, e.wert) << e.feld;
    }
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:", ""), "100");
    EXPECT_EQ(spalte(6, "ZeilenNr"), (QStringList{"1", "2"}));
    EXPECT_EQ(spalte(6, "Bezeichnung"), (QStringList{"Teil 12", "Hinweis"}));
    // The text line has no price, and its Null shows up as an empty string.
    EXPECT_EQ(spalte(6, "GesamtPreisNetto"), (QStringList{"100", ""}));
    // The source's article line was marked as posted, so the mark must have been cleared on the
    // way.
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 6 AND ZeileVerbucht = True"), 0);
    // The source stays as it was.
    EXPECT_TRUE(kopf(5, "TolvuExport").toBool());
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 5"), 2);
}

TEST_F(VorgangKopierenTest, NummerierungNachDerVorgabeDesFelds) {
    struct Fall {
        const char* vorgabe;
        const char* zähler;
        const char* nummer;
    };
    const Fall fälle[] = {{"Automatisch", "", "1"},
                          {"Automatisch", "0099", "100"},
                          {"AutomatischA", "99", "100"},
                          {"AutomatischA", "R-09", "R-10"}};
    // Each copy takes the number after its source, so the next source has to go one further:
    // sources 1, 3, 5, 7 with copies 2, 4, 6, 8.
    int quelle = 1;
    for (const Fall& f : fälle) {
        // The default value of the field selects the numbering. "Automatisch" counts as a number,
        // so 0099 becomes 100 and an empty counter starts at 1; "AutomatischA" counts up the
        // digits at the end and keeps the text before them, so R-09 becomes R-10.
        HauptDatenbank.TableDefs()["Vorgang"].Fields()["IdentNr"].setDefaultValue(f.vorgabe);
        EinstellungSchreiben("LetzteIdentNrN:", f.zähler);
        vorgang(quelle, "N", "x");
        const Vorgangsanlage neu = VorgangKopieren(quelle);
        EXPECT_EQ(kopf(neu.nummer, "IdentNr").toString(), f.nummer) << f.vorgabe << " " << f.zähler;
        quelle = neu.nummer + 1;
    }
}

TEST_F(VorgangKopierenTest, UmwandlungSetztDieKennzeichenNachDemArtenpaar) {
    struct Fall {
        const char* quelle;
        int ziel;
        const char* neueArt;
        bool quelleLS, quelleAB, neuLS, neuAB;
        const char* verbuchteZeilen; // ZeileVerbucht of the new lines
    };
    // A delivery note turned into an invoice is marked LSEinfügung and its new lines count as
    // posted. An order turned into an invoice gets ABUmwandelnInRG on both documents. An invoice
    // turned into a delivery note marks only the new one, and the last pair sets no mark at all.
    const Fall fälle[] = {
        {"L", 1, "R", true, false, false, false, "true"},
        {"A", 1, "R", false, true, false, true, "false"},
        {"R", 4, "L", false, false, true, false, "false"},
        {"N", 3, "A", false, false, false, false, "false"},
    };
    int nummer = 1;
    for (const Fall& f : fälle) {
        vorgang(nummer, f.quelle, "Q");
        // The source line is always marked as posted, so a "false" in the table proves that the
        // conversion cleared it.
        artikelzeile(nummer, 1, "12", 3, 3, 10, {{"ZeileVerbucht", true}});
        bool negieren = false;
        // The flag is passed by reference and can be changed by the call; for these pairs it has
        // to stay false.
        const Vorgangsanlage neu = VorgangUmwandeln(nummer, negieren, f.ziel, Berechnungseinstellungen{});
        ASSERT_EQ(neu.meldung, "") << f.quelle;
        EXPECT_FALSE(negieren);
        EXPECT_EQ(kopf(neu.nummer, "Vorgangsart").toString(), f.neueArt);
        EXPECT_EQ(kopf(nummer, "LSEinfügung").toBool(), f.quelleLS) << f.quelle;
        EXPECT_EQ(kopf(nummer, "ABUmwandelnInRG").toBool(), f.quelleAB) << f.quelle;
        EXPECT_EQ(kopf(neu.nummer, "LSEinfügung").toBool(), f.neuLS) << f.quelle;
        EXPECT_EQ(kopf(neu.nummer, "ABUmwandelnInRG").toBool(), f.neuAB) << f.quelle;
        EXPECT_EQ(spalte(neu.nummer, "ZeileVerbucht"), QStringList{f.verbuchteZeilen}) << f.quelle;
        // Nothing is re-priced without negation.
        EXPECT_EQ(spalte(neu.nummer, "Liefermenge"), QStringList{"3"});
        EXPECT_EQ(spalte(neu.nummer, "GesamtPreisNetto"), QStringList{"30"});
        nummer = neu.nummer + 1;
    }
}

TEST_F(VorgangKopierenTest, RechnungWirdGutschriftMitNegiertenNeuBerechnetenBeträgen) {
    // The totals match the lines below: 100 from the article plus 10 from the "+" line are 110
    // net, and 110 x 1.19 is 130.9 gross.
    vorgang(5, "R", "7", {{"GesamtNetto", 110.0}, {"GesamtBrutto", 130.9}, {"TolvuExport", true}});
    artikelzeile(5, 1, "12", 2, 2, 50);
    // The quantity of a "+" line acts as a percentage of the lines before it: 10 percent of 100 is
    // 10.
    einfügen("Vorgangszeilen", {{"VorgangNr", 5}, {"ZeilenNr", 2}, {"Zeilenart", "+"}, {"Liefermenge", 10.0},
                                {"UStSchlüssel", 1}, {"GesamtPreisNetto", 10.0}});
    // No kind: left as it is; a text line without quantity keeps Null.
    einfügen("Vorgangszeilen", {{"VorgangNr", 5}, {"ZeilenNr", 3}, {"Bestellmenge", 3.0}, {"Liefermenge", 3.0}});
    einfügen("Vorgangszeilen", {{"VorgangNr", 5}, {"ZeilenNr", 4}, {"Zeilenart", "T"}, {"Bezeichnung", "Hinweis"}});

    bool negieren = false;
    const Vorgangsanlage gutschrift = VorgangUmwandeln(5, negieren, 5, Berechnungseinstellungen{});
    ASSERT_EQ(gutschrift.meldung, "");
    // The call itself switched the negation on for invoice to credit note, although false was
    // passed in.
    EXPECT_TRUE(negieren);
    const int g = gutschrift.nummer;
    EXPECT_EQ(kopf(g, "Vorgangsart").toString(), "G");
    EXPECT_FALSE(kopf(g, "TolvuExport").toBool());
    EXPECT_EQ(spalte(g, "Bestellmenge"), (QStringList{"-2", "", "3", ""}));
    // Only the article quantity turns round. The "+" line keeps its 10, and its amount below
    // becomes -10 because it is worked out again from -100.
    EXPECT_EQ(spalte(g, "Liefermenge"), (QStringList{"-2", "10", "3", ""}));
    EXPECT_EQ(spalte(g, "GesamtPreisNetto"), (QStringList{"-100", "-10", "", ""}));
    // -100 x 1.19 is -119 and -10 x 1.19 is -11.9, together the -130.9 expected in the header.
    EXPECT_EQ(spalte(g, "GesamtPreisBrutto"), (QStringList{"-119", "-11.9", "", ""}));
    EXPECT_DOUBLE_EQ(kopf(g, "GesamtNetto").toDouble(), -110);
    EXPECT_DOUBLE_EQ(kopf(g, "GesamtBrutto").toDouble(), -130.9);
    EXPECT_DOUBLE_EQ(kopf(g, "Rest").toDouble(), -130.9);
    // Only the new document is negated; the invoice keeps its positive total.
    EXPECT_DOUBLE_EQ(kopf(5, "GesamtNetto").toDouble(), 110);

    // Back into an invoice: the menu passes the negation for a credit note.
    bool zurück = true;
    const Vorgangsanlage rechnung = VorgangUmwandeln(g, zurück, 1, Berechnungseinstellungen{});
    ASSERT_EQ(rechnung.meldung, "");
    // Negating twice restores the article's 2 and still leaves the "+" line at 10, so the gross
    // total returns to 130.9.
    EXPECT_EQ(spalte(rechnung.nummer, "Liefermenge"), (QStringList{"2", "10", "3", ""}));
    EXPECT_DOUBLE_EQ(kopf(rechnung.nummer, "GesamtBrutto").toDouble(), 130.9);
}

// What the customer paid on the order stays paid on its invoice and on the
// note it becomes; a copy and a credit note start without it.
TEST_F(VorgangKopierenTest, AnzahlungGehtMitDerUmwandlung) {
    // The customer owes 357 - 100 = 257.
    vorgang(5, "A", "7", {{"GesamtNetto", 300.0}, {"GesamtBrutto", 357.0}, {"Anzahlung", 100.0}, {"Rest", 257.0}});
    artikelzeile(5, 1, "12", 3, 3, 100);
    const struct {
        const char* fall;
        int quelle, ziel;
        bool kopie;
        QVariant anzahlung;
        double rest;
    } fälle[] = {
        {"Auftrag in Rechnung", 5, 1, false, 100.0, 257},
        // The second document of the order takes what the first left: nothing.
        {"Auftrag dann in Lieferschein", 5, 4, false, 0.0, 357},
        {"Kopie", 5, 0, true, QVariant(), 357},
        {"Rechnung in Gutschrift", 6, 5, false, QVariant(), -357},
    };
    // The cases have to run in this order. The first creates document 6 and moves the 100 to it,
    // so the second finds 0 left on the order and its Rest is the full 357. The last converts that
    // document 6, whose payment must not reach the credit note: Null, and a Rest of -357.
    for (const auto& f : fälle) {
        bool negieren = false;
        const Vorgangsanlage neu =
            f.kopie ? VorgangKopieren(f.quelle) : VorgangUmwandeln(f.quelle, negieren, f.ziel, Berechnungseinstellungen{});
        ASSERT_EQ(neu.meldung, "") << f.fall;
        EXPECT_EQ(kopf(neu.nummer, "Anzahlung"), f.anzahlung) << f.fall;
        EXPECT_DOUBLE_EQ(kopf(neu.nummer, "Rest").toDouble(), f.rest) << f.fall;
    }
}

// A credit note credits what its invoice billed, shipping included: typed
// shipping turns round with the lines, and the customer's charge below a
// threshold is not charged on a credit whose goods lie above it.
TEST_F(VorgangKopierenTest, GutschriftSchreibtDenVersandGut) {
    // The documents of these tests belong to customer K1, who pays 5.90 shipping on goods up to 50
    // net.
    einfügen("Kunden", {{"OPKontoNr", "K1"}, {"VersandBisNetto", 50.0}, {"VersandKosten", 5.90}});
    // Worked totals, each part rounded to cents: 100 + 9.90 typed shipping gives 119 + 11.78 =
    // 130.78; goods of 200 lie above the threshold, so 238 without shipping; goods of 30 lie below
    // it, so 35.70 + 7.02 = 42.72.
    const struct {
        const char* fall;
        bool manuell;
        double menge, versand;
        double brutto, versandBrutto;
    } fälle[] = {
        {"getippter Versand", true, 1, 9.90, -130.78, -11.78},
        {"Versand des Kunden über der Schwelle", false, 2, 0, -238.00, 0},
        {"Versand des Kunden unter der Schwelle", false, 0.3, 5.90, -42.72, -7.02},
    };
    int nummer = 1;
    for (const auto& f : fälle) {
        Berechnungseinstellungen e;
        e.VersandKostenManuellAktiv = f.manuell;
        // Shipping is stored unrounded here, for example 9.90 x 1.19 = 11.781, while the credit
        // note is expected to show the rounded 11.78.
        vorgang(nummer, "R", "Q",
                {{"VorgabeUSt", 1}, {"VersandNetto", f.versand}, {"VersandUSt", f.versand * 0.19},
                 {"VersandBrutto", f.versand * 1.19}});
        artikelzeile(nummer, 1, "12", f.menge, f.menge, 100);
        bool negieren = false;
        const Vorgangsanlage g = VorgangUmwandeln(nummer, negieren, 5, e);
        ASSERT_EQ(g.meldung, "") << f.fall;
        EXPECT_NEAR(kopf(g.nummer, "GesamtBrutto").toDouble(), f.brutto, 1e-9) << f.fall;
        EXPECT_NEAR(kopf(g.nummer, "VersandBrutto").toDouble(), f.versandBrutto, 1e-9) << f.fall;
        // Back into an invoice, the shipping is charged again.
        bool zurück = true;
        const Vorgangsanlage r = VorgangUmwandeln(g.nummer, zurück, 1, e);
        ASSERT_EQ(r.meldung, "") << f.fall;
        // The way back must mirror the credit note, including the shipping: -130.78 becomes
        // 130.78.
        EXPECT_NEAR(kopf(r.nummer, "GesamtBrutto").toDouble(), -f.brutto, 1e-9) << f.fall;
        // Source, credit note and second invoice use up three numbers, so the next source starts
        // behind them.
        nummer = r.nummer + 1;
    }
}

TEST_F(VorgangKopierenTest, FehlerBeimZeileneinfügenLässtWederVorgangNochNummerNochKennzeichen) {
    vorgang(5, "L", "L-1");
    artikelzeile(5, 1, "12", 2, 2, 50);
    // The first line can be inserted and the second cannot, so the failure comes when the new
    // document already exists in part.
    artikelzeile(5, 2, "13", 1, 1, 20, {{"Bezeichnung", "kaputt"}});
    EinstellungSchreiben("LetzteIdentNrR:", "41");
    // Set up only after the source lines are stored; earlier it would have refused the source's
    // own line.
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.Bezeichnung = 'kaputt'");
    // One entry for the failed conversion and one for the failed copy further down.
    ErwarteteFehlerprotokollEinträge(2);

    bool negieren = false;
    const Vorgangsanlage neu = VorgangUmwandeln(5, negieren, 1, Berechnungseinstellungen{});
    EXPECT_EQ(neu.nummer, 0);
    EXPECT_TRUE(neu.meldung.startsWith("Fehler beim Einfügen der Einzelzeilen in den umgewandelten Vorgang!\rNr: "))
        << neu.meldung.toStdString();
    EXPECT_TRUE(neu.meldung.contains("\rBeschreibung: ")) << neu.meldung.toStdString();
    // The condition "True" matches every row, so this counts the whole table: only the source is
    // left.
    EXPECT_EQ(anzahl("Vorgang", "True"), 1);
    EXPECT_EQ(anzahl("Vorgangszeilen", "True"), 2);
    // Marking the source comes before the lines are inserted, so the mark has to be taken back
    // when they fail.
    EXPECT_FALSE(kopf(5, "LSEinfügung").toBool());
    // The number drawn for the new invoice is given back as well, so the next invoice still
    // becomes 42.
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:", ""), "41");

    const Vorgangsanlage kopie = VorgangKopieren(5);
    EXPECT_TRUE(kopie.meldung.startsWith("Fehler beim Einfügen der Einzelzeilen in den kopierten Vorgang!"));
    EXPECT_EQ(anzahl("Vorgang", "True"), 1);
}

// An older file's line whose key has no rate: neither copy nor conversion is made, and the
// user reads which document, line, article and key, and what to enter, not an engine number.
TEST_F(VorgangKopierenTest, ZeileOhneSteuersatzNenntVorgangZeileUndSchlüssel) {
    vorgang(5, "A", "A-3");
    artikelzeile(5, 1, "12", 2, 2, 50, {{"UStSchlüssel", 9}});
    bool negieren = false;
    // Both calls run while this table is filled, the conversion first; the loop afterwards only
    // compares their messages.
    const struct {
        const char* wie;
        Vorgangsanlage neu;
    } fälle[] = {{"umgewandelt", VorgangUmwandeln(5, negieren, 1, Berechnungseinstellungen{})},
                 {"kopiert", VorgangKopieren(5)}};
    for (const auto& f : fälle) {
        EXPECT_EQ(f.neu.nummer, 0) << f.wie;
        // The two messages differ in a single word, which f.wie supplies.
        EXPECT_EQ(f.neu.meldung, QString("Der Vorgang A-3 wird nicht ") + f.wie +
                                     ".\r\rZeile 1 (Artikel 12) hat den USt-Schlüssel 9, zu dem es keinen Steuersatz "
                                     "gibt: ihr Betrag fehlte in den Summen.\r\rBitte geben Sie in ihrer Spalte „USt“ "
                                     "einen Schlüssel von 0 bis 4 ein.")
            << f.wie;
    }
    EXPECT_EQ(anzahl("Vorgang", "True"), 1);
}

TEST_F(VorgangKopierenTest, VerschwundenerVorgangMeldetDieErsteStufe) {
    // One entry for each of the two failing calls.
    ErwarteteFehlerprotokollEinträge(2);
    bool negieren = false;
    // Number 9 does not exist. A conversion notices it while marking the source, but a copy has no
    // such step and fails when creating the new document. 3021 is the engine's error for no
    // current record.
    EXPECT_TRUE(VorgangUmwandeln(9, negieren, 1, Berechnungseinstellungen{})
                    .meldung.startsWith("Fehler bei der Kennzeichnung des umzuwandelnden Vorgangs!\rNr: 3021"));
    EXPECT_TRUE(VorgangKopieren(9).meldung.startsWith(
        "Fehler beim Erzeugen des neuen Vorgangs im Verlauf der Kopieraktion!\rNr: 3021"));
}

} // namespace
