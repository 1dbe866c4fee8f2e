// The detail tables of a master record: which table each of the eight grid
// slots shows per kind, its query on the current key (the key through the
// quoting helper, so a quote in a number finds that record's rows), which
// slots a page shows, and the column layout of each slot's grid.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

namespace zarfin {
namespace grid {
struct ColumnSet;
}

inline constexpr int DetailSlotAnzahl = 8;

struct DetailTabelle {
    QString tabelle;
    QString abfrage;     // up to the key's comparison
    QString nachSchlüssel; // after the key
    bool nurLesen = false; // the customer's serial numbers are a display only
};

// The slot's table for the kind (1 articles, 2 persons' accounts); none for
// text blocks and for slots the kind lacks.
const DetailTabelle* DetailTabelleVon(int StammArt, int Slot);
// The slot's query on the key; a Null key compares with an empty text.
QString DetailAbfrage(int StammArt, int Slot, const QVariant& Schlüssel);

// The slots to load now for the visible page (tab index + 1): present ones
// (DetailSeite >= 0) on that page or on page 0 that are not yet loaded.
QList<int> ZuLadendeSlots(int StammArt, int Seite, const std::array<int, DetailSlotAnzahl>& DetailSeite,
                          const std::array<bool, DetailSlotAnzahl>& DetailGeladen);

// The drop-down list (0 to 2) a slot prepares for its key column: its rows, key
// field (data and list field), layout name and default layout code.
struct DetailDropDown {
    int nummer;
    QString schlüsselfeld;
    QString sql;
    QString layoutname;
    qint16 layoutcode;
};
// None for the slots without a drop-down list.
const DetailDropDown* DetailDropDownVon(int StammArt, int Slot);

// What a slot's set-up tells the window beyond the columns.
struct DetailSpaltenErgebnis {
    int letzteSpalte = -1;       // DetailLetzteSpalte, -1 when the slot has none
    QHash<QString, int> dropDown; // column -> number of its drop-down list
};

// The size of a field of the slot's recordset in characters; 0 when unknown.
using Feldgröße = std::function<int(const QString& feld)>;

// Captions, widths (percent of `gridBreite`, in twips), formats, alignment,
// locks, colours, input lengths and hidden keys of a slot's columns, then the
// settings all detail grids share. `spalten` holds the columns of the bound recordset.
DetailSpaltenErgebnis DetailSpaltenSetzen(int StammArt, int Slot, grid::ColumnSet& spalten, int gridBreite,
                                          const Feldgröße& größe);

} // namespace zarfin
