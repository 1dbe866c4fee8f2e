// Rounding and conversion of amounts as documents and postings need them.
// All amounts are jet::Currency (four decimals); doubles appear only where a
// percentage or a rate enters, and such a result is rounded once.
#pragma once

#include "platform/jet/Currency.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace zarfin {

// The amount rounded to a multiple of 0.05 by its hundredths digit, the same on
// both sides of zero: 0-2 down to the tenth, 3-7 to five hundredths, 8-9 up.
jet::Currency BetragRunden05(jet::Currency betrag);

// A foreign-currency amount in the main currency: wert x kurs / einheit, rounded
// to hundredths. Unchanged when `fremdwährung` is false; 0 when it cannot be
// computed (a unit of 0, an overflow).
jet::Currency BetragUmrechnen(jet::Currency wert, bool fremdwährung, double einheit, double kurs);

// The rate a stored document or journal row carries in its fields Währung,
// Währungseinheit and Währungkurs. Foreign when Währung names another currency
// than the main one (an empty one counts as the main currency); a unit or rate
// of 0 counts as 1, as posting takes them.
struct Belegkurs {
    bool fremd = false;
    double einheit = 1;
    double kurs = 1;
    // The document's amount in the main currency, as posting converts it.
    jet::Currency inHauptwährung(jet::Currency betrag) const { return BetragUmrechnen(betrag, fremd, einheit, kurs); }
    // An amount of the main currency in the document's, rounded to hundredths
    // as the other way; 0 when it cannot be computed.
    jet::Currency inBelegwährung(jet::Currency hauptbetrag) const;
};
Belegkurs BelegkursAus(const QVariant& währung, const QVariant& einheit, const QVariant& kurs,
                       const QString& hauptwährung);
// The rate of a row read with its fields Währung, Währungseinheit and
// Währungkurs, against the company's main currency.
Belegkurs BelegkursAus(const std::function<QVariant(const QString&)>& feld);

// How a sum in the main currency names it: "€" for EUR, else its code.
QString HauptwährungZeichen();

// A value computed in floating point rounded once to `dezimalstellen` (0 to 4)
// half away from zero, as formatting it with a number format of that many
// decimals and reading it back does; beyond the currency's range it throws as
// jet::Currency::fromDouble does.
jet::Currency GeldAusDouble(double wert, int dezimalstellen);

// The number of decimals of a number format such as "##,###,##0.00;-##0.00";
// `vorgabe` when the format is empty.
int FormatDezimalstellen(const QString& format, int vorgabe);

} // namespace zarfin
