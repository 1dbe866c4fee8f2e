// The filter row of a grid as one Jet condition: a prefix LIKE per text or
// number column, "=" for flags and dates, columns joined by AND, the whole in
// brackets; "" when no filter cell holds text.
#pragma once

#include <QList>
#include <QString>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

struct FilterSpalte {
    QString DataField;
    QString Filtertext;
};

// Columns in column order. The typed text is quoted, so an apostrophe matches
// itself; wildcards the user types ("*", "?") stay in force.
QString GridFilterBedingung(const QList<FilterSpalte>& spalten, const jet::Recordset& satz);

} // namespace zarfin
