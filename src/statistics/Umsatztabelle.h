// What the sales statistics make of an open result: column sums and the grand
// total in one pass, the 4 × 14 previous-year table, the footers of the
// comparison and the texts of the computed cells ("Gesamt", "Anteil%",
// "Änderung", "in %"), which the grid asks for only while it draws them.
#pragma once

#include "platform/jet/Currency.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace zarfin::jet {
class Recordset;
}
namespace zarfin::grid {
class DatenArray;
}

namespace zarfin {

// The percent format of shares and changes: sign, two decimals, blank for 0.
inline const QString kProzentFormat = QStringLiteral("+####0.00%;-####0.00%; ; ");

// Integer, Long, Currency, Single and Double fields are summed and formatted.
bool UmsatzZahlenfeld(int jetTyp);

struct Spaltensummen {
    QList<jet::Currency> summe;  // by field position; 0 for text fields
    jet::Currency gesamt;        // over every numeric cell
};

// Walks `ergebnis` from its first row to its last (it is left after the last).
Spaltensummen SpaltensummenErmitteln(jet::Recordset& ergebnis);

// A column sum as its footer shows it: the amount format, empty for 0.
QString SummenFuß(jet::Currency summe);

// The footers of "Änderung" and "in %" under the comparison of two year
// columns (sums of the earlier and the later year); empty where nothing changed.
struct VergleichsFuß {
    QString änderung;
    QString prozent;
};
VergleichsFuß VergleichsFußZeile(jet::Currency vorjahr, jet::Currency jahr);

// Fills the 4 × 14 table (rows: year − 1, year, "Änderung", "in %"; columns:
// label, twelve months, total) from a yearly result with fields Jahr, "1".."12".
void VorjahresTabelleFüllen(grid::DatenArray& tabelle, jet::Recordset& ergebnis, std::optional<int> vorjahr);

// The text of a computed cell by its column caption, from the row's values and
// the result's field names; nullopt where the cell keeps what the grid passed.
std::optional<QString> UmsatzZelle(const QString& spalte, const QVariantList& werte, const QStringList& felder,
                                   jet::Currency gesamtSumme, std::optional<int> vorjahr);

} // namespace zarfin
