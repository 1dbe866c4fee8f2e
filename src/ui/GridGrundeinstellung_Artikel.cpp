// The special article lists (300 to 310): supplier and special prices, quantity
// and group prices, bills of material, serial numbers and supplier discounts.
#include "ui/GridGrundeinstellungBlock.h"

namespace zarfin::grundeinstellung {

namespace {
// The stored discount unscaled, two decimals, a blank and a per-cent sign.
const QString kRabattFormat = QStringLiteral("###0.00 \"%\"");
} // namespace

// Starts from the article formats, then places and heads the columns of one list. Rows run in
// rising position, so a column already placed stays put when the next one is inserted behind it.
void ArtikelSonderlisten(Block& b, qint16 code) {
    const QString preise = b.werte.ZahlenFormate[2], mengen = b.werte.ZahlenFormate[3];
    // Runs first so that a format in the tables below can override it. It looks for the plain
    // field "Preis"; the lists below name their price with its table and so give the format
    // themselves.
    Artikel(b);
    switch (code) {
    case 300:
        // An empty caption cell keeps the present heading; the last two rows replace theirs, which
        // drops the table name from what the user sees.
        b.tabelle({{"Nummer", 0, "", 1},
                   {"Artikel.Suchname", 1, "", 1},
                   {"KundenNr", 2, "", 1},
                   {"Kunden.Suchname", 3, "", 1},
                   {"Lieferantenpreise.Bemerkung", 4, "Bemerkung"},
                   {"Lieferantenpreise.Preis", 5, "Preis", 0, preise}});
        break;
    case 301:
        // The account number comes from the special price's own table here and is headed
        // "KundenNr", as in the supplier price list.
        b.tabelle({{"Artikel.Nummer", 0, "", 1},
                   {"Artikel.Suchname", 1, "", 1},
                   {"Sonderpreise.OPKontoNr", 2, "KundenNr", 1},
                   {"Kunden.Suchname", 3, "", 1},
                   {"Sonderpreise.Bemerkung", 4, "Bemerkung"},
                   {"Sonderpreise.Preis", 5, "Preis", 0, preise}});
        break;
    case 302:
        // Both bounds of the quantity range use the quantity format, the price uses the price
        // format.
        b.tabelle({{"Artikel.Nummer", 0, "", 1},
                   {"Suchname", 1, "", 1},
                   {"VonMenge", 2, "", 0, mengen},
                   {"BisMenge", 3, "", 0, mengen},
                   {"Mengenpreise.Preis", 4, "Preis", 0, preise}});
        break;
    case 303:
        b.tabelle({{"Artikel.Nummer", 0, "", 1},
                   {"Suchname", 1, "", 1},
                   {"Preisgruppe", 2},
                   {"Preisgruppen.Preis", 3, "Preis", 0, preise}});
        break;
    case 304:
        // Main and sub-article both have a number and a name, so the captions tell them apart;
        // merging is set just for the main article's two columns.
        b.tabelle({{"HauptArtikelNr", 0, "", 1},
                   {"HauptArtikel_Suchname", 1, "HauptSuchname", 1},
                   {"LfdNr", 2},
                   {"ArtikelNr", 3, "UnterartikelNr"},
                   {"Suchname", 4},
                   {"Menge", 5, "", 0, mengen}});
        break;
    case 305:
        b.tabelle({{"ArtikelNr", 0, "", 1},
                   {"Artikel.Suchname", 1, "", 1},
                   {"KundenNr", 2, "", 1},
                   {"Kunden.Suchname", 3, "", 1},
                   {"VorgangsDatum", 4, "Vom"},
                   {"SerienNr", 5},
                   {"Liefermenge", 6, "", 0, mengen}});
        break;
    case 306:
        // The change in stock takes the named format "Standard" and does not depend on the shared
        // number formats.
        b.tabelle({{"Artikelzugang.Nummer", 0, "", 1},
                   {"Suchname", 1, "", 1},
                   {"SerienNr", 2},
                   {"Veränderung", 3, "", 0, "Standard"}});
        break;
    // Another code keeps the article formats set above and gets no order or captions.
    default: break;
    }
}

void Seriennummern(Block& b) {
    // No formats or widths are set, and unlike the lists above this one does not start from the
    // article formats.
    b.tabelle({{"ArtikelNr", 0, "", 1}, {"Suchname", 1, "", 1}, {"SerienNr", 2}, {"Zugang", 3}, {"KundenNr", 4}, {"Abgang", 5}});
}

void LieferantenRabatte(Block& b) {
    // The last cell is a share of the grid width: 0.08 of 12000 twips gives 960. The shares add up
    // to 0.92.
    b.tabelle({{"Nummer", 0, "", 1, "", 0.08},
               {"Artikel.Suchname", 1, "", 1, "", 0.15},
               {"Kunden.OPKontoNr", 2, "KundenNr", 1, "", 0.08},
               {"Kunden.Suchname", 3, "", 1, "", 0.15},
               {"LieferantenRabatte.LieferantenNrArtikel", 4, "Rabattkürzel", 1, "", 0.10},
               {"LieferantenRabatte.Bemerkung", 5, "Bemerkung", 1, "", 0.20},
               {"Preis", 6, "", 0, b.werte.ZahlenFormate[2], 0.08},
               {"LieferantenRabatt", 7, "Rabatt", 1, kRabattFormat, 0.08}});
}

void ArtikelRabatte(Block& b) {
    // The discount goes to position 6, leaving 4 and 5 to columns not named here. With fewer than
    // seven columns that move is skipped, but caption, merge, format and width still apply.
    b.tabelle({{"Nummer", 0, "", 1, "", 0.12},
               {"Suchname", 1, "", 1, "", 0.25},
               {"LieferantenNrArtikel", 2, "Rabattkürzel", 1, "", 0.15},
               {"Preis", 3, "", 0, b.werte.ZahlenFormate[2], 0.15},
               {"RabattIntern", 6, "Rabatt", 1, kRabattFormat, 0.15}});
}

} // namespace zarfin::grundeinstellung
