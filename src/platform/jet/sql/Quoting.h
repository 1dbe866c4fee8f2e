// The one way values from users, files or records enter Jet SQL text.
// Build statements with these (or with bound parameters), never by pasting:
//   "SELECT * FROM Kunden WHERE OPKontoNr = " + quoted(nummer)
//   "... WHERE Suchname LIKE " + quoted(likeLiteral(eingabe) + "*")
//   "... WHERE Vorgangsdatum >= " + dateLiteral(von)
#pragma once

#include <QString>

class QDate;
class QDateTime;

namespace zarfin::jet::sql {

// A Jet string literal: 'O''Reilly' (apostrophes doubled, enclosed in ').
QString quoted(const QString& value);

// Escapes the LIKE wildcards of a value so that it matches itself:
// * ? # [ become [*] [?] [#] [[]. Quote the result with quoted().
QString likeLiteral(const QString& value);

// A Jet date literal #mm-dd-yyyy#, with " hh:mm:ss" when the time is not midnight.
QString dateLiteral(const QDate& date);
QString dateLiteral(const QDateTime& dateTime);

} // namespace zarfin::jet::sql
