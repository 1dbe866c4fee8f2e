/*
 * Compares the German help texts of a settings dialog with their expected wording: notes looked up
 * by slot number, the page number kept from the last use, and the one-line status text chosen for
 * a control. A note is a control name, a title and a text whose lines are parted by carriage
 * returns, so the tests cut it at that character and compare single lines. One table holds the
 * expected control and first line by slot, and later tests look closer at slots that share
 * wording. Notes write a control's index in brackets, status texts with an underscore; Objektname
 * turns the first form into the second.
 */
#include "admin/Hinweistabelle.h"
#include "admin/OptAllgSeiten.h"
#include "admin/OptAllgStatushilfe.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Every slot with its control and the first line the notes begin with.
struct Slot {
    // Written out instead of taken from the row's position, because the numbers have gaps: the row
    // at index 13 holds slot 15.
    int slot;
    // The index in brackets is part of the name and has no relation to the slot number: slot 1
    // belongs to Check1(22).
    const char* steuerelement;
    // Compared whole up to the first carriage return, so a blank at the end counts, as in the rows
    // for slots 52 to 55.
    const char* ersteZeile;
};
// Slots 13, 14, 63, 65, 66, 71, 72, 74 and 75 have no row, which leaves 74 rows for the 83 numbers
// from 0 to 82. Slots 34 to 41 begin with one and the same line, and so do slots 52 to 55; for
// these the first line cannot show a mix-up, so the control name is what tells them apart here.
const Slot kSlots[] = {
    {0, "Check1(1)", "Die untere Statuszeile mit Hilfstexten und Angaben zur aktuellen Mandanten-"},
    {1, "Check1(22)", "Einstellung, ob in den Arbeitsfenstern variable Schriftgrößen verwendet werden"},
    {2, "Check1(11)", "Einstellung, ob die Hauptarbeitsfenster beim ersten Aufruf immer in Maximalgröße"},
    {3, "Check1(23)", "Diverse Tabellen in Masken und Listen mit oder ohne alternierende Zeilenfarben"},
    {4, "Check1(47)", "Einstellung, ob beim Programmstart automatisch nach vorhandenen Vorgängen"},
    {5, "Check1(28)", "Für modale Einstellungsdialoge die Bildschirmposition"},
    {6, "Check1(34)", "Für Stammdaten-Masken kann die Gestaltung der Bildschirmmasken gesperrt werden."},
    {7, "Check1(20)", "Bei älteren Druckern kann es Probleme mit der Umsetzung von Drucken mit"},
    {8, "Check1(21)", "Bei Druckausgaben kann eine Dateiausgabe mit einer gleichzeitigen"},
    {9, "Check1(42)", "Durch diese Einstellung verhindern Sie, dass die Reportdateien über den Drucken-Dialog"},
    {10, "Check1(36)", "Über diese Option wird gesteuert, ob die Druckzeilenabständen eine exaktere"},
    {11, "Check1(37)", "Über diese Option wird gesteuert, ob Summierungen in Reportausgaben"},
    {12, "Check1(35)", "Über diese Option wird gesteuert, ob die Druckvorschau"},
    {15, "Check1(50)", "Über diese Option wird gesteuert, ob die Druckvorschau als interne Form"},
    {16, "Check1(0)", "Über diese Option wird gesteuert, ob die Benutzerverwaltung verwendet"},
    {17, "Check1(2)", "Über diese Option wird gesteuert, wie die Preise bei den Vorgängen und den Artikeln"},
    {18, "Check1(5)", "Über diese Option wird gesteuert, ob die Verbuchung eines Vorgangs nur bei einer Druckausgabe"},
    {19, "Check1(27)", "Über diese Option wird gesteuert, ob vor dem Einzeldruck eines Vorgangs eine eventuell vorhandene"},
    {20, "Commask(11)", "Mit dieser Funktion können Sie alle Druckerzuordnungen, die Sie manuell durch eine Reportänderung im"},
    {21, "Commask(9)", "Falls Probleme beim Tabellendruck bestehen, könnten diese eventuell durch einen Druckerwechsel"},
    {22, "Check1(12)", "Mit dieser Option können Sie veranlassen, dass in den Vorgangszeilen anstelle des EK-Wertes"},
    {23, "Check1(19)", "Hiermit stellen Sie ein, dass die Preiseinsetzung für einen Artikel, für den bei dem jeweiligen Kunden"},
    {24, "Check1(39)", "Bei Einschaltung wird die Preisberechnung in der Artikelmaske und der Vorgangsmaske für Stücklisten"},
    {25, "Check1(6)", "Hiermit können Sie veranlassen, dass die Verbuchung einer Bestellung bei der Ausgabe"},
    {26, "Check1(8)", "Bei der Verbuchung einer Bestellung kann hiermit veranlaßt werden, dass der in der Bestellung"},
    {27, "Check1(13)", "Hiermit stellen Sie ein, ob die Verbuchung einer Bestellung mit der Mengenangabe 'Bestellmenge'"},
    {28, "Check1(10)", "Die bei Kunden hinterlegten Versandkosten werden normalerweise automatisch in einer Rechnung eingesetzt."},
    {29, "Check1(7)", "Hiermit veranlassen Sie eine 5er-Rundung für die Vorgangsbeträge, wie es in der Schweiz üblich ist."},
    {30, "Check1(25)", "Hiermit stellen Sie ein, ob eine Rechnung beim Verbuchen (Drucken-Dialog Option 'Vorgang verbuchen'"},
    {31, "Check1(26)", "Wenn der Export nach Tolvu / Pelmox eingeschaltet ist, kann hiermit der Export eingeschränkt werden auf"},
    {32, "Check1(30)", "Über diese Option wird gesteuert, ob aus Symbolleisten in"},
    {33, "Check1(31)", "Über diese Option wird gesteuert, ob Symbolleisten in"},
    {34, "Check1(29)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {35, "Check1(32)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {36, "Check1(33)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {37, "Option2(0)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {38, "Option2(3)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {39, "Option2(4)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {40, "Option2(1)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {41, "Option2(2)", "Über diese Option wird gesteuert, ob die Symbolleisten in"},
    {42, "List1(0)", "Falls gespeicherte Symbolleisten vorhanden sind, werden diese"},
    {43, "List1(1)", "Falls gespeicherte Tabellen-Layouts vorhanden sind, werden diese"},
    {44, "MskZahl(8)", "Angabe in Millisekunden (ms), die bei Videoleisten gewartet wird, bis ein"},
    {45, "TDBGrid1(4)", "Bearbeitung der Vorgangsangaben für die einzelnen Vorgangsarten. Für jede Vorgangsart"},
    {46, "TDBGrid1(5)", "In dieser Tabelle werden die verschiedenen Stammdaten mit den dazugehörigen Hochzählnummern"},
    {47, "Check1(9)", "Über diese Option wird gesteuert, ob die Verbuchung eines Vorgangs (Rechnung oder Gutschrift)"},
    {48, "Check1(24)", "Falls die Verbuchung und Buchungsaufbereitung eingeschaltet ist, kann hiermit eine zusätzliche"},
    {49, "VSElastic1(21)", "Sie können hier bis zu 4 verschiedene Mahngebühren festlegen. Die Sätze werden an"},
    {50, "MskZahl(14)", "Mahnstufe, ab der beim automatischen Mahnstufenabgleich eine Liefersperre"},
    {51, "MskZahl(13)", "Hier kann ein Zinssatz angegeben werden, der für die Berechnung von Verzugszinsen"},
    {52, "Speicherort(0)", "Hiermit kann der Speicherort für "},
    {53, "Speicherort(1)", "Hiermit kann der Speicherort für "},
    {54, "Speicherort(2)", "Hiermit kann der Speicherort für "},
    {55, "Speicherort(3)", "Hiermit kann der Speicherort für "},
    {56, "Check1(43)", "Einstellung, ob die Vorgangs-Kalkulation der Einzelzeilen eines Vorgangs in der reduzierten,"},
    {57, "Check1(44)", "Einstellung, ob die in einem Vorgang ermittelten Positionsnummern auch ohne eine Preisangabe"},
    {58, "Check1(45)", "Einstellung, ob die Reportausgabe für ein Etikett oder eine Karteikarte mit Kopienzahl > 1 speziell aufbereitet"},
    {59, "Check1(46)", "Einstellung, ob bei der Prüfung für das Kreditlimit trotzdem ein Ausdruck"},
    {60, "Check1(14)", "Einstellung, ob bei diversen Eingabefeldern in den Stammdaten-Masken mit den Pfeiltasten links / rechts"},
    {61, "Check1(49)", "Falls die Zahlungsverbuchung nach Pelmox erfolgen soll, wird die Übergabe an Tolvu ausgeschaltet"},
    {62, "Commask(14)", "Hier können Sie Email-Einstellungen konfigurieren, die mit Druckausgaben über eine"},
    {64, "Check1(52)", "Über diese Option wird gesteuert, ob beim Programmende automatisch"},
    {67, "ArtikelSonderpreis(0)", "Über diese Option wird gesteuert, ob die Einfügung für den Artikel-Sonderpreis mit der Einfügung"},
    {68, "ArtikelSonderpreis(1)", "Über diese Option wird gesteuert, wie der Artikel-Sonderpreis aus den beim Kunden hinterlegten"},
    {69, "Combo1", "Über diese Option kann ein Vorgabewert für den zu benutzenden Mail-Provider eingestellt werden,"},
    {70, "Check1(54)", "Über diese Option kann die Verarbeitung der Artikel-Einkaufspreise als Netto fixiert werden."},
    {73, "Check1(55)", "Die Speicherung der Druckeinstellung beim Vorgangsdruck erfolgt normalerweise getrennt nach der Vorgangsart,"},
    {76, "Check1(56)", "Über diese Option kann beim Programmstart eine Prüfung auf mögliche Kunden-Geburtstage"},
    {77, "Check1(57)", "Über diese Option kann beim Mahnwesen die Vorgabe für die Option 'Mahnstufe erhöhen' eingestellt werden."},
    {78, "Combo3", "Über diese Option kann beim Mahnwesen die Speicherung der Mahndaten in der Kundenmaske im Feld"},
    {79, "Combo4", "Über diese Option kann beim Drucken von Vorgängen die Vorbelegung für die Einstellung 'Vorgang verbuchen'"},
    {80, "Check1(58)", "Über diese Option kann für den PDF-Export beim Drucken einer Rechnung zusätzlich eine E-Rechnung erzeugt"},
    {81, "Check1(59)", "Über diese Option kann für den PDF-Export beim Drucken einer Rechnung und wenn die direkte EMail-Ausgabe"},
    {82, "Commask(16)", "Über diesen Schalter können Sie diverse Einstellungen für eine E-Rechnung vornehmen. Das betrifft zum einen"},
};

TEST(Hinweistabelle, EverySlotNamesItsControlTitleAndFirstLine) {
    // The count ties the table to its own two constants: slots in total less the ones listed as
    // empty. kSlots takes no part in it, so a new note also needs a row above before its texts are
    // compared.
    ASSERT_EQ(Hinweise().size(), HinweisSlotAnzahl - int(LeereHinweisSlots.size()));
    for (const Slot& s : kSlots) {
        // Adds the slot number to each failure reported in this pass of the loop, since most
        // expectations below do not print it themselves.
        SCOPED_TRACE(s.slot);
        const Hinweis h = HinweisFürSlot(s.slot);
        EXPECT_EQ(h.steuerelement, QString::fromUtf8(s.steuerelement));
        // Splitting an empty text still gives one empty piece, so first() has something to return
        // even for a slot that lost its text; the comparison then fails instead of the program
        // stopping.
        EXPECT_EQ(h.text.split(u'\r').first(), QString::fromUtf8(s.ersteZeile));
        EXPECT_FALSE(h.text.contains(u'\n')) << "lines end in a carriage return alone";
        // The length counts UTF-16 units, so an "ü" is one, although it takes two bytes in the
        // UTF-8 literals above. A line of exactly 120 still passes.
        for (const QString& zeile : h.text.split(u'\r')) EXPECT_LE(zeile.size(), 120) << zeile.toStdString();
        // The test for 82 has to come first because 82 also meets ">= 80". Slots 80 and 81 then
        // get the short invoice title, and 79 and below the plain "Hinweis:".
        const QString titel = s.slot == 82   ? "Hinweis Einstellungen E-Rechnung / ZUGFeRD"
                              : s.slot >= 80 ? "Hinweis E-Rechnung"
                                             : "Hinweis:";
        EXPECT_EQ(h.titel, titel);
    }
    // An empty slot lies inside the number range and still answers with a Hinweis whose control
    // name and text are empty, so a caller can ask for any of these numbers and test for emptiness
    // afterwards.
    for (int leer : LeereHinweisSlots) {
        EXPECT_TRUE(HinweisFürSlot(leer).steuerelement.isEmpty()) << leer;
        EXPECT_TRUE(HinweisFürSlot(leer).text.isEmpty()) << leer;
    }
    // 83 is one past the highest filled slot, and the lookup answers it in the same way as a gap,
    // with an empty control name.
    EXPECT_TRUE(HinweisFürSlot(83).steuerelement.isEmpty());
    // The opening bracket becomes an underscore and the closing one falls away, so "(1)" ends as
    // "_1". A name without an index comes back unchanged.
    EXPECT_EQ(Objektname("ArtikelSonderpreis(1)"), "ArtikelSonderpreis_1");
    EXPECT_EQ(Objektname("Combo1"), "Combo1");
}

TEST(Hinweistabelle, ShortNotesAndTheSharedToolbarTail) {
    // The whole text is compared, including the carriage return between its two lines and the
    // double blank in "aus  Bestellung". Neither can be tidied in this literal without the same
    // change in the table.
    EXPECT_EQ(HinweisFürSlot(25).text,
              "Hiermit können Sie veranlassen, dass die Verbuchung einer Bestellung bei der Ausgabe\r"
              "erfolgen soll, dies entspricht der Funktion 'Artikel-Zugang / Daten aus  Bestellung einfügen'.");
    // The three literals join into one string. No carriage return follows the last line, because
    // endsWith compares up to the very end of the note.
    const QString schluss = "Die Einstellung wird nur für die erste Anzeige verwendet,\r"
                            "es sei denn, die Option 'Symbolleiste komplett fixieren' ist\r"
                            "eingeschaltet.";
    // Slots 35 and 36 open with the same line as these six but are not in the list, so nothing is
    // required here of how they end.
    for (int slot : {34, 37, 38, 39, 40, 41}) EXPECT_TRUE(HinweisFürSlot(slot).text.endsWith(schluss)) << slot;
    // Slots 38 and 37 have the same first line in kSlots; the second line is the first place where
    // the two options differ.
    EXPECT_EQ(HinweisFürSlot(38).text.split(u'\r')[1], "Arbeitsfenstern mit einer Textanzeige oben als Voreinstellung");
    EXPECT_EQ(HinweisFürSlot(37).text.split(u'\r')[1], "Arbeitsfenstern mit keiner Textanzeige als Voreinstellung");
}

TEST(Hinweistabelle, StorageFoldersShareOnePatternAndOnlyReportFilesAddTheirParagraph) {
    // QStringList::contains matches complete elements, so this has to be one full line of the
    // note, without its carriage return.
    const QString berichtsabsatz = "Beachten Sie bitte, dass ein Ausdruck ohne Reportdateien nicht möglich ist.";
    // The order follows the slots: entry 0 belongs to slot 52 and entry 3 to slot 55. The loop
    // bound of 4 has to keep step with this array.
    const char* tags[] = {"Reportdateien", "Druckereinstellungen aus Reportdateien",
                          "Lokale Einstellungen (Zarfin.Ini u. Menü-Layouts)",
                          "Globale Einstellungen (Tabellen-Layouts u. Maskendateien)"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The split keeps empty pieces, which the fixed positions below rely on: the blank line is
        // element 1 and the indented tag element 2. Dropping empty pieces would move the tag to
        // element 1.
        const QStringList zeilen = HinweisFürSlot(52 + i).text.split(u'\r');
        EXPECT_EQ(zeilen[0], "Hiermit kann der Speicherort für ");
        EXPECT_EQ(zeilen[1], "");
        EXPECT_EQ(zeilen[2], "\t" + QString::fromUtf8(tags[i]));
        EXPECT_EQ(zeilen[4], "eingestellt werden. Im Lieferzustand ist die Angabe mit dem Programmverzeichnis");
        // Comparing two truth values checks both directions at once: the note for slot 52 must
        // have the paragraph, and the notes for slots 53 to 55 must not.
        EXPECT_EQ(zeilen.contains(berichtsabsatz), i == 0);
        EXPECT_EQ(zeilen.last(), i == 0 ? "wie bei anderen Einstellungen gibt es in diesem Bereich nicht."
                                        : "das Umkopieren für Sie erledigen.");
    }
}

TEST(OptAllgSeiten, TheStoredPageOpensWithinRange) {
    // Results stay between 0 and 9. "10" is still accepted and lands on 9, while "11" and "-1"
    // fall back to 0, just as empty text and letters do. Blanks around a number are ignored. "2,6"
    // is read with a decimal comma and rounded, since cutting off the decimals would give 2 and
    // not 3.
    const std::pair<const char*, int> fälle[] = {{"0", 0},  {"3", 3},   {"9", 9},  {"10", 9}, {"11", 0},
                                                 {"-1", 0}, {"abc", 0}, {"", 0},   {" 7 ", 7}, {"2,6", 3}};
    for (const auto& [text, seite] : fälle) EXPECT_EQ(LetzteSeiteAuswerten(QString::fromUtf8(text)), seite) << text;
}

TEST(OptAllgStatushilfe, EachKindOfControlShowsItsText) {
    struct Fall {
        // Filled from five strings, the first being the object name in its underscore form. The
        // cases show the use of the others: the second gains "ein/aus" for Check1_22, the third is
        // shown for Combo2, the fourth for List1_1 and the fifth for TDBGrid1_1.
        Steuerelementangaben s;
        const char* text;
    };
    // Some controls have a text of their own that wins over what they carry: Reportdatum ignores
    // its filled third string and Option2_3 its second. Combo3 and VSIndexTab1 carry nothing and
    // are known by name alone. Commask_15 shows its third string and not its second, and
    // Commask_11, which has only a second string, shows nothing at all.
    const Fall fälle[] = {
        {{"Check1_22", "Variable Schriftgrößen", "", "", ""}, "Variable Schriftgrößen ein/aus"},
        {{"Commask_15", "Zurücksetzen", "Protokoll-Daten zurücksetzen", "", ""}, "Protokoll-Daten zurücksetzen"},
        {{"Commask_11", "Grundwerte Reportdruck", "", "", ""}, ""},
        {{"Combo2", "", "Berechnungsart der Provision", "", ""}, "Berechnungsart der Provision"},
        {{"Combo3", "", "", "", ""}, "Mahnangaben im Kunden-Bemerkungstext bei Erhöhung der Mahnstufen eintragen"},
        {{"VSIndexTab1", "", "", "", ""}, "Auswahl der gewünschten Einstellungsgruppe"},
        {{"Reportdatum", "", "Eingabe des Reportdatums", "", ""}, "Welches Reportdatum soll bei Ausdrucken verwendet werden?"},
        {{"Option2_3", "Oben", "", "", ""}, "Voreinstellung Textanzeige in Arbeitsfenster-Symbolleisten"},
        {{"List1_1", "", "", "Gespeicherte Tabellen-Layouts", ""}, "Gespeicherte Tabellen-Layouts"},
        {{"MskText_3", "", MskTextTooltip(3), "", ""}, "Hauptpasswort (Aktivieren der Zarfin-Datenbank)"},
        {{"MskZahl_8", "", MskZahlTooltip(8), "", ""}, ""},
        {{"TDBGrid1_1", "", "", "", "Datenbank C:\\ZARFIN.MDB"}, "Datenbank C:\\ZARFIN.MDB"},
    };
    // An empty expectation is compared like the others, so Commask_11 and MskZahl_8 have to come
    // back without text; a fallback to the object name would fail here.
    for (const Fall& f : fälle) EXPECT_EQ(OptAllgStatushilfe(f.s), QString::fromUtf8(f.text)) << f.s.name.toStdString();
    EXPECT_EQ(MskZahlTooltip(12), "Mahngebühr Mahnstufe 4");
    // Inputs 13 and 14 give an empty tooltip, not an error, although both have a note in the table
    // above, in slots 51 and 50.
    EXPECT_TRUE(MskZahlTooltip(13).isEmpty());
    EXPECT_TRUE(MskZahlTooltip(14).isEmpty());
    EXPECT_EQ(MskTextTooltip(10), "Buchungstext für Gutschriften");
}

} // namespace
} // namespace zarfin
