/*
 * Fills the footer cells of a grid with column sums, from a recordset or from an in-memory array.
 * Both functions return at once if the grid has no footers, write the texts inside changeColumns
 * and call refreshFooters at the end. They differ in matching: recordset sums find their column by
 * field name, array columns by position.
 */
#include "ui/windows/SpaltenSummenAnzeigen.h"

#include "core/DatensatzHilfen.h"
#include "platform/format/Format.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Currency.h"

namespace zarfin {

void SpaltenSummenAnzeigen(const jet::Recordset& satz, grid::TDBGrid* Grid, bool nurSichtbare) {
    if (!Grid->columnSet().columnFooters) return;
    // Only what a footer shows is summed. Sums that could not be read leave the footers as they were.
    const grid::ColumnSet& gezeigt = Grid->columnSet();
    // The filter refers to the grid's live column set, which is still unchanged while the sums are
    // being read.
    const std::optional<QList<Spaltensumme>> summen = SpaltenSummen(satz, [&gezeigt, nurSichtbare](const QString& feld) {
        const grid::Column* c = gezeigt.column(feld);
        return c && (c->visible || !nurSichtbare);
    });
    if (!summen) return;
    Grid->changeColumns([&](grid::ColumnSet& spalten) {
        for (const Spaltensumme& s : *summen) {
            grid::Column* c = spalten.column(s.feld);
            if (!c) continue;
            c->footerText = s.summe == 0 || c->merge != 0 ? QString() : format::formatNumber(s.summe, c->numberFormat);
        }
    });
    Grid->refreshFooters();
}

void XArraySpaltenSummen(const grid::DatenArray& feld, grid::TDBGrid* Grid, bool NullenZeigen,
                         const Zeilenumrechnung& umrechnen, const QString& einheit) {
    if (!Grid->columnSet().columnFooters) return;
    Grid->changeColumns([&](grid::ColumnSet& spalten) {
        for (qint64 c = feld.LowerBound(2); c <= feld.UpperBound(2); ++c) {
            // Array bounds need not start at 0, grid columns do: with a lower bound of 1, array
            // column 1 fills grid column 0. Surplus array columns are ignored.
            const int index = int(c - feld.LowerBound(2));
            if (index >= spalten.columns.size()) break;
            grid::Column& spalte = spalten.columns[index];
            if (feld.ColumnType(int(c)) != grid::DatenArray::Currency) {
                spalte.footerText.clear();
                continue;
            }
            jet::Currency summe;
            for (qint64 r = feld.LowerBound(1); r <= feld.UpperBound(1); ++r) {
                const QVariant wert = feld.Value(r, int(c));
                if (wert.isNull()) continue;
                // Text goes through input::readNumber, other types through QVariant's conversion;
                // a value that gives no number is left out of the sum.
                std::optional<double> zahl = wert.typeId() == QMetaType::QString ? input::readNumber(wert.toString())
                                                                                  : (wert.canConvert<double>() ? std::optional<double>(wert.toDouble()) : std::nullopt);
                if (!zahl) continue;
                const jet::Currency betrag = jet::Currency::fromDouble(*zahl);
                // The callback receives the array's own row index r, not one counted from 0, and
                // already gets the amount as Currency.
                summe = summe + (umrechnen ? umrechnen(r, betrag) : betrag);
            }
            spalte.footerText = summe.toDouble() == 0 && !NullenZeigen ? QString() : format::formatNumber(summe.toDouble(), spalte.numberFormat);
            // The unit follows a number only, so a suppressed zero does not leave a lone unit
            // behind.
            if (!spalte.footerText.isEmpty() && !einheit.isEmpty()) spalte.footerText += u' ' + einheit;
        }
        if (NullenZeigen && !spalten.columns.isEmpty()) spalten.columns.last().footerBackColor = 0x00FF00;
    });
    Grid->refreshFooters();
}

} // namespace zarfin
