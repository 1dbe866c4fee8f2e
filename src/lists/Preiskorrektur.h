// The price correction of the price-correction list: every listed price raised
// or lowered by a percentage of the listed price or of the article's purchase
// price, rounded to the company's price decimals, row by row.
#pragma once

#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}
class Fortschritt;

struct PreiskorrekturErgebnis {
    int geändert = 0;
    int fehler = 0;
};

// The question before the run: the number of prices, the base's caption and
// the percentage as the input holds it.
QString PreiskorrekturFrage(qint64 anzahl, const QString& basis, const QString& prozentText);
// The closing message.
QString PreiskorrekturMeldung(const PreiskorrekturErgebnis& e);

// Walks a copy of `liste` (columns Preis and EK): the new `Preis` is the base
// (Preis when `vkBasis`, else EK) times (100 + prozent) / 100, rounded to
// `dezimalstellen` half away from zero. A row with an empty base is left alone;
// a row that cannot be written counts as failed and keeps its price.
PreiskorrekturErgebnis PreiseKorrigieren(const jet::Recordset& liste, double prozent, bool vkBasis, int dezimalstellen,
                                         Fortschritt& fortschritt);

} // namespace zarfin
