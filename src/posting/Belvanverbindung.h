// The bookkeeping link: Belvan's person accounts attached to the company file
// as its customer table `Kunden`, the local customers kept as `Kunden_Alt`,
// and the link removed again. Each change runs in one transaction, so a
// failure leaves the file as it was; the company database is opened anew
// afterwards with the structure check forced.
#pragma once

#include "platform/log/Ergebnis.h"

#include <QString>

namespace zarfin {

// The attached customer table's connect string, empty while not linked.
QString BelvanConnect();

// Attaches `Personenkonten` of `pfad` (which exists; the caller asked) and
// stores the export folder and file name. A table locked elsewhere is tried
// three times; any failure undoes the change and reopens the database.
Ergebnis BelvanVerbinden(const QString& pfad, const QString& exportDatei);

// Drops the attachment, restores the local customers and their relation
// (asking about special prices without a customer) and reopens the database.
// Stops at the first failure, leaving the link as it was.
Ergebnis BelvanTrennen();

inline const QString kPersonenkontenFehlen = QStringLiteral(
    "Die Tabelle Personenkonten konnte nicht geöffnet werden!\rEs ist daher keine Verbindung möglich!\r\r"
    "Falls die OP-Version noch nicht als Ergänzung installiert wurde,\rsollte diese zuerst installiert werden.");

} // namespace zarfin
