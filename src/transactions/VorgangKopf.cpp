/*
 * Pure calculations and fixed choices behind the header inputs; the functions depend only on their
 * arguments and constants, so they can be called in any order.
 */
#include "transactions/VorgangKopf.h"

#include "core/Preise.h"
#include "database/Feldbereiche.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

std::pair<double, double> WährungsumrechnungAus(const Wechselkurs& kurs) {
    return {kurs.einheit == 0 ? 1 : kurs.einheit, kurs.kurs};
}

GewinnErgebnis GewinnErmitteln(double netto, double einkauf) {
    const double gewinn = netto - einkauf;
    // Leaves before the division by a purchase value of 0; otherwise 150 net against 100 gives a
    // profit of 50 and a margin of 50.
    if (einkauf == 0) return {gewinn, std::nullopt};
    return {gewinn, gewinn / einkauf * 100};
}

std::optional<KopfNachschlagen> KopfNachschlagenFür(int index) {
    // The index less 2 picks the letter of "BVA", so 3 selects the texts of kind V.
    if (index >= 2 && index <= 4)
        return KopfNachschlagen{"SELECT * FROM Textbausteine", "Textart = " + jet::sql::quoted(QString("BVA").at(index - 2)),
                                "Nummer", "Nummer", 4, {}, "Text"};
    if (index == 7 || index == 8)
        return KopfNachschlagen{KundenAuswahlSQL, "OPKontoArt = 'V'", "OPKontoNr", "Suchname", 2, "Vertreter", "OPKontoNr"};
    return std::nullopt;
}

std::pair<double, double> ZahlfeldBereich(int index) {
    switch (index) {
    case 3: return {-9999999999.0, 9999999999.0};
    case 10: return {0, 39};
    case 11: return {0, UStSchlüsselAnzahl - 1};
    default: return {-Eingabegrenze, Eingabegrenze};
    }
}

} // namespace zarfin
