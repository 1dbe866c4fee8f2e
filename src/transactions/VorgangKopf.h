// Rules of the header inputs that compute values: the currency's unit and
// rate, profit and margin, the allowed ranges of the number inputs.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace zarfin {

struct Wechselkurs;

// Unit and rate of a row of the exchange-rate table, read in the user's number
// format; a unit of 0 or none counts as 1, a rate of none as 0.
std::pair<double, double> WährungsumrechnungAus(const Wechselkurs& kurs);

// Profit := net − purchase value; margin in per cent of the purchase value, none when that is 0.
struct GewinnErgebnis {
    double gewinn = 0;
    std::optional<double> spanne;
};
GewinnErgebnis GewinnErmitteln(double netto, double einkauf);

// The smallest and largest value that the number input MskZahl(index) takes.
std::pair<double, double> ZahlfeldBereich(int index);

} // namespace zarfin
