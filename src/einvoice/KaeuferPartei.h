// The buyer of an e-invoice: the address the printed page is addressed to, the
// transaction's alternative invoice address where it holds one, else the
// customer's free address lines, read by the address rule (core/Anschrift.h); a
// postcode line that names no country lies in the seller's (Germany while the
// seller has none) where he writes such postcodes, an address without one names
// no country. An alternative customer-field mapping may replace each part of the
// customer's address; the invoice address stands as typed in the transaction.
// Written as the element ram:BuyerTradeParty that the writer places behind the seller.
#pragma once

#include "core/Anschrift.h"

#include <QByteArray>
#include <QString>

namespace zarfin {

class Feldwerte;

struct Käuferanschrift {
    // Adresse2 joins further street lines with ", ".
    QString Name, Adresse1, Adresse2, PLZ, Ort, Land;
    // Read from the transaction's alternative invoice address.
    bool AusRechnungsanschrift = false;
    // A postcode line naming no country whose postcode the seller's country
    // does not write ("1010 Wien" for a German seller): no country read.
    bool FremdePostleitzahl = false;
    // "Name:…;Adresse1:…;Adresse2:…;Land:…;PLZ:…;Ort:…", values unconverted.
    QString Zusammenfassung() const;
};

// The address parts of the invoice address `Rechnungsanschrift` (the
// transaction's field) where it is not blank, else of the customer (empty
// parts for an empty record).
Käuferanschrift KäuferanschriftErmitteln(const Feldwerte& Kunde, const QString& Rechnungsanschrift);

// The element; the e-mail address only in "2.1 XRECHNUNG 3.0".
QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Rechnungsanschrift,
                                        const QString& Version);

} // namespace zarfin
