/*
 * Checks how MaskePlanen turns a mask's elements and a table's fields into planned controls, along
 * with helpers for page looks, messages, address copying and layout. Elements go through maskeMit
 * into a MaskenZustand; MaskePlanen returns a plan and also writes into that mask and into the
 * SonderelementZustand, so results are read from three places. Mask elements count from 1 and
 * planned controls from 0, which makes element 3 the plan's entry 2. The fixture's SetUp has to
 * run before any planning here, since the expected number and date formats are its globals. Tests
 * without the fixture use functions that get their input as arguments.
 */
#include "MaskenUmgebung.h"

#include "core/ZahlenFormate.h"
#include "database/Feldbereiche.h"
#include "masks/Maskenaufbau.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

using S = Steuerelement;

// The place is arbitrary except for the width, which must not be 0, or Positionieren would turn
// false.
MaskenElementSatz element(const QString& klasse, const QString& feld, qint16 seite = 0) {
    MaskenElementSatz e;
    e.Klasse = klasse;
    e.Feld = feld;
    e.Seite = seite;
    e.Left = 10;
    e.Top = 20;
    e.Width = 30;
    e.Height = 5;
    return e;
}

// Appends behind the entry a MaskenZustand already holds at index 0, so the first given element
// becomes MaskenElemente[1] and MaskenElementAnzahl stays one below the list's size.
MaskenZustand maskeMit(const QList<MaskenElementSatz>& elemente, const QString& titel = {}, int stammArt = 1) {
    MaskenZustand m;
    m.StammArt = stammArt;
    m.MaskenKopf.SeitenTitel = titel;
    m.MaskenElemente.append(elemente);
    m.MaskenElementAnzahl = int(elemente.size());
    return m;
}

// The types decide the kind of input and its range. Grafik and Stufe have types that get no input,
// and the sizes 20 and 0 come back as the text limit of Nummer and the missing limit of Text.
const Tabellenfelder kFelder{
    {"Nummer", jet::dbText, 20, "Artikel", "Nummer"},   {"Menge", jet::dbInteger, 2, "Artikel", "Menge"},
    {"Zähler", jet::dbLong, 4, "Artikel", "Zähler"},     {"Preis", jet::dbCurrency, 8, "Artikel", "Preis"},
    {"Gewicht", jet::dbSingle, 4, "Artikel", "Gewicht"}, {"Faktor", jet::dbDouble, 8, "Artikel", "Faktor"},
    {"Datum", jet::dbDate, 8, "Artikel", "Datum"},       {"Aktiv", jet::dbBoolean, 1, "Artikel", "Aktiv"},
    {"Text", jet::dbMemo, 0, "Artikel", "Text"},         {"Grafik", jet::dbLongBinary, 0, "Artikel", "Grafik"},
    {"Stufe", jet::dbByte, 1, "Artikel", "Stufe"},       {"EK", jet::dbCurrency, 8, "Artikel", "EK"},
};

// Plans masks against kFelder. The member sonder lives as long as one test, so what one plan
// records there is still present at the next call in that test.
class Maskenaufbau : public test::MaskenUmgebung {
protected:
    // Plans a mask of one element and returns its control. The mask stays in the member, so a test
    // can read what MaskePlanen wrote back into element 1.
    GeplantesSteuerelement einzeln(MaskenElementSatz e, int stammArt = 1, bool brutto = false) {
        maske = maskeMit({e}, {}, stammArt);
        const Maskenplan plan = MaskePlanen(maske, kFelder, sonder, brutto);
        // For an empty plan value(0) gives a default-constructed entry instead of reading past the
        // end.
        return plan.Steuerelemente.value(0);
    }

    MaskenZustand maske;
    SonderelementZustand sonder;
};

