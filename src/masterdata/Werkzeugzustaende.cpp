/*
 * Switches the tools of a toolbar band between browsing, editing a record and designing the mask.
 * Both mode functions go through einschränken, which stores the visible flags in the caller's list
 * on entering a reduced mode and reads them back on leaving it, so the same list has to be passed
 * both times. WerkzeugeDatensatzFreigabe is separate from that and neither reads nor changes the
 * stored list.
 */
#include "masterdata/Werkzeugzustaende.h"

#include "platform/bars/Band.h"

#include <functional>

namespace zarfin {

namespace {

enum class Leiste { Blättern, Bearbeiten, Gestalten };

void neuUndSchließen(bars::Tool& tool, Leiste zustand) {
    auto setzen = [&tool](const QString& text, const QString& beschreibung) {
        tool.caption = text;
        tool.description = beschreibung;
        tool.toolTip = beschreibung;
    };
    // Tools are told apart by name, which stays the same while caption and texts change.
    if (tool.name == u"Neu") {
        if (zustand == Leiste::Blättern) setzen("&Neu<F9>", "Neuen Datensatz eingeben");
        else if (zustand == Leiste::Bearbeiten) setzen("Speichern<F9>", "Aktuellen Datensatz speichern");
        else setzen("Speichern<F9>", "Maske speichern");
    } else {
        if (zustand == Leiste::Blättern) setzen("Schließen", "Arbeitsfenster schließen");
        else if (zustand == Leiste::Bearbeiten) setzen("Abbruch", "Eingabe abbrechen ohne speichern");
        else setzen("Abbruch", "Maske zurücksetzen");
    }
}

bool immerDa(const bars::Tool& tool) { return tool.name == u"Neu" || tool.name == u"Schließen"; }

// Hides (einschränken) or restores the tools that are not always shown.
void einschränken(bars::Band& band, bool ein, Leiste zustand, ToolZustandsListe& gespeichert,
                  const std::function<void(bars::Tool&)>& danach = {}) {
    // One entry more than the band has tools: with 10 tools the ids 0 to 10 fit. Reducing twice
    // without restoring in between would store the hidden state as the one to return to.
    if (ein) gespeichert = ToolZustandsListe(band.count() + 1, true);
    for (bars::Tool& tool : band.tools) {
        if (immerDa(tool)) {
            neuUndSchließen(tool, zustand);
            continue;
        }
        const bool bekannt = tool.id >= 0 && tool.id < gespeichert.size();
        if (ein) {
            if (bekannt) gespeichert[tool.id] = tool.visible;
            tool.visible = false;
        } else {
            if (bekannt) tool.visible = gespeichert[tool.id];
            // Runs only on restoring, and not for Neu and Schließen, which left the loop body
            // above.
            if (danach) danach(tool);
        }
    }
}

} // namespace

void WerkzeugeBearbeitungsModus(bars::Band& band, bool Durchsuchen, ToolZustandsListe& gespeichert) {
    einschränken(band, !Durchsuchen, Durchsuchen ? Leiste::Blättern : Leiste::Bearbeiten, gespeichert);
}

void WerkzeugeGestaltenModus(bars::Band& band, bool GestaltenModus, bool hatDatensätze,
                             ToolZustandsListe& gespeichert) {
    einschränken(band, GestaltenModus, GestaltenModus ? Leiste::Gestalten : Leiste::Blättern, gespeichert,
                 [hatDatensätze](bars::Tool& tool) { tool.enabled = hatDatensätze || tool.name == u"Suchen"; });
}

void WerkzeugeDatensatzFreigabe(bars::Band& band, bool hatDatensätze, bool Erzwingen) {
    const bool an = hatDatensätze || Erzwingen;
    for (bars::Tool& tool : band.tools) {
        if (Erzwingen) {
            tool.enabled = true;
            tool.visible = true;
        } else if (!immerDa(tool) && tool.name != u"Suchen") {
            // Neu, Schließen and Suchen keep the enabled flag they had; visibility is touched only
            // under Erzwingen.
            tool.enabled = an;
        }
    }
}

} // namespace zarfin
