// Persons' accounts: customers, suppliers, sales agents. Template fields first,
// then the fields of the upgrade and of the currency step in the order in which
// they reach an old database, so that a template and an upgraded file agree.
#include "database/SchemaTables.h"

namespace zarfin::database::tables {

TableSpec kunden()
{
    TableSpec t{.name = "Kunden"};
    t.fields = {
        requiredText("OPKontoNr", 20),
        text("OPKontoArt", 1),
        text("Suchname", 50),
    };
    t.fields += numbered(text("Adresse", 50), 1, 5);
    t.fields += numbered(text("Lieferadresse", 50), 1, 5);
    t.fields += {
        text("Telefon1", 30),
        text("Telefon2", 30),
        text("Telefax", 30),
        text("BTX", 255),
        text("Ansprechpartner", 50),
        text("Briefanrede", 100),
        plain("UStPflichtig", JetType::Boolean, "True"),
        text("UStIdNr", 20),
        plain("Liefersperre", JetType::Boolean),
        plain("Mahnsperre", JetType::Boolean),
        plain("Vertreter", JetType::Boolean),
        plain("Mahnstufe", JetType::Integer, "0"),
        plain("OPBetrag", JetType::Currency),
        plain("KreditLimit", JetType::Currency),
        plain("Umsatz", JetType::Currency),
        plain("UmsatzVorjahr", JetType::Currency),
        plain("LetzterUmsatz", JetType::Date),
        plain("Preisgruppe", JetType::Integer),
        plain("ArtikelRabatt", JetType::Single),
        plain("VorgabeFaelligTage", JetType::Integer),
        plain("SktoTage1", JetType::Integer),
        plain("SktoTage2", JetType::Integer),
        plain("SktoProzent1", JetType::Single),
        plain("SktoProzent2", JetType::Single),
        text("Zahlung", 255),
        text("Versand", 255),
        text("VertreterNr", 20),
        plain("VorgabeProvision", JetType::Integer),
        text("LieferantenKundenNr", 30),
        text("SachktoForderung", 20),
        text("SachktoVerbindlichkeit", 20),
        text("BankName", 50),
        text("BankEmpfaenger", 50),
        text("BankKontoNr", 20),
        text("BankBLZ", 20),
        text("KreditkartenNr", 30),
        text("GültigBis", 10),
        memo("Bemerkung"),
        plain("Grafik", JetType::LongBinary),
        // Structure upgrade.
        text("WährungVorgabe", 5),
        text("VertreterNr2", 10),
        text("Webadresse", 250),
        text("WarnhinweisVorgangNeu", 250),
        text("Geändert_durch", 100),
        plain("Geändert_am", JetType::Date),
        text("GrafikDatei", 250),
        text("BankIBAN", 34),
        text("BankBIC", 11),
        text("SEPALastschriftMandatReferenz", 35),
        plain("SEPALastschriftMandatDatum", JetType::Date),
        text("SEPALastschriftMandatArt", 50),
        plain("Geburtstag", JetType::Date),
        // Currency step.
        plain("VersandBisNetto", JetType::Currency),
        plain("VersandKosten", JetType::Currency),
    };
    t.fields += numbered(text("Variofeld", 255), 1, 8);
    // Mahnsperre answers the dunning list's question of each row's customer without reading the customer.
    t.indexes = {primaryKey({"OPKontoNr"}), index("Suchname", {"Suchname"}), index("Mahnsperre", {"OPKontoNr", "Mahnsperre"})};
    return t;
}

} // namespace zarfin::database::tables
