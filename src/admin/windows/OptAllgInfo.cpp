/*
 * Lists the tables of the open database in a read-out grid. aufbauen creates the grid with its
 * columns and formats, and laden fills the array behind it in its own step, then sets the title
 * and attaches the array. The array is a member because the grid is given its address, not a list
 * of values.
 */
#include "admin/windows/OptAllgInfo.h"

#include "admin/InfoTabelle.h"
#include "admin/OptAllgSchritte.h"
#include "admin/OptAllgSeiten.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QVBoxLayout>

namespace zarfin {

namespace {
// Column numbers shared by the column set and the array; both have to keep this order.
enum Spalte { Tabelle, LetzteÄnderung, Datensätze };
} // namespace

void OptAllgInfo::aufbauen(OptAllg& fenster) {
    QWidget* seite = fenster.Seite(SeiteInfo);
    TDBGrid1 = new grid::TDBGrid(seite);
    fenster.Steuerelement(TDBGrid1, QStringLiteral("TDBGrid1(1)"));
    TDBGrid1->setAccessibleName(QStringLiteral("Tabellen der Datenbank"));
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2"});
    spalten.columns[Tabelle].caption = QStringLiteral("Tabelle");
    spalten.columns[Tabelle].width = 4000;
    spalten.columns[LetzteÄnderung].caption = QStringLiteral("Letzte Änderung");
    spalten.columns[LetzteÄnderung].numberFormat = QStringLiteral("dd.mm.yyyy hh:nn:ss");
    spalten.columns[LetzteÄnderung].width = 2800;
    spalten.columns[Datensätze].caption = QStringLiteral("Datensätze");
    spalten.columns[Datensätze].numberFormat = QStringLiteral("General Number");
    spalten.columns[Datensätze].alignment = grid::AlignRight;
    spalten.columns[Datensätze].width = 1800;
    spalten.caption = QStringLiteral("Datenbank");
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    TDBGrid1->setColumnSet(spalten);
    auto* spalte = new QVBoxLayout(seite);
    spalte->addWidget(TDBGrid1);
}

void OptAllgInfo::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt != Ladeschritt::Info) return;
    // With no open database the list stays empty, and the page still gets its title and an empty
    // grid.
    const QList<InfoZeile> zeilen = HauptDatenbank.isOpen() ? InfoTabelleLesen(HauptDatenbank) : QList<InfoZeile>();
    // The bounds are inclusive: 12 tables give rows 0 to 11, and an empty list gives the upper
    // bound -1, so no row at all.
    InfoTabelle.ReDim(0, qint64(zeilen.size()) - 1, 0, 2);
    InfoTabelle.setColumnType(LetzteÄnderung, grid::DatenArray::Datum);
    InfoTabelle.setColumnType(Datensätze, grid::DatenArray::Zahl);
    for (qint64 i = 0; i < zeilen.size(); ++i) {
        const InfoZeile& zeile = zeilen[i];
        InfoTabelle.setValue(i, Tabelle, zeile.tabelle);
        // An unknown date or row count leaves its cell unset, which keeps an unknown count apart
        // from a real 0.
        if (zeile.letzteÄnderung.isValid()) InfoTabelle.setValue(i, LetzteÄnderung, zeile.letzteÄnderung);
        if (zeile.datensätze) InfoTabelle.setValue(i, Datensätze, *zeile.datensätze);
    }
    TDBGrid1->changeColumns([](grid::ColumnSet& spalten) { spalten.caption = InfoTitel(DatenbankPfad); });
    TDBGrid1->setArray(&InfoTabelle);
}

} // namespace zarfin
