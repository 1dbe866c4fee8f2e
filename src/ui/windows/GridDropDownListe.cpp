/*
 * Keeps the rows, sort and column layout of one grid drop-down in step with what the user does to
 * it. einrichten has to run first, as it sets the base query and the sort that later queries build
 * on. From then on the signals connected in the constructor drive the rest: column changes store
 * the layout, a heading click queries again and a right click opens the popup. The remembered
 * value belongs to the caller and is written through a reference, so it must outlive this object.
 */
#include "ui/windows/GridDropDownListe.h"

#include "core/ArbeitsplatzOptionen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "ui/GridAllgemein.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/TabellenDesigner.h"

#include <QApplication>
#include <QLineEdit>

namespace zarfin {

GridDropDownListe::GridDropDownListe(grid::TDBDropDown* drop, QVariant& Startwert, std::function<double()> Breitengrenze,
                                     QObject* parent)
    : QObject(parent), MskDrop(drop), startwert_(Startwert), breitengrenze_(std::move(Breitengrenze)) {
    using D = grid::TDBDropDown;
    connect(MskDrop, &D::HeadClick, this, &GridDropDownListe::kopfKlick);
    // The layout is stored once the list has finished the move.
    connect(MskDrop, &D::ColMove, this, [this] { MskDrop->postMessage(2); });
    connect(MskDrop, &D::PostEvent, this, [this](int nachricht) {
        if (nachricht == 2) MskDrop->layoutsAdd();
    });
    connect(MskDrop, &D::ColResize, this, &GridDropDownListe::spaltenbreiteGeändert);
    connect(MskDrop, &D::DropDownOpen, this, [this] {
        grid::TDBGrid* grid = MskDrop->owner();
        // While the cell is being edited, the text typed so far counts instead of the column's
        // text.
        const auto* editor = qobject_cast<QLineEdit*>(grid->cellEditor());
        startwert_ = editor ? editor->text() : grid->columnText(grid->currentColumn());
    });
    connect(MskDrop, &D::RowChange, this, [this] { startwert_ = MskDrop->currentValue(MskDrop->ListField()); });
    connect(MskDrop, &D::MouseUp, this, [this](Qt::MouseButton knopf) {
        if (knopf == Qt::RightButton) rechtsklick();
    });
}

void GridDropDownListe::einrichten(const QString& SQL, const QString& Schlüsselfeld, const QString& Layoutname,
                                   qint16 Layoutcode, const QFont& Schrift) {
    DropDownSortFeld = Schlüsselfeld;
    DropDownSortRichtung = QStringLiteral("ASC");
    DropDownSQL = SQL;
    bool nichtGefunden = true;
    // A stored layout can replace the sort set above, so it is loaded before the first query.
    // nichtGefunden starts as true and decides whether the default columns are built.
    GridLayoutLaden(MskDrop, Layoutname, DropDownSortFeld, DropDownSortRichtung, nichtGefunden);
    neuAbfragen();
    if (nichtGefunden) {
        try {
            // Needs the query to have run, because the default set is built from the field names
            // and types of DataDrop.
            GridGrundeinstellung(Layoutcode, DataDrop, MskDrop, DropDownSortFeld, DropDownSortRichtung, false, false);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("GridDropDownListe.einrichten"), fehler);
        }
    }
    MskDrop->setDataField(Schlüsselfeld);
    MskDrop->setListField(Schlüsselfeld);
    MskDrop->changeColumns([](grid::ColumnSet& s) {
        s.alternatingRows = !OhneZebramuster;
        s.extendRightColumn = false;
        s.allowColSelect = false;
    });
    // Sized only now, since the number of rows and the columns are settled by this point.
    größeAnpassen(Schrift);
    DropDownNegativRot(MskDrop);
}

void GridDropDownListe::neuAbfragen() {
    try {
        DataDrop = HauptDatenbank.OpenRecordset(SortierteAbfrage(DropDownSQL, MskDrop->columnSet(), DropDownSortFeld, DropDownSortRichtung),
                                                jet::dbOpenDynaset, jet::dbReadOnly);
        MskDrop->setRecordset(DataDrop);
    } catch (const std::exception& fehler) {
        // The list keeps its previous rows.
        jet::logError(QStringLiteral("GridDropDownListe.neuAbfragen"), fehler);
    }
}

void GridDropDownListe::größeAnpassen(const QFont& Schrift) {
    DropDownGrößeAnpassen(MskDrop, breitengrenze_(), Schrift, MskDrop->model()->recordCount());
}

void GridDropDownListe::kopfKlick(int spalte) {
    const int typ = MskDrop->model()->fieldType(spalte);
    bool sortiert = false;
    MskDrop->changeColumns([&](grid::ColumnSet& s) {
        // In design mode a heading click selects its column instead.
        if (!s.allowColSelect) sortiert = ComboKopfKlick(s, spalte, typ, DropDownSortFeld, DropDownSortRichtung);
    });
    // Without a new sort the layout and the rows stay as they are.
    if (!sortiert) return;
    MskDrop->layoutsAdd();
    // The new rows start on their first, which would replace the remembered value.
    const QVariant gemerkt = startwert_;
    neuAbfragen();
    // A value that is not in the new rows gives a negative row, and the current row is then left
    // alone.
    const qint64 zeile = MskDrop->rowOfValue(MskDrop->ListField(), gemerkt);
    if (zeile >= 0) MskDrop->setCurrentRow(zeile);
}

void GridDropDownListe::spaltenbreiteGeändert() {
    MskDrop->layoutsAdd();
    const double breite = DropDownGrößeBerechnen(MskDrop->columnSet(), breitengrenze_(), 0, 0).Breite;
    // Closed and opened again, the list stands under its cell in its new width.
    grid::TDBGrid* grid = MskDrop->owner();
    if (grid) MskDrop->close(false);
    // Lets events queued so far, such as those from closing, take effect before the list is
    // resized and opened again.
    QCoreApplication::sendPostedEvents();
    // The calculated width is in twips, 15 to the pixel: 3000 twips become 200 pixels. The height
    // is kept.
    MskDrop->resize(int(breite / 15), MskDrop->height());
    if (grid) grid->openDropDown();
}

void GridDropDownListe::rechtsklick() {
    const bool designModus = MskDrop->allowColSelect();
    const int wahl = TabellenFunktionenPopup(MskDrop->window(), false, true, designModus, false);
    if (wahl == 1) {
        TabellenDesigner designer(MskDrop->parentWidget());
        designer.daten(MskDrop, TabellenDesigner::DropDown, MskDrop->layoutName());
        designer.DatenRecSet(DataDrop);
        // Blocks until the designer closes, so the local object lives as long as it is used.
        designer.exec();
    } else if (wahl == 2) {
        MskDrop->setDesignMode(!designModus);
    }
}

} // namespace zarfin
