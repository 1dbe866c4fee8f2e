// The conditions behind the entries of the panel's three choice lists, by list
// kind, list number (0 to 2) and selected index ("Alle" at 0 adds none). A
// "Hitliste" entry also names the sort field it calls for.
#pragma once

#include <QDate>
#include <QString>

namespace zarfin {

struct Auswahlbedingung {
    QString bedingung;     // "" when the entry adds no condition
    QString hitlistenFeld; // "" when the entry names no sort field
};

// `eintrag` is the entry's text, which some conditions use (a Boolean field's
// name, a currency code); `heute` the computer's date. With
// `provisionMitAufträgen` the commission list's first list chooses the fixed
// condition instead (ProvisionsFestBedingung).
Auswahlbedingung AuswahlbedingungFür(int art, int liste, int index, const QString& eintrag, const QDate& heute,
                                     bool provisionMitAufträgen = false);

// The commission list's fixed condition by the first list's index under the
// company option: 0 invoices and credit notes, 1 orders; "" for any other index.
QString ProvisionsFestBedingung(int index);

// The serial-letter list's fixed condition while "Serien-Email" is ticked: only
// persons' accounts with an e-mail address; "" otherwise.
QString SerienEmailFestBedingung(bool serienEmail);

} // namespace zarfin
