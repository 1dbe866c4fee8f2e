// The checks of a transaction's customer before it is printed: delivery block,
// credit limit (open amount plus this transaction) and dunning level, with
// the customer's address and search name for the print dialog.
#pragma once

#include "platform/jet/Currency.h"
#include "transactions/Betragsrundung.h"

#include <QString>

namespace zarfin {

struct DruckKunde {
    bool Abbrechen = false;
    bool Gefunden = false;
    QString BTX; // the e-mail address the dialog proposes
    QString Suchname;
};

// `Brutto` counts towards the open amount unless the transaction is posted,
// converted at the document's rate `Kurs` (the open amount and the limit are in
// the main currency); `BruttoText` is the gross total as the header shows it;
// `Betragsformat` formats the customer's amounts. A customer that is not found
// is no error.
DruckKunde DruckKundenprüfung(const QString& KundenNr, jet::Currency Brutto, const QString& BruttoText,
                              bool Verbucht, const QString& Betragsformat, const Belegkurs& Kurs);

} // namespace zarfin
