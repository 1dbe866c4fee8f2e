#include "transactions/VorgangKopf.h"

#include "core/Preise.h"
#include "platform/input/NumberText.h"

namespace zarfin {

std::pair<double, double> WährungsumrechnungAus(const Wechselkurs& kurs) {
    const double einheit = input::parseNumber(kurs.einheit).value_or(0);
    return {einheit == 0 ? 1 : einheit, input::parseNumber(kurs.kurs).value_or(0)};
}

GewinnErgebnis GewinnErmitteln(double netto, double einkauf) {
    const double gewinn = netto - einkauf;
    if (einkauf == 0) return {gewinn, std::nullopt};
    return {gewinn, gewinn / einkauf * 100};
}

std::pair<double, double> ZahlfeldBereich(int index) {
    switch (index) {
    case 3: return {-9999999999.0, 9999999999.0};
    case 10: return {0, 39};
    case 11: return {0, 4};
    default: return {-999999999999999.0, 999999999999999.0};
    }
}

} // namespace zarfin
