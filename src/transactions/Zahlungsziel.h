// When a document is due: the one rule its print, its e-invoice and its row in
// the invoice journal (and so the payments, the dunning and the exports) share.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace zarfin {

// The days from the document date to the due date: the document's own
// `VorgabeFaelligTage` above 0, else its customer's, else the company's
// "VorgabeFälligTage:" rounded to a whole number (halves to even); at least 1.
int Zahlungsziel(const QVariant& vorgangTage, const QVariant& kundenTage);
// The `VorgabeFaelligTage` of the customer with this number; Null where there
// is none or it cannot be read (logged).
QVariant KundenZahlungsziel(const QString& kundenNr);
// The document date (a date or a date and time) plus the days; invalid without a date.
QDate Fälligkeitsdatum(const QVariant& vorgangsDatum, int zahlungsziel);

} // namespace zarfin