TEST_F(Maskenaufbau, EachElementGetsTheControlOfItsClassAndFieldType) {
    struct Fall {
        const char* klasse;
        const char* feld;
        int eingabehilfe;
        bool mehrzeilig;
        S art;
        const char* typ;
    };
    // Class and field match without regard to case, as "eingabe" with "nummer" shows. For that
    // text field Eingabehilfe picks the control: 1 a plain input, 2 the fixed combo, 3 the
    // variable one. The memo field becomes MskText without the multi-line switch, while Nummer
    // needs it.
    const Fall fälle[] = {
        {"Eingabe", "Menge", 0, false, S::MskZahl, "TDBNumber"},
        {"Eingabe", "Zähler", 0, false, S::MskZahl, "TDBNumber"},
        {"Eingabe", "Preis", 0, false, S::MskZahl, "TDBNumber"},
        {"Eingabe", "Gewicht", 0, false, S::MskZahl, "TDBNumber"},
        {"Eingabe", "Faktor", 0, false, S::MskZahl, "TDBNumber"},
        {"Eingabe", "Datum", 0, false, S::MskDate, "TDBDate"},
        {"Eingabe", "Aktiv", 0, false, S::MskCheck, "CheckBox"},
        {"Eingabe", "Nummer", 1, false, S::MskInp, "TDBText"},
        {"Eingabe", "Nummer", 0, true, S::MskText, "TDBText"},
        {"eingabe", "nummer", 2, false, S::MskInpComboFix, "TDBCombo"},
        {"EINGABE", "Nummer", 3, false, S::MskInpComboVariabel, "TDBCombo"},
        {"Eingabe", "Text", 0, false, S::MskText, "TDBText"},
        {"Anzeige", "Gewinn", 0, false, S::MskLabel, "C1Elastic"},
        {"Sonstiges", "textbausteinart", 0, false, S::MskDBOptSet, "SSDBOptSet"},
        {"Sonstiges", "Videoleiste", 0, false, S::SSDBData1, "SSDBData"},
        {"Sonstiges", "IBANMaske", 0, false, S::MskMask, "TDBMask"},
        {"Sonstiges", "Grafikanzeige", 0, false, S::MskGrafik, "C1Elastic"},
        // No control: a text field with Eingabehilfe above 3, types without an
        // input, a field the table lacks, names and classes outside the lists.
        {"Eingabe", "Nummer", 5, false, S::Keins, ""},
        {"Eingabe", "Grafik", 0, false, S::Keins, ""},
        {"Eingabe", "Stufe", 0, false, S::Keins, ""},
        {"Eingabe", "Fehlt", 0, false, S::Keins, ""},
        {"Eingabe", "", 0, false, S::Keins, ""},
        {"Sonstiges", "Unbekannt", 0, false, S::Keins, ""},
        {"Sonstiges", "Grafikdateianzeige", 0, false, S::Keins, ""},
        {"Bild", "Nummer", 0, false, S::Keins, ""},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(std::string(f.klasse) + " " + f.feld);
        MaskenElementSatz e = element(f.klasse, f.feld);
        e.Eingabehilfe = qint16(f.eingabehilfe);
        e.Schalter1 = f.mehrzeilig;
        // A marker that must survive when no control is found; a planned control overwrites it
        // with its type name. An element without a control can thus be recognised from the mask
        // alone.
        e.SteuerelementTyp = "vorher";
        const GeplantesSteuerelement s = einzeln(e);
        EXPECT_EQ(s.Art, f.art);
        EXPECT_EQ(maske.MaskenElemente[1].SteuerelementTyp, f.art == S::Keins ? QString("vorher") : QString(f.typ));
    }
}

TEST_F(Maskenaufbau, PagesAreClampedCountedAndGiveTheTabOrder) {
    // Pages 7 and -1 lie outside the three titles and become 0, in the plan and in the mask, while
    // page 2 stays.
    MaskenZustand m = maskeMit({element("Eingabe", "Nummer", 0), element("Eingabe", "Menge", 7),
                                element("Eingabe", "Preis", 2), element("Eingabe", "Datum", -1)},
                               "&1 A|&2 B|&3 C");
    // Two entries for three pages: planning fills the list with zeros up to four, one for index 0
    // and one per page.
    m.MaskenKopf.SeitenPosition = {0, 3};
    const Maskenplan plan = MaskePlanen(m, kFelder, sonder, false);
    EXPECT_EQ(m.SeitenAnzahl, 3);
    EXPECT_TRUE(plan.TabStreifenSichtbar);
    EXPECT_EQ(plan.Seitentitel, QStringList({"&1 A", "&2 B", "&3 C"}));
    EXPECT_EQ(m.MaskenKopf.SeitenPosition, QList<qint16>({0, 3, 0, 0}));
    EXPECT_EQ(m.MaskenKopf.SeitenFarbe.size(), 4);
    // A wrong count stops the test here, because the lines below index into the list.
    ASSERT_EQ(plan.Steuerelemente.size(), 4);
    EXPECT_EQ(plan.Steuerelemente[1].Seite, 0);
    EXPECT_EQ(m.MaskenElemente[2].Seite, 0);
    EXPECT_EQ(plan.Steuerelemente[2].Seite, 2);
    EXPECT_EQ(plan.Steuerelemente[3].Seite, 0);
    EXPECT_EQ(plan.Steuerelemente[2].TabIndex, 6);
    // Three elements on page 0 put the tab strip behind them.
    EXPECT_EQ(plan.TabStreifenTabIndex, 6);
    // Each array counts its own members from 1.
    EXPECT_EQ(plan.Steuerelemente[1].Index, 1);
    // Menge and Preis are both number controls and get 1 and 2. Nummer, a text that comes before
    // them, does not count in their array.
    EXPECT_EQ(plan.Steuerelemente[2].Index, 2);
    // The array index is written back into the mask too, where Preis is element 3.
    EXPECT_EQ(m.MaskenElemente[3].SteuerelementIndex, 2);

    // Without titles there are no pages, so the element's page 2 falls back to 0 and the tab strip
    // is hidden.
    MaskenZustand ohne = maskeMit({element("Eingabe", "Nummer", 2)});
    const Maskenplan ohneSeiten = MaskePlanen(ohne, kFelder, sonder, false);
    EXPECT_FALSE(ohneSeiten.TabStreifenSichtbar);
    EXPECT_EQ(ohne.SeitenAnzahl, 0);
    EXPECT_EQ(ohneSeiten.Steuerelemente[0].Seite, 0);
    // One element on page 0 gives 4, as three gave 6 above: the count plus 3.
    EXPECT_EQ(ohneSeiten.TabStreifenTabIndex, 4);
}

