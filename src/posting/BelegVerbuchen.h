// Posting a saved document value and reversing its posting, through
// VorgangVerbuchen: stock, revenue, serial numbers, the customer's open amount,
// the invoice journal and the posting lines, in one database transaction.
#pragma once

#include "platform/log/Ergebnis.h"
#include "transactions/Beleg.h"
#include "transactions/BelegSpeichern.h"

namespace zarfin {

// Posts the saved document, or with `Storno` reverses its posting (its posted
// lines included). The value then holds what is stored (Verbucht, the lines'
// ZeileVerbucht). A failure was reported and changed nothing; a document no
// longer stored fails with VorgangFehltText, logged, not shown. A reversal keeps
// the journal row's payment sum and export flag in `zahlung` and `exportiert`,
// for a posting that follows to take over. `MitVerbuchtenZeilen` posts lines
// already marked as posted too (lines put back after a reversal).
Ergebnis BelegVerbuchen(Beleg& beleg, bool Storno, jet::Currency* zahlung = nullptr, bool* exportiert = nullptr,
                        bool MitVerbuchtenZeilen = false);

// Saves the document (as BelegSpeichern) and posts it in one database
// transaction, so that a batch run never leaves a saved document unposted or
// a number drawn for nothing. A posting that fails (it was reported) counts as
// a failed save; after any failure nothing is stored and the value is as it was.
Belegspeicherung BelegSpeichernUndVerbuchen(Beleg& beleg, const Speicherangaben& angaben = AktuelleSpeicherangaben());

} // namespace zarfin
