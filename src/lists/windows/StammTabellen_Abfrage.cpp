// The query builder's window side: the statement from the lists logic opened
// as the list's recordset, the grid's columns on the first build and after a
// sub-list change, the sort marks, the footer sums and the re-sort from the grid.
#include "core/ArbeitsplatzOptionen.h"
#include "core/ListenZustand.h"
#include "core/ZahlenFormate.h"
#include "database/HauptDatenbank.h"
#include "lists/Listenspalten.h"
#include "lists/Sortierungstext.h"
#include "lists/windows/StammTabellen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"
#include "ui/windows/clsGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace zarfin {

namespace {

// Twips per pixel of the screen the grid is on.
double twipsBreite(const QWidget* w) { return w->width() * 1440.0 / std::max(1, w->logicalDpiX()); }

// The column of a statement's field; "Tabelle.Feld" also finds the column named by the field alone.
template <class Spalten>
auto* spalteVonFeld(Spalten& spalten, const QString& feld) {
    auto* c = spalten.column(feld);
    if (!c && feld.contains('.')) c = spalten.column(feld.mid(feld.indexOf('.') + 1));
    return c;
}

} // namespace

void StammTabellen::ListeAbfragen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid's cell editor may be gone once the list is built anew.
    const QPointer<QWidget> aktiv(z.Aktiviert ? QApplication::focusWidget() : nullptr);
    if (const auto& haken = ListenartHakenVon(z.Listenart).VorAbfrage) haken(*this);
    if (z.Sonderliste && !z.Tabellenname.isEmpty()) SuchvorlagenLaden();
    const bool neueSpalten = !z.Aktiviert || z.Sonderliste;
    bool ohneLayout = false;
    if (neueSpalten) {
        // The commission list's columns follow this window's box, not the box of a window closed since.
        ProvisionKontrollListe = ProvisionKontrolle->isChecked();
        TDBGrid1->changeColumns([](grid::ColumnSet& spalten) { spalten.columns.clear(); });
        GridLayoutLaden(TDBGrid1, z.ListenTitel, z.SortFeld, z.SortRichtung, ohneLayout);
        TDBGrid1->setFont(C1Elastic1->font());
    }
    const QString gespeichert = z.Aktiviert ? QString() : ErweiterteSortierungLesen(z);
    ListeAbfrageBauen(z, Panelstand(), QDate::currentDate(), gespeichert);
    for (int i = 0; i < 2; ++i) Beschriften(VonBisDatum[std::size_t(i)], z.DatumBeschriftung[std::size_t(i)]);

    // A special list without its sub-list's statement yet shows no rows.
    if (!z.GrundSQL.isEmpty() && ListeÖffnen()) {
        if (neueSpalten) GridEinrichten(ohneLayout);
        GridSortMarken();
        // A long order list is cut at the button's width; the whole caption is its accessible text.
        // The order shows by the columns' headings, not by the statement's field names.
        QStringList zeilen = ErweiterteSortierungNachLauf(z).split("\r\n");
        if (!z.ZusatzSortierung.isEmpty()) zeilen.last() = SortierungLesbar(z.ZusatzSortierung, [this](const QString& feld) {
            const grid::Column* c = spalteVonFeld(TDBGrid1->columnSet(), feld);
            return c ? c->caption : QString();
        });
        QStringList gekürzt;
        for (const QString& zeile : zeilen)
            gekürzt << SortErweiterung->fontMetrics().elidedText(zeile, Qt::ElideRight, SortErweiterung->maximumWidth() - 16);
        SortErweiterung->setText(gekürzt.join('\n'));
        SortErweiterung->setAccessibleDescription(zeilen.join('\n'));
        ErweiterteSortierungSpeichern(z);
        if (const auto& haken = ListenartHakenVon(z.Listenart).NachAbfrage) haken(*this);
        // The sums read every row: the first screen shows before they are summed.
        QTimer::singleShot(0, this, [this] { SummenAnzeigen(); });
    }
    SymbolleisteFreigabe(false);
    QApplication::restoreOverrideCursor();
    z.Sonderliste = false;
    if (aktiv && !z.NeuSortierung && aktiv->isVisible()) aktiv->setFocus();
}

bool StammTabellen::ListeÖffnen() {
    jet::Recordset satz;
    try {
        satz = HauptDatenbank.OpenRecordset(z.ListenSQL, jet::dbOpenDynaset, jet::dbSeeChanges, z.Sperrart);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.ListeAbfragen"), fehler);
        dialogs::message(jet::errorMessage("Fehler beim Ermitteln der Daten!", fehler) + "\r\r" + z.ListenSQL);
        return false;
    }
    ZeileVerlassen(kAktionLesezeichen);
    Data1 = satz;
    GridNeuBinden({});
    if (GridNeuSort) GridNeuSort->theGridRs(Data1, z.ListenTitel);
    return true;
}