TEST_F(Maskenaufbau, PropertiesFollowTheElement) {
    // Numbers: the full range when no limits are given, right-aligned by default.
    GeplantesSteuerelement s = einzeln(element("Eingabe", "Faktor"));
    EXPECT_EQ(s.MinWert, -input::kWidestNumber);
    EXPECT_EQ(s.MaxWert, input::kWidestNumber);
    EXPECT_EQ(s.Ausrichtung, 1);
    MaskenElementSatz e = element("Eingabe", "Faktor");
    // Limits are texts in German notation: the comma starts the decimals and the dot groups
    // thousands, so "1.000,25" reads as 1000.25.
    e.Wert1 = "-1,5";
    e.Wert2 = "1.000,25";
    e.Ausrichtung = 3;
    // A locked input leaves the tab order as well, hence the two expectations below.
    e.Eingabesperre = true;
    // The meaning of Schalter1 depends on the control: spin buttons on a number, several lines on
    // a text, word wrap on a display text.
    e.Schalter1 = true;
    s = einzeln(e);
    EXPECT_EQ(s.MinWert, -1.5);
    EXPECT_EQ(s.MaxWert, 1000.25);
    EXPECT_EQ(s.Ausrichtung, 2);
    EXPECT_TRUE(s.Gesperrt);
    EXPECT_FALSE(s.TabStop);
    EXPECT_TRUE(s.Spin);
    // Dates: no valid limit gives the widest range; left-aligned by default.
    e = element("Eingabe", "Datum");
    // An unreadable limit is dropped on its own side; the upper one still applies.
    e.Wert1 = "kein Datum";
    e.Wert2 = "31.12.2030";
    s = einzeln(e);
    EXPECT_EQ(s.MinDatum, QDate(100, 1, 1));
    EXPECT_EQ(s.MaxDatum, QDate(2030, 12, 31));
    EXPECT_EQ(s.Ausrichtung, 0);
    EXPECT_EQ(s.Format, "dd.mm.yyyy");
    // Texts: the field size as limit, the input mask from Wert1; a memo has no
    // limit and turns multi-line.
    e = element("Eingabe", "Nummer");
    // For a text, Wert1 is no limit but the format itself, and it is passed on unchanged.
    e.Wert1 = ">&&&&";
    s = einzeln(e);
    EXPECT_EQ(s.MaxLänge, 20);
    EXPECT_EQ(s.Format, ">&&&&");
    EXPECT_EQ(s.DataField, "Nummer");
    s = einzeln(element("Eingabe", "Text"));
    EXPECT_EQ(s.MaxLänge, 0);
    // Planning switches Schalter1 on in the mask itself, so whoever reads the element afterwards
    // finds a memo marked as multi-line.
    EXPECT_TRUE(maske.MaskenElemente[1].Schalter1);
    // Check boxes show their caption themselves.
    e = element("Eingabe", "Aktiv");
    e.Beschriftung = "&Aktiv";
    s = einzeln(e);
    EXPECT_EQ(s.Caption, "&Aktiv");
    // Tag, which carries the caption of the price inputs further down, stays empty here. Without a
    // caption the field's name steps in, as the next line shows.
    EXPECT_EQ(s.Tag, "");
    EXPECT_EQ(einzeln(element("Eingabe", "Aktiv")).Caption, "Aktiv");
    // s is a copy and still describes the captioned check box, although einzeln has replaced the
    // mask since.
    EXPECT_EQ(s.HintergrundVorgabe, Standardfarbe::Seite);
    // A width of 0 keeps the template's place.
    e = element("Eingabe", "Nummer");
    e.Width = 0;
    EXPECT_FALSE(einzeln(e).Positionieren);
    EXPECT_TRUE(einzeln(element("Eingabe", "Nummer")).Positionieren);
}

TEST_F(Maskenaufbau, DisplayTextsPlaceTheirCaption) {
    struct Fall {
        int ausrichtung;
        const char* wert1;
        const char* wert2;
        int pos;
        int appearance;
    };
    // CaptionPos is three times the column plus the row. Ausrichtung 0 or 1 means column 0, 3
    // means column 1 and 2 means column 2. Wert1 gives row 0 for 1, row 2 for 2, and the middle
    // row 1 for 0 or an empty text. Ausrichtung 2 with "2" is therefore 3 * 2 + 2 = 8, and 3 with
    // "1,5" is 3 * 1 + 0 = 3.
    const Fall fälle[] = {
        {2, "0", "-1", 7, 3}, {0, "1", "1", 0, 1}, {1, "2.0", "5", 2, 5},
        {3, "1,5", "6", 3, 3}, {3, "", "2abc", 4, 2}, {2, "2", "", 8, 3},
    };
    for (const Fall& f : fälle) {
        MaskenElementSatz e = element("Anzeige", "Gewinn|VK ./. EK");
        e.Schalter1 = true;
        e.Ausrichtung = qint16(f.ausrichtung);
        // Both values are read by their leading digits, so "1,5" counts as 1 and "2abc" as 2; the
        // limits of a number input are stricter. An empty Wert2, or one such as -1 or 6, gives
        // appearance 3.
        e.Wert1 = f.wert1;
        e.Wert2 = f.wert2;
        const GeplantesSteuerelement s = einzeln(e);
        EXPECT_EQ(s.Caption, "Gewinn\r\nVK ./. EK");
        EXPECT_TRUE(s.WordWrap);
        EXPECT_EQ(s.CaptionPos, f.pos) << f.ausrichtung << " " << f.wert1;
        EXPECT_EQ(s.Appearance, f.appearance) << f.wert2;
    }
}

