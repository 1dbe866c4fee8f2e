// Invoice journal, payments and posting lines. A journal row takes its
// payments and posting lines with it when it is deleted (both relations).
#include "database/SchemaTables.h"

namespace zarfin::database::tables {

TableSpec rechnungsbuch()
{
    return {.name = "Rechnungsbuch",
            .fields = {autoNumber("LfdNr"),
                       plain("VorgangNr", JetType::Long),
                       text("KundenNr", 20),
                       text("IdentNr", 20),
                       plain("Gutschrift", JetType::Boolean),
                       plain("VorgangsDatum", JetType::Date),
                       plain("FälligDatum", JetType::Date),
                       plain("GesamtNetto", JetType::Currency),
                       plain("GesamtBrutto", JetType::Currency),
                       plain("Zahlung", JetType::Currency),
                       plain("Rest", JetType::Currency),
                       plain("Export", JetType::Boolean),
                       plain("Mahnstufe", JetType::Integer, "0"),
                       plain("Mahnsperre", JetType::Boolean),
                       text("UStIdNr", 20),
                       // Currency step.
                       {.name = "Hauptwährung", .type = JetType::Text, .size = 5},
                       {.name = "Währung", .type = JetType::Text, .size = 5},
                       plain("Währungseinheit", JetType::Double),
                       plain("Währungkurs", JetType::Double),
                       plain("Kostenstelle", JetType::Double)},
            // Mahnwesen holds what the dunning list asks of a row, in the list's order (rows alike in
            // it by number), and the customers' open sums with the rate that converts them: the list
            // reads no journal rows, sorts nothing. The net amount at its end serves the statistics by
            // customer, Umsatz their pass over all rows by date.
            .indexes = {primaryKey({"LfdNr"}), index("VorgangNr", {"VorgangNr"}), index("KundenNr", {"KundenNr"}),
                        index("Mahnwesen", {"KundenNr", "Währung", "VorgangsDatum", "LfdNr", "Mahnsperre", "Rest", "FälligDatum",
                                           "Währungseinheit", "Währungkurs", "GesamtNetto"}),
                        index("Umsatz", {"VorgangsDatum", "KundenNr", "GesamtNetto", "Währung", "Währungseinheit",
                                         "Währungkurs"})}};
}

TableSpec zahlungen()
{
    return {.name = "Zahlungen",
            .fields = {autoNumber("LfdNr"),
                       {.name = "RgBuchNr", .type = JetType::Long, .required = true},
                       plain("Zahlungsdatum", JetType::Date),
                       plain("Betrag", JetType::Currency),
                       text("Bemerkung", 50)},
            // The payments of a journal entry are read by it; opening adds it to older files.
            .indexes = {primaryKey({"LfdNr"}), index("RgBuchNr", {"RgBuchNr"})}};
}

TableSpec buchungszeilen()
{
    return {.name = "Buchungszeilen",
            .fields = {autoNumber("LfdNr"), plain("RgBuchNr", JetType::Long), plain("VorgangNr", JetType::Long),
                       text("Buchungstext", 60), text("Konto", 20), plain("Soll", JetType::Currency),
                       plain("Haben", JetType::Currency)},
            .indexes = {primaryKey({"LfdNr"}), index("RgBuchNr", {"RgBuchNr"})}};
}

} // namespace zarfin::database::tables
