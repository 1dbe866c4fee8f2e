// The selection list's logic: its table by kind, the fixed condition from the
// caller's condition and full-text term, its query, its layout name, and the
// choice found again on the caller's recordset.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// Table and initial sort column of a kind; both empty for an unknown kind.
struct SuchlisteTabelle {
    QString Titel;
    QString SortFeld;
};
SuchlisteTabelle SuchlisteTabelleZuArt(std::int16_t stammArt);

// "(condition)" and, for a term, " AND ((T.[F] & ...) LIKE '*term*')" over the
// text and memo fields of `satz` that come from a table; the term matches
// itself, apostrophes and wildcards included.
QString SuchlisteFesteBedingung(const QString& aufrufSuchVorgabe, const QString& f3SuchText, const jet::Recordset& satz);

// SQLText, the conditions joined by " WHERE " / " AND " (the saved query in
// brackets), " ORDER BY " SortFeld SortRichtung, the sort field as the grid's
// columns name it (SortierteAbfrage).
QString SuchlisteAbfrage(const QString& sqlText, const QString& festeBedingung, const QString& filterBedingung,
                         const QString& gespeicherteAbfrage, const QString& sortFeld, const QString& sortRichtung,
                         const grid::ColumnSet& spalten = {});

// Title + "F5Suchliste", cut to 30 characters.
QString SuchlisteLayoutName(const QString& titel);

// "Feld = 'wert'" for a text column, "Feld = wert" for a number; a value that
// is no number is quoted all the same.
QString SchlüsselKriterium(const QString& feld, const QVariant& wert, bool textSpalte);

// Moves `satz` to the record whose `feld` holds `wert` and returns its bookmark;
// none when there is no such record (the position is then undefined) or the
// search fails.
std::optional<QByteArray> SatzFinden(jet::Recordset& satz, const QString& feld, const QVariant& wert);

} // namespace zarfin
