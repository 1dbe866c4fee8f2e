// The buyer of an e-invoice from the customer's free address lines: the name
// on line 2 after a salutation ("Firma", "Hr.", "Frau") or an empty line 1,
// else on line 1; the street lines between the name and the postcode line,
// which begins with the postcode (or a postal prefix and "-"); postcode and city
// from that line, the country from its prefix or a line below it, else the
// seller's (Germany while the seller has none). An alternative customer-field
// mapping may replace each part.
// Written as the element ram:BuyerTradeParty that the writer places behind the seller.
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

// The ISO code a text names as a country: a postal prefix before "-" and the
// postcode ("D-10115" DE, "A-1010" AT, "CH-8001" CH; an ISO code stands for
// itself), or the whole text as a postal letter ("D"), an ISO code in any case
// or a country's name in its own language or English ("Österreich", "France").
// Empty for a text that names no country ("10115 Berlin", "Frankreich").
QString LandAusText(const QString& Text);
// True for an ISO 3166 alpha-2 code (upper case).
bool IsoLandcode(const QString& Land);

// The element; the e-mail address only in "2.1 XRECHNUNG 3.0".
QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Version);

} // namespace zarfin
