// Documents typed by article number with the totals they must show, for the
// document value and the transaction window alike: the same input gives the
// same totals whichever way it is entered. The master data come in as values.
#pragma once

#include "database/HauptDatenbank.h"
#include "masterdata/Stammkaskaden.h"

#include <QVariantMap>
#include <vector>

namespace zarfin::test {

struct Belegfallzeile {
    const char* zeilenart; // "A" article, "-" discount, "+" surcharge, "T" text
    const char* eingabe;   // the article number or the text; "" for a percentage line
    double menge;          // quantity, or per cent of the line before
};

struct Belegfall {
    const char* name;
    std::vector<Belegfallzeile> zeilen;
    double netto, ust, brutto;
    double netto1, netto2; // per VAT key 1 (19 %) and 2 (7 %)
};

// The customer K1 (liable to VAT), the articles A19 at 100.00 net with 19 %
// (10 in stock) and A7 at 12.50 net with 7 % (50 in stock).
inline const std::vector<Belegfall>& Belegfälle() {
    static const std::vector<Belegfall> fälle = {
        // The discount line takes 10 % of the line before it, at that line's rate.
        {"Rabatt", {{"A", "A19", 2}, {"-", "", 10}, {"A", "A7", 4}}, 230.00, 37.70, 267.70, 180.00, 50.00},
        // 5 % of 37.50 is 1.875, rounded half away from zero.
        {"Aufschlag", {{"A", "A7", 3}, {"+", "", 5}, {"T", "Vielen Dank", 0}}, 39.38, 2.76, 42.14, 0.00, 39.38},
    };
    return fälle;
}

inline void BelegStammdatenAnlegen() {
    const auto anlegen = [](int art, const char* tabelle, const char* schlüssel, const QVariantMap& werte) {
        Schreibauftrag auftrag;
        auftrag.art = art;
        auftrag.tabelle = QString::fromUtf8(tabelle);
        auftrag.schlüsselfeld = QString::fromUtf8(schlüssel);
        auftrag.neuerDatensatz = true;
        StammsatzSpeichern(HauptDatenbank, werte, auftrag);
    };
    anlegen(2, "Kunden", "OPKontoNr",
            {{"OPKontoNr", "K1"}, {"Suchname", "Müller"}, {"UStPflichtig", true}, {"Umsatz", 0.0}, {"OPBetrag", 0.0}});
    const auto artikel = [&](const char* nummer, double preis, int schlüssel, double bestand) {
        anlegen(1, "Artikel", "Nummer",
                {{"Nummer", nummer}, {"Bezeichnung", QStringLiteral("Artikel ") + nummer}, {"Preis", preis},
                 {"UStSchlüssel", schlüssel}, {"Lagerartikel", true}, {"Bestand", bestand}, {"Umsatz", 0.0},
                 {"UmsatzinStück", 0.0}, {"StücklisteBenutzen", false}});
    };
    artikel("A19", 100.0, 1, 10);
    artikel("A7", 12.5, 2, 50);
}

} // namespace zarfin::test
