// The in-memory table that feeds unbound grids: rows in dimension 1, columns in
// dimension 2, each with a lower and upper bound (an empty array has upper =
// lower - 1 in dimension 1), declared column types, row inserts and deletes and
// sorting by a column. A row keeps only its filled cells: wide tables that are
// mostly empty (a column per month and article) cost what they hold.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace zarfin::grid {

class DatenArray {
public:
    // Declared column types (the program declares its amount columns as Currency).
    enum Typ { Variant = 0, Text = 1, Zahl = 2, Currency = 3, Datum = 4, Boolean = 5 };

    DatenArray() = default;
    DatenArray(qint64 zeileVon, qint64 zeileBis, int spalteVon, int spalteBis) { ReDim(zeileVon, zeileBis, spalteVon, spalteBis); }

    // New bounds; values whose place stays in bounds are kept.
    void ReDim(qint64 zeileVon, qint64 zeileBis, int spalteVon, int spalteBis);
    qint64 LowerBound(int dimension) const { return dimension == 1 ? zeileVon_ : spalteVon_; }
    qint64 UpperBound(int dimension) const { return dimension == 1 ? zeileVon_ + qint64(zeilen_.size()) - 1 : spalteVon_ + spalten_ - 1; }
    qint64 Count(int dimension) const { return dimension == 1 ? qint64(zeilen_.size()) : spalten_; }

    // Null (invalid QVariant) outside the bounds.
    QVariant Value(qint64 zeile, int spalte) const;
    // False outside the bounds.
    bool setValue(qint64 zeile, int spalte, const QVariant& wert);
    // Room for `anzahl` filled cells in the row, for a caller that fills a row at once.
    void ReserveCells(qint64 zeile, int anzahl);

    // Every cell becomes empty; the bounds stay.
    void Clear();

    // Inserts `anzahl` empty rows before `zeile` (UpperBound + 1 appends).
    void InsertRows(qint64 zeile, qint64 anzahl = 1);
    void DeleteRows(qint64 zeile, qint64 anzahl = 1);

    int ColumnType(int spalte) const;
    void setColumnType(int spalte, int typ);
    // Names of the columns from the lower bound on, for lists whose columns
    // are addressed by name (a combo's bound column); none by default.
    QStringList ColumnNames() const { return namen_; }
    void setColumnNames(const QStringList& namen) { namen_ = namen; }

    // Sorts the rows by one column, Null first; texts without regard to case,
    // numbers and dates by value. Stable.
    void Sort(int spalte, bool aufsteigend = true);

private:
    // The filled cells of a row by column (from 0 at the lower bound), ascending.
    using Zeile = std::vector<std::pair<int, QVariant>>;
    static const QVariant* zelle(const Zeile& zeile, int s);
    bool inBounds(qint64 zeile, int spalte) const;

    qint64 zeileVon_ = 0;
    int spalteVon_ = 0;
    int spalten_ = 0;
    std::vector<Zeile> zeilen_;
    QList<int> typen_;
    QStringList namen_;
};

} // namespace zarfin::grid
