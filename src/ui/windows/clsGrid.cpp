/*
 * Turns the events of one data grid into filtering, sorting, marking, saved layouts, status help,
 * tips and a letter search. Filter changes, column moves, resizes and the select-all click are
 * posted to the grid as numbers and handled when PostEvent brings them back. A new filter or sort
 * order ends in GridNeuSortieren; whoever listens queries again and calls theGridRs, so that satz_
 * matches the rows shown. theGrid must run first, because the handlers work on the grid and
 * recordset it stores.
 */
#include "ui/windows/clsGrid.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Suchkriterien.h"
#include "core/windows/Eingabefelder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "ui/GridAllgemein.h"
#include "ui/GridFilter.h"
#include "ui/GridSortierung.h"
#include "ui/StatushilfeSetzen.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/GridDrucken.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/TabellenDesigner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zarfin {

namespace {

// The numbers go out through the grid's postMessage and return in PostEvent, where theGrid tells
// them apart. They must stay distinct, and a new one needs its own branch there, as an unknown
// number is ignored.
enum Nachricht { FilterNachricht = 1, LayoutNachricht = 2, MarkierenNachricht = 20 };

// Restores the pointer however the step ends.
struct Sanduhr {
    // Qt stacks override cursors, so each one set needs exactly one restore. The destructor
    // provides it on the early return in FilterAnwenden as well.
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

} // namespace

clsGrid::clsGrid(QObject* parent) : QObject(parent) {}

void clsGrid::theGrid(grid::TDBGrid* Grid, const jet::Recordset& mRS, const QString& mSortFeld, const QString& mSortRichtung,
                      const QString& DruckTitel, const QString& HilfsText) {
    // A second call first drops the old connections; with the same grid, each event would
    // otherwise be handled twice.
    if (grid_) grid_->disconnect(this);
    grid_ = Grid;
    satz_ = mRS;
    sortFeld_ = mSortFeld;
    sortRichtung_ = mSortRichtung;
    druckTitel_ = DruckTitel;
    hauptHilfe_ = HilfsText.isEmpty() ? QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick") : HilfsText;
    using grid::TDBGrid;
    // FilterAnwenden makes the window query again and re-bind this very grid, so it is posted
    // instead of being run inside the grid's own event.
    connect(Grid, &TDBGrid::FilterChange, this, [this] { grid_->postMessage(FilterNachricht); });
    for (auto signal : {&TDBGrid::ColMove, &TDBGrid::RowResize})
        connect(Grid, signal, this, [this] { grid_->postMessage(LayoutNachricht); });
    connect(Grid, &TDBGrid::ColResize, this, [this] { grid_->postMessage(LayoutNachricht); });
    connect(Grid, &TDBGrid::PostEvent, this, [this](int nachricht) {
        if (nachricht == FilterNachricht) FilterAnwenden();
        else if (nachricht == LayoutNachricht) grid_->layoutsAdd();
        else if (nachricht == MarkierenNachricht) AlleMarkieren();
    });
    connect(Grid, &TDBGrid::HeadClick, this, &clsGrid::KopfKlick);
    connect(Grid, &TDBGrid::KeyDown, this, &clsGrid::TasteGedrückt);
    connect(Grid, &TDBGrid::KeyPress, this, &clsGrid::Buchstabe);
    connect(Grid, &TDBGrid::RowColChange, this, &clsGrid::Statushilfe);
    connect(Grid, &TDBGrid::MouseUp, this, &clsGrid::MausLos);
    connect(Grid, &TDBGrid::FetchCellTips, this, &clsGrid::Zelltipp);
    connect(Grid, &TDBGrid::FetchScrollTips, this, &clsGrid::Rolltipp);
    connect(Grid, &TDBGrid::SelChange, this, [this] {
        // Without multiple selection a marked row also becomes the current record, so the mark and
        // the current row cannot drift apart.
        if (!grid_->columnSet().multiSelect && grid_->selectedCount() > 0) grid_->setBookmark(grid_->selectedBookmarks().first());
        grid_->view()->setFocus();
    });
}

// Takes the recordset of a new query while the connections, filter and sort order stay. The
// letters typed so far belonged to the old rows, so the letter search starts again.
void clsGrid::theGridRs(const jet::Recordset& mRS, const QString& DruckTitel) {
    satz_ = mRS;
    druckTitel_ = DruckTitel;
    buchstaben_.clear();
}

// The bar is a plain pointer and must outlive its use in Statushilfe, whereas the panel is held by
// a QPointer. If both are set, the bar wins, and the help text is the one passed last.
void clsGrid::theGridHilfe(bars::Bar* Leiste, const QString& Band, const QString& mHilfsText) {
    leiste_ = Leiste;
    band_ = Band;
    eigeneHilfe_ = mHilfsText;
}

void clsGrid::theGridHilfeC1Elastic(QLabel* mHilfe, const QString& mHilfsText) {
    panel_ = mHilfe;
    eigeneHilfe_ = mHilfsText;
}

void clsGrid::FilterAnwenden() {
    Sanduhr sanduhr;
    // Column, text and caret are noted before the signal, because re-binding the grid can lose
    // them; a grid without a current column counts as column 0.
    const int spalte = std::max(0, grid_->currentColumn());
    const QString text = grid_->filterText(spalte);
    const grid::ColumnSet& spalten = grid_->columnSet();
    suchFeld_ = spalte < spalten.columns.size() ? spalten.columns[spalte].dataField : QString();
    QList<FilterSpalte> filter;
    // Every column's filter text enters the condition, not just the one being typed in.
    for (int c = 0; c < spalten.columns.size(); ++c) filter.append({spalten.columns[c].dataField, grid_->filterText(c)});
    try {
        filter_ = GridFilterBedingung(filter, satz_);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("FilterAnwenden"), fehler);
        // A closed recordset leaves the condition as it was.
    }
    emit GridNeuSortieren();
    // The QPointer is null if the grid was destroyed while the signal was handled.
    if (!grid_) return;
    // Puts the user back into the same filter cell with the caret behind the text, so that typing
    // goes on where the query interrupted it.
    grid_->setCurrentColumn(spalte);
    grid_->setFilterText(spalte, text);
    grid_->setFilterRowFocus(true);
    if (QLineEdit* zelle = grid_->filterCell(spalte)) zelle->setCursorPosition(int(text.size()));
}

