// The parcel-service file: after printer output, one ";"-separated line per
// transaction with the consignee's address from the customer record. Lines are
// appended under a lock, so a file that cannot be read never loses its
// earlier lines; the header starts a file that does not exist yet.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

namespace jet {
class Recordset;
}

inline const QString DPDKopfzeile =
    QStringLiteral("Paketart;Adresse1;Adresse2;Adresse3;Adresse4;Country;PLZ;Ort;Paketanzahl;Identnr;Telefon;EMail");

// Country, postcode and town of the address lines 1 to 5, read by the rule the
// e-invoice's buyer is read by (core/Anschrift.h): the postcode line in any line,
// its country by a postal prefix ("A-1010 Wien", "GB SW1A 1AA London") or a
// line below it ("Österreich"), a postcode line without either in the sender's
// country; `Adressen` are the other lines in their order, at most four. None
// where the parcel service could not route by it: no postcode line ("Wien"
// alone), or a country the rule cannot read ("XY-1234 Irgendwo").
struct DPDOrt {
    QString Country, PLZ, Ort;
    QStringList Adressen;
};
std::optional<DPDOrt> DPDOrtLesen(const std::array<QString, 5>& Zeilen);

// Appends the line of the transaction `Vorgang` stands on, when DPDAusgabe is on.
void DPDDateiSchreiben(const jet::Recordset& Vorgang);

// The dialog's choices stored under the print context DPDKontext.
void DPDVorgabenSpeichern();

} // namespace zarfin
