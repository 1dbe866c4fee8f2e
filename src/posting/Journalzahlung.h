// A payment booked on the journal row under the cursor of the invoice list:
// no payment row, Rest lowered and Zahlung raised by the amount, the
// customer's OPBetrag lowered by it in the main currency, credit notes
// included (their amount is negative), the row and the customer in one transaction.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"

#include <QString>

namespace zarfin {

struct JournalzahlungErgebnis {
    bool gebucht = false;
    // The box for the user when not booked: the failing step, number and text.
    QString meldung;
};

// `zeile` stands on the journal row (the list's recordset, maybe in an edit
// with bound inputs already set); it is saved with them. On failure neither
// the row nor the customer changed.
JournalzahlungErgebnis JournalzahlungBuchen(jet::Recordset& zeile, jet::Currency betrag);

} // namespace zarfin
