/*
 * Takes the menu bar from its saved files to the state the user works with, and back again.
 * Loading reads a layout, upgrading adds tools it lacks, and the basic settings then apply icons,
 * font and check marks, so they have to run after the upgrade to reach the tools it adds. Bands
 * and tools are found by name. OhneMenüLayout is shared state: while it is set, loading and saving
 * leave the files alone, and the reset sets it.
 */
#include "shell/MenüLayout.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "platform/bars/Bar.h"
#include "platform/bars/BarLayoutFile.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"

#include <QFile>

namespace zarfin {

using namespace bars;

namespace {

QString layoutDatei() {
    return LokalerOrdner + "ZarfinMenu.cb2";
}
QString änderungsDatei() {
    return LokalerOrdner + "ZarfinMenu.chg";
}

// A missing band counts as a missing tool, so false does not tell whether there is a band to
// insert into; bibliotheksToolEinfügen looks that up again.
bool vorhanden(Bar& bar, const QString& band, const QString& tool) {
    Band* b = bar.band(band);
    return b && b->has(tool);
}

struct BibliotheksTool {
    const char* band;
    const char* name;
    int nummer;
    const char* titel;
    const char* beschreibung;
    const char* kategorie;
    const char* symbol;
    // Handed to Band::insert as it stands; the five miDatei rows ask for 10 to 14 in turn, so that
    // they line up one after another.
    int position;
};

// MenüLayoutAktualisieren addresses the rows by index: 0 on its own, then 1 to 5, then 6 and 7. A
// row put in between shifts these and calls for new loop bounds.
const BibliotheksTool bibliotheksTools[] = {
    {"miStammdaten", "miKunden-Sonderlisten", 212, "Kunden-Sonderlisten", "Kunden-Sonderlisten anzeigen",
     "Stammdaten", "ListeKunden", 2},
    {"miVorgang", "Umsatzvergleich", 380, "Umsatzvergleich",
     "Umsatzvergleich für Artikel / Kunden und mehreren Jahren", "Vorgang", "Grafik", -1},
    {"miDatei", "ErweitertesSicherheitskonzept", 188, "Erweitertes Sicherheitskonzept",
     "Einstellungen für das erweiterte Sicherheitskonzept vornehmen", "Datei", "Sicherheit", 10},
    {"miDatei", "Dateisuche", 187, "Dateisuche", "Erweiterte Dateisuche für Zarfin-Datenbanken aufrufen",
     "Datei", "Suchen", 11},
    {"miDatei", "Daten auslagern", 189, "Daten auslagern",
     "Verschiedene Stammdaten in separater Datenbank auslagern", "Datei", "Datenauslagern", 12},
    {"miDatenimport", "miausText", 184, "aus Textdatei", "Daten im Textformat (Txt-Datei) importieren", "",
     "", 3},
    {"miDatei", "Daten aufbereiten nach GDPdU", 194, "Daten aufbereiten nach GDPdU",
     "Verschiedene Stammdaten für eine Betriebsprüfung nach GDPdU aufbereiten", "Datei", "Datenauslagern",
     13},
    {"miDatei", "Datenstrukturen anpassen", 198, "Datenstrukturen anpassen",
     "Datenstrukturen diverser Stammdaten anpassen", "Datei", "Reparatur", 14},
};

// Adds one row's tool to the library and inserts it into its band when the band is there.
void bibliotheksToolEinfügen(Bar& bar, const BibliotheksTool& zeile) {
    // The library gets the tool even when its band is missing. The fields are filled before the
    // insert, so the band receives a finished tool.
    Tool& t = bar.library().add(zeile.nummer, QString::fromUtf8(zeile.name));
    t.caption = QString::fromUtf8(zeile.titel);
    t.description = QString::fromUtf8(zeile.beschreibung);
    t.category = QString::fromUtf8(zeile.kategorie);
    t.tag = QString::fromUtf8(zeile.symbol);
    if (!t.tag.isEmpty()) t.picture = iconFile(GrafikOrdner, t.tag, "16.ico");
    t.toolTip = t.description;
    if (Band* band = bar.band(QString::fromUtf8(zeile.band))) band->insert(t, zeile.position);
}

void entfernen(const QString& pfad) {
    if (DateiVorhanden(pfad)) QFile::remove(DateisystemPfad(pfad));
}

} // namespace

void MenüLayoutLaden(Bar& bar) {
    if (OhneMenüLayout || !DateiVorhanden(layoutDatei())) return;
    loadLayout(bar, DateisystemPfad(layoutDatei()));
    // The changes are read only on top of a layout; without ZarfinMenu.cb2, a ZarfinMenu.chg
    // standing alone is ignored.
    if (DateiVorhanden(änderungsDatei())) loadChanges(bar, DateisystemPfad(änderungsDatei()));
}

// Both files are tried even if the first one fails, but only one path can be returned: when both
// fail, it is the layout's. A run that is told not to save also returns "", the same as success.
QString MenüLayoutSpeichern(Bar& bar) {
    if (OhneMenüLayout || MenüLayoutNichtSpeichern) return {};
    const QString änderungen = DateisystemPfad(änderungsDatei()), layout = DateisystemPfad(layoutDatei());
    const bool änderungenGeschrieben = saveChanges(bar, änderungen);
    if (!saveLayout(bar, layout)) return layout;
    return änderungenGeschrieben ? QString() : änderungen;
}

// OptionenMenuanpassen in the help band marks a layout that has been through the first step of the
// upgrade. The later steps test for their own band or tool, so what is already there is not added
// again.
void MenüLayoutAktualisieren(Bar& bar) {
    if (!vorhanden(bar, "mi?", "OptionenMenuanpassen")) {
        if (Band* hilfe = bar.band("mi?")) {
            struct Neu {
                int nummer;
                const char* name;
                const char* titel;
                const char* beschreibung;
            };
            for (const Neu& n :
                 {Neu{482, "", "", ""},
                  Neu{484, "OptionenMenupersonalisiert", "Reduziertes Menüsystem",
                      "Schaltet zwischen vollständigen u. personalisierten(reduzierten) Menüs um"},
                  Neu{486, "OptionenMenuanpassen", "Menüsystem anpassen", "Menüsystem anpassen"},
                  Neu{488, "OptionenWebupdate", "Update im Web suchen", "Sucht nach Updates im Web"},
                  Neu{492, "", "", ""},
                  Neu{494, "Benutzeranmeldung", "Benutzeranmeldung", "Benutzeranmeldung aufrufen"}}) {
                Tool& t = hilfe->add(n.nummer, QString::fromUtf8(n.name));
                if (t.name.isEmpty()) {
                    t.kind = ToolKind::Separator;
                    continue;
                }
                t.caption = QString::fromUtf8(n.titel);
                t.description = QString::fromUtf8(n.beschreibung);
            }
            hilfe->tool("Benutzeranmeldung")->shortcuts = {"Control+Shift+B"};
        }
        // Tested only for a layout without the marker; one that has OptionenMenuanpassen but lacks
        // this tool does not get it here.
        if (!vorhanden(bar, "miStammdaten", "miKunden-Sonderlisten")) {
            bibliotheksToolEinfügen(bar, bibliotheksTools[0]);
            // The menu entry shows no icon, as the main window clears it after inserting.
            if (Tool* t = bar.band("miStammdaten") ? bar.band("miStammdaten")->tool("miKunden-Sonderlisten")
                                                   : nullptr) {
                // The tag has to go as well as the picture, because ToolbarGrundeinstellung would
                // build the picture anew from a tag left standing.
                t->tag.clear();
                t->picture.clear();
            }
        }
    }
    if (!bar.band("MDIListe")) {
        Band& liste = bar.addBand("MDIListe", BandKind::Popup);
        liste.caption = "Fensterliste";
        liste.flags = 0x3243;
        liste.add(4875, "OffeneMDIListe").kind = ToolKind::WindowList;
    }
    for (int zeile = 1; zeile <= 5; ++zeile)
        if (!vorhanden(bar, bibliotheksTools[zeile].band, bibliotheksTools[zeile].name))
            bibliotheksToolEinfügen(bar, bibliotheksTools[zeile]);
    if (Tool* t =
            bar.band("miDatenimport") ? bar.band("miDatenimport")->tool("miausDatanormVersion5") : nullptr) {
        // Unlike the additions, this is set on every call and replaces whatever caption the layout
        // brought, such as the built-in "aus Datanorm Version 5".
        t->caption = "aus Datanorm Version 4.0/5.0";
        t->description = "Daten aus Datanorm 4.0 oder 5.0 importieren";
    }
    for (int zeile = 6; zeile <= 7; ++zeile)
        if (!vorhanden(bar, bibliotheksTools[zeile].band, bibliotheksTools[zeile].name))
            bibliotheksToolEinfügen(bar, bibliotheksTools[zeile]);
}

void ToolbarGrundeinstellung(Bar& bar, bool NurIconAnzeige) {
    const QString endung = QString(IconHauptToolbarKlein ? "16" : "32") + ".ICO";
    bar.fontFamily = SymbolleistenSchrift.name;
    bar.fontPointSize = SymbolleistenSchrift.punkte;
    for (Band* band : bar.bands()) {
        const bool leiste = band->kind == BandKind::Toolbar;
        for (Tool& t : band->tools) {
            QString symbol = TextBisNullzeichen(t.tag);
            if (!symbol.isEmpty()) {
                // Only toolbars follow the choice of small or large icons; other bands take
                // "32.ico". When iconFile returns nothing, the tool keeps the picture it already
                // has.
                QString datei = iconFile(GrafikOrdner, symbol, leiste ? endung : QStringLiteral("32.ico"));
                if (!datei.isEmpty()) t.picture = datei;
            }
            if (leiste) {
                // The one setting serves twice: here as the caption position, further down as the
                // index of the checked entry in mpAnpassenText. The position values and the order
                // of that band therefore have to agree.
                t.captionPosition = IconHauptToolbarTextanzeige;
                t.style = IconHauptToolbarTextanzeige == CaptionNone ? StyleIcon : StyleIconAndCaption;
            }
        }
        if (leiste) {
            // Only the close button bit is changed, so other flags, such as FlagToolsRemovable
            // from the built-in layout, survive.
            if (IconFensterLeisteSchliessbar)
                band->flags |= FlagCloseButton;
            else
                band->flags &= ~FlagCloseButton;
        }
    }
    if (Band* text = bar.band("mpAnpassenText"))
        for (int i = 0; i < text->count(); ++i)
            text->tools[size_t(i)].checked = i == IconHauptToolbarTextanzeige;
    if (Band* größe = bar.band("mpAnpassenGröße"))
        for (int i = 0; i < größe->count(); ++i)
            größe->tools[size_t(i)].checked = i == (IconHauptToolbarKlein ? 0 : 1);
    if (!NurIconAnzeige) {
        // Each text is filed under its number, so the order of the rows is free (45 stands before
        // 43), and 23 and 42 are not set here.
        static const std::pair<int, const char*> texte[] = {
            {0, "Anpassen"},
            {1, "Symbolleiste"},
            {2, "Neu"},
            {3, "Neue Symbolleiste anlegen"},
            {4, "Name der Symbolleiste"},
            {5, "Umbenennen"},
            {6, "Symbolleiste umbenennen"},
            {7, "Löschen"},
            {8, "Symbolleiste löschen"},
            {9, "Sind Sie sicher, dass Sie die Symbolleiste löschen wollen?"},
            {10, "Zurücksetzen"},
            {11, "Befehle"},
            {12, "Optionen"},
            {13, "Symbole vergrößern"},
            {14, "Quickinfo anzeigen"},
            {15, "Tastenkombinationen in Quickinfo anzeigen"},
            {16, "Menüanimation"},
            {17, "(Keine)"},
            {18, "Abwechselnd"},
            {19, "Entfalten"},
            {20, "Abrollen"},
            {21, "Tastatur..."},
            {22, "Schließen"},
            {24, "Abbruch"},
            {25, "Kategorien"},
            {26, "Befehle"},
            {27, "Neue Tastenkombination drücken"},
            {28, "Momentane Tastenkombination"},
            {29, "Zuweisen"},
            {30, "Entfernen"},
            {31, "Alle zurücksetzen"},
            {32, "Beschreibung"},
            {33, "Anpassen.."},
            {34, "Tastenkombinationen anpassen"},
            {35, "Menüs zeigen zuletzt verwendete Befehle zuerst an"},
            {36, "Nach kurzer Verzögerung vollständige Menüs anzeigen"},
            {37, "Zurücksetzen"},
            {38, "Weitere Optionen"},
            {39, "Personalisierte Menüs"},
            {40, "Befehlsbeschreibung"},
            {41, "Weitere Schaltflächen"},
            {45, "Auswahl ändern"},
            {43, "Strg+"},
            {44, "Umschalt+"},
            {46, "Minimieren"},
            {47, "Wiederherstellen"},
            {48, "Schließen"}};
        for (const auto& [nummer, text] : texte)
            bar.setText(nummer, QString::fromUtf8(text));
        if (Tool* t = bar.band("mi?") ? bar.band("mi?")->tool("miDirekthilfe") : nullptr)
            t->shortcuts = {"Shift+F1"};
    }
    // Only sets the mark; MenüAnpassenBeenden can also clear it.
    if (bar.personalizedMenus)
        if (Tool* t = bar.band("mi?") ? bar.band("mi?")->tool("OptionenMenupersonalisiert") : nullptr)
            t->checked = true;
    bar.recalcLayout();
}

void MenüBandÖffnen(Bar& bar, const QString& name, int fensterAnzahl) {
    Band* band = bar.band(name);
    // The test for an empty band is also what allows back() to be called below.
    if (!band || band->count() == 0) return;
    if (name == MoreToolsPopup) {
        band->tools.back().caption = "Schaltflächen hinzufügen/entfernen";
    } else if (name == AllToolsPopup) {
        // Hides the last tool but one, index 3 of 5. With fewer than two tools the index would be
        // negative and turn huge in the size_t cast.
        if (band->count() >= 2) band->tools[size_t(band->count() - 2)].visible = false;
    } else if (name == SysCustomize) {
        Tool& text = band->add(8001, "Textanzeige");
        text.caption = "Textanzeige";
        // Links by name to the popup of the built-in layout whose check mark
        // ToolbarGrundeinstellung keeps up to date; mpAnpassenGröße works the same way.
        text.subBand = "mpAnpassenText";
        Tool& größe = band->add(8002, "Symbolgröße");
        größe.caption = "Symbolgröße";
        größe.subBand = "mpAnpassenGröße";
        band->add(8003, "mTextanpassen").caption = "Texte ändern...";
    } else if (name == "SysMDI") {
        const char* titel[] = {"Wiederherstellen", "Verschieben", "Größe ändern", "Minimieren", "Maximieren"};
        for (int i = 0; i < 5 && i < band->count(); ++i)
            band->tools[size_t(i)].caption = QString::fromUtf8(titel[i]);
        if (Tool* schließen = band->toolAt(6)) {
            schließen->caption = "Schließen";
            schließen->shortcuts = {"Control+F4"};
        }
        // The main window is counted too, so at least two other windows must be loaded: a count of
        // 3 adds the entry, 2 does not.
        if (fensterAnzahl > 2) {
            Tool& nächstes = band->add(8003, "Nächstes Fenster");
            nächstes.caption = "Nächstes Fenster";
            nächstes.shortcuts = {"Control+F6"};
        }
    }
}

bool MenüAnpassenBeginnen() {
    return RechtPrüfen(73);
}

void MenüAnpassenBeenden(Bar& bar, bool bModified) {
    // Done whatever bModified says, so the mark follows personalizedMenus in both directions even
    // when no icons need refreshing.
    if (Tool* t = bar.band("mi?") ? bar.band("mi?")->tool("OptionenMenupersonalisiert") : nullptr)
        t->checked = bar.personalizedMenus;
    if (bModified) ToolbarGrundeinstellung(bar, true);
}

void MenüsystemZurücksetzen() {
    if (!RechtPrüfen(73)) return;
    const QString text =
        "Möchten Sie die gespeicherten Daten für das Menüsystem im Hauptmenü inkl. der oberen "
        "Symbolleisten löschen?\n\nBeachten Sie bitte, dass die Umsetzung erst beim nächsten "
        "Programmstart erfolgt. Sie sollten also das Programm nach dem Löschen beenden und dann neu "
        "starten.";
    if (!dialogs::askYesNo(text, false, "Zarfin -> Menüsystem zurücksetzen")) return;
    entfernen(layoutDatei());
    entfernen(änderungsDatei());
    // From here on MenüLayoutSpeichern returns at once; otherwise saving the layout still in
    // memory would bring back the files just removed.
    OhneMenüLayout = true;
}

} // namespace zarfin
