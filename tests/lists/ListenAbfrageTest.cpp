// The list query builder as a table of panel states and the statements they
// give: choices, hit lists, ranges (quoted), dates, currency, F3, filter row,
// saved query, the extended order (stored, on, off, the dunning list's fixed
// order, the commission list after activation) and the dunning subquery.
#include "core/Bereichsbedingung.h"
#include "lists/Auswahlbedingungen.h"
#include "lists/ListenAbfrage.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// The fixed "today" handed to the builder, so that no expected statement depends on the day of the
// run. The day before it is a leap day: "Vorgangsdatum ab Gestern" has to give #02-29-2024#, which
// needs real calendar arithmetic over the month's end.
const QDate kHeute(2024, 3, 1);

// The dunning subquery sums each row's rest converted into the main currency
// (none set here) at the row's rate.
#define REST_UMGERECHNET                                                                                                \
    "CCur(Sum(IIf(Rechnungsbuch.Währungkurs = 1 AND Rechnungsbuch.Währungseinheit = 1, Rest, "                      \
    "IIf(IsNull(Rechnungsbuch.Währung) OR Rechnungsbuch.Währung = '' OR Rechnungsbuch.Währung = '', Rest, "          \
    "RoundHalfUp(Rest * IIf(Nz(Rechnungsbuch.Währungkurs, 0) = 0, 1, Rechnungsbuch.Währungkurs) / "                   \
    "IIf(Nz(Rechnungsbuch.Währungseinheit, 0) = 0, 1, Rechnungsbuch.Währungseinheit), 2)))))"

// One row of the table. art goes to ListeDaten, setzen then changes the fresh state and the panel
// choices and may be left empty, and gespeichert is the stored extended order: "1" or "0" for on
// or off, followed by the sort list. sql is the whole expected statement, compared character by
// character, blanks included.
struct Fall {
    const char* name;
    int art;
    std::function<void(StammTabellenZustand&, ListenAuswahl&)> setzen;
    QString gespeichert;
    const char* sql;
};

// Gives the state ListeDaten sets up for a kind, before any choice is applied. The rates must be
// in the options before the call, because they end up in the base statement of kind 5; the
// fraction in 7.5 shows there how a decimal is written into SQL.
StammTabellenZustand zustand(int art) {
    ListenOptionen o;
    o.UStSätze = {0, 19, 7.5f, 0, 0};
    return ListeDaten(art, o);
}

// With only an index the choice has an empty text and its list counts as visible; sichtbar = false
// stands for a list the panel hides.
ListenAuswahl::Liste wahl(int index, const QString& text = {}, bool sichtbar = true) { return {index, text, sichtbar}; }

class Abfrage : public ::testing::TestWithParam<Fall> {};

// The order of the steps counts: ListeDaten fills the defaults, setzen overrides them, and only
// then does ListeAbfrageBauen join state, choices, date and stored order into ListenSQL. A change
// made after the build would no longer reach the statement.
TEST_P(Abfrage, GibtDieAnweisung) {
    const Fall& f = GetParam();
    StammTabellenZustand z = zustand(f.art);
    ListenAuswahl p;
    // Rows that give {} hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (f.setzen) f.setzen(z, p);
    ListeAbfrageBauen(z, p, kHeute, f.gespeichert);
    EXPECT_EQ(z.ListenSQL, QString::fromUtf8(f.sql));
}

