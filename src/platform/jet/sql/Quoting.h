// The one way values, names and file paths from users, files, layouts or
// records enter Jet SQL text. Build statements with these (or with bound
// parameters), never by pasting:
//   "SELECT * FROM Kunden WHERE OPKontoNr = " + quoted(nummer)
//   "... WHERE Suchname LIKE " + quoted(likeLiteral(eingabe) + "*")
//   "... WHERE Vorgangsdatum >= " + dateLiteral(von)
//   "SELECT " + name(feld) + " FROM " + name(tabelle)
//   "INSERT INTO Einstellungen SELECT * FROM Einstellungen " + inFile(pfad)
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

// A table or field name in brackets: [Lfd Nr]. Jet itself cannot bracket a
// "]"; we write it doubled ([Preis]]alt] for "Preis]alt"), which our translator
// reads back as one "]", so such a name still works.
QString name(const QString& name);

// The source of another database file: IN 'C:\Daten\ALT.MDB', apostrophes in
// the path doubled like in any Jet string.
QString inFile(const QString& path);

} // namespace zarfin::jet::sql
