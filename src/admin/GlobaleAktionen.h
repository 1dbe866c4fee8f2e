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

// How a value given to a text field of `tabelle` is read. What the engine reads
// as an expression there (a quoted text, Null, a #date#, an expression over the
// row's fields, a [bracketed] field) stays as written; a bare name of one of the
// row's `felder` may mean the field or the text, and the user is asked before
// the run; anything else, a plain number too, is a text.
enum class Wertart { Text, Ausdruck, Feldname };
Wertart TextfeldWert(jet::Database& db, const QString& tabelle, const QString& wert, const QStringList& felder);

// A value for a text field as the engine reads it: a text goes quoted,
// apostrophes doubled; an expression and a bare field name stay as written.
QString Textwert(jet::Database& db, const QString& tabelle, const QString& wert, const QStringList& felder);

// The first assignment of a written list that gives one of `textfelder` a
// text without quotes, which the engine cannot read; none when every value
// can be read. A number stays allowed.
struct Textzuweisung {
    QString feld, wert;
};
std::optional<Textzuweisung> TextOhneAnführungszeichen(jet::Database& db, const QString& tabelle,
                                                   const QString& zuweisungen, const QStringList& textfelder,
                                                   const QStringList& felder);
// What the user is told about it before anything runs.
QString TextOhneAnführungszeichenMeldung(const Textzuweisung& zuweisung);

// The question about a bare field name given to a text field: Yes takes the field, No the text.
QString FeldOderTextFrage(const QString& feldname);
// Asks about each bare field name given to one of `textfelder` and writes the
// answer into the list: [name] for the field, 'name' for the text. None when the user cancels.
std::optional<QString> FeldnamenKlären(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                       const QStringList& textfelder, const QStringList& felder);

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