void clsGrid::AlleMarkieren() {
    Sanduhr sanduhr;
    // Works as a switch: a single marked row is enough to clear all marks, and only a grid without
    // marks gets every row marked.
    if (grid_->selectedCount() > 0) {
        grid_->clearSelectedRows();
    } else {
        grid_->clearSelectedRows();
        try {
            Fensterfortschritt fortschritt;
            // The clone has its own position, so the walk does not move the current record of
            // satz_, while its bookmarks are valid for the grid as well.
            jet::Recordset klon = satz_.Clone();
            qint64 anzahl = 0;
            if (klon.RecordCount() > 0) klon.MoveFirst();
            while (!klon.Eof()) {
                grid_->addSelectedRow(klon.Bookmark());
                ++anzahl;
                fortschritt.melden();
                // Asks at row 10001, 20001 and so on, naming 10000, 20000 in the question; a table
                // of exactly 10000 rows is marked without one.
                if (anzahl > 10000 && anzahl % 10000 == 1 && !dialogs::askYesNo(MarkierenFrage(anzahl - 1))) break;
                klon.MoveNext();
            }
            klon.Close();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("AlleMarkieren"), fehler);
            // The rows marked so far stay marked.
        }
    }
    grid_->view()->viewport()->update();
}

void clsGrid::KopfKlick(int spalte) {
    const int typ = grid_->model()->fieldType(spalte);
    bool sortiert = false;
    // The click is judged inside changeColumns, because it may alter the column set together with
    // the sort field and direction. When it does not sort, nothing is stored or queried.
    grid_->changeColumns([&](grid::ColumnSet& spalten) { sortiert = GridKopfKlick(spalten, spalte, typ, sortFeld_, sortRichtung_); });
    if (!sortiert) return;
    grid_->layoutsAdd();
    emit GridNeuSortieren();
}