TEST_F(Maskenaufbau, NumberFormatsAndPriceCaptions) {
    struct Fall {
        const char* klasse;
        const char* feld;
        QString format;
        QString anzeige;
    };
    // The expected formats are read from ZahlenFormate while the test runs, after SetUp has filled
    // it. A table built at program start would hold whatever the list contained before that.
    const Fall fälle[] = {
        {"Eingabe", "Menge", ZahlenFormate[1], ""},
        {"Eingabe", "Preis", ZahlenFormate[2], ""},
        {"Eingabe", "EK", ZahlenFormate[2], ""},
        {"Sonstiges", "VK-Preisanzeige", ZahlenFormate[2], ""},
        {"Sonstiges", "GewinnAlsBetrag", ZahlenFormate[2], ""},
        {"Sonstiges", "GewinnAlsProzent", "###,##0.00 %", ""},
        {"Sonstiges", "ZielGewinnProzent", ZahlenFormate[0], ""},
        {"Eingabe", "Faktor", ZahlenFormate[0], ""},
    };
    for (const Fall& f : fälle) {
        const GeplantesSteuerelement s = einzeln(element(f.klasse, f.feld));
        EXPECT_EQ(s.Format, f.format) << f.feld;
    }
    // Einzelgewicht is no field of kFelder and would get no control from a plan, so the format
    // function is called directly. With a null second argument the element alone has to decide the
    // format.
    const MaskenElementSatz gewicht = element("Eingabe", "Einzelgewicht");
    EXPECT_EQ(ZahlenformatFür(gewicht, nullptr).Format, ZahlenFormate[4]);
    EXPECT_EQ(ZahlenformatFür(gewicht, nullptr).Anzeigeformat, "###,##0.000 Kg");
    EXPECT_EQ(ZahlenformatFür(element("Eingabe", "Bestand"), nullptr).Format, ZahlenFormate[3]);

    MaskenElementSatz preis = element("Eingabe", "Preis");
    preis.Beschriftung = "VK-{Netto/Brutto}";
    EXPECT_EQ(einzeln(preis, 1, true).Tag, "VK-Brutto");
    EXPECT_EQ(einzeln(preis, 1, false).Tag, "VK-Netto");
    // The price display shows the opposite of the price input: brutto true gives Brutto there and
    // Netto here. The placeholder also works in small letters and with its words swapped, and the
    // inserted word is capitalised either way.
    MaskenElementSatz anzeige = element("Sonstiges", "VK-Preisanzeige");
    anzeige.Beschriftung = "VK-{brutto/netto}";
    EXPECT_EQ(einzeln(anzeige, 1, true).Tag, "VK-Netto");
    EXPECT_EQ(einzeln(anzeige, 1, false).Tag, "VK-Brutto");
    // Other numbers keep their caption as written.
    MaskenElementSatz faktor = element("Eingabe", "Faktor");
    faktor.Beschriftung = "{Netto/Brutto}";
    EXPECT_EQ(einzeln(faktor, 1, true).Tag, "{Netto/Brutto}");
}

