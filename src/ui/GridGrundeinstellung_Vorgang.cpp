// Transactions (3, 100, 101), invoices (5, 102), the invoice journal with
// payments (201) and the commission statement (6).
#include "ui/GridGrundeinstellungBlock.h"

namespace zarfin::grundeinstellung {

void Rechnungen(Block& b) {
    // Merging is set for the customer's number and name, so neighbouring invoices of one customer
    // can share a cell.
    b.tabelle({{"IdentNr", 0},
               {"KundenNr", 1, "", 1},
               {"Suchname", 2, "", 1},
               {"VorgangsDatum", 3, "Vom"},
               {"FälligDatum", 4, "Fällig"},
               {"GesamtBrutto", 5, "Gesamt"},
               {"Rest", 6, "Offen"},
               {"Mahnsperre", 7},
               {"Mahnstufe", 8}});
}

void Rechnungsbuch(Block& b) {
    // Gives room for the captions below that break into two lines.
    b.spalten.headLines = 2;
    b.tabelle({{"IdentNr", 0},
               {"VorgangsDatum", 1, "Vom"},
               {"FälligDatum", 2, "Fällig"},
               {"KundenNr", 3, "", 1},
               {"Suchname", 4, "", 1},
               {"Mahnstufe", 5, "Mahn-\r\nStufe"}});
    // The default value doubles as the sort expression: SpaltenSortFeld returns it ahead of the
    // data field, so a heading click sorts by the field of this table. A table row has no cell for
    // it, hence the separate statements between the tables.
    b.setze("Mahnstufe", [](grid::Column& c) { c.defaultValue = "Rechnungsbuch.Mahnstufe"; });
    b.tabelle({{"Mahnsperre", 6, "Mahn-\r\nSperre"}});
    b.setze("Mahnsperre", [](grid::Column& c) { c.defaultValue = "Rechnungsbuch.Mahnsperre"; });
    b.tabelle({{"Rest", 7, "Offen"}, {"Zahlung", 8, "bisherige\r\nZahlungen"}});
    b.setze("Zahlung", [](grid::Column& c) { c.defaultValue = "Rechnungsbuch.Zahlung"; });
}

void Vorgänge(Block& b) {
    b.tabelle({{"IdentNr", 0}, {"KundenNr", 1}, {"Suchname", 2}, {"Vorgangsart", 3}});
    // The records hold one-letter codes; the list turns "R" into "Rechnung" for display while the
    // field keeps its code.
    b.werteliste("Vorgangsart", {{"R", "Rechnung"}, {"N", "Angebot"}, {"A", "Auftrag"}, {"L", "Lieferschein"},
                                 {"G", "Gutschrift"}, {"B", "Bestellung"}});
    b.tabelle({{"VorgangsDatum", 4, "Vom"}, {"Betreff", 5}, {"GesamtNetto", 6}, {"Nummer", 7}});
    // The net total in the main currency sorts by the same conversion it shows.
    b.setze("HWGesamtNetto", [](grid::Column& c) {
        c.locked = true;
        // A missing or zero rate or unit counts as 1, which keeps the amount and avoids a division
        // by zero. A net total of 200 at rate 150 per unit 100 gives 300; with neither set it
        // stays 200.
        c.defaultValue = "IIF(isnull(GesamtNetto) or GesamtNetto = 0, 0, GesamtNetto) * "
                         "IIF(isnull(Währungkurs) or Währungkurs = 0, 1, Währungkurs) / "
                         "IIF(isnull(Währungseinheit) or Währungseinheit = 0, 1, Währungseinheit)";
    });
}

// Builds one of two statements, chosen by ProvisionKontrollListe. They differ in the field names
// of the agents, the merge setting and the columns at the end, so a change to one usually has to
// be checked against the other.
void Provisionen(Block& b) {
    // Hiding keeps the column in the set, so it still takes a place in the display order.
    auto verbergen = [&] { b.setze("Vertreter", [](grid::Column& c) { c.visible = false; }); };
    if (!b.werte.ProvisionKontrollListe) {
        b.tabelle({{"Vorgang.VertreterNr", 0, "1. Vertreter", 1}, {"Suchname", 1, "", 1}, {"Vorgangsart", 2}});
        // This form also translates "A"; the control list below has no text for that code.
        b.werteliste("Vorgangsart", {{"R", "Rechnung"}, {"G", "Gutschrift"}, {"A", "Auftrag"}});
        b.tabelle({{"IdentNr", 3}, {"VorgangsDatum", 4, "Vom"}, {"GesamtProvision", 5, "Provision"}});
        verbergen();
        b.tabelle({{"Vorgang.VertreterNr2", 6, "2. Vertreter", 1}, {"GesamtProvision2", 7, "2. Provision"}});
        return;
    }
    // Here the agent number has no table prefix, and merge setting 2 replaces 1 for the columns up
    // to the second commission. The article columns from position 8 on are not merged, so their
    // lines stay separate.
    b.tabelle({{"VertreterNr", 0, "1. Vertreter", 2}, {"Suchname", 1, "", 2}, {"Vorgangsart", 2, "", 2}});
    b.werteliste("Vorgangsart", {{"R", "Rechnung"}, {"G", "Gutschrift"}});
    b.tabelle({{"IdentNr", 3, "", 2}, {"VorgangsDatum", 4, "Vom", 2}, {"GesamtProvision", 5, "Provision", 2}});
    verbergen();
    b.tabelle({{"VertreterNr2", 6, "2. Vertreter", 2},
               {"GesamtProvision2", 7, "2. Provision", 2},
               {"ArtikelNr", 8},
               {"Bezeichnung", 9},
               {"GesamtPreisNetto", 10},
               {"Provision", 11},
               {"Provision2", 12}});
}

} // namespace zarfin::grundeinstellung
