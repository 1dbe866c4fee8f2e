// The master list of the master-data window: its query from the F3 search, the
// grid's filter row and the full text, opening it with the fall-back to key
// order, the position search, and the three panel settings per kind.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <optional>

namespace zarfin {
namespace grid {
struct ColumnSet;
}
namespace jet {
class Database;
}

struct StammlistenBedingungen {
    QString suchsql;    // the F3 search, without WHERE
    QString FilterText; // the filter row
    QString Volltext;   // the full-text criterion (SuchkriteriumAusEingabe)
};

// BasisSQL, " WHERE " and the non-empty parts joined by " AND ", each in
// parentheses so that an OR inside one stays inside it, then the ORDER BY
// (SortierteAbfrage over the grid's columns). An empty part is left out.
QString StammlistenSQL(const QString& BasisSQL, const StammlistenBedingungen& bedingungen,
                       const grid::ColumnSet& spalten, const QString& SortierFeld, const QString& SortierRichtung);

// What the window's status band tells of the F3 search and the filter row,
// which narrow the list and so the full-text search; empty when neither is on.
QString StammlistenFilterHinweis(const StammlistenBedingungen& bedingungen);

// Opens `sql` as a dynaset with the lock mode SperrModus and counts it. When it
// fails: "Fehler bei der Datenermittlung!" with number and text, then BasisSQL
// in key order. `ersatz` tells which of the two was opened.
jet::Recordset StammlisteÖffnen(jet::Database& db, const QString& sql, const QString& BasisSQL,
                                const QString& Schlüsselfeld, bool* ersatz = nullptr);

// The condition the position search finds a key with: a Text key compares
// with the quoted text, any other key only with a number. No value when the
// text cannot be a key of that type.
std::optional<QString> PositionsBedingung(const QString& Schlüsselfeld, int feldTyp, const QString& text);

// Moves `satz` to its first record whose key equals `text`; false, with the
// record left where it was, when the text is no key of the field's type or
// nothing matches.
bool PositionSuchen(jet::Recordset& satz, const QString& Schlüsselfeld, const QString& text);

// The text blocks offered by F5 in combo 1 (payment, "A"), 2 (shipping, "V")
// or 5 (warning, "W"): the condition, empty for another combo, and the blocks.
QString TextbausteinBedingung(int combo);
inline const QString TextbausteinBasisSQL = QStringLiteral("SELECT * FROM Textbausteine");
jet::Recordset TextbausteineÖffnen(jet::Database& db, const QString& bedingung);
// The rows such a combo lists: the texts of its kind, in the blocks' order.
QString TextbausteinListeSQL(int combo);

// The criterion of the input help: the field's values that begin with `anfang`.
QString EingabehilfeKriterium(const QString& feld, const QString& anfang);

// The panel settings of a kind, company settings "MaskeSuchlisteAnzeige",
// "MaskeSuchlisteBreite" and "MaskeSuchlisteMitVolltextsuche" with the kind's code.
struct SuchlistenEinstellungen {
    int Anzeige = 0;    // above 1 the list and the search boxes are hidden
    float Breite = 0;   // percent of the window width
    bool MitVolltextsuche = true;
};
SuchlistenEinstellungen SuchlistenEinstellungenLesen(int art);
void SuchlistenEinstellungenSchreiben(int art, const SuchlistenEinstellungen& e);

// The width the panel is laid out with: outside 5 to 70 it is 30.
float SuchlistenBreiteWirksam(float breite);

} // namespace zarfin
