// An address from free address lines: the name on line 2 after a salutation
// ("Firma", "Hr.", "Frau Dr. med.") or an empty line 1, else on line 1; the
// street lines between the name and the postcode line, which begins with the
// postcode (or a postal prefix and "-" or, in capitals, a blank: "A 1010 Wien"),
// or, above a country line, may end with it ("London SW1A 1AA"); the lines
// below the postcode line that name no country ("z. Hd. Herrn Meier",
// "Einkauf"); the postcode as its country writes it ("1012 LG", "00-950",
// "SW1A 1AA") and the city from that line, the country from a line below it
// or the prefix; a postcode line without either lies in the sender's country
// where that country writes such postcodes; an address without a postcode
// line ("Wien" alone), or whose postcode the sender's country does not write
// ("1010 Wien" for a German sender), names no country the rule can read. The
// e-invoice's buyer and the parcel-service file read addresses by this one rule.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace zarfin {

struct Anschrift {
    // Adresse2 joins further street lines with ", ".
    QString Name, Adresse1, Adresse2, PLZ, Ort, Land;
    // A postcode line that names no country: the address lies in the sender's.
    bool OhneLand = false;
    // The numbers (from 1) of the postcode line and the country line; 0 for none.
    int PlzZeile = 0, LandZeile = 0;
};

// The parts of the address lines 1 to 5 (empty parts and no country for empty lines).
Anschrift AnschriftAusZeilen(const std::array<QString, 5>& Zeilen);
// The same for an address typed as one text, a line each (CR LF, CR or LF), of any length.
Anschrift AnschriftAusText(const QString& Text);

// The country of the address: its own, else, for a postcode line that names
// none, the seller's as the e-invoice settings name it, Germany while they name
// none, where that country writes postcodes as this one is written (five
// digits for Germany); empty where the rule reads no country, and where the
// address names a country that does not write its postcode so ("D-8033").
QString AnschriftLand(const Anschrift& a);

// A postcode line's parts: the postal prefix, the country, the postcode and the city.
struct Postleitzahlzeile {
    QString Präfix, Land, PLZ, Ort;
};
// A postcode or a city behind its postcode as one value ("D-20095", "20095
// Hamburg"), read as the country `Land` writes postcodes; none without a digit.
std::optional<Postleitzahlzeile> PostleitzahlwertLesen(const QString& Wert, const QString& Land);

// The ISO code a text names as a country: a postal prefix before "-" and the
// postcode ("D-10115" DE, "A-1010" AT, "GB-SW1A 1AA" GB; an ISO code stands for
// itself) or in capitals before a blank and the postcode ("PL 00-950"), or the
// whole text as a postal letter ("D"), an ISO code in any case or a country's
// name in German, English or its own language ("Frankreich", "Großbritannien",
// "France", "Polska"). Empty for a text that names no country ("10115 Berlin", "Wien").
QString LandAusText(const QString& Text);
// True for an ISO 3166 alpha-2 code (upper case).
bool IsoLandcode(const QString& Land);

} // namespace zarfin