TEST_F(Maskenaufbau, SpecialElementsRecordFlagsIndexesAndTheirSettings) {
    // Stands for a value left by an earlier plan. A mask without special elements must leave it at
    // 9, so MaskePlanen does not clear it; PreisIndex remains -1 as long as no price input was
    // planned.
    sonder.VKPreisanzeigeIndex = 9;
    MaskenZustand ohne = maskeMit({element("Eingabe", "Nummer")});
    MaskePlanen(ohne, kFelder, sonder, false);
    SonderelementZustand leer;
    leer.VKPreisanzeigeIndex = 9;
    EXPECT_EQ(sonder.HatStückliste, false);
    EXPECT_EQ(sonder.UntertabellenSeite, leer.UntertabellenSeite);
    EXPECT_EQ(sonder.VKPreisanzeigeIndex, 9);
    EXPECT_EQ(sonder.PreisIndex, -1);

    MaskenElementSatz berechnen = element("Sonstiges", "StücklisteBerechnen", 1);
    berechnen.ElementHilfstext = "Eigener Text";
    MaskenElementSatz ziel = element("Sonstiges", "ZielGewinnProzent");
    // Planning has to clear this lock again, in the mask as well as in the control, which then
    // keeps its tab stop.
    ziel.Eingabesperre = true;
    // Element n is plan entry n - 1, so the button is MaskenElemente[6] and Steuerelemente[5].
    // With two titles, page 4 of Stücklisten does not exist, while page 2 of SerienNummern does.
    MaskenZustand m = maskeMit({element("Eingabe", "Preis"), element("Sonstiges", "VK-Preisanzeige"),
                                element("Sonstiges", "GewinnAlsProzent"), ziel, element("Eingabe", "Preis"),
                                berechnen, element("Sonstiges", "Stücklisten", 4),
                                element("Sonstiges", "SerienNummern", 2), element("Sonstiges", "Währung"),
                                element("Sonstiges", "KundenKontakte", 1)},
                               "&1|&2");
    const Maskenplan plan = MaskePlanen(m, kFelder, sonder, false);
    ASSERT_EQ(plan.Steuerelemente.size(), 10);
    // The price block: read-only numbers, the target profit editable.
    EXPECT_TRUE(m.MaskenElemente[2].Eingabesperre);
    EXPECT_TRUE(plan.Steuerelemente[2].Gesperrt);
    EXPECT_FALSE(m.MaskenElemente[4].Eingabesperre);
    EXPECT_TRUE(plan.Steuerelemente[3].TabStop);
    EXPECT_TRUE(sonder.HatVKPreisanzeige);
    EXPECT_EQ(sonder.VKPreisanzeigeIndex, 2);
    EXPECT_EQ(sonder.GewinnAlsProzentIndex, 3);
    EXPECT_EQ(sonder.ZielGewinnProzentIndex, 4);
    // Two inputs on "Preis": the later one is the price input.
    EXPECT_EQ(sonder.PreisIndex, 5);
    // A button's help text replaces the mask's.
    EXPECT_EQ(m.MaskenElemente[6].ElementHilfstext, "Stückliste komplett neu rechnen");
    EXPECT_EQ(plan.Steuerelemente[5].ToolTip, "Stückliste komplett neu rechnen");
    EXPECT_EQ(plan.Steuerelemente[5].Caption, "Berechnen");
    // The button is the sixth element but the first of its array: the recorded index counts within
    // the array, not within the mask.
    EXPECT_EQ(sonder.StücklisteBerechnenIndex, 1);
    // Grids: a page outside the mask becomes 0, and so does their detail page.
    EXPECT_TRUE(sonder.HatStückliste);
    EXPECT_EQ(sonder.UntertabellenSeite[0], 0);
    EXPECT_EQ(plan.Steuerelemente[6].Caption, "Stückliste");
    // Slot 0 belongs to the parts list and slot 4 to the serial numbers, whatever their order in
    // the mask.
    EXPECT_EQ(sonder.UntertabellenSeite[4], 2);
    EXPECT_EQ(plan.Steuerelemente[7].Caption, "Seriennummern");
    EXPECT_TRUE(plan.Steuerelemente[7].TabStop);
    EXPECT_TRUE(sonder.HatKundenKontakte);
    // With three grids in this mask a running count could not reach 6, so the index is a fixed
    // place.
    EXPECT_EQ(plan.Steuerelemente[9].Index, 6);
    EXPECT_EQ(plan.Steuerelemente[9].Caption, "Kunden-Kontakte");
    // The article's currency combo stays unbound.
    EXPECT_TRUE(sonder.HatWährungsElement);
    EXPECT_EQ(plan.Steuerelemente[8].DataField, "");
    EXPECT_TRUE(plan.Steuerelemente[8].Währungsliste);

    // For a person's account.
    EXPECT_EQ(einzeln(element("Sonstiges", "Währung"), 2).DataField, "WährungVorgabe");
    const GeplantesSteuerelement serien = einzeln(element("Sonstiges", "SerienNummern"), 2);
    EXPECT_EQ(serien.Caption, "Seriennummern (Info-Anzeige)");
    EXPECT_FALSE(serien.TabStop);
}

TEST_F(Maskenaufbau, FixedListsAndTheIbanAndTextKindInputs) {
    // Each mask in this test holds a single element, yet the boxes get the indexes 3, 4 and 6:
    // these are fixed places, not running numbers. An entry such as "Kunde;K" joins the text and
    // its code with a semicolon.
    GeplantesSteuerelement s = einzeln(element("Sonstiges", "Kundenart"), 2);
    EXPECT_EQ(s.Art, S::MskCB);
    EXPECT_EQ(s.Index, 3);
    EXPECT_EQ(s.DataField, "OPKontoArt");
    EXPECT_EQ(s.Einträge, QStringList({"Kunde;K", "Lieferant;L", "Beides(K+L);B", "Vertreter;V", "Sonstiges;S"}));
    s = einzeln(element("Sonstiges", "Kalkulationsart"));
    EXPECT_EQ(s.Index, 4);
    // The code behind "ohne;" is empty, so an empty value is one of this list's choices.
    EXPECT_EQ(s.Einträge, QStringList({"ohne;", "Material;M", "Lohn;L", "Fix;F"}));
    s = einzeln(element("Sonstiges", "SEPALastschriftMandatArt"), 2);
    EXPECT_EQ(s.Index, 6);
    // With one column there is no separate code and the entries contain no semicolon. The list
    // drops down as many rows as it has entries.
    EXPECT_TRUE(s.Einspaltig);
    EXPECT_EQ(s.DropDownZeilen, 11);
    ASSERT_EQ(s.Einträge.size(), 11);
    EXPECT_EQ(s.Einträge[0], "ohne");
    EXPECT_EQ(s.Einträge[6], "11-Einmaliger Einzug (Firmen)");
    EXPECT_EQ(s.Einträge[10], "15-Mehrfach-Einzug Automatisch (Firmen)");
    s = einzeln(element("Sonstiges", "Zahlungskonditionen"), 2);
    EXPECT_EQ(s.DataField, "Zahlung");
    EXPECT_EQ(s.ListField, "Text");
    // The shown and the bound column are the same, so the field receives the text itself and not a
    // key.
    EXPECT_EQ(s.BoundColumn, "Text");

    s = einzeln(element("Sonstiges", "IBANMaske"), 2);
    EXPECT_EQ(s.DataField, "BankIBAN");
    // An IBAN has at most 34 characters, one "?" for each. Groups of four make eight full groups
    // and a rest of two, which leaves eight separators: 34 + 8 = 42.
    EXPECT_EQ(s.Format.size(), 42);
    EXPECT_EQ(s.Format.count('?'), 34);

    s = einzeln(element("Sonstiges", "TextbausteinArt"), 4);
    EXPECT_EQ(s.DataField, "Textart");
    ASSERT_EQ(s.Einträge.size(), 10);
    EXPECT_EQ(s.Einträge[0], "Z&ahlung;A");
    EXPECT_EQ(s.Einträge[6], "A&ufschlagzeile;+");
    EXPECT_EQ(s.Einträge[9], "EMailtext;E");
}

