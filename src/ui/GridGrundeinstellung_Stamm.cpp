// Articles (1), persons' accounts (2) and text blocks (4): formats and value
// lists, after the fields' German captions; order and widths stay as the recordset gave them.
#include "ui/GridGrundeinstellungBlock.h"

namespace zarfin::grundeinstellung {

void Artikel(Block& b) {
    b.format("Preis", b.werte.ZahlenFormate[2]);
    b.format("Bestand", b.werte.ZahlenFormate[3]);
    b.format("PreisProMenge", b.werte.ZahlenFormate[3]);
    b.format("GesamtEKStück", b.werte.ZahlenFormate[3]);
}

void Personen(Block& b) {
    b.werteliste("OPKontoArt", {{"K", "Kunde"}, {"L", "Lieferant"}, {"V", "Vertreter"}, {"B", "Beides(K+L)"}, {"S", "Sonstiges"}});
}

void Textbausteine(Block& b) {
    b.werteliste("Textart", {{"A", "Zahlung"}, {"B", "Betreff"}, {"V", "Versand"}, {"T", "Textzeile"}, {"Z", "Zwischensumme"},
                             {"S", "Summenzeile"}, {"+", "Aufschlagzeile"}, {"-", "Abschlagzeile"}, {"W", "Warnhinweis"},
                             {"E", "EMailtext"}});
}

} // namespace zarfin::grundeinstellung
