/*
 * Fills a cleared bar from tables in the code: the menus, then the status band and toolbar, then
 * the customise library. Table rows become tools through füllen(), while the status fields are
 * added directly. Links run by name: a tool's subBand names the popup it opens, and the code that
 * upgrades and adapts the bar finds bands and tools by the same names, so renaming one here means
 * changing it there too. A tool may stand in a menu, on the toolbar and in the library, with a
 * caption for each place.
 */
#include "shell/MenüStandardlayout.h"

#include "platform/bars/Bar.h"

#include <initializer_list>

namespace zarfin {

using namespace bars;

namespace {

// One row of a band: number, name, caption, description, icon, popup it opens.
// An empty name is a separator.
struct Zeile {
    // Repeated wherever the same tool appears: miBearbeiten is 310 in the menu, on the toolbar and
    // in the library.
    int nummer;
    const char* name;
    const char* titel = "";
    const char* beschreibung = "";
    const char* symbol = "";
    // Only the name is stored, so the band may be added later, as miReparatur is after the miDatei
    // row that names it.
    const char* unterband = "";
    // The default has to be a null pointer, because "" is a value of its own: miEuroassistent
    // passes it to have no category, although its band is filled with "Datei".
    const char* kategorie = nullptr; // nullptr: the band's category
};

// Appends the rows in table order to whatever the band already holds; that is how bibliothek()
// fills one band in three calls. Separators are given the name in trenner, as their own is empty.
// The tooltip is not set here, so a caller that needs one fills it in afterwards.
void füllen(Band& band, const QString& kategorie, std::initializer_list<Zeile> zeilen,
            const QString& trenner) {
    for (const Zeile& z : zeilen) {
        QString name = QString::fromUtf8(z.name);
        Tool& t = band.add(z.nummer, name.isEmpty() ? trenner : name);
        if (name.isEmpty()) {
            t.kind = ToolKind::Separator;
            // Skips the rest, so a separator gets no category or description from here;
            // bibliothek() builds its own by hand for that reason.
            continue;
        }
        t.caption = QString::fromUtf8(z.titel);
        t.description = QString::fromUtf8(z.beschreibung);
        t.tag = QString::fromUtf8(z.symbol);
        t.subBand = QString::fromUtf8(z.unterband);
        t.category = z.kategorie ? QString::fromUtf8(z.kategorie) : kategorie;
    }
}

Band& band(Bar& bar, const char* name, BandKind art, const char* titel) {
    Band& b = bar.addBand(QString::fromUtf8(name), art);
    b.caption = QString::fromUtf8(titel);
    return b;
}

void menüs(Bar& bar) {
    const char* trenner = "miSeparator";
    // Each entry has the same name as the popup it opens. The band is filled with an empty
    // category, so the first three rows carry their own, while Fenster and ? stay without one.
    füllen(band(bar, "Menu Bar", BandKind::MenuBar, "Hauptmenü"), "",
           {{100, "miDatei", "&Datei", "", "", "miDatei", "Datei"},
            {200, "miStammdaten", "&Stammdaten", "", "", "miStammdaten", "Stammdaten"},
            {300, "miVorgang", "&Vorgang", "", "", "miVorgang", "Vorgang"},
            {400, "miFenster", "Fenster", "", "", "miFenster"},
            {500, "mi?", "?", "", "", "mi?"}},
           trenner);
    // The numbers 4, 8, 19 and 22 belong to separators. MenüLayoutAktualisieren inserts further
    // entries into this band at fixed positions, so adding or removing rows here changes which
    // entries they land between.
    füllen(
        band(bar, "miDatei", BandKind::Popup, "&Datei"), "Datei",
        {{110, "miÖffnen", "&Öffnen", "Öffnet eine bestehende Zarfin-Datenbank", "Dateiöffnen"},
         {120, "miNeu", "&Neu", "Erzeugt eine neue Zarfin-Datenbank", "Dateineu"},
         {130, "miSpeichernunter", "&Speichern unter", "Zarfin-Datenbank speichern unter", "Dateispeichern"},
         {4, ""},
         {140, "miReparatur", "&Reparatur", "Reparaturfunktionen", "", "miReparatur"},
         {8, ""},
         {150, "miAllgemeineEinstellungen", "&Allgemeine Einstellungen", "Allgemeine Einstellungen",
          "Optionen"},
         {160, "miEinstellungenkopieren", "Einstellungen &kopieren",
          "Allgemeine Einstellungen aus anderer Zarfin-Datenbank kopieren"},
         {170, "miVerbindungzuBelvan", "&Verbindung zu Belvan", "Verbindung zu Belvan aufbauen"},
         {180, "miDatenimport", "Daten&import", "Datenimport in diversen Formaten", "", "miDatenimport"},
         {19, ""},
         {190, "miDatensicherung", "&Datensicherung", "Datensicherung", "Sichern"},
         {191, "miDatenrücksicherung", "Datenr&ücksicherung", "Datenrücksicherung", "Rücksichern"},
         {22, ""},
         {195, "miWährungsangaben", "Währungsangaben", "Währungsangaben einstellen"},
         {196, "miEuroassistent", "Euro-Assistent", "Währung auf Euro einstellen", "", "", ""},
         {199, "miEnde", "&Ende", "Programm beenden", "Ende"}},
        trenner);
    füllen(band(bar, "miReparatur", BandKind::Popup, "&Reparatur"), "Datei",
           {{141, "miKomprimieren/Reparieren", "&Komprimieren/Reparieren",
             "Datenbank komprimieren und reparieren", "Reparatur"},
            {142, "miGrundeinstellung", "&Grundeinstellung", "Diverse Grundeinstellungen vornehmen"}},
           trenner);
    // MenüLayoutAktualisieren adds miausText to this band and gives miausDatanormVersion5 another
    // caption and description, so the text on screen can differ from the row here.
    füllen(
        band(bar, "miDatenimport", BandKind::Popup, "Daten&import"), "Datei",
        {{181, "miausMS-Access", "aus MS-Access", "Daten im Access-Format importieren"},
         {182, "miausDBaseIII", "aus DBase III", "Daten im dBase III-Format importieren"},
         {183, "miausDBaseIV", "aus DBase IV", "Daten im dBase IV-Format importieren"},
         {71, ""},
         {185, "miausDatanormVersion3", "aus Datanorm Version 3", "Daten im Datanorm3-Format importieren"},
         {186, "miausDatanormVersion5", "aus Datanorm Version 5", "Daten im Datanorm5-Format importieren"}},
        trenner);
    füllen(band(bar, "miStammdaten", BandKind::Popup, "&Stammdaten"), "Stammdaten",
           {{205, "miKundenbearbeiten", "&Kunden bearbeiten", "Kunden u. Lieferanten bearbeiten", "Kunden"},
            {210, "miKunden-Listen", "Kunden-&Listen", "Kundenliste"},
            {215, "miKunden-Serienbriefe", "Kunden-Serien&briefe", "Serienbriefe erstellen", "Brief"},
            {220, "miKunden-Mahnungen", "Kunden-&Mahnungen", "Mahnwesen"},
            {30, ""},
            {225, "miArtikelbearbeiten", "&Artikel bearbeiten", "Artikel bearbeiten", "Artikel"},
            {230, "miArtikel-Listen", "A&rtikel-Listen", "Artikellisten"},
            {235, "miArtikel-Sonderlisten", "Art&ikel-Sonderlisten", "Artikel-Sonderlisten"},
            {240, "miArtikel-Zugang", "Artikel-&Zugang", "Artikelzugang verbuchen"},
            {245, "miArtikel-Preiskorrekturen", "Artikel-&Preiskorrekturen", "Artikelpreise global ändern"},
            {36, ""},
            {250, "miTextbausteinebearbeiten", "&Textbausteine bearbeiten", "Textbausteine bearbeiten",
             "Textbausteine"},
            {255, "miTexteauflisten", "T&exte auflisten"},
            {39, ""},
            {260, "miJahresumsatz", "&Jahresumsatz",
             "Jahresumsatz auf Null stellen u. dem Vorjahresumsatz hinfügen"},
            {265, "miGlobalesÄndern", "&Globales Ändern", "Globales Ändern für alle Stammdaten"},
            {270, "miGlobalesLöschen", "Gl&obales Löschen", "Globales Löschen für alle Stammdaten"}},
           trenner);
    füllen(
        band(bar, "miVorgang", BandKind::Popup, "&Vorgang"), "Vorgang",
        {{310, "miBearbeiten", "&Bearbeiten", "Vorgänge bearbeiten (Rechnung, Lieferschein etc.)", "Vorgang"},
         {320, "miListe", "&Liste", "Vorgangsliste"},
         {330, "miProvisionsabrechnung", "&Provisionsabrechnung", "Provisionsabrechnung für Vertreter"},
         {47, ""},
         {340, "miRechnungsbuch", "&Rechnungsbuch / OP's", "Rechnungsbuch und Zahlungseingänge bearbeiten",
          "RgBuch"},
         {350, "miRechnungsliste", "R&echnungsliste"},
         {50, ""},
         {360, "miUmsatzstatistik", "&Umsatzstatistik", "Umsatzstatistik für Kunden u. Artikel", "Grafik"},
         {370, "miKunden-Historie", "&Kunden-Historie", "Kunden-Historie"},
         {370, "miArtikel-Historie", "&Artikel-Historie", "Artikel-Historie"}},
        trenner);
    // This band and mi? use their own band name as category, a name under which the library holds
    // no tools.
    füllen(
        band(bar, "miFenster", BandKind::Popup, "Fenster"), "miFenster",
        {{410, "miÜberlappend", "Überlappend", "Fenster überlappend anzeigen", "FensterGestapelt"},
         {420, "miUntereinander", "Untereinander", "Fenster untereinander anzeigen", "FensterUntereinander"},
         {430, "miNebeneinander", "Nebeneinander", "Fenster nebeneinander anzeigen", "FensterNebeneinander"},
         {440, "miSymboleanordnen", "Symbole anordnen", "Minimierte Fenstersymbole anordnen"},
         {450, "miAlleschließen", "Alle schließen", "Alle offenen Fenster schließen"},
         {460, "miFensterliste"}},
        trenner);
    // füllen() makes only plain tools and separators, so the window list gets its kind afterwards.
    // Both lookups find what the call above has just added.
    bar.band("miFenster")->tool("miFensterliste")->kind = ToolKind::WindowList;
    // miDirekthilfe gets its shortcut, Shift+F1, from ToolbarGrundeinstellung and not from this
    // table. The upgrade looks for the band under the name mi? to append its own entries.
    füllen(band(bar, "mi?", BandKind::Popup, "?"), "mi?",
           {{510, "miHilfethemen", "&Hilfethemen...", "Hilfsübersicht anzeigen", "Hilfe"},
            {520, "miSucheninderHilfe", "&Suchen in der Hilfe...", "Suchen in der Hilfe"},
            {530, "miDirekthilfe", "&Direkthilfe", "Direkthilfe", "Direkthilfe"},
            {63, ""},
            {540, "miInfoüber", "Info über...", "Infofenster anzeigen"}},
           trenner);
}

// Adds the status band, the main toolbar and the two popups for the toolbar's caption position and
// icon size. No tool built here opens these popups; MenüBandÖffnen hooks them into the customise
// popup.
void statusUndLeisten(Bar& bar) {
    Band& status = band(bar, "msb", BandKind::Status, "Statuszeile");
    struct Feld {
        int nummer;
        const char* name;
        const char* titel;
        const char* tipp;
    };
    // The fields need a tooltip but no description, icon or category, so they bypass füllen().
    // Hilfstext and Datum start with an empty caption.
    for (const Feld& f :
         {Feld{69, "Hilfstext", "", "Hilfstext"},
          Feld{66, "AktiveMDB", "Zarfin-Datenbank", "Aktive Zarfin-Datenbank (Wechsel per Mausklick)"},
          Feld{67, "Hauptwährung", "Währung", "Eingestellte Hauptwährung"},
          Feld{70, "Datum", "", "Aktuelles Tagesdatum"}}) {
        Tool& t = status.add(f.nummer, QString::fromUtf8(f.name));
        t.caption = QString::fromUtf8(f.titel);
        t.toolTip = QString::fromUtf8(f.tipp);
    }

    Band& leiste = band(bar, "mtbHauptleiste", BandKind::Toolbar, "Funktionsleiste");
    // Sets the flags as a whole; ToolbarGrundeinstellung later switches only the close button bit.
    leiste.flags = FlagToolsRemovable;
    // Captions are shorter than in the menus, such as "RgBuch" for miRechnungsbuch, and some tools
    // have an icon that their menu entry lacks, such as miKunden-Listen. miSchriftart stands in no
    // built-in menu and not in the library either.
    füllen(leiste, "",
           {{310, "miBearbeiten", "Vorgang", "Vorgänge bearbeiten (Rechnung, Lieferschein etc.)", "Vorgang"},
            {225, "miArtikelbearbeiten", "Artikel", "Artikel bearbeiten", "Artikel"},
            {205, "miKundenbearbeiten", "Kunden", "Kunden u. Lieferanten bearbeiten", "Kunden"},
            {250, "miTextbausteinebearbeiten", "Texte", "Textbausteine bearbeiten", "Textbausteine"},
            {210, "miKunden-Listen", "Kundenliste", "Kundenliste", "ListeKunden"},
            {230, "miArtikel-Listen", "Artikelliste", "Artikelliste", "ListeArtikel"},
            {74, ""},
            {340, "miRechnungsbuch", "RgBuch", "Rechnungsbuch und Zahlungseingänge bearbeiten", "RgBuch"},
            {220, "miKunden-Mahnungen", "Mahnwesen", "Mahnwesen", "BriefMahnung"},
            {215, "miKunden-Serienbriefe", "SerienBrf", "Serienbriefe erstellen", "Brief"},
            {360, "miUmsatzstatistik", "Statistik", "Umsatzstatistik für Kunden u. Artikel", "Grafik"},
            {75, ""},
            {190, "miDatensicherung", "Sichern", "Datensicherung", "Sichern"},
            {150, "miAllgemeineEinstellungen", "Optionen", "Allgemeine Einstellungen", "Optionen"},
            {81, "miSchriftart", "Schrift", "Schriftart einstellen", "Schrift"},
            {199, "miEnde", "Ende", "Programm beenden", "Ende"}},
           "mcSeparator");
    // Has to wait until the rows are in, since füllen() leaves the tooltip alone. The two
    // separators have no description and so end up with an empty one.
    for (Tool& t : leiste.tools)
        t.toolTip = t.description;

    // The order carries meaning: ToolbarGrundeinstellung checks the row whose index equals
    // IconHauptToolbarTextanzeige, so 0 is "Aus" and 4 is "Unten". A row moved or put in between
    // would put the check mark on the wrong entry.
    füllen(band(bar, "mpAnpassenText", BandKind::Popup, "Textanzeige Symbolleiste"), "",
           {{1100, "mpTextaus", "Aus"},
            {1101, "mpTextlinks", "Links"},
            {1102, "mpTextrechts", "Rechts"},
            {1103, "mpTextoben", "Oben"},
            {1104, "mpTextunten", "Unten"}},
           "mcSeparator");
    // Here too the index counts: row 0 is checked for small icons, row 1 otherwise.
    füllen(band(bar, "mpAnpassenGröße", BandKind::Popup, "Symbolgröße"), "",
           {{78, "mpklein", "Klein"}, {79, "mpgross", "Groß"}}, "mcSeparator");
}

// The library is one band for all categories, so the calls below append to it and only the
// category string separates their tools. Captions carry no "&", and descriptions are left empty.
void bibliothek(Bar& bar) {
    Band& lib = bar.library();
    // miDirekthilfe is filed under "Datei" here, although its menu entry stands in mi?.
    füllen(lib, "Datei",
           {{110, "miÖffnen", "Öffnen", "", "Dateiöffnen"},
            {120, "miNeu", "Neu", "", "Dateineu"},
            {130, "miSpeichernunter", "Speichern", "", "Dateispeichern"},
            {141, "miKomprimieren/Reparieren", "Komprimieren", "", "Reparatur"},
            {150, "miAllgemeineEinstellungen", "Allgemeine Einstellungen", "", "Optionen"},
            {185, "miausDatanormVersion3", "Datanorm 3", "", "Import"},
            {186, "miausDatanormVersion5", "Datanorm 5", "", "Import"},
            {190, "miDatensicherung", "Sichern", "", "Sichern"},
            {191, "miDatenrücksicherung", "Rücksichern", "", "Rücksichern"},
            {199, "miEnde", "Ende", "", "Ende"},
            {530, "miDirekthilfe", "Direkthilfe", "", "Direkthilfe"}},
           "mcSeparator");
    füllen(lib, "Stammdaten",
           {{205, "miKundenbearbeiten", "Kunden", "", "Kunden"},
            {210, "miKunden-Listen", "Kundenliste", "", "ListeKunden"},
            {215, "miKunden-Serienbriefe", "Serienbriefe", "", "Brief"},
            {220, "miKunden-Mahnungen", "Mahnwesen", "", "BriefMahnung"},
            {225, "miArtikelbearbeiten", "Artikel", "", "Artikel"},
            {230, "miArtikel-Listen", "Artikellisten", "", "ListeArtikel"},
            {235, "miArtikel-Sonderlisten", "Artikel-Sonderlisten", "", "ListeArtikel"},
            {240, "miArtikel-Zugang", "Artikel-Zugang", "", "ListeArtikel"},
            {245, "miArtikel-Preiskorrekturen", "Artikel-Preiskorrektur", "", "ListeArtikel"},
            {250, "miTextbausteinebearbeiten", "Texte", "", "Textbausteine"},
            {255, "miTexteauflisten", "Texte auflisten", "", "ListeTexte"},
            {260, "miJahresumsatz", "Jahresumsatz"},
            {265, "miGlobalesÄndern", "Globales Ändern", "", "Ändern"},
            {270, "miGlobalesLöschen", "Globales Löschen", "", "Löschen"}},
           "mcSeparator");
    füllen(lib, "Vorgang",
           {{310, "miBearbeiten", "Vorgang", "", "Vorgang"},
            {320, "miListe", "Vorgangsliste", "", "ListeVorgang"},
            {330, "miProvisionsabrechnung", "Provision", "", "ListeProvision"},
            {340, "miRechnungsbuch", "RgBuch", "", "RgBuch"},
            {350, "miRechnungsliste", "Rechnungsliste", "", "ListeRechnung"},
            {360, "miUmsatzstatistik", "Statistik", "", "Grafik"},
            {370, "miKunden-Historie", "Kunden-Historie", "", "Historie"},
            {370, "miArtikel-Historie", "Artikel-Historie", "", "Historie"}},
           "mcSeparator");
    // One separator per category, described "Trennlinie".
    for (const char* kategorie : {"Datei", "Stammdaten", "Vorgang"}) {
        // Added by hand, because füllen() leaves separators without a category. The three share
        // the number 0 and one name, so the category alone tells them apart.
        Tool& t = lib.add(0, "mcSeparator");
        t.kind = ToolKind::Separator;
        t.description = "Trennlinie";
        t.category = QString::fromUtf8(kategorie);
    }
}

} // namespace

void MenüStandardlayoutAufbauen(Bar& bar) {
    // Has to come first: the three helpers only add, so bands left over from an earlier layout
    // would otherwise stay beside the new ones.
    bar.clearBands();
    menüs(bar);
    statusUndLeisten(bar);
    bibliothek(bar);
}

} // namespace zarfin
