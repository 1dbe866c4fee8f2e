// Articles and the tables that hang on an article: serial numbers, stock
// receipts, special, quantity, group and supplier prices, bills of material.
#include "database/SchemaTables.h"

namespace zarfin::database::tables {

// Nummer is the parent side of the relations to SerienNummern, Mengenpreise, Preisgruppen,
// LieferantenPreise and Stückliste, so renumbering or deleting an article carries over to their
// rows. ProtokollArtikel is derived from this field list, so a field added here also appears in
// the schema of that audit table. A new row gets UStSchlüssel 1 unless another value is given.
TableSpec artikel()
{
    TableSpec t{.name = "Artikel"};
    t.fields = {
        requiredText("Nummer", 20),
        text("Suchname", 50),
        memo("Bezeichnung"),
        plain("Preis", JetType::Currency),
        plain("PreisproMenge", JetType::Double),
        text("Mengeneinheit", 10),
        plain("UStSchlüssel", JetType::Integer, "1"),
        plain("Provision", JetType::Integer),
        plain("EK", JetType::Currency),
        plain("EKMittel", JetType::Currency),
        plain("GesamtEKWert", JetType::Currency),
        plain("GesamtEKStück", JetType::Double),
        plain("Bestand", JetType::Double),
        plain("MindestBestand", JetType::Double),
        plain("Lagerartikel", JetType::Boolean),
        plain("Umsatz", JetType::Currency),
        plain("UmsatzVorjahr", JetType::Currency),
        plain("UmsatzinStück", JetType::Double),
        plain("letzterUmsatz", JetType::Date),
        plain("StücklisteBenutzen", JetType::Boolean),
        plain("StücklisteEinsetzen", JetType::Boolean),
        text("Formel", 100),
        text("FiBuKonto", 20),
        memo("Bemerkung"),
        plain("Grafik", JetType::LongBinary),
        // Structure upgrade.
        text("LieferantenNrArtikel", 30),
        plain("RabattIntern", JetType::Single),
        text("AlternativErlösKonten", 250),
        memo("RTFText"),
        plain("OhneKundenRabatt", JetType::Boolean),
        text("Webadresse", 250),
        text("Kalkulationsart", 10),
        text("GrafikDatei", 250),
        text("Geändert_durch", 100),
        plain("Geändert_am", JetType::Date),
        plain("EinzelGewicht", JetType::Single),
        text("Warengruppe", 10),
    };
    // Currency step.
    t.fields += numbered(text("Variofeld", 255), 1, 8);
    // Only Nummer is unique; several articles may share a Suchname.
    t.indexes = {primaryKey({"Nummer"}), index("Suchname", {"Suchname"})};
    return t;
}

// ArtikelNr is required and ties each row to its article by a cascading relation, while KundenNr
// may stay empty and has no relation. The index "SerienNr" leads with the serial number, so it
// serves a search by serial number alone as well as one narrowed to an article. It is not unique,
// so the engine accepts the same pair twice.
TableSpec serienNummern()
{
    return {.name = "SerienNummern",
            .fields = {autoNumber("LfdNr"), requiredText("SerienNr", 50), text("KundenNr", 20),
                       requiredText("ArtikelNr", 20), plain("Zugang", JetType::Date),
                       plain("Abgang", JetType::Date)},
            .indexes = {primaryKey({"LfdNr"}), index("ArtikelNr", {"ArtikelNr"}),
                        index("KundenNr", {"KundenNr"}), index("SerienNr", {"SerienNr", "ArtikelNr"})}};
}

// No relation names this table, so the engine's cascade does not touch its rows when an article is
// renumbered or deleted.
TableSpec artikelzugang()
{
    // SerienNr comes last: the version-9 step appends it to older files.
    return {.name = "Artikelzugang",
            .fields = {autoNumber("LfdNr"), text("Nummer", 20), plain("Veränderung", JetType::Single),
                       plain("Verbucht", JetType::Boolean), text("SerienNr", 50)},
            .indexes = {primaryKey({"LfdNr"}), index("Nummer", {"Nummer"})}};
}

// The relation hangs on the customer only: deleting a customer removes these prices through the
// cascade, deleting an article does not. Nummer is the second part of the primary key, so a search
// by article alone needs the index of its own.
TableSpec sonderpreise()
{
    // LfdNr as AutoNumber grows with the order of entry, which the price choice
    // "entered last" relies on; it also tells several prices of one pair apart.
    return {.name = "Sonderpreise",
            .fields = {text("OPKontoNr", 20), text("Nummer", 20), plain("Preis", JetType::Currency),
                       text("Bemerkung", 50), autoNumber("LfdNr")},
            .indexes = {primaryKey({"OPKontoNr", "Nummer", "LfdNr"}), index("Nummer", {"Nummer"})}};
}

// The index puts the VonMenge values of one article in ascending order, for example 1, 10, 100.
// Neither index keeps the ranges from VonMenge to BisMenge from overlapping.
TableSpec mengenpreise()
{
    return {.name = "Mengenpreise",
            .fields = {autoNumber("LfdNr"), text("Nummer", 20), plain("VonMenge", JetType::Double),
                       plain("BisMenge", JetType::Double), plain("Preis", JetType::Currency)},
            .indexes = {primaryKey({"LfdNr"}), index("Nummer", {"Nummer", "VonMenge"})}};
}

// The article and the price group form the key together, so an article can have one price in group
// 1 and another in group 2, but a second row for group 1 is rejected.
TableSpec preisgruppen()
{
    return {.name = "Preisgruppen",
            .fields = {text("Nummer", 20), plain("Preisgruppe", JetType::Integer), plain("Preis", JetType::Currency)},
            .indexes = {primaryKey({"Nummer", "Preisgruppe"})}};
}

// Only LfdNr is unique, so one supplier may have several prices for the same article. The cascade
// follows ArtikelNr; KundenNr has neither a relation nor an index here.
TableSpec lieferantenPreise()
{
    return {.name = "LieferantenPreise",
            .fields = {text("ArtikelNr", 20), text("KundenNr", 20), autoNumber("LfdNr"),
                       plain("Preis", JetType::Currency), text("Bemerkung", 50)},
            .indexes = {primaryKey({"LfdNr"}), index("ArtikelNr", {"ArtikelNr"})}};
}

// LfdNr is an ordinary Long here, not an AutoNumber, so whoever writes a row has to supply the
// position. The index "HauptArtikelNr" returns the parts of one assembly in that order. The
// cascade follows HauptArtikelNr only: deleting the assembly removes its lines, while deleting a
// part leaves the lines that name it in ArtikelNr.
TableSpec stueckliste()
{
    // Positions are swapped and renumbered in place, so the position index
    // must not be unique.
    return {.name = "Stückliste",
            .fields = {text("HauptArtikelNr", 20), text("ArtikelNr", 20), plain("Menge", JetType::Single),
                       plain("LfdNr", JetType::Long)},
            .indexes = {index("HauptArtikelNr", {"HauptArtikelNr", "LfdNr"}), index("ArtikelNr", {"ArtikelNr"})}};
}

} // namespace zarfin::database::tables
