/*
 * Carries out the column settings that the layout blocks state by data field, writing them
 * straight into the grid's column set. Single settings pass through one lookup that drops them
 * when the field has no column, while moves renumber the whole display order. A table applies its
 * rows from top to bottom, so later moves act on the order left by earlier ones.
 */
#include "ui/GridGrundeinstellungBlock.h"

#include "database/Feldbeschriftungen.h"

namespace zarfin::grundeinstellung {

void Block::setze(const QString& feld, const std::function<void(grid::Column&)>& einstellung) {
    if (grid::Column* c = spalten.column(feld)) einstellung(*c);
}

void Block::order(const QString& feld, int position) {
    const int i = spalten.indexOf(feld);
    if (i < 0 || position < 0 || position >= spalten.columns.size()) return;
    // The column is taken out before it goes back in, so `position` is its final place: with A, B,
    // C, D, moving D to 1 gives A, D, B, C.
    QList<int> folge = spalten.displayOrder();
    folge.removeOne(i);
    folge.insert(position, i);
    for (int p = 0; p < folge.size(); ++p) spalten.columns[folge[p]].order = p;
}

void Block::breite(const QString& feld, double anteil) {
    setze(feld, [&](grid::Column& c) { c.width = qRound(double(W) * anteil); });
}

void Block::beschriftungen(const QString& tabelle) {
    for (grid::Column& c : spalten.columns)
        if (!c.dataField.isEmpty() && (c.caption.isEmpty() || c.caption == c.dataField))
            c.caption = Feldbeschriftung(tabelle, c.dataField);
}

void Block::caption(const QString& feld, const QString& text) {
    setze(feld, [&](grid::Column& c) { c.caption = text; });
}

void Block::format(const QString& feld, const QString& format) {
    setze(feld, [&](grid::Column& c) { c.numberFormat = format; });
}

void Block::werteliste(const QString& feld, std::initializer_list<std::pair<const char*, const char*>> einträge) {
    setze(feld, [&](grid::Column& c) {
        // Items are appended, so a second call for the same column would add to the list instead
        // of replacing it.
        for (const auto& [wert, text] : einträge) c.valueItems.append({QString::fromUtf8(wert), QString::fromUtf8(text)});
        c.translate = true;
    });
}

void Block::tabelle(std::initializer_list<Spalteneinstellung> zeilen) {
    for (const Spalteneinstellung& z : zeilen) {
        // Position 0 is a real place, hence the test against -1 and not against zero.
        if (z.Order >= 0) order(z.Feld, z.Order);
        if (!z.Caption.isEmpty()) caption(z.Feld, z.Caption);
        if (z.Merge) setze(z.Feld, [&](grid::Column& c) { c.merge = z.Merge; });
        if (!z.Format.isEmpty()) format(z.Feld, z.Format);
        if (z.Breite > 0) breite(z.Feld, z.Breite);
    }
}

} // namespace zarfin::grundeinstellung
