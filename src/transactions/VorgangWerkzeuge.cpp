/*
 * Decides what the transaction window's toolbar offers and what its title says. The tools are told
 * apart by the names in the definition text: one pass sets their enabled state from the window's
 * situation, another swaps captions and visibility between browse and edit mode. The visibility
 * flags live in a list the caller owns and must hand back unchanged when edit mode ends.
 */
#include "transactions/VorgangWerkzeuge.h"

#include "platform/bars/Band.h"

#include "transactions/VorgangUebersicht.h"

#include <QHash>
#include <QStringList>

namespace zarfin {

// The names are the keys the functions below compare, case-sensitively; a renamed tool loses its
// special treatment and its right.
const QString VorgangWerkzeugDefinition = QStringLiteral(
    "Neu;&Neu<F9>;;Neuen Vorgang (Rechnung, Lieferschein etc.) erstellen;F9,Alt+N|"
    "Einfügen LS;E&infügen LS;EinfügenLS;Vorhandenen Lieferschein in den Vorgang einfügen;Alt+I|"
    "ArtikelImport;Artikel-I&mport;Artikel;Artikel-Zeilen aus einer CSV-Datei importieren;Alt+M|"
    "Kopieren;K&opieren;;Vorgangszeilen aus einem anderen Vorgang einfügen;Alt+O|"
    "Kalkulieren;Kalkulieren;Rechner;Vorgangszeilen prozentual neu kalkulieren;|"
    "Ändern;Änd&ern;;Aktuellen Vorgang ändern;Alt+E|"
    "Löschen;&Löschen;;Aktuellen Vorgang löschen;Alt+L|"
    "|"
    "Suchen;Suche<F3>;;Datensuche aufrufen;F3|"
    "Drucken;&Drucken;;Aktuellen Vorgang ausdrucken;Alt+D|"
    "ERg;E-R&g;;Aktuellen Vorgang als E-Rechnung ausgeben;Alt+G|"
    "|"
    "Umwandeln;&Umwandeln;Vorgang;Vorgang umwandeln / kopieren;Alt+U|"
    "SammelRg;&SammelRg;;Sammel-Rechnung aus Lieferscheinen erstellen;Alt+S|"
    "SerienRg;Serien&Rg;SammelRg;Serien-Rechnung für mehrere Kunden erstellen;Alt+R|"
    "Kunden;&Kunden;;Kundenmaske aktivieren;Alt+K|"
    "EMail;E-M&ail;Email;Eine E-Mail für den aktuellen Kunden erstellen und versenden;Alt+A|"
    "DruckEtikett;E&tikett;Drucken;Für den aktuellen Vorgang Artikel-Etiketten ausdrucken;Alt+T|"
    "SEPAExport;SEPA-E&xport;Export;Die aktuelle Rechnung an Pelmox übergeben;Alt+X|"
    "|"
    "Schließen;;;Arbeitsfenster schließen");

const QString VorgangSymbolleistenDatei = QStringLiteral("MenuVorgangMaskeV19.cb2");

// Each name must be spelled as in the definition, with the blank in "Einfügen LS".
const QString VorgangZeilenWerkzeuge = QStringLiteral("Einfügen LS;Kopieren;Kalkulieren;ArtikelImport");

namespace {
bool istZeilenWerkzeug(const QString& name) { return VorgangZeilenWerkzeuge.split(';').contains(name); }
} // namespace

void VorgangWerkzeugeFreigeben(bars::Band& band, const WerkzeugLage& lage) {
    const bool R = lage.datensätze, S = lage.selektiv, E = lage.bearbeitung;
    // Selective mode turns B off unless `alle` is set. With records and no selective mode B is
    // true, and most commands follow it.
    const bool B = (R && !S) || lage.alle;
    for (bars::Tool& tool : band.tools) {
        if (tool.kind == bars::ToolKind::Separator) continue;
        const QString& n = tool.name;
        if (n == u"Neu" || n == u"Suchen") tool.enabled = S ? B : true;
        else if (n == u"Schließen") tool.enabled = true;
        else if (istZeilenWerkzeug(n)) tool.visible = E;
        else if (n == u"Löschen" || n == u"Drucken") tool.enabled = R;
        else if (n == u"SammelRg" || n == u"SerienRg" || n == u"Kunden") tool.enabled = S ? B : !E;
        else tool.enabled = B;
        // Comes last, so that it overrides whatever the chain above decided.
        if (lage.alle) {
            tool.enabled = true;
            tool.visible = true;
        }
    }
}

void VorgangWerkzeugeModus(bars::Band& band, bool Blättern, QList<bool>& WerkzeugSichtbarkeit) {
    // Ids may run from 0 to count(), hence the extra place. The list starts afresh on each entry
    // into edit mode; a second entry without browse mode between them would record the tools as
    // already hidden.
    if (!Blättern) WerkzeugSichtbarkeit = QList<bool>(band.count() + 1, true);
    auto texte = [](bars::Tool& tool, const QString& caption, const QString& tip) {
        tool.caption = caption;
        tool.toolTip = tip;
        tool.description = tip;
    };
    for (bars::Tool& tool : band.tools) {
        if (tool.name == u"Neu") {
            if (Blättern) texte(tool, "&Neu<F9>", "Neuen Datensatz eingeben");
            else texte(tool, "Speichern<F9>", "Aktuellen Datensatz speichern");
            continue;
        }
        if (tool.name == u"Schließen") {
            if (Blättern) texte(tool, "Schließen", "Arbeitsfenster schließen");
            else texte(tool, "Abbruch", "Eingabe abbrechen ohne speichern");
            continue;
        }
        // Guards the list access: a tool added later may carry an id outside the list, and before
        // the first edit the list may be empty.
        const bool bekannt = tool.id >= 0 && tool.id < WerkzeugSichtbarkeit.size();
        if (Blättern) {
            if (bekannt) tool.visible = WerkzeugSichtbarkeit[tool.id];
        } else {
            // The flag must be saved before the next line overwrites it.
            if (bekannt) WerkzeugSichtbarkeit[tool.id] = tool.visible;
            tool.visible = istZeilenWerkzeug(tool.name);
        }
    }
}

// Label printing shares right 53 with "Drucken". A name not in the table gives 0.
int VorgangWerkzeugRecht(const QString& werkzeug) {
    static const QHash<QString, int> rechte = {{"Neu", 46},      {"Ändern", 47},   {"Löschen", 48},
                                               {"Umwandeln", 49}, {"SammelRg", 50}, {"SerienRg", 51},
                                               {"Kunden", 52},    {"Drucken", 53},  {"DruckEtikett", 53}};
    return rechte.value(werkzeug, 0);
}

QString VorgangsartName(const QString& buchstabe) {
    // Runs parallel to kVorgangsarten: "N" stands at position 1 there and so gives "Angebot".
    static const QStringList namen = {"Rechnung", "Angebot", "Auftrag", "Lieferschein", "Gutschrift", "Bestellung"};
    // The length test is needed because indexOf finds an empty text at 0, which would name it
    // "Rechnung"; "RN" would be found there too.
    const qsizetype stelle = buchstabe.size() == 1 ? kVorgangsarten.indexOf(buchstabe) : -1;
    return stelle < 0 ? QString() : namen.at(stelle);
}

QString VorgangTitel(const VorgangTitelDaten& daten) {
    // A new transaction is also one in edit, so `neu` is asked first.
    const QString vorsatz = daten.neu ? "Neu > " : daten.inBearbeitung ? "Ändern > " : "";
    return vorsatz + VorgangsartName(daten.vorgangsart) + "  " + daten.identNr + "  vom: " + daten.datum +
           "\r\nKunde: " + daten.kundenNr + " " + daten.suchname;
}

} // namespace zarfin
