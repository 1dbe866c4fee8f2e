// The buyer of an e-invoice from the customer's free address lines: the name
// on line 2 after a salutation ("Firma", "Herrn", "Frau") or an empty line 1,
// else on line 1; the street lines between the name and the postcode line;
// postcode, city and country from that line. An alternative customer-field
// mapping may replace each part. Written as the element ram:BuyerTradeParty
// that the writer places behind the seller.
#pragma once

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

// The country of a postcode line or a mapped value: "DE" before a leading
// digit; a letter prefix with "-" by the postal prefixes ("D-" DE, "A-" AT,
// "CH-" CH, ...; an ISO code stands for itself); otherwise the first two
// characters as they stand.
QString LandAusText(const QString& Text);
// True for an ISO 3166 alpha-2 code (upper case).
bool IsoLandcode(const QString& Land);

// The element; the e-mail address only in "2.1 XRECHNUNG 3.0".
QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Version);

} // namespace zarfin
