// What the lines of a document add up to as its e-invoice states them and its
// print shows them: the line totals in cents of the lines that are items, per
// VAT key, and what each key's stored net holds beyond its lines and the
// shipping charged on it (the rounding gross prices leave).
#pragma once

#include "platform/jet/Currency.h"
#include "transactions/Vorgangszeile.h"

#include <QVariant>
#include <array>
#include <vector>

namespace zarfin {

// Whether a line is an item: not a (sub)total, nor a text line without an
// amount (as collective invoices name each delivery note, without a VAT key),
// which states no tax category and uses no key.
bool ZeileIstPosition(const Vorgangszeile& Zeile);
// The key a line counts for; a key outside 0 to 4 counts as key 0.
int ZeilenSchlüssel(const Vorgangszeile& Zeile);

struct Zeilensummen {
    jet::Currency Gesamt;                     // all items' totals
    std::array<jet::Currency, 5> Schlüssel{}; // the items' totals per key
    std::array<bool, 5> Verwendet{};          // a key with an item
};
Zeilensummen ZeilensummenBilden(const std::vector<Vorgangszeile>& Zeilen);

// The key the shipping is charged on: the document's VorgabeUSt, Null as 1;
// -1 (no shipping charged) outside 0 to 4.
int VersandSchlüssel(const QVariant& VorgabeUSt);
// Per key: its stored net less its items and the shipping charged on it.
std::array<jet::Currency, 5> Rundungsdifferenzen(const Zeilensummen& Summen, const std::array<jet::Currency, 5>& Netto,
                                                 jet::Currency VersandNetto, int VersandSchlüssel);

} // namespace zarfin