TEST(Seitendarstellung, PageSettingsGiveCaptionPlaceAndEffect) {
    MaskenKopfSatz kopf;
    // Stored values are one above the resulting ones, and 0 means not set: position 2 becomes 1,
    // alignment 3 becomes 2, effect 10 becomes 9. Not set gives 0 for position and effect but 7
    // for the alignment. The lists are indexed by page number, so page 1 reads the second entry.
    kopf.SeitenPosition = {0, 2, 4};
    kopf.SeitenAusrichtung = {0, 3, 9};
    kopf.SeitenEffekt = {0, 1, 10};
    kopf.SeitenFarbe = {0, 255, 0};
    const SeitenDarstellung standard = SeitenDarstellungVon(kopf, 0);
    EXPECT_EQ(standard.Beschriftungsposition, 0);
    EXPECT_EQ(standard.Beschriftungsausrichtung, 7);
    EXPECT_EQ(standard.Effekt, 0);
    const SeitenDarstellung oben = SeitenDarstellungVon(kopf, 1);
    EXPECT_EQ(oben.Beschriftungsposition, 1);
    EXPECT_EQ(oben.Beschriftungsausrichtung, 2);
    EXPECT_EQ(oben.Effekt, 0);
    // The colour is taken over as stored, without the shift by one.
    EXPECT_EQ(oben.Farbe, 255);
    const SeitenDarstellung unten = SeitenDarstellungVon(kopf, 2);
    EXPECT_EQ(unten.Beschriftungsposition, 3);
    EXPECT_EQ(unten.Beschriftungsausrichtung, 8);
    EXPECT_EQ(unten.Effekt, 9);
    // A page beyond the arrays has the defaults.
    EXPECT_EQ(SeitenDarstellungVon(kopf, 5).Beschriftungsausrichtung, 7);
}

TEST(Laufzeitdienste, MessagesPresetTextsAndAddresses) {
    MaskenElementSatz e;
    e.Klasse = "Eingabe";
    e.Feld = "Suchname";
    EXPECT_EQ(PflichtfeldMeldung(e), "Das folgende Masken-Element\r\n\r\nEingabe -> Suchname\r\n\r\n"
                                     "enthält noch keinen Inhalt. Bitte korrigieren Sie.");

    EXPECT_EQ(ComboTextvorgabenSchlüssel("Kunden", "Adresse5"), "Combo_Kunden_Adresse5_Textvorgaben:");
    EXPECT_EQ(ComboTextvorgabenEinträge("a\r\nb\r\nc"), QStringList({"a", "b", "c"}));
    // Empty lines are kept, including the one behind the last break, so two breaks in a row and a
    // final one give four entries here. An entirely empty text is the exception and gives none.
    EXPECT_EQ(ComboTextvorgabenEinträge("a\r\n\r\nb\r\n"), QStringList({"a", "", "b", ""}));
    EXPECT_TRUE(ComboTextvorgabenEinträge("").isEmpty());
    EXPECT_EQ(ComboTextvorgabenZeilen(3), 3);
    // The number of rows follows the entries but stops at 20.
    EXPECT_EQ(ComboTextvorgabenZeilen(25), 20);

    // Only three address inputs; an empty second line and combos as fallback.
    const QList<AdressEingabe> eingaben{
        {S::MskInp, "Adresse1", "Firma"},          {S::MskInp, "Adresse2", ""},
        {S::MskInpComboFix, "Adresse2", "Fix"},    {S::MskInp, "Adresse3", ""},
        {S::MskInp, "Lieferadresse1", "alt 1"},    {S::MskInp, "Lieferadresse2", "alt 2"},
        {S::MskInpComboVariabel, "Lieferadresse3", "alt 3"}, {S::MskInp, "Lieferadresse4", "alt 4"},
        {S::MskInp, "adresse4", "klein"},
    };
    // With true the texts go from Adresse to Lieferadresse. The targets are plain inputs, and
    // Eingabe is their position in the list. Adresse2 is empty as an input, so the combo of the
    // same name supplies "Fix". Lieferadresse3 is a combo and receives nothing, and Lieferadresse4
    // finds no source, because "adresse4" differs in case.
    const auto plan = AdresseKopierenPlan(eingaben, true);
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].Eingabe, 4);
    EXPECT_EQ(plan[0].Text, "Firma");
    EXPECT_EQ(plan[1].Eingabe, 5);
    EXPECT_EQ(plan[1].Text, "Fix");
    // The way back has three plain targets, at positions 0, 1 and 3. Adresse3 gets its text from
    // the Lieferadresse3 combo, which may be a source though not a target.
    const auto zurück = AdresseKopierenPlan(eingaben, false);
    ASSERT_EQ(zurück.size(), 3);
    EXPECT_EQ(zurück[2].Eingabe, 3);
    EXPECT_EQ(zurück[2].Text, "alt 3");
    // "Lieferadresse4" has no "Adresse4" target: the compare is exact.
    EXPECT_EQ(zurück[1].Text, "alt 2");

    MaskenElementSatz kalkulation;
    kalkulation.SteuerelementTyp = "TDBCombo";
    kalkulation.Feld = "Kalkulationsart";
    // Type and field both count: a combo can be checked for content, except for fields such as
    // Kalkulationsart, whose list offers an empty code. A check box cannot be checked even with an
    // accepted field name.
    EXPECT_FALSE(PflichtfeldPrüfbar(kalkulation));
    kalkulation.Feld = "warnhinweisvorgangneu";
    EXPECT_TRUE(PflichtfeldPrüfbar(kalkulation));
    kalkulation.SteuerelementTyp = "CheckBox";
    EXPECT_FALSE(PflichtfeldPrüfbar(kalkulation));
}

