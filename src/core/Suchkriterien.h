// Pieces of search conditions in Jet SQL, and the search state a list window
// keeps between searches.
#pragma once

#include "platform/jet/sql/Quoting.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

struct SuchZustand {
    std::int16_t SuchArt = 0;   // -2 cancelled, -1 switched off, 0 and above a kind of search
    std::int16_t Suchunterart = 0;
    QVariant Suchwert;          // the values entered last
    QString suchsql;            // the condition, without WHERE
    bool SuchVolltextForm = false;
};

// "#mm-dd-yyyy#", whatever the user's date format: the dialect's date literal
// under the program's name.
inline QString SqlDatum(const QDate& datum) { return jet::sql::dateLiteral(datum); }

// A field name from a layout, a control or a recordset fit for SQL: T.F ->
// T.[F]; a name that is more than letters, digits and "_" in brackets ("Lfd Nr"
// -> [Lfd Nr], T as well); a plain name unchanged. Brackets through the quoting
// helper, so a "]" in a name works too.
QString SqlNameKlammern(const QString& name);

// Switches the search off; SuchArt stays.
void SuchZustandLeeren(SuchZustand& zustand);

// The full-text condition (without WHERE) for the words typed into a search box:
// each word must occur in the text and memo fields of `satz` that come from a
// table, joined together. Words are separated by blanks, ";" and "|"; UND/AND
// and ODER/OR join the words on either side, left to right; a word searches for
// itself, apostrophes and wildcards included. Empty when no search word is given.
QString SuchkriteriumAusEingabe(const QString& eingabe, const jet::Recordset& satz);

// Moves `satz` to the next record whose field `feldname` begins with the typed
// character; `suchtext` is the grid's letter-search text between key presses.
// With ErweiterteBuchstabenSucheAktiv the typed characters accumulate. When
// nothing matches, the record current before stays current and `suchtext` is
// cleared.
void BuchstabenSuche(QChar zeichen, QString& suchtext, jet::Recordset& satz, const QString& feldname);

// The query that lists the values already stored in the field `datenfeld` of
// the table behind `satz`, for the F6 choice; empty when the field offers none
// (Boolean, picture, unknown field).
QString FeldwertAbfrage(const jet::Recordset& satz, const QString& datenfeld);

} // namespace zarfin
