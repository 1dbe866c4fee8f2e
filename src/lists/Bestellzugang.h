// Receipts from a purchase order: every article line of an unposted order "B"
// becomes an unposted receipt, the ordered value goes into the article's running
// purchase figures (`GesamtEKWert`, `GesamtEKStück`, `EKMittel`, with the switch
// also `EK`), and the order is marked posted, all in one transaction.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>

namespace zarfin {

// The orders offered: base statement and fixed condition of the selection list.
QString BestellzugangSQL();
QString BestellzugangBedingung();
// The unposted orders (statement WHERE condition) as a dynaset; throws JetError.
jet::Recordset OffeneBestellungenÖffnen();
inline const QString KeineBestellungenMeldung =
    QStringLiteral("Es wurden keine einzufügenden Bestellungen ermittelt, die noch nicht verbucht wurden!");

// The statement of the order's lines that become receipts.
QString BestellzeilenSQL(qint64 vorgangNummer, bool mitLiefermenge);

struct Bestellzugang {
    int eingefügt = 0;
    int falscheArtikelNr = 0;
    bool fehlgeschlagen = false; // everything rolled back
    QString meldung;             // what the user is told
};

// Takes the order over with the company switches `BestellungMitLiefermengeAktiv`,
// `BestellungMitEKAktiv` and `BruttoModus`. Any failure rolls back the receipts,
// the article figures and the order's mark.
Bestellzugang ZugangAusBestellung(qint64 vorgangNummer);

} // namespace zarfin
