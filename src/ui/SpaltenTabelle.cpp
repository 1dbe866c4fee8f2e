/*
 * Copies the columns of a control into an editable table and back, and moves rows within it. A row
 * finds its column again by a key, the data field or, without one, the caption, so rows may change
 * their order in between. The table is sorted by its position cell after reading and after each
 * move, and writing back stores that cell as the column's order.
 */
#include "ui/SpaltenTabelle.h"

namespace zarfin {

namespace {

QString schlüssel(const grid::Column& c) { return c.dataField.isEmpty() ? c.caption : c.dataField; }

// kNoColour is an empty cell in the table, and farbeVon turns an empty cell back into kNoColour.
QVariant farbe(qint64 f) { return f == grid::kNoColour ? QVariant() : QVariant(f); }
qint64 farbeVon(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toLongLong() : grid::kNoColour; }

// The positions are first brought to one integer type, so that Sort compares like with like.
void nachPositionSortieren(grid::DatenArray& t) {
    for (qint64 r = 0; r < t.Count(1); ++r) t.setValue(r, ZellePosition, t.Value(r, ZellePosition).toLongLong());
    t.Sort(ZellePosition);
}

} // namespace

grid::DatenArray SpaltenTabelleLesen(grid::ColumnSet& spalten, const QStringList& Felder, bool Combo) {
    // Both bounds are inclusive: three columns give rows 0 to 2 with cells 0 to 13.
    grid::DatenArray t(0, spalten.columns.size() - 1, 0, ZelleSichtbar);
    const grid::Style* kopf = spalten.style(grid::styles::Heading);
    for (int i = 0; i < spalten.columns.size(); ++i) {
        const grid::Column& c = spalten.columns[i];
        // The values must stand in the order of SpaltenZelle, because their index becomes the cell
        // number. A column with a negative order takes its index as position.
        const QVariantList werte = {schlüssel(c), c.order < 0 ? i : c.order, c.caption, c.numberFormat, c.allowSizing,
                                    c.alignment, c.headAlignment,
                                    Combo ? QVariant() : farbe(c.backColor), Combo ? QVariant() : farbe(c.foreColor),
                                    farbe(Combo && kopf && c.headBackColor == grid::kNoColour ? kopf->backColor : c.headBackColor),
                                    farbe(Combo && kopf && c.headForeColor == grid::kNoColour ? kopf->foreColor : c.headForeColor),
                                    c.bold, c.italic, c.visible};
        for (int z = 0; z < werte.size(); ++z) t.setValue(i, z, werte[z]);
    }
    if (!Combo) {
        for (const QString& feld : Felder) {
            if (spalten.indexOf(feld) >= 0) continue;
            // The old row count is the index of the new last row and its position: with four rows
            // present it becomes row 4.
            const qint64 r = t.Count(1);
            t.InsertRows(r);
            t.setValue(r, ZelleSchlüssel, feld);
            t.setValue(r, ZellePosition, r);
            t.setValue(r, ZelleTitel, feld);
            t.setValue(r, ZelleSichtbar, false);
            // Covers cells 7 to 12. The rows are not sorted yet, so r - 1 is the row added last,
            // not the neighbour by position. The new column itself gets these values only when the
            // table is written back.
            for (int z = ZelleHintergrund; z <= ZelleKursiv; ++z) t.setValue(r, z, r > 0 ? t.Value(r - 1, z) : QVariant());
            grid::Column neu;
            neu.dataField = feld;
            neu.caption = feld;
            neu.visible = false;
            neu.order = int(r);
            spalten.columns.append(neu);
        }
    }
    nachPositionSortieren(t);
    return t;
}

void SpaltenTabelleSchreiben(const grid::DatenArray& t, grid::ColumnSet& spalten, bool Combo) {
    for (qint64 r = 0; r < t.Count(1); ++r) {
        const QString key = t.Value(r, ZelleSchlüssel).toString();
        grid::Column* c = nullptr;
        // Keys match in any case; a row whose key no column has is skipped.
        for (grid::Column& s : spalten.columns)
            if (schlüssel(s).compare(key, Qt::CaseInsensitive) == 0) c = &s;
        if (!c) continue;
        c->order = t.Value(r, ZellePosition).toInt();
        c->caption = t.Value(r, ZelleTitel).toString();
        c->numberFormat = t.Value(r, ZelleFormat).toString();
        c->allowSizing = t.Value(r, ZelleBreiteÄnderbar).toBool();
        c->alignment = t.Value(r, ZelleAusrichtung).toInt();
        c->headAlignment = t.Value(r, ZelleTitelAusrichtung).toInt();
        // A drop-down list was read with these cells empty, so writing them would replace its data
        // colours with kNoColour.
        if (!Combo) {
            c->backColor = farbeVon(t.Value(r, ZelleHintergrund));
            c->foreColor = farbeVon(t.Value(r, ZelleText));
        }
        c->headBackColor = farbeVon(t.Value(r, ZelleTitelHintergrund));
        c->headForeColor = farbeVon(t.Value(r, ZelleTitelText));
        c->bold = t.Value(r, ZelleFett).toBool();
        c->italic = t.Value(r, ZelleKursiv).toBool();
        c->visible = t.Value(r, ZelleSichtbar).toBool();
    }
}

qint64 SpalteVerschieben(grid::DatenArray& t, qint64 zeile, bool NachOben) {
    const qint64 nachbar = NachOben ? zeile - 1 : zeile + 1;
    if (zeile < 0 || zeile >= t.Count(1) || nachbar < 0 || nachbar >= t.Count(1)) return zeile;
    // The key is remembered because sorting changes the row numbers. With A, B, C at positions 0,
    // 1, 2, moving row 2 up gives C position 1 and B position 2; after the sort C is found in row
    // 1, which is returned.
    const QString key = t.Value(zeile, ZelleSchlüssel).toString();
    const QVariant p = t.Value(zeile, ZellePosition);
    t.setValue(zeile, ZellePosition, t.Value(nachbar, ZellePosition));
    t.setValue(nachbar, ZellePosition, p);
    nachPositionSortieren(t);
    for (qint64 r = 0; r < t.Count(1); ++r)
        if (t.Value(r, ZelleSchlüssel).toString() == key) return r;
    return zeile;
}

} // namespace zarfin