// Setting verbraucht keeps the key from the grid's own handling; where it stays false, the grid
// still acts on the key after this method.
void clsGrid::TasteGedrückt(int taste, bool* verbraucht) {
    const bool imFilter = grid_->filterRowFocus();
    QLineEdit* zelle = grid_->filterCell(std::max(0, grid_->currentColumn()));
    switch (taste) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (!imFilter) {
            grid_->scrollColumns(taste == Qt::Key_Right ? 1 : -1);
        } else if (!grid_->editActive()) {
            // In the filter row the first arrow key only starts editing. With the caret already
            // behind position 0, Right is used up by that and does not move on.
            grid_->setEditActive(true);
            if (taste == Qt::Key_Right && zelle && zelle->cursorPosition() > 0) *verbraucht = true;
        }
        break;
    case Qt::Key_Down:
        if (imFilter) {
            // Down leaves the filter row for the data and is used up, so it does not also move one
            // record further.
            grid_->setFilterRowFocus(false);
            Statushilfe();
            *verbraucht = true;
        }
        break;
    case Qt::Key_Up:
        // An empty previous bookmark means the first record is current; only from there does Up
        // lead into the filter row.
        if (grid_->columnSet().filterBar && !imFilter && grid_->previousBookmark().isEmpty()) {
            grid_->setFilterRowFocus(true);
            Statushilfe();
            if (zelle) zelle->selectAll();
            *verbraucht = true;
        }
        break;
    case Qt::Key_PageDown:
        if (grid_->columnSet().filterBar && imFilter) {
            // Unlike Down, the key is not used up, so the grid still pages.
            grid_->setFilterRowFocus(false);
            Statushilfe();
        }
        break;
    default:
        break;
    }
}

