// The buyer of an e-invoice from the customer's free address lines, read by the
// address rule (core/Anschrift.h); a postcode line that names no country lies in
// the seller's (Germany while the seller has none), an address without one names
// no country. An alternative customer-field mapping may replace each part.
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
    // "Name:…;Adresse1:…;Adresse2:…;Land:…;PLZ:…;Ort:…", values unconverted.
    QString Zusammenfassung() const;
};

// The address parts of the customer (empty parts for an empty record).
Käuferanschrift KäuferanschriftErmitteln(const Feldwerte& Kunde);

// The element; the e-mail address only in "2.1 XRECHNUNG 3.0".
QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Version);

} // namespace zarfin
