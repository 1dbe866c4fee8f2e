// The parcel-service file: after printer output, one ";"-separated line per
// transaction with the consignee's address from the customer record. Lines are
// appended under a lock, so a file that cannot be read never loses its
// earlier lines; the header starts a file that does not exist yet.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

namespace jet {
class Recordset;
}

inline const QString DPDKopfzeile =
    QStringLiteral("Paketart;Adresse1;Adresse2;Adresse3;Adresse4;Country;PLZ;Ort;Paketanzahl;Identnr;Telefon;EMail");

// Country, postcode and town of an address's fifth line, read by the address
// rule ("A-1010 Wien", "NL-1012 AB Amsterdam", "GB SW1A 1AA London"); a line that
// begins with the postcode lies in Germany. None where the parcel service could
// not route by it: no postcode, or a prefix that names no country.
struct DPDOrt {
    QString Country, PLZ, Ort;
};
std::optional<DPDOrt> DPDOrtZerlegen(const QString& Zeile5);

// Appends the line of the transaction `Vorgang` stands on, when DPDAusgabe is on.
void DPDDateiSchreiben(const jet::Recordset& Vorgang);

// The dialog's choices stored under the print context DPDKontext.
void DPDVorgabenSpeichern();

} // namespace zarfin
