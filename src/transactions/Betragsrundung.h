// Rounding and conversion of amounts as documents and postings need them.
// All amounts are jet::Currency (four decimals); doubles appear only where a
// percentage or a rate enters, and such a result is rounded once.
#pragma once

#include "platform/jet/Currency.h"

namespace zarfin {

// The amount rounded to a multiple of 0.05 by its hundredths digit, the same on
// both sides of zero: 0-2 down to the tenth, 3-7 to five hundredths, 8-9 up.
jet::Currency BetragRunden05(jet::Currency betrag);

// A foreign-currency amount in the main currency: wert x kurs / einheit, rounded
// to hundredths. Unchanged when `fremdwährung` is false; 0 when it cannot be
// computed (a unit of 0, an overflow).
jet::Currency BetragUmrechnen(jet::Currency wert, bool fremdwährung, double einheit, double kurs);

// A value computed in floating point rounded once to `dezimalstellen` (0 to 4)
// half away from zero, as formatting it with a number format of that many
// decimals and reading it back does; beyond the currency's range it throws as
// jet::Currency::fromDouble does.
jet::Currency GeldAusDouble(double wert, int dezimalstellen);

// The number of decimals of a number format such as "##,###,##0.00;-##0.00";
// `vorgabe` when the format is empty.
int FormatDezimalstellen(const QString& format, int vorgabe);

} // namespace zarfin