void clsGrid::Statushilfe() {
    if (!grid_ || !grid_->isEnabled()) return;
    const bool imFilter = grid_->filterRowFocus();
    const grid::ColumnSet& spalten = grid_->columnSet();
    const int spalte = grid_->currentColumn();
    const QString titel = spalte >= 0 && spalte < spalten.columns.size() ? spalten.columns[spalte].caption : QString();
    // The first target present gets the text: the window's own bar, then the panel, then the
    // application-wide target. Only the last uses the help text given to theGrid.
    if (leiste_) {
        StatushilfeSetzen(leiste_, band_, GridStatushilfe(imFilter, spalten.allowUpdate, titel, eigeneHilfe_));
    } else if (panel_) {
        panel_->setText(GridStatushilfe(imFilter, spalten.allowUpdate, titel, eigeneHilfe_));
    } else if (StatushilfeZiel) {
        StatushilfeZiel(GridStatushilfe(imFilter, spalten.allowUpdate, titel, hauptHilfe_));
    }
    if (!spalten.allowUpdate) {
        if (imFilter) {
            // In a read-only grid the filter row needs single cells selectable, so the current
            // record is marked explicitly and stays visible; any earlier marks are replaced by
            // this one. Back in the data, whole rows are selected again.
            grid_->clearSelectedRows();
            grid_->addSelectedRow(grid_->bookmark());
        }
        grid_->view()->setSelectionBehavior(imFilter ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
}

void clsGrid::MausLos(Qt::MouseButton taste, const QPoint& punkt) {
    if (taste == Qt::LeftButton) {
        // Column and row are both -1 only in the corner where the headings meet the row selectors.
        if (grid_->columnSet().multiSelect && grid_->pointColumn(punkt) == -1 && grid_->pointRow(punkt) == -1)
            grid_->postMessage(MarkierenNachricht);
        return;
    }
    if (taste != Qt::RightButton) return;
    const grid::ColumnSet& spalten = grid_->columnSet();
    const int wahl = TabellenFunktionenPopup(grid_->window(), true, true, spalten.allowColSelect, spalten.extendRightColumn);
    switch (wahl) {
    case 1: {
        TabellenDesigner designer(grid_->window());
        designer.DatenRecSet(satz_);
        designer.daten(grid_, TabellenDesigner::Grid, grid_->layoutName());
        designer.exec();
        grid_->view()->setFocus();
        break;
    }
    case 2:
        // allowColSelect doubles as the sign of design mode, so its negation switches the mode on
        // or off.
        grid_->setDesignMode(!spalten.allowColSelect);
        break;
    case 3:
        GridDrucken(grid_, druckTitel_);
        grid_->view()->setFocus();
        break;
    case 4:
        // The switch is no member of this object, so it outlives the grid. Letters collected under
        // the other search mode are dropped.
        ErweiterteBuchstabenSucheAktiv = !ErweiterteBuchstabenSucheAktiv;
        buchstaben_.clear();
        break;
    default:
        break;
    }
}

void clsGrid::Buchstabe(int zeichen) {
    // Letters search only in read-only grids outside the filter row; elsewhere they are input.
    // Control characters below 32, such as Enter, do not search either.
    if (zeichen < 32 || zeichen > 255 || grid_->filterRowFocus() || grid_->columnSet().allowUpdate) return;
    const int spalte = grid_->currentColumn();
    if (spalte < 0 || spalte >= grid_->columnSet().columns.size()) return;
    grid_->clearSelectedRows();
    try {
        // A row the recordset lacks (the list was read again, the recordset
        // not yet) leaves the search where the recordset stands.
        const qint64 zeile = grid_->currentRow();
        // Starts the search at the row the user sees. Positions count from 0, so with 50 records
        // the last valid row is 49.
        if (zeile >= 0 && zeile < satz_.RecordCount()) satz_.setAbsolutePosition(zeile);
        BuchstabenSuche(QChar(zeichen), buchstaben_, satz_, grid_->columnSet().columns[spalte].dataField);
        grid_->setCurrentRow(satz_.AbsolutePosition());
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Buchstabe"), fehler);
        // A field the search cannot use leaves the current row.
    }
}

void clsGrid::Zelltipp(int spalte, int zeile, QString* text) {
    const grid::ColumnSet& spalten = grid_->columnSet();
    // c is null for the selector column and the corner, so the heading and footer branches test it
    // before reading the column.
    const grid::Column* c = spalte >= 0 && spalte < spalten.columns.size() ? &spalten.columns[spalte] : nullptr;
    if (spalte < 0 && zeile < 0 && spalten.multiSelect)
        *text = QStringLiteral("Klicken Sie hier, um alle Zeilen\r\nzu markieren bzw. die Markierung aufzuheben");
    else if (spalte == grid::kSelectorColumn && zeile >= 0)
        *text = QStringLiteral("Klicken Sie hier, um diese Zeile\r\nzu aktivieren bzw. auszuwählen");
    else if (zeile == grid::kHeadingRow && c && !spalten.allowColSelect && !c->locked && !c->dataField.isEmpty())
        *text = QStringLiteral("Klicken Sie hier, um nach: ") + c->dataField + QStringLiteral(" zu sortieren\r\nAktuelle Sortierung: ") + sortFeld_;
    else if (zeile == grid::kFooterRow && c && !c->dataField.isEmpty() && !c->footerText.isEmpty())
        *text = QStringLiteral("Summe für die Spalte: ") + c->dataField + QStringLiteral("\r\nWert: ") + c->footerText;
}

// Joins heading and cell text: the column "Ort" with the value "Kiel" gives "Ort: Kiel". A column
// outside the set leaves the text as it was.
void clsGrid::Rolltipp(int spalte, qint64 zeile, QString* text) {
    const grid::ColumnSet& spalten = grid_->columnSet();
    if (spalte < 0 || spalte >= spalten.columns.size()) return;
    *text = spalten.columns[spalte].caption + QStringLiteral(": ") + grid_->model()->displayText(zeile, spalte);
}

} // namespace zarfin
