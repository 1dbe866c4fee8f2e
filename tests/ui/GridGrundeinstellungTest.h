// Fixtures of the default column set tests: plain columns from fields with
// types, the shared values with recognisable format names, and readers of the
// result (visible fields left to right, captions, formats, widths, value lists).
#pragma once

#include "ui/GridGrundeinstellung.h"

#include <QStringList>

namespace zarfin::test {

inline GrundeinstellungsWerte Werte(bool brutto = false, qint16 vorgabe = 1, bool sonder = false, bool kontrolle = false) {
    GrundeinstellungsWerte w;
    w.ZahlenFormate = {"Format0", "Format1", "Format2", "Format3", "Format4", "", ""};
    w.BruttoModus = brutto;
    w.ZeilenSpaltenVorgabe = vorgabe;
    w.ZeilenSpaltenVorgabeSonder = sonder;
    w.ProvisionKontrollListe = kontrolle;
    return w;
}

inline grid::ColumnSet Spalten(const QList<FeldTyp>& felder) {
    QStringList namen;
    for (const FeldTyp& f : felder) namen.append(f.Name);
    return grid::plainColumns(namen);
}

inline QList<FeldTyp> Felder(const grid::ColumnSet& s) {
    QList<FeldTyp> felder;
    for (const grid::Column& c : s.columns) felder.append({c.dataField, 10});
    return felder;
}

// The heading styles the layout loader prepares before the default set.
inline grid::ColumnSet MitSortStilen(grid::ColumnSet s) {
    s.ensureStyle(grid::styles::Normal);
    s.ensureStyle(grid::styles::Heading);
    s.ensureStyle(grid::styles::Ascending, grid::styles::Heading);
    s.ensureStyle(grid::styles::Descending, grid::styles::Heading);
    return s;
}

inline grid::ColumnSet Grundeinstellung(qint16 code, const QList<FeldTyp>& felder, const GrundeinstellungsWerte& w = Werte(),
                                        bool alle = false, double breite = 10000) {
    return GridGrundeinstellung(code, MitSortStilen(Spalten(felder)), felder, "", "", alle, breite, w);
}

inline QStringList Sichtbar(const grid::ColumnSet& s) {
    QStringList r;
    for (int i : s.displayOrder())
        if (s.columns[i].visible) r.append(s.columns[i].dataField);
    return r;
}

// Per column in collection order.
template <typename F>
QStringList Je(const grid::ColumnSet& s, F f) {
    QStringList r;
    for (const grid::Column& c : s.columns) r.append(f(c));
    return r;
}
inline QStringList Titel(const grid::ColumnSet& s) { return Je(s, [](const grid::Column& c) { return c.caption; }); }
inline QStringList Formate(const grid::ColumnSet& s) { return Je(s, [](const grid::Column& c) { return c.numberFormat; }); }

inline QStringList Werteliste(const grid::Column& c) {
    QStringList r;
    for (const grid::ValueItem& v : c.valueItems) r.append(v.value + "=" + v.display);
    return r;
}

} // namespace zarfin::test
