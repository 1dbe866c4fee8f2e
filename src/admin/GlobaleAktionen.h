// Global delete and global change: one DELETE or UPDATE over the rows of any
// table that match a condition the user writes, after a preview with its count.
// Table names come from the file's own list; the condition and the assignments
// are SQL the user writes on purpose and run as written.
#pragma once

#include "platform/jet/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin {

namespace jet {
class Database;
}

// The tables of the file in its own order, without system tables; attached
// and hidden tables are listed like any other.
QStringList GlobaleTabellen(const jet::Database& db);

// "SELECT * FROM " + table, with " WHERE " + condition when there is one.
QString VoranzeigeAbfrage(const QString& tabelle, const QString& bedingung);

// The preview of one table and condition. A condition the engine refuses
// gives the message and the whole table, with `bedingung` emptied: the
// action must then stay off until a condition previews without error.
struct Voranzeigedaten {
    jet::Recordset satz;       // read-only, on its first row; closed when even the table failed
    qint64 anzahl = 0;         // exact
    QString bedingung;         // the condition that holds for the action
    QString fehler;            // the message to show; empty on success
    bool bedingungGilt = true; // false when the typed condition was refused
};
Voranzeigedaten VoranzeigeÖffnen(jet::Database& db, const QString& tabelle, const QString& bedingung);

enum class GlobaleArt { Löschen, Ändern };

// The grid caption: "Voranzeige der zu löschenden Daten  Anzahl: " + count.
QString VoranzeigeTitel(GlobaleArt art, qint64 anzahl);
// The question before the statement runs.
QString GlobaleFrage(GlobaleArt art, const QString& tabelle, qint64 anzahl);

// "DELETE * FROM table [WHERE condition]".
QString LöschAnweisung(const QString& tabelle, const QString& bedingung);
// "UPDATE table SET assignments [WHERE condition]".
QString ÄnderungAnweisung(const QString& tabelle, const QString& zuweisungen, const QString& bedingung);

// Runs one action statement that fails as a whole: no row is touched when one
// of them is held in an edit by another workstation or the engine refuses it.
// The message "Fehler bei der Durchführung der Aktionsabfrage!" with "Nr: " and
// "Beschreibung: " on failure, none on success.
std::optional<QString> AktionsabfrageAusführen(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                                const QString& anweisung);

// Appends "feld = wert" to the assignment list, after ", " and CR LF when it is not empty.
QString ZuweisungAnfügen(const QString& zuweisungen, const QString& feld, const QString& wert);

// A field of the table with its engine type (jet::dbText, jet::dbDate, ...).
struct Feld {
    QString name;
    int typ = 0;
};
// The table's fields in the order of its definition; none when it cannot be read.
QList<Feld> Tabellenfelder(jet::Database& db, const QString& tabelle);

// How a value given to a field is read, and what the statement then holds.
// A text field takes an expression only when it uses a field, a function, a
// quoted text, a #date# or Null and the engine reads it; anything else, bare
// arithmetic such as 030-123456 too, is a text and goes quoted. A number, date
// or Yes/No field takes a German number, date or Ja/Nein as the grid and the
// inputs read it ("1.000" is a thousand, "1.2" a date of this year), a number
// by the one rule of typed numbers alone ("12.5", "0.125" and "1e3" are none);
// a number field also an expression, a date or Yes/No field an expression that
// uses what makes one for a text field (a bare number such as 2026 is no
// date). Anything else is refused. A bare name
// of one of the row's fields may mean the field or the text, and the user is
// asked before the run.
enum class Wertart { Klartext, Ausdruck, Feldname, Unlesbar };
struct Feldwert {
    Wertart art = Wertart::Ausdruck;
    QString anweisung; // the value as the statement holds it; empty when refused
};
Feldwert WertFürFeld(jet::Database& db, const QString& tabelle, const Feld& feld, const QString& wert,
                     const QList<Feld>& felder);

// The first assignment of a written list whose value the engine cannot read as
// the user meant it: a text without quotes, a German number or date, a value a
// field of its type cannot take. None when every value can be read; a number
// that a text field stores as written, and a number in the engine's syntax that
// has no German reading ("1234.56") for a number field, stay allowed: the list
// is the statement's SQL.
struct Wertfehler {
    Feld feld;
    QString wert;
    Feldwert gelesen;
};
std::optional<Wertfehler> ErsterWertfehler(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                           const QList<Feld>& felder);
// What the user is told about it before anything runs, naming field and value.
QString WertfehlerMeldung(const Wertfehler& fehler);

// The question about a bare field name given to a field: Yes takes the field, No the text.
QString FeldOderTextFrage(const QString& feldname);
// Asks about each bare field name given to one of `felder` and writes the
// answer into the list: [name] for the field, 'name' for the text. None when the user cancels.
std::optional<QString> FeldnamenKlären(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                       const QList<Feld>& felder);

// A field given the content of a field of another type (KreditLimit = [Versand]):
// each value of the rows the condition selects must be one the field takes, read
// as the grid reads it, and the statement converts the content with the engine's
// function of the field's type (CCur([Versand])), so that no text is stored as 0
// and no date field keeps a text; a value that function would store otherwise or
// not at all ("2.5" for a date, "(5)" for a number) is refused as well. The list
// with the conversions, or what the user is told before anything runs, naming
// both fields and the first value.
struct Feldübernahme {
    QString zuweisungen;
    QString fehler; // empty when every value fits
};
Feldübernahme FeldinhalteÜbernehmen(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                    const QString& zuweisungen, const QList<Feld>& felder);

// Assignment lists saved under a name as company settings "GlobalesÄndern-" + name.
inline const QString kGespeicherteAnweisungPräfix = QStringLiteral("GlobalesÄndern-");
struct GespeicherteAnweisung {
    QString name;
    QString anweisung;
};
QList<GespeicherteAnweisung> GespeicherteAnweisungenLesen(jet::Database& db);
// Replaces a statement saved under the same name. False when it could not be written.
bool AnweisungSpeichern(const QString& name, const QString& anweisung);

} // namespace zarfin
