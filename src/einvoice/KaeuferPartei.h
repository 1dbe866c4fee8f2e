// The buyer of an e-invoice from the customer's free address lines: the name
// on line 2 after a salutation ("Firma", "Hr.", "Frau Dr. med.") or an empty
// line 1, else on line 1; the street lines between the name and the postcode
// line, which begins with the postcode (or a postal prefix and "-" or, in
// capitals, a blank: "A 1010 Wien"), or, above a country line, may end with it
// ("London SW1A 1AA"), and the lines below the postcode line that name no
// country ("z. Hd. Herrn Meier", "Postfach 12 34"); the postcode as its country
// writes it ("1012 LG", "00-950", "SW1A 1AA") and the city from that line, the
// country from a line below it or the prefix, else the seller's (Germany while
// the seller has none). An alternative customer-field mapping may replace each part.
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
// postcode ("D-10115" DE, "A-1010" AT, "GB-SW1A 1AA" GB; an ISO code stands for
// itself) or in capitals before a blank and the postcode ("PL 00-950"), or the whole text as a postal letter ("D"), an ISO code in any case
// or a country's name in German, English or its own language ("Frankreich",
// "Großbritannien", "France", "Polska"). Empty for a text that names no country
// ("10115 Berlin", "Wien").
QString LandAusText(const QString& Text);
// True for an ISO 3166 alpha-2 code (upper case).
bool IsoLandcode(const QString& Land);

// The element; the e-mail address only in "2.1 XRECHNUNG 3.0".
QByteArray ZUGFeRDKaeuferParteiErzeugen(const Feldwerte& Kunde, const QString& Version);

} // namespace zarfin