// The expected statements keep one order of parts: search, filter row, template, combo choices
// from first to last, number range, from date, to date. Each of these stands in brackets of its
// own and is joined with AND. With no condition at all there is no WHERE, as in the first row.
const Fall kFälle[] = {
    {"ArtikelOhneAuswahl", 1, {}, {}, "SELECT * FROM Artikel ORDER BY Nummer ASC"},
    {"KundenArtUndGeburtstage", 2,
     [](StammTabellenZustand&, ListenAuswahl& p) {
         p.Combo1[0] = wahl(1, "Kunden");
         p.Combo1[1] = wahl(7, "Geburtstage heute");
     },
     {},
     "SELECT * FROM Kunden WHERE (Kunden.OPKontoArt = 'K') AND (ISDate(Kunden.Geburtstag) And Month(Kunden.Geburtstag) "
     "= Month(Now) And Day(Kunden.Geburtstag) = Day(Now)) ORDER BY OPKontoNr ASC"},
    {"HitlisteNachAktivierungSortiert", 2,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         // Once the list is activated, choosing a hit list moves the sort to its field:
         // Kunden.Umsatz takes the place of OPKontoNr, while the direction stays the one held in
         // the state, here DESC.
         z.Aktiviert = true;
         z.SortRichtung = "DESC";
         p.Combo1[1] = wahl(1, "Hitliste Umsatz");
     },
     {}, "SELECT * FROM Kunden WHERE (Kunden.Umsatz > 0) ORDER BY Kunden.Umsatz DESC"},
    {"HitlisteNachKopfklickNicht", 1,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         z.Aktiviert = true;
         z.SortFeld = "Suchname";
         // The old sort field already names the hit list's field, differing only in case, so the
         // hit list does not claim the order a second time and Suchname stays. The condition
         // Artikel.Umsatz > 0 is added all the same.
         z.AltesSortFeld = "artikel.umsatz";
         p.Combo1[1] = wahl(1, "Hitliste Umsatz");
     },
     {}, "SELECT * FROM Artikel WHERE (Artikel.Umsatz > 0) ORDER BY Suchname ASC"},
    {"VerborgeneListeZaehltErstVorDerAktivierung", 1,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         // An entry is chosen, but its list is hidden and the state is activated below: the choice
         // must leave no trace, not even an empty WHERE.
         p.Combo1[0] = wahl(3, "Lagerartikel", false);
         z.Aktiviert = true;
     },
     {}, "SELECT * FROM Artikel ORDER BY Nummer ASC"},
    {"SucheFilterVorlageInDieserFolge", 4,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         // The brackets the builder puts around the search are needed: AND binds tighter than OR,
         // so without them Suchname LIKE 'A*' alone would let a row past the filter, the template
         // and the combo choice.
         z.LetzteSuche.suchsql = "Suchname LIKE 'A*' OR Nummer = '1'";
         // The filter row brings its own brackets and must not get a second pair, unlike the
         // template on the next line.
         z.FilterBedingung = "(Textbausteine.Nummer LIKE '1*')";
         p.Suchvorlage = "Textart = 'T'";
         p.Combo1[0] = wahl(9, "EMailtext");
     },
     {},
     "SELECT * FROM Textbausteine WHERE (Suchname LIKE 'A*' OR Nummer = '1') AND (Textbausteine.Nummer LIKE '1*') AND "
     "(Textart = 'T') AND (Textbausteine.Textart = 'E') ORDER BY Nummer ASC"},
    {"VorgaengeMitDatumUndWaehrung", 3,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         z.DatumVonBisFeld = "Vorgang.Vorgangsdatum";
         z.NrVonBisFeld = "Vorgang.KundenNr";
         // Blanks around the input and around the hyphen are dropped before quoting: " 10 - 20 "
         // becomes BETWEEN '10' AND '20'. The bounds are quoted, so the column is compared as
         // text.
         p.NrVonBis = " 10 - 20 ";
         p.Combo1[0] = wahl(3, "Auftrag");
         // One day back from 1 March 2024 gives #02-29-2024#, written month first as Jet SQL
         // expects between # signs.
         p.Combo1[1] = wahl(7, "Vorgangsdatum ab Gestern");
         p.Combo1[2] = wahl(2, "USD");
         // Both bounds go on DatumVonBisFeld as two separate conditions, and the to date is
         // included by <=. They are not merged with the choice above, although its lower bound of
         // 29 February is the stricter one here.
         p.VonBisDatum = {QDate(2024, 1, 5), QDate(2024, 2, 29)};
     },
     {},
     "SELECT Vorgang.*, Kunden.Suchname FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Vorgang.KundenNr WHERE (Vorgang.Vorgangsart = 'A') AND (Vorgang.Vorgangsdatum >= #02-29-2024#) AND "
     "(Vorgang.Währung = 'USD') AND (Vorgang.KundenNr BETWEEN '10' AND '20') AND (Vorgang.Vorgangsdatum >= "
     "#01-05-2024#) AND (Vorgang.Vorgangsdatum <= #02-29-2024#) ORDER BY IdentNr ASC"},
    {"WiedervorlageVerschiebtDenDatumsbereich", 3,
     [](StammTabellenZustand&, ListenAuswahl& p) {
         // This choice does two things: it asks for a follow-up date at all and it moves the date
         // range to Vorgang.WVDatum, although no setter names that field here.
         p.Combo1[1] = wahl(3, "Mit WV-Datum");
         // An open end is left out: only the >= condition for the from date appears.
         p.VonBisDatum = {QDate(2024, 1, 5), std::nullopt};
     },
     {},
     "SELECT Vorgang.*, Kunden.Suchname FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Vorgang.KundenNr WHERE (Day( Vorgang.WVDatum ) > 0) AND (Vorgang.WVDatum >= #01-05-2024#) ORDER BY IdentNr ASC"},
    {"JournalOffenAbsteigend", 201,
     [](StammTabellenZustand&, ListenAuswahl& p) { p.Combo1[1] = wahl(1, "Noch offen"); }, {},
     "SELECT Rechnungsbuch.*, Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Rechnungsbuch.KundenNr WHERE (Rechnungsbuch.Rest <> 0) ORDER BY IdentNr DESC"},
    {"GespeicherteSortierungAn", 2, {}, "1Suchname ASC, OPKontoNr DESC",
     "SELECT * FROM Kunden ORDER BY Suchname ASC, OPKontoNr DESC"},
    {"GespeicherteSortierungAus", 2, {}, "0Suchname ASC", "SELECT * FROM Kunden ORDER BY OPKontoNr ASC"},
    {"GespeicherteSortierungOhneListe", 2, {}, "1", "SELECT * FROM Kunden ORDER BY OPKontoNr ASC"},
    {"GespeicherteSortierungNachAktivierungNichtGelesen", 2,
     [](StammTabellenZustand& z, ListenAuswahl&) { z.Aktiviert = true; }, "1Suchname ASC",
     "SELECT * FROM Kunden ORDER BY OPKontoNr ASC"},
    {"ProvisionNachAktivierungFesteSortierung", 6,
     [](StammTabellenZustand& z, ListenAuswahl&) {
         // An activated commission list takes its complete three-part order and ignores the
         // IdentNr set on the next line. The case below is not activated and is sorted by
         // VertreterNr alone.
         z.Aktiviert = true;
         z.SortFeld = "IdentNr";
     },
     {},
     "SELECT * FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.VertreterNr WHERE "
     "(Vorgang.GesamtProvision <> 0 AND Vorgang.Vorgangsart IN ('R', 'G') AND Trim('' + Vorgang.VertreterNr) <> '') "
     "ORDER BY Vorgang.VertreterNr ASC, Vorgang.Währung ASC, Vorgang.VorgangsDatum ASC"},
    {"ProvisionMitAuftraegen", 6,
     [](StammTabellenZustand&, ListenAuswahl& p) {
         // With this switch on, entry 1 exchanges the document kinds inside the fixed condition,
         // IN ('R', 'G') becoming IN ('A'), instead of adding a condition. An added Vorgangsart =
         // 'A' next to IN ('R', 'G') could match no row.
         p.ProvisionMitAufträgen = true;
         p.Combo1[0] = wahl(1, "Aufträge");
     },
     {},
     "SELECT * FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.VertreterNr WHERE "
     "(Vorgang.GesamtProvision <> 0 AND Vorgang.Vorgangsart IN ('A') AND Trim('' + Vorgang.VertreterNr) <> '') "
     "ORDER BY Vorgang.VertreterNr ASC"},
    {"MahnlisteOhneDaten", 601, {}, {},
     "SELECT Rechnungsbuch.*, Kunden.* FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Rechnungsbuch.KundenNr WHERE Rechnungsbuch.Mahnsperre = False AND Rechnungsbuch.REST <> 0 AND "
     "Kunden.Mahnsperre = False AND Rechnungsbuch.KundenNr IN(Select KundenNr From Rechnungsbuch  Group By KundenNr "
     "Having " REST_UMGERECHNET " > 0) ORDER BY Rechnungsbuch.KundenNr ASC, Rechnungsbuch.Währung ASC, "
     "Rechnungsbuch.VorgangsDatum ASC"},
    {"MahnlisteMitDaten", 601,
     [](StammTabellenZustand& z, ListenAuswahl& p) {
         // The date range has to appear twice: on the listed rows, and again as the WHERE of the
         // subquery, so that a customer's total is formed only from items due within the range.
         // The stored "0egal" has no effect, since the dunning list keeps its fixed order.
         z.DatumVonBisFeld = "Rechnungsbuch.FälligDatum";
         p.VonBisDatum = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
         p.Combo1[0] = wahl(1, "Ohne Gutschriften");
     },
     "0egal",
     "SELECT Rechnungsbuch.*, Kunden.* FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Rechnungsbuch.KundenNr WHERE Rechnungsbuch.Mahnsperre = False AND Rechnungsbuch.REST <> 0 AND "
     "Kunden.Mahnsperre = False AND (Rechnungsbuch.Gutschrift = FALSE) AND (Rechnungsbuch.FälligDatum >= "
     "#01-01-2024#) AND (Rechnungsbuch.FälligDatum <= #01-31-2024#) AND Rechnungsbuch.KundenNr IN(Select KundenNr "
     "From Rechnungsbuch WHERE Rechnungsbuch.FälligDatum >= #01-01-2024# AND Rechnungsbuch.FälligDatum <= "
     "#01-31-2024# Group By KundenNr Having " REST_UMGERECHNET " > 0) ORDER BY Rechnungsbuch.KundenNr ASC, "
     "Rechnungsbuch.Währung ASC, Rechnungsbuch.VorgangsDatum ASC"},
    {"PreiskorrekturSortiertNachNummer", 400,
     [](StammTabellenZustand& z, ListenAuswahl&) { z.GrundSQL = "SELECT * FROM Artikel"; }, {},
     "SELECT * FROM Artikel ORDER BY Artikel.Nummer ASC"},
};

