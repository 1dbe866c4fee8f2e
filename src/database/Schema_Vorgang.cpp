// Transaction headers and lines. Template fields first, then the upgrade's
// blocks, the currency step and the version-9 step in the order in which they
// reach an old database.
#include "database/SchemaTables.h"

namespace zarfin::database::tables {

TableSpec vorgang()
{
    TableSpec t{.name = "Vorgang"};
    t.fields = {
        {.name = "Nummer", .type = JetType::Long, .required = true, .attributes = kAutoIncrement},
        text("Vorgangsart", 1),
        text("KundenNr", 20),
        {.name = "IdentNr", .type = JetType::Text, .size = 20, .allowZeroLength = true, .defaultValue = "Automatisch"},
        plain("VorgangsDatum", JetType::Date, "Date()"),
        plain("WVDatum", JetType::Date),
        text("Betreff", 255),
        text("Zahlung", 255),
        text("Versand", 255),
        memo("Bemerkung"),
        plain("VorgabeUSt", JetType::Integer, "1"),
        plain("VorgabeProvision", JetType::Integer),
        text("VertreterNr", 20),
        plain("GesamtNetto", JetType::Currency),
        plain("GesamtUSt", JetType::Currency),
        plain("GesamtBrutto", JetType::Currency),
        plain("Anzahlung", JetType::Currency),
        plain("Rest", JetType::Currency),
        plain("GesamtEK", JetType::Currency),
        plain("GesamtProvision", JetType::Currency),
        plain("Aktiv", JetType::Boolean),
        plain("Verbucht", JetType::Boolean),
        plain("VorgabeFaelligTage", JetType::Integer),
        plain("SktoTage1", JetType::Integer),
        plain("SktoTage2", JetType::Integer),
        plain("SktoProzent1", JetType::Single),
        plain("SktoProzent2", JetType::Single),
        // Structure upgrade.
        memo("Rechnungsanschrift"),
        memo("Lieferanschrift"),
        plain("TolvuExport", JetType::Boolean),
        text("Benutzername", 50),
    };
    t.fields += numbered(text("Variofeld", 255), 1, 8);
    t.fields += {
        plain("Lieferdatum", JetType::Date, "Date()"),
        plain("RabattVorhanden", JetType::Boolean),
        plain("ArtikelPreisNormalVK", JetType::Currency),
    };
    for (int key = 0; key <= 4; ++key) {
        const QString n = QString::number(key);
        t.fields += {plain("Brutto" + n, JetType::Currency), plain("Netto" + n, JetType::Currency),
                     plain("USt" + n, JetType::Currency)};
    }
    t.fields += {
        text("VertreterNr2", 10),
        plain("GesamtProvision2", JetType::Currency),
        text("Geändert_durch", 100),
        plain("Geändert_am", JetType::Date),
        plain("GesamtGewicht", JetType::Single),
        plain("ABUmwandelnInRG", JetType::Boolean),
        text("SystemComputerName", 15),
        text("SystemAnwenderName", 100),
        plain("SystemAktuelleZeit", JetType::Date),
        // Currency step.
        {.name = "Hauptwährung", .type = JetType::Text, .size = 5},
        {.name = "Währung", .type = JetType::Text, .size = 5},
        plain("Währungseinheit", JetType::Double),
        plain("Währungkurs", JetType::Double),
        plain("Kostenstelle", JetType::Double),
        plain("FormulartexteLfdNr", JetType::Long),
        plain("VersandNetto", JetType::Currency),
        plain("VersandUSt", JetType::Currency),
        plain("VersandBrutto", JetType::Currency),
        // Version-9 step.
        plain("LSEinfügung", JetType::Boolean),
        // The document whose down payment this one carries, so that it is carried once.
        plain("AnzahlungAus", JetType::Long),
    };
    // IdentNr alone: the overview's default sort walks it instead of sorting every transaction.
    // Umsatz and UmsatzKunde hold what the sales statistics read of a document, its rate
    // included, in the order of a pass over all documents and of one by customer: the currency
    // fields stand at the end of a long row, costly to reach for each document.
    t.indexes = {primaryKey({"Nummer"}), index("KundenNr", {"KundenNr"}),
                 index("Vorgangsart", {"Vorgangsart", "IdentNr"}), index("IdentNr", {"IdentNr"}),
                 index("Umsatz", {"Vorgangsart", "VorgangsDatum", "KundenNr", "GesamtNetto", "Währung",
                                  "Währungseinheit", "Währungkurs"}),
                 index("UmsatzKunde", {"KundenNr", "Vorgangsart", "VorgangsDatum", "GesamtNetto", "Währung",
                                       "Währungseinheit", "Währungkurs"})};
    return t;
}

TableSpec vorgangszeilen()
{
    // Einzelvorgang is not unique: the totals calculation renumbers the lines
    // of a document in place.
    return {.name = "Vorgangszeilen",
            .fields = {plain("VorgangNr", JetType::Long),
                       plain("ZeilenNr", JetType::Integer),
                       text("Zeilenart", 1),
                       text("ArtikelNr", 20),
                       memo("Bezeichnung"),
                       text("SerienNr", 50),
                       plain("Bestellmenge", JetType::Double),
                       plain("Liefermenge", JetType::Double),
                       text("Mengeneinheit", 10),
                       plain("PreisProMenge", JetType::Double),
                       text("Formel", 100),
                       plain("UStSchlüssel", JetType::Integer, "1"),
                       plain("EinzelPreisNetto", JetType::Currency),
                       plain("EinzelPreisBrutto", JetType::Currency),
                       plain("GesamtPreisNetto", JetType::Currency),
                       plain("GesamtPreisBrutto", JetType::Currency),
                       plain("EK", JetType::Currency),
                       plain("EKMittel", JetType::Currency),
                       plain("Provision", JetType::Integer),
                       // Structure upgrade.
                       plain("Rabatt", JetType::Single),
                       plain("ArtikelPreisNormalVK", JetType::Currency),
                       memo("RTFText"),
                       plain("Provision2", JetType::Integer),
                       plain("EbeneNr", JetType::Integer),
                       plain("ArtikelEinzelGewicht", JetType::Single),
                       plain("ArtikelGesamtGewicht", JetType::Single),
                       text("Warengruppe", 10),
                       text("OrderNr", 50),
                       // Version-9 step.
                       plain("ZeileVerbucht", JetType::Boolean),
                       // The line's discount was typed: its pricing keeps it instead of the customer's.
                       plain("RabattGetippt", JetType::Boolean),
                       // A back order's take-over, and a line whose back order its source keeps.
                       plain("RückstandVorgangNr", JetType::Long),
                       plain("RückstandZeilenNr", JetType::Integer),
                       plain("RückstandMenge", JetType::Double),
                       plain("RückstandBeiQuelle", JetType::Boolean)},
            // ArtikelVorgang holds what an article's lists ask of a line, so they read no line rows.
            // Rückstände and Seriennummer hold only the few lines that owe pieces or carry a serial
            // number, with what their lists ask of them: a list reads neither the others nor rows.
            .indexes = {index("Einzelvorgang", {"VorgangNr", "ZeilenNr"}), index("ArtikelNr", {"ArtikelNr"}),
                        index("ArtikelVorgang", {"ArtikelNr", "Zeilenart", "VorgangNr", "Bestellmenge", "Liefermenge"}),
                        // Only the lines that took a back order over: the back-order list sums them without
                        // reading the others.
                        {.name = "Rückstandsübernahme",
                         .fields = {"RückstandVorgangNr", "RückstandZeilenNr", "RückstandMenge"},
                         .condition = "RückstandVorgangNr Is Not Null"},
                        {.name = "Rückstände",
                         .fields = {"ArtikelNr", "VorgangNr", "ZeilenNr", "Bestellmenge", "Liefermenge", "RückstandBeiQuelle"},
                         .condition = backOrderLines()},
                        {.name = "Seriennummer",
                         .fields = {"ArtikelNr", "Zeilenart", "VorgangNr", "SerienNr"},
                         .condition = "Len(SerienNr) > 0"}}};
}

} // namespace zarfin::database::tables

namespace zarfin::database {

QString backOrderLines(const QString& table)
{
    const QString in = table.isEmpty() ? QString() : table + '.';
    return in + "Zeilenart = 'A' AND " + in + "Liefermenge < " + in + "Bestellmenge";
}

} // namespace zarfin::database
