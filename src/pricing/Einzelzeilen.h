// The small recalculation of a transaction: the unit price of every article
// and text line changed by one percentage, on the sales price or on the
// purchase price. The caller prices the lines again and totals afterwards.
#pragma once

#include "platform/jet/Currency.h"

#include <optional>
#include <vector>

namespace zarfin {

struct Vorgangszeile;

// The three choices of the dialog, in its order.
enum class Einzelzeilenregel { VKPlusProzent = 0, VKMinusProzent = 1, EKPlusProzent = 2 };

// The new unit price of a line whose price is `alt`: `alt` or `ek` times
// (100 ± p) / 100, rounded to the price decimals (halves away from zero). p
// counts with four decimals. None when the line keeps its price: the rule on
// the purchase price with no positive purchase price.
std::optional<jet::Currency> EinzelpreisNeu(Einzelzeilenregel regel, jet::Currency alt, jet::Currency ek, double p,
                                            int preisdezimalstellen);

// Gives every line of a document the new unit price, in EinzelPreisBrutto in
// gross mode, else in EinzelPreisNetto; the other price stays. Lines other
// than "A" and "T" and lines without a unit price are passed over. Only the
// values change: the caller prices the lines again and stores them.
void EinzelzeilenKalkulieren(std::vector<Vorgangszeile>& zeilen, Einzelzeilenregel regel, double p, bool bruttoModus,
                             int preisdezimalstellen);

} // namespace zarfin
