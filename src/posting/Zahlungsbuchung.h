// Booking entered payments against the invoice journal and reversing a booked
// one. A payment raises the journal row's Zahlung, recomputes its Rest and
// lowers the customer's OPBetrag; each row and each reversal is one transaction.
// The rows of one booking nest in an outer transaction.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"
#include "posting/Zahlungserfassung.h"

#include <QDate>
#include <QString>

namespace zarfin {

struct ZahlungsbuchungErgebnis {
    int gebucht = 0;
    int fehler = 0;
    // The closing box; empty when no row was booked or failed.
    QString meldung() const;
};

// Books every row with a payment, each in a transaction of its own: a failed
// row is rolled back and counted, the others stay booked. An empty remark
// gives the fixed texts of full and write-off bookings. Throws when the
// booking as a whole cannot be written: then no row is booked.
ZahlungsbuchungErgebnis ZahlungenBuchen(const Zahlungseinträge& zeilen, const QDate& Zahlungsdatum,
                                        const QString& Bemerkung);

// Deletes a booked payment and reverses its effect on journal and customer in
// one transaction. False when anything failed: then nothing changed.
bool ZahlungLöschen(qint64 ZahlungNr);

// How far a payment that moves a journal row's Rest from `vorher` to
// `nachher` lowers the customer's OPBetrag, which posting keeps in the main
// currency: both rests converted with the row's own rate, so that paying in
// full takes off what posting put on, to the cent.
jet::Currency OffenerPostenMinderung(const jet::Recordset& journalzeile, jet::Currency vorher, jet::Currency nachher);

inline const QString kRückbuchungFehler = QStringLiteral("Fehler bei der Rückbuchung der Zahlung!");

} // namespace zarfin
