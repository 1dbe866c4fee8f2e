/*
 * Stores the layout of the six Variofeld columns as one text and applies it to a grid.
 * VarioLayoutZerlegen and VarioLayoutText are the two directions of the format "title|six
 * captions|six flags", and VarioSpaltenSetzen puts the result on the columns.
 */
#include "masterdata/KundenVario.h"

#include "core/TextHilfen.h"
#include "platform/grid/ColumnSet.h"

#include <QStringList>

namespace zarfin {

QString VarioLayoutSchlüsselVon(int Maskenformat, const QString& Benutzermaskendatei) {
    return "KundenVarioTabelle" + (Maskenformat == 0 ? Benutzermaskendatei : "Standardmaske" + QString::number(Maskenformat));
}

// Missing parts become empty texts through value(), so a short text still fills all six places. In
// "T|A;B;C;D;E;F|0;0;1;0;0;0" the third column is hidden.
VarioLayout VarioLayoutZerlegen(const QString& text) {
    const QStringList teile = TextZerlegen(text, "|");
    const QStringList titel = TextZerlegen(teile.value(1), ";"), flaggen = TextZerlegen(teile.value(2), ";");
    VarioLayout l;
    l.titel = teile.value(0);
    for (int i = 0; i < 6; ++i) {
        l.spalten[std::size_t(i)] = titel.value(i);
        l.ausblenden[std::size_t(i)] = TextAlsSchalter(flaggen.value(i));
    }
    return l;
}

// Captions must not contain "|" or ";", which separate the parts. A flag without a value is
// written as "0".
QString VarioLayoutText(const VarioLayout& layout) {
    QStringList titel, flaggen;
    for (std::size_t i = 0; i < 6; ++i) {
        titel << layout.spalten[i];
        flaggen << (layout.ausblenden[i].value_or(false) ? "1" : "0");
    }
    return layout.titel + "|" + titel.join(u';') + "|" + flaggen.join(u';');
}

int VarioSpaltenSetzen(grid::ColumnSet& spalten, const VarioLayout& layout, int gridBreite, const Feldgröße& größe) {
    for (const char* schlüssel : {"KundenNr", "LfdNr"})
        if (grid::Column* c = spalten.column(QString::fromLatin1(schlüssel))) c->visible = false;
    spalten.caption = layout.titel;
    QList<int> sichtbar;
    for (int i = 0; i < 6; ++i) {
        const int index = spalten.indexOf("Variofeld" + QString::number(i + 1));
        if (index < 0) continue;
        grid::Column& c = spalten.columns[index];
        c.dataWidth = größe(c.dataField);
        // A flag without a value keeps the column's present visibility.
        if (const std::optional<bool> aus = layout.ausblenden[std::size_t(i)]) c.visible = !*aus;
        c.caption = layout.spalten[std::size_t(i)];
        if (c.visible) sichtbar << index;
    }
    int letzte = -1;
    for (int index : sichtbar) {
        // Needs the final count, hence the second loop. Four visible columns in a width of 12000
        // get 25 - 1.5 = 23.5 percent each, 2820. With none visible the loop does not run and -1
        // is returned.
        spalten.columns[index].width = int(gridBreite / 100.0 * (100.0 / double(sichtbar.size()) - 1.5));
        letzte = index;
    }
    spalten.extendRightColumn = false;
    return letzte;
}

} // namespace zarfin