// The row's name becomes part of the test name. GoogleTest demands unique names of ASCII letters,
// digits and underscores there, which is why the names spell out umlauts as ae and ue.
INSTANTIATE_TEST_SUITE_P(Listen, Abfrage, ::testing::ValuesIn(kFälle),
                         [](const auto& info) { return std::string(info.param.name); });

// The hyphen decides the form: none gives equality, one with text on both sides BETWEEN, one with
// an empty side a half-open range. A hyphen or blanks alone give no condition. Quotes are doubled
// within each bound: "a'-b" splits into a' and b and gives 'a''' and 'b'.
TEST(Nummernbereich, JedeFormDerEingabe) {
    const struct {
        const char* eingabe;
        const char* bedingung;
    } fälle[] = {
        {"100", "F = '100'"},         {" 100 - 200 ", "F BETWEEN '100' AND '200'"}, {"100-", "F >= '100'"},
        {"-200", "F <= '200'"},       {" - ", ""},                                  {"  ", ""},
        {"O'Neil", "F = 'O''Neil'"}, {"a'-b", "F BETWEEN 'a''' AND 'b'"},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(BereichsBedingung("F", QString::fromUtf8(f.eingabe)), QString::fromUtf8(f.bedingung)) << f.eingabe;
    // Without a field name there is nothing to compare, so the result is empty even for a valid
    // input.
    EXPECT_EQ(BereichsBedingung("", "100"), "");
}

// Entry 10 of kind 300 uses the number box for a supplier. The same "L1" must therefore not turn
// into a condition on Artikel.Nummer, which would leave the list without its articles.
TEST(Nummernbereich, SonderlisteLieferantGibtKeineBedingung) {
    StammTabellenZustand z = zustand(300);
    z.GrundSQL = "SELECT * FROM Artikel";
    z.NrVonBisFeld = "Artikel.Nummer";
    ListenAuswahl p;
    p.Combo1[0] = wahl(10, "Artikelpreise mit Lieferanten-Rabatt");
    p.NrVonBis = "L1";
    ListeAbfrageBauen(z, p, kHeute, {});
    EXPECT_EQ(z.AuswahlBedingung, "");
    p.Combo1[0] = wahl(1);
    // The second build runs on the same state and yields the range, so AuswahlBedingung is formed
    // anew on each build and keeps nothing from the previous one.
    ListeAbfrageBauen(z, p, kHeute, {});
    EXPECT_EQ(z.AuswahlBedingung, "(Artikel.Nummer = 'L1')");
}

TEST(ErweiterteSortierung, NachLaufUndWert) {
    StammTabellenZustand z = zustand(2);
    // The stored "1" says on but brings no sort list. The build leaves the flag set; after the run
    // the empty list is reported as off, and the value to store is "0".
    ListeAbfrageBauen(z, {}, kHeute, "1");
    EXPECT_TRUE(z.ZusatzSortierungAktiv);
    EXPECT_EQ(ErweiterteSortierungNachLauf(z), "Erweiterte Sortierung: Aus\r\n<nicht festgelegt>");
    EXPECT_EQ(ErweiterteSortierungWert(z), "0");
    z.ZusatzSortierung = "Suchname ASC";
    z.ZusatzSortierungAktiv = true;
    EXPECT_EQ(ErweiterteSortierungNachLauf(z), "Erweiterte Sortierung: Ein\r\nSuchname ASC");
    EXPECT_EQ(ErweiterteSortierungWert(z), "1Suchname ASC");
}

// The dunning list does not take its order from the setting: a stored "0Anderes ASC" would switch
// the order off and replace it, yet the state starts switched on with the fixed order.
TEST(ErweiterteSortierung, MahnlisteBeginntMitFesterSortierung) {
    StammTabellenZustand z = zustand(601);
    ListeAbfrageBauen(z, {}, kHeute, "0Anderes ASC");
    EXPECT_TRUE(z.ZusatzSortierungAktiv);
    EXPECT_EQ(z.ZusatzSortierung, z.FestSortierung);
}

// Checks the translation of single entries without the builder, so the conditions come without the
// outer brackets the builder adds. Index 0 gives no condition. For "Hitliste Umsatzdatum"
// condition and order differ: it asks for Umsatz > 0 but sorts by LetzterUmsatz.
TEST(Bedingungen, TabelleDerEinträge) {
    const struct {
        int art, liste, index;
        const char* eintrag;
        const char* bedingung;
        const char* hitliste;
    } fälle[] = {
        {1, 0, 4, "Warengruppenartikel", "Artikel.Warengruppe <> ''", ""},
        {1, 1, 2, "Hitliste Umsatzdatum", "Artikel.Umsatz > 0", "Artikel.LetzterUmsatz"},
        {1, 1, 3, "Bestellvorschlag", "(Artikel.Mindestbestand > 0 AND Artikel.Mindestbestand > Bestand)", ""},
        {2, 0, 3, "Kunden + Lieferanten", "Kunden.OPKontoArt = 'B'", ""},
        {2, 1, 5, "Liefersperre", "Kunden.Liefersperre = TRUE", ""},
        {600, 1, 6, "Geburtstage alle", "", ""},
        {3, 1, 4, "WV-Datum Heute", "Vorgang.WVDatum = #03-01-2024#", ""},
        {3, 1, 7, "Vorgangsdatum ab Gestern", "Vorgang.Vorgangsdatum >= #02-29-2024#", ""},
        {6, 0, 6, "Bestellung", "Vorgang.Vorgangsart = 'B'", ""},
        {4, 0, 7, "Aufschlag", "Textbausteine.Textart = '+'", ""},
        {5, 1, 5, "Nur Gutschriften", "Rechnungsbuch.Gutschrift = TRUE", ""},
        {201, 1, 5, "", "", ""},
        {201, 2, 1, "EUR", "Rechnungsbuch.Währung = 'EUR'", ""},
        {500, 1, 1, "Mit Serien-Nr", "LEN(Artikelzugang.SerienNr) > 0", ""},
        {601, 0, 1, "Ohne Gutschriften", "Rechnungsbuch.Gutschrift = FALSE", ""},
        {300, 0, 1, "egal", "", ""},
        {2, 1, 0, "Alle", "", ""},
    };
    for (const auto& f : fälle) {
        const Auswahlbedingung b = AuswahlbedingungFür(f.art, f.liste, f.index, QString::fromUtf8(f.eintrag), kHeute);
        EXPECT_EQ(b.bedingung, QString::fromUtf8(f.bedingung)) << f.art << "/" << f.liste << "/" << f.index;
        EXPECT_EQ(b.hitlistenFeld, QString::fromUtf8(f.hitliste)) << f.art << "/" << f.liste << "/" << f.index;
    }
    // With the last argument true, entry 1 of the commission list yields nothing here, because the
    // fixed condition already carries the choice of document kinds, as in ProvisionMitAuftraegen.
    EXPECT_EQ(AuswahlbedingungFür(6, 0, 1, "Aufträge", kHeute, true).bedingung, "");
}

TEST(Listenarten, JournalMitSteuersätzenUndDateien) {
    const StammTabellenZustand fünf = zustand(5);
    // One subselect for each of the five rates, those of 0 included, since the columns are
    // numbered from 0 to 4.
    EXPECT_EQ(fünf.GrundSQL.count("(SELECT USt"), 5);
    // The column number is the index into UStSätze, and the rate is written with a decimal point:
    // a comma would split 7.5 into two columns of the SELECT.
    EXPECT_TRUE(fünf.GrundSQL.contains(", 7.5 AS UStProzentsatz2, ")) << fünf.GrundSQL.toStdString();
    EXPECT_TRUE(fünf.GrundSQL.contains(", 19 AS UStProzentsatz1, "));
    EXPECT_FALSE(zustand(201).GrundSQL.contains("USt0"));
    ListenOptionen mit;
    // The same tax columns can be switched on for kind 201, which leaves them out by default. The
    // options carry no rates here, so the rate column holds 0.
    mit.RechnungsbuchMitUStSpalten = true;
    EXPECT_TRUE(ListeDaten(201, mit).GrundSQL.contains("as USt4, 0 AS UStProzentsatz4, Kunden.Suchname"));

    EXPECT_EQ(zustand(300).MenüDatei, "MenuSonderlistenV13.cb2");
    EXPECT_EQ(zustand(700).MenüDatei, "MenuSonderlistenV13.cb2");
    EXPECT_EQ(zustand(6).MenüDatei, "MenuPovisionsabrechnungV13.cb2");
    EXPECT_EQ(zustand(1).MenüDatei, "MenuArtikel-ListeV18.cb2");
    EXPECT_EQ(zustand(600).StammArt, 2);
    EXPECT_EQ(zustand(601).StammArt, 5);
    EXPECT_EQ(zustand(201).Sperrart, 2);
    EXPECT_EQ(zustand(1).Sperrart, 4);
    EXPECT_TRUE(zustand(400).Sonderliste);
    EXPECT_TRUE(zustand(201).Hilfetext.endsWith(", Zahlung eingeben per<ENTER/Doppelclick>"));
    // The position is the code and the entry the kind it stands for, for example code 2 for kind
    // 300. The loop's upper bound must follow the array's length; a code past the end gives 0,
    // which is no kind.
    const int codes[] = {2, 1, 300, 4, 3, 6, 5, 600, 601, 500, 400, 201, 700};
    for (int c = 0; c <= 12; ++c) EXPECT_EQ(ListenartVonCode(c), codes[c]);
    EXPECT_EQ(ListenartVonCode(13), 0);
}

} // namespace
} // namespace zarfin
