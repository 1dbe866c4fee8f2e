// Small lookups in the company database and the choice of another company
// database to copy settings or texts from.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

// The article's Suchname; "" for no such article or no Suchname. Moves ArtikelSatz.
QString ArtikelSuchname(const QString& nummer);

// The distinct values of a text field of Kontakte that hold more than blanks,
// as the choice lists of the contact journal offer them.
QStringList KontakteAuswahlWerte(const QString& feld);

// Watermark pictures assigned to the copies of a report: modus 0 counts them,
// modus 1 deletes them (and gives 0).
int WasserzeichenZuweisungen(int modus, const QString& reportdatei);

// Lets the user choose another company database; `was` names what is to be
// imported ("Formulartexte", ...). "" when cancelled or when the open database
// was chosen (the user is told why).
QString ImportDatenbankWählen(const QString& was);

} // namespace zarfin
