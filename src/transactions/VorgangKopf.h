// Rules of the header inputs that compute values: the currency's unit and
// rate, profit and margin, the allowed ranges of the number inputs.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace zarfin {

struct Wechselkurs;

// Unit and rate of a row of the exchange-rate table; a unit of 0 or none counts
// as 1, a rate of none as 0.
std::pair<double, double> WährungsumrechnungAus(const Wechselkurs& kurs);

// Profit := net − purchase value; margin in per cent of the purchase value, none when that is 0.
struct GewinnErgebnis {
    double gewinn = 0;
    std::optional<double> spanne;
};
GewinnErgebnis GewinnErmitteln(double netto, double einkauf);

// The lookup that F5 opens in the header text input MskText(index): text blocks
// of the kind for subject (2), shipping (3) and payment (4), sales agents for
// the agent inputs (7, 8); none for the other inputs.
struct KopfNachschlagen {
    QString basisSQL;      // the selection list's base query
    QString bedingung;     // its fixed condition
    QString suchfeld;      // the key that finds the chosen row again
    QString videofeld;
    int stammArt = 0;
    QString titel;
    QString übernahmefeld; // the field whose value goes into the input
    QString abfrage() const { return basisSQL + " WHERE " + bedingung; }
};
std::optional<KopfNachschlagen> KopfNachschlagenFür(int index);

// The rows of the customer input.
inline const QString KundenAuswahlSQL = QStringLiteral("SELECT * FROM Kunden");

// The smallest and largest value that the number input MskZahl(index) takes.
std::pair<double, double> ZahlfeldBereich(int index);

} // namespace zarfin
