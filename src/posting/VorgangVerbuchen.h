// Posting of transactions into stock, revenue, serial numbers, the customer's
// open amount and the invoice journal, and its reversal. One call is one
// database transaction: a failure anywhere rolls back every transaction of it.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/log/Ergebnis.h"

#include <QByteArray>
#include <vector>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// Posts (or with `Storno` reverses) the transactions of `VorgangSatz` named by
// the bookmarks of `Auswahl`, in that order, or every record when `Auswahl` is
// empty. Works on a clone, so the caller's current record stays. A reversal
// hands back the payment sum and export flag of the journal row it takes back;
// a posting writes them into the journal row. A failure leaves the database as
// it was before the call; it is logged and shown in the routine's own message
// box, so a caller only tests the result (never shows it again) and carries on
// only after Erledigt.
Ergebnis VorgangVerbuchen(jet::Recordset& VorgangSatz, const std::vector<QByteArray>& Auswahl,
                      bool MitVerbuchtenZeilen, bool Storno, jet::Currency& RgBuchZahlung, bool& RgBuchExport);

} // namespace zarfin
