// The four choosers of the mail and file-name inputs: two popups that return a
// placeholder to insert, and two selection lists that return an e-mail address
// or a mail body and subject. Each hands its text back; the caller puts it in.
#pragma once

#include <QString>

class QFont;

namespace zarfin {
namespace jet {
class Recordset;
}

// Popup "Stammdaten-Variable einfügen" over the fields of `satz` (none when
// null), of KundenSatz with `mitKunde`, and the date variables with `mitDatum`.
// Ergebnis: the chosen placeholder, or empty.
void StammdatenVariableEinfuegen(const jet::Recordset* satz, bool mitKunde, QString& Ergebnis, bool nurTextfelder,
                                 bool mitDatum, bool ohneSatz);

// Popup "Allgemeine Variable einfügen": the report date and the form texts.
void AllgemeineVariableEinfuegen(QString& Ergebnis);

// The selection list of the accounts with an e-mail address; Ergebnis: the
// chosen address, or empty.
void EMailAdressenAuswaehlen(const QFont& schrift, QString& Ergebnis);

// The selection list of the e-mail text blocks. Writes Text and Betreff only
// from a chosen block; the caller passes them empty and tests Text.
void EMailTextbausteinAuswaehlen(const QFont& schrift, QString& Text, QString& Betreff);

} // namespace zarfin
