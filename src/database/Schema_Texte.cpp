// Text blocks, letter templates, form texts, company settings, saved queries
// and exchange rates.
#include "database/SchemaTables.h"
#include "database/UpgradeSteps.h"

namespace zarfin::database::tables {

TableSpec textbausteine()
{
    return {.name = "Textbausteine",
            .fields = {requiredText("Nummer", 20), text("Suchname", 50), memo("Text"), text("Textart", 1),
                       // Structure upgrade.
                       memo("RTFText"), text("Webadresse", 250), text("Kalkulationsart", 10),
                       text("Geändert_durch", 100), plain("Geändert_am", JetType::Date)},
            .indexes = {primaryKey({"Nummer"})}};
}

TableSpec briefvorlagen()
{
    return {.name = "Briefvorlagen",
            .fields = {autoNumber("LfdNr"), text("Suchname", 50), memo("RTFText")},
            .indexes = {primaryKey({"LfdNr"})}};
}

TableSpec formulartexte()
{
    // No key: the options dialog adds an empty row first and numbers it 1 only
    // when it saves.
    TableSpec t{.name = "Formulartexte",
                .fields = {plain("LfdNr", JetType::Long), plain("Grafik", JetType::LongBinary)}};
    t.fields += numbered(text("TextUSt", 50), 0, 2);
    t.fields += {memo("BriefBetreff"), memo("BriefText1"), memo("BriefText2"),
                 memo("MahnBetreff"), memo("MahnText1"), memo("MahnText2")};
    // Structure upgrade: the VAT-key loop, then the block of company texts.
    t.fields += numbered(text("TextUSt", 50), 3, 4);
    t.fields += {text("SteuerNr", 250), text("UStIdNr", 250), text("TextWerbungAllgemein", 250),
                 text("TextWerbungSpeziell", 250), text("TextUrlaubshinweisAllgemein", 250),
                 text("TextUrlaubshinweisSpeziell", 250)};
    t.fields += numbered(text("Bank", 250), 1, 3);
    t.fields += {text("Webseite", 250), text("EMail", 250), text("ZeilenaufbauKopfzeile", 250),
                 memo("ZeilenaufbauEinzelzeile"), text("ZeilenaufbauFusszeile", 250)};
    for (const QString& name : letterTextFields())
        t.fields += memo(name);
    return t;
}

TableSpec einstellungen()
{
    // Keys of report settings carry a report name, hence the full width.
    return {.name = "Einstellungen",
            .fields = {requiredText("Einstellung", 255), text("Wert", 255), memo("memowert"),
                       plain("Grafik", JetType::LongBinary)},
            .indexes = {primaryKey({"Einstellung"})}};
}

TableSpec filtervorlagen()
{
    return {.name = "Filtervorlagen",
            .fields = {autoNumber("Nummer"), text("Tabelle", 50), text("Suchname", 100), memo("SQLBefehl")},
            .indexes = {primaryKey({"Nummer"}), index("Tabelle", {"Tabelle"})}};
}

TableSpec wechselkurse()
{
    return {.name = "Wechselkurse",
            .fields = {plain("Einheit", JetType::Double), {.name = "Währung", .type = JetType::Text, .size = 5},
                       plain("Kurs", JetType::Double), {.name = "Hauptwährung", .type = JetType::Text, .size = 5},
                       autoNumber("LfdNr")},
            .indexes = {primaryKey({"LfdNr"})}};
}

} // namespace zarfin::database::tables
