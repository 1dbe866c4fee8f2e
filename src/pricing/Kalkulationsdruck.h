// What the print of the calculation sheet hands the report engine: the
// transaction's header and customer fields as "Vorgang." and "Kunden."
// variables, the results per kind as "Ergebnis." variables, and the line
// table as the list rows with the lines grid's captions as field names.
#pragma once

#include "reports/DatenfeldDefinieren.h"
#include "reports/ReportAusgeben.h"

#include <QStringList>
#include <array>

namespace zarfin {

class Blattrechnung;

// The captions of the lines grid (columns 0 to 8) and of the kind grid (0 to 6).
const QStringList& Blattüberschriften();
const QStringList& Artüberschriften();

// The fields of the current row of `satz` (every field empty at its end) as
// variables `präfix` + "." + field name, appended to `variablen`.
void SatzVariablenAnfügen(AusgabeVariablen& variablen, const QString& präfix, const jet::Recordset& satz);

// The seven variables per kind n = 1 to 4 ("Ergebnis.Kalkulationsart1" ...).
void ErgebnisVariablenAnfügen(AusgabeVariablen& variablen, const Blattrechnung& blatt);

// All variables of the print, from position 1: header, customer, results.
AusgabeVariablen KalkulationsVariablen(qint32 vorgangNr, const Blattrechnung& blatt);

// The line table as the report's list rows; `formate` are the entries of ZahlenFormate.
ReportGrid KalkulationsReportGrid(const Blattrechnung& blatt, const std::array<QString, 7>& formate);

} // namespace zarfin
