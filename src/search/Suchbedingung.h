// The conditions the search dialog builds from what the user entered: a text in
// one field or all fields, value ranges per field, or the SQL builder's
// criteria. Every typed value enters the SQL through the quoting helper; the
// free SQL text is the user's own and is only checked to be a condition.
#pragma once

#include "core/Suchkriterien.h"

#include <QList>
#include <QString>
#include <optional>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// A field of the searched recordset that comes from a table: "Artikel.Suchname"
// and the engine's type code.
struct SuchFeld {
    QString Eintrag;      // "Tabelle.Feld", as the condition names it
    int Typ = 0;
    QString Beschriftung; // what the user reads ("Kunden-Nr")
};

// The fields of `satz` with a base table and base field, in field order, with
// their German captions.
QList<SuchFeld> SuchFelder(const jet::Recordset& satz);

// "Artikel.Suchname" -> "Artikel.[Suchname]"; without "." the whole entry in brackets.
QString BezugGeklammert(const QString& eintrag);

// One row of the range grid.
struct VonBisZeile {
    QString Eintrag;
    int Typ = 0;
    QString Von;
    QString Bis;
    QString Beschriftung; // what messages name the field by; the entry when empty
};

// What the user is told about a value typed for a field of type `typ`, named
// by `feld`: a number field takes only what the one rule of typed numbers reads
// ("1.000", "2,5"; not "0.125", "1e3" or "abc"), a date field only a date. None
// when the value fits; every other field takes any value.
std::optional<QString> SuchwertAblehnung(const QString& feld, int typ, const QString& wert);

// The result of the dialog's OK in the form of the search state. SuchArt -1:
// nothing was entered.
SuchZustand VolltextSuche(const QString& suchtext, const QStringList& einträge, const QString& gewählt, bool alleFelder);
// A range value its row's field cannot take gives no condition: its row, Von
// or Bis, and the refusal naming field and value.
struct VonBisErgebnis {
    SuchZustand zustand;
    qsizetype zeile = -1;
    bool von = true;
    QString fehler;
};
VonBisErgebnis VonBisSuche(const QList<VonBisZeile>& zeilen);
SuchZustand SqlSuche(const QString& sqlText);

// The range text of a range search split back per row: row k gets piece k
// ("Von;Bis"); a missing or empty piece gives two empty cells.
QList<QPair<QString, QString>> VonBisWerte(const QString& suchwert, int zeilen);

// A typed date under the locale's rules; none when it is no date.
std::optional<QDate> DatumAusEingabe(const QString& text);

// The SQL builder: the criterion "Artikel.[Preis] >= 10" for a field, relation
// and typed term (none for a term SuchwertAblehnung refuses), and the SQL text
// with the criterion joined by "Und", "Oder" or "Nicht" ("" replaces the text).
std::optional<QString> SqlKriterium(const QString& eintrag, int typ, const QString& relation, const QString& term);
QString SqlKriteriumAnfügen(const QString& sqlText, const QString& kriterium, const QString& verknüpfung);

// A condition the user wrote (SQL tab, saved query): none when it may run as
// the WHERE condition of a query, else the German message why not. Statements
// that write or change the database, and several statements, are refused.
std::optional<QString> BenutzerBedingungPrüfen(const QString& bedingung);

} // namespace zarfin
