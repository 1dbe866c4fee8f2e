// Printing a grid as a table: its visible columns with their formats and
// widths, column by column and page by page, the title left and date and page
// number right in the header, column headings on every page, in a modal preview
// with German texts. The page set-up is kept per workstation in ZARFIN.INI
// ("TabellenDruckSeitenaufbau").
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;
class QPrintPreviewDialog;

namespace zarfin {
namespace grid {
class TDBGrid;
}

// Returns after the preview has closed. Reportdatum is the date outputs print.
void GridDrucken(grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum = QDate::currentDate());

// The columns of one page across, as indices into `Breiten` (the visible columns'
// widths in display order): as many as fit beside each other on `Seitenbreite`,
// each page led by the first `Feste` columns (the grid's fixed pane) again. A
// page holds at least one further column, however wide.
QList<QList<int>> Druckstreifen(const QList<int>& Breiten, int Feste, int Seitenbreite);

// Prints the grid's rows onto the device's pages, and below them the column sums
// when the grid shows them: a grid wider than the page is shrunk to its width as
// far as it stays readable, the columns that still do not fit beside each other
// follow on further pages; returns the number of pages.
int GridSeitenDrucken(QPagedPaintDevice* Gerät, const grid::TDBGrid* Grid, const QString& Titel, const QDate& Reportdatum);

// Gives the preview's buttons and menus their German texts.
void VorschauTexteSetzen(QPrintPreviewDialog* Vorschau);

} // namespace zarfin
