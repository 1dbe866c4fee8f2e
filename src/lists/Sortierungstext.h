// The extended order list as the list window's panel shows it to the user:
// each field by its column heading, the direction in words.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

// "Rechnungsbuch.KundenNr ASC, FälligDatum DESC" with headings "Kunden-Nr" and
// "Fällig" reads "Kunden-Nr aufsteigend, Fällig absteigend". `überschrift`
// gives a field's column heading ("" when the grid has no column for it; the
// field name without its table then stands in).
QString SortierungLesbar(const QString& liste, const std::function<QString(const QString& feld)>& überschrift);

} // namespace zarfin
