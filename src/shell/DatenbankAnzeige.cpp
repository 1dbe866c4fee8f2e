/*
 * Keeps the main window's bar in step with the database: one function enables or disables tools,
 * the other writes the status texts. The enabling starts with a pass over the bands by kind and
 * then sets certain menu bands by name, so where both reach a band the later step decides. Bands
 * and tools are looked up by name, and one that is not found is skipped.
 */
#include "shell/DatenbankAnzeige.h"

#include "platform/bars/Bar.h"

namespace zarfin {

namespace {
// With `an` true the list `immer` changes nothing; with false only the tools named in it stay
// enabled.
void alleSchalten(bars::Band& band, bool an, std::initializer_list<const char*> immer = {}) {
    for (bars::Tool& t : band.tools) {
        bool bleibt = false;
        for (const char* name : immer)
            if (t.name == QString::fromUtf8(name)) bleibt = true;
        t.enabled = bleibt || an;
    }
}
} // namespace

void MenüsFreigeben(bars::Bar& bar, bool geöffnet) {
    for (bars::Band* band : bar.bands()) {
        if (band->kind != bars::BandKind::Toolbar && band->kind != bars::BandKind::Normal) continue;
        alleSchalten(*band, geöffnet);
        bar.refreshBand(band->name);
    }
    // Has to follow the loop: a file menu of kind Normal has just lost its exceptions there and
    // gets them back here.
    if (bars::Band* datei = bar.band("miDatei"))
        alleSchalten(*datei, geöffnet, {"miEnde", "miÖffnen", "miNeu", "miReparatur", "miDatenrücksicherung"});
    for (const char* name : {"miStammdaten", "miVorgang", "miFenster"})
        if (bars::Band* band = bar.band(QString::fromUtf8(name))) alleSchalten(*band, geöffnet);
    // Sets a single tool; the band's others keep the state they had.
    if (bars::Band* reparatur = bar.band("miReparatur"))
        if (bars::Tool* t = reparatur->tool("miGrundeinstellung")) t->enabled = geöffnet;
    for (const char* name : {"miDatei", "miStammdaten", "miVorgang", "miFenster", "miReparatur"})
        bar.refreshBand(QString::fromUtf8(name));
}

void DatenbankStatusZeigen(bars::Bar& bar, const DatenbankStatus& status) {
    if (bars::Band* msb = bar.band("msb")) {
        if (bars::Tool* t = msb->tool("AktiveMDB")) {
            t->caption = status.datenbankText;
            t->toolTip = status.datenbankTipp;
        }
        if (bars::Tool* t = msb->tool("Hauptwährung")) t->caption = status.währungText;
        bar.refreshBand("msb");
    }
    if (bars::Band* datei = bar.band("miDatei"))
        if (bars::Tool* t = datei->tool("miEuroassistent")) t->visible = false;
    bar.recalcLayout();
}

} // namespace zarfin
