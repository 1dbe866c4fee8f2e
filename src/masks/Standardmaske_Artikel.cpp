/*
 * Holds three ready-made article masks as constant tables and hands out one of them by number. The
 * function at the end picks the table; the three table functions are private to this source and
 * each builds its table on first use. A table begins with values for the whole mask, the tab
 * titles first, and goes on with one row per element. The first number of a row is its page, where
 * 0 means the area outside the tabs, so titles and rows have to be changed together. Nothing is
 * computed here: positions, captions and options are literal data.
 */
#include "masks/StandardmaskenTabelle.h"

namespace zarfin::standardmasken {

// One row per element, as the masks list them.
// clang-format off

namespace {

// The largest of the three masks, with five tab pages. Its five rows on page 0 lie outside the
// tabs: four fields along the top and the Videoleiste at the bottom. The top row ends at 4,5 + 5,1
// = 9,6 and the Videoleiste starts at 91,36842, which leaves the space between them to the pages.
// Preis and VK-Preisanzeige carry Netto and Brutto in opposite order in their captions, because
// one price is entered and the other, locked against input, is worked out from it; keep the two
// captions reversed.
const Definition& artikelMaximal() {
    static const Definition d{
        "&1. Allgemeines|&2. EK|&3. Sonderpreise|&4. Stückliste|&5. Sonstiges", "2,346041", "10", "96,57869", "80,8421", false, 0, "{Bezeichnung}", {"0;2;3;0", "0;2;3;0", "0;0;0;0", "0;0;0;0", "0;2;3;0"}, 18,
        {
            {0, "Eingabe", "Nummer", "Nr", "Artikel-Nr", "2,737048", "4,5", "20,33236", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Suchname", "Suchname", "Suchname", "23,85142", "4,5", "37,63441", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Preis", "VK-{Netto/Brutto}", "VK-Preis", "62,7566", "4,5", "17,2043", "5,1"},
            {0, "Sonstiges", "VK-Preisanzeige", "VK-{Brutto/Netto}", "errechneter VK", "80,93842", "4,5", "17,98631", "5,1", {.eingabesperre = true}},
            {0, "Sonstiges", "Videoleiste", "", "", "2,346041", "91,36842", "96,48094", "7,473684"},
            {1, "Eingabe", "Bezeichnung", "", "Artikel-Bezeichnung", "0,8146639", "2,066116", "98,26884", "31,68044", {.schalter1 = true}},
            {1, "Eingabe", "UStSchlüssel", "&USt", "USt-Schlüssel", "0,8146639", "39,80716", "8,553971", "6,6", {.wert1 = "0", .wert2 = "9", .schalter1 = true}},
            {1, "Eingabe", "Bestand", "&Bestand", "aktueller Bestand", "10,4", "39,80716", "16", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "PreisproMenge", "Preiseinheit", "der VK gilt für diese Menge", "27,4", "39,80716", "16", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "Mengeneinheit", "Mengeneinheit", "Mengeneinheit", "44,4", "39,80716", "18", "6,6", {.eingabehilfe = 1}},
            {1, "Eingabe", "Provision", "Prov", "Provisionsschlüssel", "63,4", "39,80716", "10", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "Warengruppe", "Warengruppe", "Warengruppe", "74,4", "39,80716", "24,2", "6,6", {.eingabehilfe = 1}},
            {1, "Sonstiges", "Kalkulationsart", "Kalkulationsart", "Auswahl der Kalkulationsart", "0,8146639", "51", "28,13853", "6,6"},
            {1, "Eingabe", "EinzelGewicht", "Gewicht", "Eingabe Einzelgewicht", "30", "51", "17", "6,6", {.schalter1 = true}},
            {1, "Anzeige", "Umsatzangaben", "", "", "50,20367", "46,5", "48,67617", "4,5", {.textfarbe = Blau, .ausrichtung = 3}},
            {1, "Eingabe", "letzterUmsatz", "letzter Umsatz", "letzter Umsatz am", "50,20367", "55,5", "23,8", "6,6", {.eingabesperre = true, .textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {1, "Eingabe", "Umsatz", "Umsatz", "bisheriger Umsatz", "75,08", "55,5", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Anzeige", "Umsatz Vorjahr", "", "", "50,20367", "62,5", "23,8", "6,6", {.ausrichtung = 2}},
            {1, "Eingabe", "UmsatzVorjahr", "", "Vorjahresumsatz", "75,08", "62,5", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Anzeige", "Umsatz in Stück", "", "", "50,20367", "70", "23,8", "6,6", {.ausrichtung = 2}},
            {1, "Eingabe", "UmsatzinStück", "", "Umsatz in Stück", "75,08", "70", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Eingabe", "OhneKundenRabatt", "Ohne Kundenrabatt", "keinen Rabatt für diesen Artikel zulassen", "50,20367", "77", "48,67617", "6,6", {.wert1 = "0"}},
            {1, "Eingabe", "Lagerartikel", "", "Lagerartikel", "50,20367", "88,5", "23,8", "6,6", {.wert1 = "0"}},
            {1, "Eingabe", "MindestBestand", "Mindestbestand", "Mindestbestand", "75,08", "88,5", "23,8", "6,6", {.schalter1 = true}},
            {1, "Sonstiges", "Grafikanzeige", "", "", "0,407332", "68,18182", "46,63951", "30,71625"},
            {2, "Anzeige", "Einkaufs-|Preis", "", "", "0,8146639", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "Gewinn|VK ./. EK", "", "", "25,5", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "Gewinn-|Spanne", "", "", "50,2", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "VK berechnen mit|dieser Gewinnspanne", "", "", "74,9", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Eingabe", "EK", "", "", "0,8146639", "12,2", "22,81059", "6,6"},
            {2, "Sonstiges", "GewinnAlsBetrag", "", "", "25,5", "12,2", "22,81059", "6,6", {.eingabesperre = true}},
            {2, "Sonstiges", "GewinnAlsProzent", "", "", "50,2", "12,2", "22,81059", "6,6", {.eingabesperre = true}},
            {2, "Sonstiges", "ZielGewinnProzent", "", "Eingabe einer Ziel-Gewinnspanne in %", "74,9", "12,2", "22,81059", "6,6"},
            {2, "Anzeige", "Statistische Einkaufswerte", "", "", "0,8146639", "21,62535", "98,77801", "8,264462", {.textfarbe = Blau, .ausrichtung = 3}},
            {2, "Eingabe", "GesamtEKWert", "EK-Gesamtwert", "EK-Gesamtwert", "0,8146639", "31", "31,5", "6,6"},
            {2, "Eingabe", "GesamtEKStück", "EK-Gesamt als Stückzahl", "EK-Gesamt als Stückzahl", "34", "31", "31,5", "6,6"},
            {2, "Eingabe", "EKMittel", "EK-Mittelwert", "EK-Mittelwert", "67,2", "31", "31,5", "6,6"},
            {2, "Sonstiges", "EinkaufsPreise", "", "", "0,8146639", "46,55647", "97,75967", "51,51515"},
            {3, "Sonstiges", "MengenPreise", "", "", "1,527495", "1,928375", "48,67617", "96,55647"},
            {3, "Sonstiges", "Preisgruppen", "", "", "51,32383", "1,928375", "46,94501", "96,83195"},
            {4, "Sonstiges", "SerienNummern", "", "", "0,509165", "0,6887052", "98,37067", "34,98623"},
            {4, "Sonstiges", "Stücklisten", "", "", "0,8146639", "38,29201", "97,55601", "40,63361"},
            {4, "Sonstiges", "StücklisteVerschiebenUnten", "", "Stücklistenzeile nach unten verschieben", "0,8146639", "79,88981", "9,674134", "9,366391"},
            {4, "Sonstiges", "StücklisteVerschiebenOben", "", "Stücklistenzeile nach oben verschieben", "11,5", "79,88981", "9,674134", "9,366391"},
            {4, "Sonstiges", "StücklisteBerechnen", "", "Stückliste komplett neu rechnen", "49,6945", "80,02755", "48,37067", "9,22865"},
            {4, "Eingabe", "StücklisteBenutzen", "Stückliste benutzen", "Soll die Stückliste benutzt werden", "1,425662", "91,73553", "46,02851", "6,6", {.wert1 = "0"}},
            {4, "Eingabe", "StücklisteEinsetzen", "Stückliste komplett einsetzen", "Soll die Stückliste komplett eingesetzt werden", "49,6945", "91,73553", "48,37067", "6,6", {.wert1 = "0"}},
            {5, "Eingabe", "FiBuKonto", "FiBu-Konto", "Erlöskonto in der FiBu", "2,138493", "6,198347", "15,7556", "6,6"},
            {5, "Eingabe", "AlternativErlösKonten", "Alternative FiBu-Konten", "Alternative Erlöskonten in der FiBu (pro USt-Satz durch Komma getrennt)", "19", "6,198347", "30", "6,6"},
            {5, "Eingabe", "Formel", "Formel", "zusätzliche Rechenformel", "50,5", "6,198347", "24", "6,6"},
            {5, "Eingabe", "LieferantenNrArtikel", "LieferantNr für Rabatt", "LieferantenNr für diesen Artikel für einen Rabatt", "75,5", "6,198347", "22,5", "6,6", {.feld21 = true}},
            {5, "Eingabe", "Variofeld1", "Variofeld1", "", "2,138493", "21,62535", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld2", "Variofeld2", "", "2,138493", "33", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld3", "Variofeld3", "", "2,138493", "44,5", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld4", "Variofeld4", "", "2,138493", "56", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld5", "Variofeld5", "", "51,73", "21,62535", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld6", "Variofeld6", "", "51,73", "33", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld7", "Variofeld7", "", "51,73", "44,5", "47,25051", "6,6"},
            {5, "Eingabe", "Variofeld8", "Variofeld8", "", "51,73", "56", "47,25051", "6,6"},
            {5, "Eingabe", "Bemerkung", "Bemerkung", "allgemeiner Bemerkungstext", "2,138493", "72,45179", "96,84318", "25,48209", {.schalter1 = true}},
        }};
    // The table is a local static, so it is built once, on the first call, and later calls return
    // the same object. The reference stays valid after the function returns, and being const it
    // cannot be used to adjust a mask; a changed mask needs a copy of its own.
    return d;
}

// The middle mask, with two tab pages. The price tables MengenPreise and Preisgruppen, which fill
// page 3 of the large mask, sit in the lower half of page 2 here, and Bemerkung moves from page 5
// to page 1. Parts lists, serial numbers, the picture, the purchase price table and the Variofeld
// rows are left out. A field keeps the same name in the masks that contain it, whatever page it is
// on.
const Definition& artikelKompakt() {
    // Two titles, and likewise two entries in the list of semicolon strings; the large mask has
    // five of both. On page 2 the headings and fields form four columns by position alone: the
    // text "Gewinn|VK ./. EK" and the field GewinnAlsBetrag both start at 25,5, and the headings
    // end at 0,8 + 11 = 11,8, just above the fields at 12,2. On page 1 the text "Umsatz Vorjahr"
    // is likewise the label of the field UmsatzVorjahr, whose own caption is empty, so the two
    // must keep the same top. The space in the name is the only difference between them.
    static const Definition d{
        "&1. Allgemeines|&2. EK/Sonderpreise", "2,370479", "10", "96,57054", "80,92982", false, 0, "{Bezeichnung}", {"0;2;3;0", "0;2;3;0"}, 18,
        {
            {0, "Eingabe", "Nummer", "Nr", "Artikel-Nr", "2,737048", "4,5", "20,43011", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Suchname", "Suchname", "Suchname", "23,85142", "4,5", "37,63441", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Preis", "VK-{Netto/Brutto}", "VK-Preis", "62,7566", "4,5", "17,2043", "5,1"},
            {0, "Sonstiges", "VK-Preisanzeige", "VK-{Brutto/Netto}", "errechneter VK", "80,93842", "4,5", "17,98631", "5,1", {.eingabesperre = true}},
            {0, "Sonstiges", "Videoleiste", "", "", "2,346041", "91,26316", "96,57869", "7,263158"},
            {1, "Eingabe", "Bezeichnung", "", "Artikel-Bezeichnung", "0,8146639", "2,063274", "98,37067", "31,49931", {.schalter1 = true}},
            {1, "Eingabe", "UStSchlüssel", "&USt", "USt-Schlüssel", "0,8146639", "37,75241", "8,553971", "6,6", {.wert1 = "0", .wert2 = "9", .schalter1 = true}},
            {1, "Eingabe", "Bestand", "&Bestand", "aktueller Bestand", "10,4", "37,75241", "16", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "PreisproMenge", "Preiseinheit", "der VK gilt für diese Menge", "27,4", "37,75241", "16", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "Mengeneinheit", "Mengeneinheit", "Mengeneinheit", "44,4", "37,75241", "18", "6,6", {.eingabehilfe = 1}},
            {1, "Eingabe", "Provision", "Prov", "Provisionsschlüssel", "63,4", "37,75241", "10", "6,6", {.schalter1 = true}},
            {1, "Eingabe", "Warengruppe", "Warengruppe", "Warengruppe", "74,4", "37,75241", "24,2", "6,6", {.eingabehilfe = 1}},
            {1, "Sonstiges", "Kalkulationsart", "Kalkulationsart", "Auswahl der Kalkulationsart", "0,8146639", "48,86795", "28,13853", "6,6"},
            {1, "Eingabe", "Bemerkung", "Bemerkung", "allgemeiner Bemerkungstext", "0,8146639", "60,38514", "45,82485", "37,96424", {.schalter1 = true}},
            {1, "Anzeige", "Umsatzangaben", "", "", "50,20367", "46,5", "48,778", "4,5", {.textfarbe = Blau, .ausrichtung = 3}},
            {1, "Eingabe", "letzterUmsatz", "letzter Umsatz", "letzter Umsatz am", "50,20367", "56,5", "23,8", "6,6", {.eingabesperre = true, .textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {1, "Eingabe", "Umsatz", "Umsatz", "bisheriger Umsatz", "75,08", "56,5", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Anzeige", "Umsatz Vorjahr", "", "", "50,20367", "64", "23,8", "6,6", {.ausrichtung = 2}},
            {1, "Eingabe", "UmsatzVorjahr", "", "Vorjahresumsatz", "75,08", "64", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Anzeige", "Umsatz in Stück", "", "", "50,20367", "71,5", "23,8", "6,6", {.ausrichtung = 2}},
            {1, "Eingabe", "UmsatzinStück", "", "Umsatz in Stück", "75,08", "71,5", "23,8", "6,6", {.eingabesperre = true}},
            {1, "Eingabe", "OhneKundenRabatt", "Ohne Kundenrabatt", "keinen Rabatt für diesen Artikel zulassen", "50,20367", "79", "48,778", "6,6", {.wert1 = "0"}},
            {1, "Eingabe", "Lagerartikel", "", "Lagerartikel", "50,20367", "90", "23,8", "6,6", {.wert1 = "0"}},
            {1, "Eingabe", "MindestBestand", "Mindestbestand", "Mindestbestand", "75,08", "90", "23,8", "6,6", {.schalter1 = true}},
            {2, "Anzeige", "Einkaufs-|Preis", "", "", "0,8146639", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "Gewinn|VK ./. EK", "", "", "25,5", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "Gewinn-|Spanne", "", "", "50,2", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Anzeige", "VK berechnen mit|dieser Gewinnspanne", "", "", "74,9", "0,8", "22,81059", "11", {.ausrichtung = 2, .schalter1 = true}},
            {2, "Eingabe", "EK", "", "", "0,8146639", "12,2", "22,81059", "6,6"},
            {2, "Sonstiges", "GewinnAlsBetrag", "", "", "25,5", "12,2", "22,81059", "6,6", {.eingabesperre = true}},
            {2, "Sonstiges", "GewinnAlsProzent", "", "", "50,2", "12,2", "22,81059", "6,6", {.eingabesperre = true}},
            {2, "Sonstiges", "ZielGewinnProzent", "", "Eingabe einer Ziel-Gewinnspanne in %", "74,9", "12,2", "22,81059", "6,6"},
            {2, "Anzeige", "Statistische Einkaufswerte", "", "", "0,8146639", "21,5956", "98,77801", "8,253095", {.textfarbe = Blau, .ausrichtung = 3}},
            {2, "Eingabe", "GesamtEKWert", "EK-Gesamtwert", "EK-Gesamtwert", "0,8146639", "31", "31,5", "6,6"},
            {2, "Eingabe", "GesamtEKStück", "EK-Gesamt als Stückzahl", "EK-Gesamt als Stückzahl", "34", "31", "31,5", "6,6"},
            {2, "Eingabe", "EKMittel", "EK-Mittelwert", "EK-Mittelwert", "67,2", "31", "31,5", "6,6"},
            {2, "Sonstiges", "MengenPreise", "", "", "0,712831", "45,94223", "49,49083", "52,81981"},
            {2, "Sonstiges", "Preisgruppen", "", "", "52,13849", "46,07978", "46,94501", "52,68225"},
        }};
    // Rows that look alike are repeated in the masks, not shared, so a change to a field here does
    // not reach the other two. The copies also differ on purpose in places: Mengeneinheit has its
    // top at 37,75241 here and at 39,80716 in the large mask.
    return d;
}

// The smallest mask, a single surface without tabs. It keeps the main article data, the turnover
// figures and the remark, and drops the calculated profit fields, the price tables and
// Kalkulationsart. EK stands among the ordinary fields here and therefore has a caption of its
// own, which the other masks replace with a heading above the column. It is also the only row in
// the three tables that sets dropDown.
const Definition& artikelMinimal() {
    // The title string is empty, so there are no pages, and the rows all carry page 0; a row with
    // a higher number would belong to a page that does not exist. The list of semicolon strings
    // still has one entry. The lower part is laid out in two columns: Bemerkung reaches 2,932551 +
    // 46,04106, about 48,97, and the turnover figures begin at 49,56012. Downwards Bemerkung ends
    // at about 89,16, which leaves a small gap to the Videoleiste at 91,26316. New rows have to
    // fit between these edges.
    static const Definition d{
        "", "3,42131", "61,57895", "101,6618", "26,73684", false, 0, "{Bezeichnung}", {"0;2;3;0"}, 18,
        {
            {0, "Eingabe", "Nummer", "Nr", "Artikel-Nr", "2,737048", "4,5", "20,43011", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Suchname", "Suchname", "Suchname", "23,85142", "4,5", "37,63441", "5,1", {.textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Preis", "VK-{Netto/Brutto}", "VK-Preis", "62,7566", "4,5", "17,2043", "5,1"},
            {0, "Sonstiges", "VK-Preisanzeige", "VK-{Brutto/Netto}", "errechneter VK", "80,93842", "4,5", "17,98631", "5,1", {.eingabesperre = true}},
            {0, "Sonstiges", "Videoleiste", "", "", "2,932551", "91,26316", "95,99218", "7,263158"},
            {0, "Eingabe", "Bezeichnung", "Bezeichnung", "Artikel-Bezeichnung", "2,932551", "13,36842", "95,99218", "18,52632", {.schalter1 = true}},
            {0, "Eingabe", "UStSchlüssel", "&USt", "USt-Schlüssel", "2,932551", "36,52632", "8,993157", "5,1", {.wert1 = "0", .wert2 = "9", .schalter1 = true}},
            {0, "Eingabe", "Bestand", "&Bestand", "aktueller Bestand", "12,9", "36,52632", "16", "5,1", {.schalter1 = true}},
            {0, "Eingabe", "PreisproMenge", "Preiseinheit", "der VK gilt für diese Menge", "29,9", "36,52632", "16", "5,1", {.schalter1 = true}},
            {0, "Eingabe", "Mengeneinheit", "Mengeneinheit", "Mengeneinheit", "46,9", "36,52632", "22", "5,1", {.eingabehilfe = 1}},
            {0, "Eingabe", "Warengruppe", "Warengruppe", "Warengruppe", "69,9", "36,52632", "29", "5,1", {.eingabehilfe = 1}},
            {0, "Eingabe", "EK", "EK", "", "2,932551", "46,52632", "27,95699", "5,1", {.schalter1 = true, .dropDown = true}},
            {0, "Eingabe", "Provision", "Provision", "Provisionsschlüssel", "31,9", "46,52632", "15", "5,1", {.schalter1 = true}},
            {0, "Eingabe", "Bemerkung", "Bemerkung", "allgemeiner Bemerkungstext", "2,932551", "57,15789", "46,04106", "32", {.schalter1 = true}},
            {0, "Anzeige", "Umsatzangaben", "", "", "49,56012", "46,73684", "48,97361", "3,9", {.textfarbe = Blau, .ausrichtung = 3}},
            {0, "Eingabe", "letzterUmsatz", "letzter Umsatz", "letzter Umsatz am", "49,56012", "54,5", "24", "5,1", {.eingabesperre = true, .textfarbe = Fenstertext, .hintergrundfarbe = Fensterhintergrund}},
            {0, "Eingabe", "Umsatz", "Umsatz", "bisheriger Umsatz", "74,56", "54,5", "24", "5,1", {.eingabesperre = true}},
            {0, "Anzeige", "Umsatz Vorjahr", "", "", "49,56012", "60", "24", "5,1", {.ausrichtung = 2}},
            {0, "Eingabe", "UmsatzVorjahr", "", "Vorjahresumsatz", "74,56", "60", "24", "5,1", {.eingabesperre = true}},
            {0, "Anzeige", "Umsatz in Stück", "", "", "49,56012", "67", "24", "5,1", {.ausrichtung = 2}},
            {0, "Eingabe", "UmsatzinStück", "", "Umsatz in Stück", "74,56", "67", "24", "5,1", {.eingabesperre = true}},
            {0, "Eingabe", "Lagerartikel", "", "Lagerartikel", "50,24438", "84,26316", "26,58846", "5,1", {.wert1 = "0"}},
            {0, "Eingabe", "MindestBestand", "Mindestbestand", "Mindestbestand", "77,5", "84,26316", "21,4", "5,1", {.schalter1 = true}},
        }};
    // As with the other two tables, the caller gets the one shared object and no copy, and the
    // language guarantees that its first construction happens once even when several threads ask
    // at the same time.
    return d;
}

// clang-format on

} // namespace

// The only function here that other sources can call. 2 selects the middle mask and 3 the
// smallest; any other number, so 1 but also 0 or a negative one, gives the largest. There is no
// error result, which means that a caller always gets a usable table but cannot tell from it that
// the number was unknown. A fourth mask would need its own test ahead of that last case.
const Definition& artikel(int variante) {
    // Just the chosen function is called, so a mask that nobody asks for is never built. The three
    // branches have the same type, a const reference, and so the conditional expression passes the
    // reference on without making a temporary that would be gone after the return.
    return variante == 2 ? artikelKompakt() : variante == 3 ? artikelMinimal() : artikelMaximal();
}

} // namespace zarfin::standardmasken
