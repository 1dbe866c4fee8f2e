// Tables of a person's account that the structure upgrade creates: further
// addresses, variable rows, revenue accounts, contacts, commission keys and
// supplier discounts.
#include "database/SchemaTables.h"

namespace zarfin::database::tables {

TableSpec anschrift(const QString& name)
{
    return {.name = name,
            .fields = {requiredText("OPKontoNr", 20), autoNumber("LfdNr"), memo("Anschrift"), text("Bemerkung", 50),
                       plain("Zeile", JetType::Long)},
            .indexes = {primaryKey({"LfdNr", "OPKontoNr"})}};
}

TableSpec kundenVario()
{
    TableSpec t{.name = "KundenVario", .fields = {autoNumber("LfdNr"), text("KundenNr", 20)}};
    t.fields += numbered(text("Variofeld", 250), 1, 6);
    t.indexes = {primaryKey({"LfdNr", "KundenNr"})};
    return t;
}

TableSpec erloeskonten()
{
    TableSpec t{.name = "Erlöskonten", .fields = {text("KundenNr", 20)}};
    for (int key = 0; key <= 4; ++key) {
        const QString n = QString::number(key);
        t.fields += {text("Erlöskonto" + n, 20), text("UStKonto" + n, 20)};
    }
    t.indexes = {primaryKey({"KundenNr"})};
    return t;
}

TableSpec kontakte()
{
    return {.name = "Kontakte",
            .fields = {autoNumber("LfdNr"), text("KundenNr", 20), plain("Datum", JetType::Date),
                       plain("Wiedervorlage", JetType::Date), text("Verfasser", 50), text("Kategorie", 50),
                       text("Kurzhinweis", 50), memo("Text"), text("VorschauLLDateiname", 255),
                       memo("VorschauLLDateiinhalt")},
            // The journal lists a customer's contacts or the follow-ups of a day, and the start-up
            // asks for today's follow-ups: both read these instead of every contact.
            .indexes = {primaryKey({"LfdNr", "KundenNr"}), index("KundenNr", {"KundenNr"}),
                        index("Wiedervorlage", {"Wiedervorlage"})}};
}

TableSpec vertreterSchluessel()
{
    return {.name = "VertreterSchlüssel",
            .fields = {autoNumber("LfdNr"), requiredText("VertreterNr", 10), plain("Provision", JetType::Integer),
                       text("Bemerkung", 250)},
            .indexes = {primaryKey({"LfdNr"})}};
}

TableSpec lieferantenRabatte()
{
    return {.name = "LieferantenRabatte",
            .fields = {autoNumber("LfdNr"), requiredText("OPKontoNr", 30), requiredText("LieferantenNrArtikel", 30),
                       text("Bemerkung", 250), plain("LieferantenRabatt", JetType::Single)},
            .indexes = {primaryKey({"LfdNr"}),
                        index("LieferantenNrArtikel", {"OPKontoNr", "LieferantenNrArtikel"}, true)}};
}

} // namespace zarfin::database::tables
