// One grid drop-down of a work window with what the master-data window and the
// transaction form give theirs alike: its rows, a read-only dynaset of its base
// query in the current sort; a heading click that sorts anew and finds the
// remembered value again; the layout stored after a column move or resize; the
// width held to the window's limit; the popup with the grid designer.
#pragma once

#include "platform/jet/Recordset.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QFont;

namespace zarfin {
namespace grid {
class TDBDropDown;
}

class GridDropDownListe : public QObject {
    Q_OBJECT
public:
    // `Startwert` is the window's remembered value: the cell's text when the list
    // opens, then the list value of the row the user moves to. `Breitengrenze`
    // gives the width (twips) 95 % of which the list may take.
    GridDropDownListe(grid::TDBDropDown* MskDrop, QVariant& Startwert, std::function<double()> Breitengrenze,
                      QObject* parent = nullptr);

    grid::TDBDropDown* const MskDrop;
    jet::Recordset DataDrop;
    QString DropDownSQL, DropDownSortFeld, DropDownSortRichtung;

    // The saved layout `Layoutname` or the default column set of `Layoutcode`,
    // the rows sorted by the key field ascending (or the saved sort), the key
    // field as data and list field, size and red negatives.
    void einrichten(const QString& SQL, const QString& Schlüsselfeld, const QString& Layoutname, qint16 Layoutcode,
                    const QFont& Schrift);
    // Reads the rows again in the current sort; the columns stay.
    void neuAbfragen();
    // DropDownGrößeAnpassen with the window's limit and the number of rows.
    void größeAnpassen(const QFont& Schrift);

private:
    void kopfKlick(int spalte);
    void spaltenbreiteGeändert();
    void rechtsklick();

    QVariant& startwert_;
    std::function<double()> breitengrenze_;
};

} // namespace zarfin