TEST(Seitenlayout, WidthsSizesAndTheSplitter) {
    // Box 0 takes the third argument plus 350, 4320 + 350 = 4670. Boxes 3 and 6 widen the second
    // argument instead, by 850 and by 1350.
    EXPECT_EQ(CBDropDownBreite(0, 1000, 4320), 4670);
    EXPECT_EQ(CBDropDownBreite(3, 1000, 0), 1850);
    EXPECT_EQ(CBDropDownBreite(6, 2000, 0), 3350);
    EXPECT_EQ(KalenderGröße({1500, 300}, 15, 15), QSize(160, 160));
    // Both sides are divided by 15 first, then the width is multiplied by 1.6 and the height by 8.
    // Here 1000 / 15 * 1.6 = 106.67 rounds to 107, and 255 / 15 * 8 = 136.
    EXPECT_EQ(KalenderGröße({1000, 255}, 15, 15), QSize(107, 136));
    EXPECT_DOUBLE_EQ(AdressenZeilenhöhe(10, 8, 195), 10.0 / 8 * 5.1 * 195);
    // A second argument of 0 gives 0 for both kinds tested. The values 1 and 4 lead to a list of
    // their own for kind 1, and -1 means that there is none.
    EXPECT_EQ(GridDropDownNummer(1, 0), 0);
    EXPECT_EQ(GridDropDownNummer(2, 0), 0);
    EXPECT_EQ(GridDropDownNummer(1, 1), 1);
    EXPECT_EQ(GridDropDownNummer(1, 4), 2);
    EXPECT_EQ(GridDropDownNummer(2, 1), -1);
    EXPECT_EQ(GridDropDownNummer(1, 2), -1);
    // The splitter position becomes a percentage of the total, 800 of 1000 being 80. With false as
    // the first argument or 2 as the second there is no width to take over.
    EXPECT_EQ(SuchlistenBreiteAusSplitter(true, 0, 800, 1000), 80.0f);
    EXPECT_FALSE(SuchlistenBreiteAusSplitter(false, 0, 800, 1000));
    EXPECT_FALSE(SuchlistenBreiteAusSplitter(true, 2, 800, 1000));
    // Left and width are percentages of 1000, top and height of 500: 20 % of 500 is 100 and 5 % is
    // 25.
    const QRectF r = ProzentRechteck({1000, 500}, 10, 20, 30, 5);
    EXPECT_EQ(r, QRectF(100, 100, 300, 25));
}

// Every element of the built-in masks gets a control over the company's tables.
TEST_F(Maskenaufbau, BuiltInMasksGiveEveryElementAControl) {
    const Tabellenfelder artikel = Stammfelder("Artikel");
    const Tabellenfelder kunden = Stammfelder("Kunden");
    const Tabellenfelder texte = Stammfelder("Textbausteine");
    struct Fall {
        int stammArt;
        int format;
        // The pointer avoids copying the field lists; the tables above outlive the loop that uses
        // them.
        const Tabellenfelder* felder;
    };
    for (const Fall& f : {Fall{1, 1, &artikel}, Fall{1, 2, &artikel}, Fall{1, 3, &artikel}, Fall{2, 1, &kunden},
                          Fall{2, 2, &kunden}, Fall{2, 3, &kunden}, Fall{4, 1, &texte}}) {
        SCOPED_TRACE(QString("%1/%2").arg(f.stammArt).arg(f.format).toStdString());
        MaskenZustand m;
        m.StammArt = f.stammArt;
        m.Maskenformat = f.format;
        MaskeLaden(m);
        // An empty mask would pass the checks below without testing anything, so it ends the test.
        ASSERT_GT(m.MaskenElementAnzahl, 0);
        const Maskenplan plan = MaskePlanen(m, *f.felder, sonder, false);
        // The names are collected first, so one failure lists all fields without a control instead
        // of the first one found.
        QStringList ohne;
        for (int k = 1; k <= m.MaskenElementAnzahl; ++k)
            if (m.MaskenElemente[k].SteuerelementTyp.isEmpty()) ohne << m.MaskenElemente[k].Feld;
        EXPECT_EQ(ohne, QStringList());
        EXPECT_EQ(plan.Steuerelemente.size(), m.MaskenElementAnzahl);
    }
}

} // namespace