void StammTabellen::GridNeuBinden(const QByteArray& lesezeichen) {
    wechselLäuft_ = true;
    TDBGrid1->setRecordset(Data1);
    zeile_.clear();
    if (hatDatensätze()) {
        TDBGrid1->setCurrentRow(0);
        if (!lesezeichen.isEmpty()) TDBGrid1->setBookmark(lesezeichen);
        try {
            Data1.setBookmark(TDBGrid1->bookmark());
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("StammTabellen.GridNeuBinden"), fehler);
        }
    }
    wechselLäuft_ = false;
    Data1_Reposition();
}

void StammTabellen::GridEinrichten(bool ohneLayout) {
    if (ohneLayout) {
        // The plain columns of the new list's fields, which the default set then arranges.
        TDBGrid1->clearFields();
        const int unterliste = z.Listenart == 300 || z.Listenart == 700 ? Combo1[0]->currentIndex() : 0;
        GridGrundeinstellung(std::int16_t(ListenLayoutCode(z.Listenart, unterliste)), Data1, TDBGrid1, z.SortFeld,
                             z.SortRichtung, true, z.Aktiviert);
    }
    const double breite = twipsBreite(TDBGrid1);
    const int betrag = Betragsbreite(TDBGrid1);
    const int art = z.Listenart;
    TDBGrid1->changeColumns([art, breite, betrag](grid::ColumnSet& spalten) {
        spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = false;
        ListenSpaltenEinstellen(spalten, art, breite, betrag, ZahlenFormate, !OhneZebramuster);
    });
    TDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNegativRot(TDBGrid1);
    if (art == 201)
        // Dunned journal rows show in blue.
        TDBGrid1->model()->setRowStyle([this](qint64, const QVariantList& werte) {
            const int feld = TDBGrid1->model()->fieldOf(TDBGrid1->columnSet().indexOf("Mahnstufe"));
            return feld >= 0 && feld < werte.size() && werte[feld].toDouble() > 0 ? QStringLiteral("Gemahnt")
                                                                                  : QString();
        });
    if (art == 201)
        TDBGrid1->changeColumns([](grid::ColumnSet& spalten) { spalten.ensureStyle("Gemahnt").foreColor = 0x0000FF; });
    if (!GridNeuSort) {
        GridNeuSort = new clsGrid(this);
        GridNeuSort->theGrid(TDBGrid1, Data1, z.SortFeld, z.SortRichtung, z.ListenTitel, z.Hilfetext);
        connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, &StammTabellen::GridNeuSortieren);
    }
    GridNeuSort->theGridRs(Data1, z.ListenTitel);
}

void StammTabellen::GridSortMarken() {
    const bool erweitert = z.ZusatzSortierungAktiv && !z.ZusatzSortierung.isEmpty();
    QString gefunden;
    TDBGrid1->changeColumns([&](grid::ColumnSet& spalten) {
        for (grid::Column& c : spalten.columns) c.headingStyle = grid::styles::Heading;
        if (erweitert) return;
        spalten.ensureStyle(grid::styles::Ascending, grid::styles::Heading);
        spalten.ensureStyle(grid::styles::Descending, grid::styles::Heading);
        grid::Column* c = spalteVonFeld(spalten, z.SortFeld);
        if (!c) return;
        c->headingStyle = z.SortRichtung == u"ASC" ? grid::styles::Ascending : grid::styles::Descending;
        gefunden = c->tableTag.isEmpty() ? c->dataField : c->tableTag + "." + c->dataField;
    });
    if (!gefunden.isEmpty()) z.AltesSortFeld = gefunden;
}

// A hidden column's sum would cost a read of its own per row (the journal's VAT sub-selects).
void StammTabellen::SummenAnzeigen() { SpaltenSummenAnzeigen(Data1, TDBGrid1, true); }

void StammTabellen::GridNeuSortieren() {
    z.AltesSortFeld = z.SortFeld;
    z.FilterBedingung = GridNeuSort->FilterSuchText();
    z.SortFeld = GridNeuSort->GridSortFeld();
    z.SortRichtung = GridNeuSort->GridSortRichtung();
    z.ZusatzSortierungAktiv = false;
    z.NeuSortierung = true;
    ListeAbfragen();
    z.NeuSortierung = false;
}

void StammTabellen::ListeAktualisieren(const QByteArray& neueZeile) {
    const QByteArray zeile = neueZeile.isEmpty() ? zeile_ : neueZeile;
    ZeileVerlassen(kAktionLesezeichen);
    try {
        Data1.Requery();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.ListeAktualisieren"), fehler);
    }
    GridNeuBinden(zeile);
    SummenAnzeigen();
    SymbolleisteFreigabe(false);
}

} // namespace zarfin
