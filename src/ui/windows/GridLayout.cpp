/*
 * Gives a grid its look when a window opens and serves the popups that go with it. GridLayoutLaden
 * is the entry point: it points the control at the shared layout file, loads the named layout or
 * falls back to plain fields, and then lets the sort display work on the resulting columns. The
 * popup functions all end in GridPopupZeigen, which prefers the replaceable GridPopupAuswahlZiel
 * and otherwise opens a real menu at the mouse.
 */
#include "ui/windows/GridLayout.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "platform/bars/Band.h"
#include "platform/grid/LayoutFile.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/jet/Constants.h"
#include "ui/GridAllgemein.h"
#include "ui/GridSortierung.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace zarfin {

QString GridLayoutDatei() { return GlobalerOrdner + grid::kLayoutFileName; }

void GridLayoutLaden(grid::TDBGrid* GridObjekt, const QString& Layoutname, QString& SortFeld, QString& SortRichtung,
                     bool& NichtGefunden, bool Combo) {
    NichtGefunden = true;
    GridObjekt->setLayoutFileName(GridLayoutDatei());
    GridObjekt->setLayoutName(Layoutname);
    // A layout that is listed but fails to load counts as not found too, so the caller gets the
    // plain columns in both cases.
    if (GridObjekt->layoutsContains(Layoutname) && GridObjekt->loadLayout()) NichtGefunden = false;
    if (NichtGefunden) GridObjekt->clearFields();
    // Has to follow the load or clearFields, since both settle which columns and headings the sort
    // display works on.
    GridObjekt->changeColumns([&](grid::ColumnSet& spalten) {
        if (Combo) ComboSortierungAnzeigen(spalten, SortFeld, SortRichtung);
        else GridSortierungAnzeigen(spalten, SortFeld, SortRichtung);
    });
}

void GridNegativRot(grid::TDBGrid* GridObjekt) {
    QList<int> typen;
    // Field types come from the model, so they are collected by column index before the column set
    // is opened for changes.
    for (int c = 0; c < GridObjekt->columnSet().columns.size(); ++c) typen.append(GridObjekt->model()->fieldType(c));
    GridObjekt->changeColumns([&](grid::ColumnSet& spalten) {
        for (int c = 0; c < spalten.columns.size(); ++c)
            if (typen.value(c) >= jet::dbInteger && typen.value(c) <= jet::dbDouble) spalten.columns[c].redNegatives = true;
    });
}

void DropDownNegativRot(grid::TDBDropDown* DropDown) { GridNegativRot(DropDown); }

namespace {

int Menüauswahl(const QStringList& Einträge, const QString& Titel) {
    QMenu menü;
    menü.setTitle(Titel);
    menü.setObjectName("PopupAuswahl");
    QList<QAction*> aktionen;
    for (const QString& eintrag : Einträge) {
        const QStringList teile = eintrag.split(';');
        // A separator takes a place in aktionen as well, so the result matches the position in
        // Einträge: for "A", "", "B" choosing B returns 3.
        if (teile.value(0).isEmpty()) {
            aktionen.append(menü.addSeparator());
            continue;
        }
        QAction* a = menü.addAction(QIcon(bars::iconFile(GrafikOrdner, teile.value(1), "32.ico")), teile.value(0));
        a->setEnabled(teile.value(2) != QLatin1String("1"));
        // The fourth part is optional: missing or empty gives a plain entry, "1" a checked one,
        // other text an unchecked one.
        if (teile.size() > 3 && !teile.value(3).isEmpty()) {
            a->setCheckable(true);
            a->setChecked(teile.value(3) == QLatin1String("1"));
        }
        aktionen.append(a);
    }
    QAction* gewählt = menü.exec(QCursor::pos());
    return gewählt ? int(aktionen.indexOf(gewählt)) + 1 : 0;
}

} // namespace

int GridPopupZeigen(const QStringList& Einträge, const QString& Titel) {
    return GridPopupAuswahlZiel ? GridPopupAuswahlZiel(Einträge, Titel) : Menüauswahl(Einträge, Titel);
}

int TabellenFunktionenPopup(QWidget*, bool IstGrid, bool DesignCheckZeigen, bool DesignModus, bool DesignerGesperrt) {
    return GridPopupZeigen(TabellenFunktionenEinträge(IstGrid, DesignCheckZeigen, DesignModus, DesignerGesperrt),
                           QStringLiteral("Tabellen-Funktionen"));
}

void DropDownGrößeAnpassen(grid::TDBDropDown* DropDown, double FormBreite, const QFont& Schrift, qint64 Zeilenzahl) {
    DropDown->setFont(Schrift);
    DropDown->view()->horizontalHeader()->setFont(Schrift);
    DropDownGröße g = DropDownGrößeBerechnen(DropDown->columnSet(), FormBreite, Zeilenzahl, SuchlistenZeilen);
    const int zeile = DropDown->view()->verticalHeader()->defaultSectionSize();
    // Widths are in twips, 15 to the pixel here, so 3000 becomes 200 pixels; the height is the row
    // height times the calculated rows.
    DropDown->resize(int(g.Breite / 15), int(zeile * g.Zeilen));
}

} // namespace zarfin
