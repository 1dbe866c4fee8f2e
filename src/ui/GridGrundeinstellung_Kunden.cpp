// The dunning list (601) and the special customer lists: alternative addresses
// (700, 701), the vario table (703) and contacts (704).
#include "ui/GridGrundeinstellungBlock.h"

namespace zarfin::grundeinstellung {

void Mahnliste(Block& b) {
    // Two heading lines are needed because the captions of both dunning levels contain a line
    // break.
    b.spalten.headLines = 2;
    // The customer's dunning level and the invoice's share a field name, so the table prefix is
    // what selects the right column.
    b.tabelle({{"KundenNr", 0, "", 1}, {"Suchname", 1, "", 1}, {"Kunden.Mahnstufe", 2, "Kunden-\r\nMahnstufe", 1}});
    b.setze("Kunden.Mahnstufe", [](grid::Column& c) { c.alignment = grid::AlignCenter; });
    b.tabelle({{"IdentNr", 3}, {"FälligDatum", 4, "Fällig"}, {"Rechnungsbuch.Mahnstufe", 5, "Mahn-\r\nstufe"}});
    b.setze("Rechnungsbuch.Mahnstufe", [](grid::Column& c) { c.alignment = grid::AlignCenter; });
    b.tabelle({{"Rest", 6, "Offen"}});
}

void Anschriften(Block& b) {
    // Both fields can hold longer text, which wraps within the column.
    b.setze("Anschrift", [](grid::Column& c) { c.wrap = true; });
    b.setze("Bemerkung", [](grid::Column& c) { c.wrap = true; });
    b.caption("Kunden.OPKontoNr", "KundenNr");
}

// Position -1 leaves the columns where the recordset put them; just merging is switched on.
void Vario(Block& b) { b.tabelle({{"OPKontoNr", -1, "", 1}, {"Suchname", -1, "", 1}}); }

void Kontakte(Block& b) {
    b.tabelle({{"OPKontoNr", -1, "", 1}, {"Suchname", -1, "", 1}, {"Verfasser", -1, "", 1}, {"Kategorie", -1, "", 1}});
}

} // namespace zarfin::grundeinstellung