TEST_F(Maskenaufbau, GrenzenEinerZahlNachDerEinenRegel) {
    struct Fall {
        const char* wert1;
        double min;
    };
    // A stored limit that reads as no number is none; "0.125" is no 125.
    for (const Fall& f : {Fall{"1.000", 1000}, Fall{"3-", -3}, Fall{"0.125", -input::kWidestNumber},
                          Fall{"1e3", -input::kWidestNumber}}) {
        // The text has to be a number as a whole. "1.000" is a grouped thousand and "3-" has its
        // sign behind it, but "0.125" is no valid grouping and "1e3" has an exponent, so both
        // leave the lower limit open.
        MaskenElementSatz e = element("Eingabe", "Faktor");
        e.Wert1 = f.wert1;
        EXPECT_EQ(einzeln(e).MinWert, f.min) << f.wert1;
    }
}

// An input never allows what its field cannot hold or does not mean: the VAT key
// of the built-in article masks (and of an older mask file allowing 9) reaches
// only the five rates, a customer's days are not negative and stop where the
// field's type does.
TEST_F(Maskenaufbau, ZahlenReichenNurSoWeitWieIhrFeld) {
    // Loads the mask of the given kind and format, plans it and returns the limits of the first
    // number input bound to the field. The limits thus come from the mask's own values combined
    // with the field's type.
    const auto grenzen = [this](int stammArt, int format, const Tabellenfelder& felder, const QString& feld) {
        MaskenZustand m;
        m.StammArt = stammArt;
        m.Maskenformat = format;
        MaskeLaden(m);
        const Maskenplan plan = MaskePlanen(m, felder, sonder, false);
        for (const GeplantesSteuerelement& s : plan.Steuerelemente)
            if (s.Art == S::MskZahl && s.DataField == feld) return std::pair(s.MinWert, s.MaxWert);
        // A fatal assertion returns without a value and cannot stand in a lambda that returns a
        // pair, so the failure is recorded and a dummy pair follows.
        ADD_FAILURE() << feld.toStdString() << " fehlt";
        return std::pair(0.0, 0.0);
    };
    const Tabellenfelder artikel = Stammfelder("Artikel");
    const Tabellenfelder kunden = Stammfelder("Kunden");
    for (int format : {1, 2, 3}) EXPECT_EQ(grenzen(1, format, artikel, "UStSchlüssel"), std::pair(0.0, 4.0)) << format;
    // 32767 is the largest signed 16-bit number; a day count cannot go beyond it.
    for (const char* feld : {"VorgabeFaelligTage", "SktoTage1", "SktoTage2"})
        EXPECT_EQ(grenzen(2, 1, kunden, feld), std::pair(0.0, 32767.0)) << feld;
    EXPECT_EQ(grenzen(2, 1, kunden, "SktoProzent1"), std::pair(0.0, 20.0));
    // A discount that reaches every line of the customer takes what a line's discount takes;
    // a price unit divides the quantity and is a positive number.
    for (int format : {1, 2, 3}) {
        EXPECT_EQ(grenzen(2, format, kunden, "ArtikelRabatt"), std::pair(-100.0, 100.0)) << format;
        EXPECT_EQ(grenzen(1, format, artikel, "PreisproMenge"), std::pair(KleinstePreiseinheit, input::kWidestNumber))
            << format;
    }

    // The field's type cuts limits that reach too far, so -99999 to 99999 on the 16-bit Menge ends
    // as -32768 to 32767. Narrower limits such as -3 to 3 stay as given, and the currency field
    // keeps the widest range.
    struct Fall {
        const char* feld;
        const char* wert1;
        const char* wert2;
        double min, max;
    } fälle[] = {
        {"Menge", "", "", -32768, 32767},
        {"Menge", "-99999", "99999", -32768, 32767},
        {"Zähler", "", "", -2147483648.0, 2147483647.0},
        {"Preis", "", "", -input::kWidestNumber, input::kWidestNumber},
        {"Faktor", "-3", "3", -3, 3},
    };
    for (const Fall& f : fälle) {
        MaskenElementSatz e = element("Eingabe", f.feld);
        e.Wert1 = f.wert1;
        e.Wert2 = f.wert2;
        const GeplantesSteuerelement s = einzeln(e);
        EXPECT_EQ(s.MinWert, f.min) << f.feld << " " << f.wert1;
        EXPECT_EQ(s.MaxWert, f.max) << f.feld << " " << f.wert2;
    }
}
