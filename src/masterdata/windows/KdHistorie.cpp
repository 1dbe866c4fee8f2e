/*
 * Shows the past transactions of one customer or one article in a read-only grid. HistorieAbfragen
 * is the centre: it finds the checked view, has Auswahl gather the inputs, turns them into SQL and
 * puts the rows into Data1, from which the grid, the column sums, the toolbar state, the export,
 * the print and the double click all work. The kind and number must be set before the window is
 * first shown, because showing it runs Form_Load and then Form_Activate. Form_Activate sets
 * FensterBereit, and until then most inputs are ignored so that filling them does not query.
 * Closing stores the chosen view for the next window of the same kind.
 */
#include "masterdata/windows/KdHistorie.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datenexport.h"
#include "platform/bars/windows/BarView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/Befehlstabelle.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "transactions/VorgangOptionen.h"
#include "transactions/Vorgangsaufruf.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/GridDrucken.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"
#include "ui/windows/clsGrid.h"
#include "ui/windows/clsTDBCombo.h"
#include "ui_KdHistorie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace zarfin {

namespace {
// Entry 0 of the saved-query list. It is added without data, so Auswahl reads an empty suchvorlage
// for it, and Drucken takes an index above 0 to mean that a saved query is chosen.
const QString kKeineSuchanfrage = QStringLiteral("Keine Suchanfrage ausgewählt");
const QString kSymbolleistenDatei = QStringLiteral("MenuHistorie.cb2");
// Columns whose equal neighbouring cells are drawn as one.
const QStringList kVerbundeneSpalten = {"KundenNr", "Suchname", "Betreff",      "Versand",
                                        "Bezeichnung", "IdentNr", "VorgangsDatum", "FälligDatum"};
} // namespace

// Builds the controls and keeps short pointers to them. Nothing that depends on the kind of
// history happens here, since kdnr or artnr is called only after construction; that part waits for
// Form_Load.
KdHistorie::KdHistorie(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::KdHistorieInhalt>()) {
    setObjectName("KdHistorie");
    setWindowTitle("Historie");
    C1Elastic1 = SymbolleistenHülle(this, hülle_);
    ui_->setupUi(C1Elastic1);
    Option1[0] = ui_->Option1_0;
    Option1[1] = ui_->Option1_1;
    Option1[2] = ui_->Option1_2;
    TDBCombo1[0] = ui_->TDBCombo1_0;
    TDBCombo1[1] = ui_->TDBCombo1_1;
    TDBCombo1[2] = ui_->TDBCombo1_2;
    TDBCombo1[3] = ui_->TDBCombo1_3;
    NrVon = ui_->NrVon;
    NrSuchvorlage = ui_->NrSuchvorlage;
    NrVonBis = ui_->NrVonBis;
    TDBGrid1 = ui_->TDBGrid1;
    // Comes last because it connects signals and installs event filters on the pointers assigned
    // above.
    SteuerelementeVerbinden();
}

// Defined here rather than in the header because the header only forward-declares
// Ui::KdHistorieInhalt, and unique_ptr needs the complete type to delete it.
KdHistorie::~KdHistorie() = default;

// Stores the number and the kind, nothing more. Form_Load reads them, so a call after the first
// show changes neither the lists nor the chosen number.
void KdHistorie::kdnr(const QString& nummer) {
    HistorieNr = nummer;
    HistorieArt = KundenHistorie;
}

void KdHistorie::artnr(const QString& nummer) {
    HistorieNr = nummer;
    HistorieArt = ArtikelHistorie;
}

// Loads at the first show instead of in the constructor, so the caller can set the number in
// between. Later show events, for example after hiding the window, stop at geladen_; loading twice
// would fill the lists and build the toolbar a second time.
void KdHistorie::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geladen_) return;
    geladen_ = true;
    Form_Load();
    Form_Activate();
}

void KdHistorie::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowIcon(QIcon(GrafikOrdner + "Historie32.ico"));
    const int jahr = QDate::currentDate().year();
    TDBCombo1[0]->addItems(HistorieStatusEinträge(0, jahr));
    // Occupies index 0, so each transaction type sits one higher in the list than in
    // VorgangsartAnzeigetexte: the type at position 0 there has index 1 here.
    TDBCombo1[1]->addItem("Alle Vorgänge");
    TDBCombo1[1]->addItems(VorgangsartAnzeigetexte());
    TDBCombo1[2]->addItems(HistorieStatusEinträge(2, jahr));
    TDBCombo1[3]->addItems(HistorieStatusEinträge(3, jahr));

    const QString name = HistorieArtName(HistorieArt);
    ui_->NrVon_Beschriftung->setText("&Historie für diese " + name + "-Nr");
    NrVon->setToolTip("Auswahl eines " + name + " F4/F5");
    ComboNrVon = new clsTDBCombo(this);
    QString sortFeld = HistorieNrFeld(HistorieArt), sortRichtung = "ASC";
    ComboNrVon->theCombo(HistorieNrAuswahlSQL(HistorieArt), sortFeld, sortRichtung, "StammListeHistorieVon" + name,
                         HistorieArt == ArtikelHistorie ? 1 : 2, HistorieNrFeld(HistorieArt), "NrSuchname", QString(),
                         "NrSuchname", NrVon);

    // Reads the view that Form_Unload stored under a key per kind. Text that is no number becomes
    // 0 through toInt, and a value outside 0 to 2, such as 5, also falls back to 0, which keeps
    // the index inside Option1.
    const int ansicht = EinstellungLesen("HistorieOptionen" + QString::number(HistorieArt), "0").toInt();
    Option1[ansicht >= 0 && ansicht <= 2 ? ansicht : 0]->setChecked(true);
    // Articles use view 0 alone, whatever was stored, so the controls of the other two views are
    // hidden. The first status list and the year list stay visible.
    if (HistorieArt == ArtikelHistorie) {
        Option1[0]->setChecked(true);
        for (QWidget* w : {static_cast<QWidget*>(TDBCombo1[1]), static_cast<QWidget*>(TDBCombo1[2]),
                           static_cast<QWidget*>(Option1[1]), static_cast<QWidget*>(Option1[2])})
            w->setVisible(false);
    }

    // A number that is not there shows the first row of the list.
    NrVon->setBoundText(HistorieNr);
    if (NrVon->BoundText().toString().isEmpty()) {
        try {
            jet::Recordset liste = ComboNrVon->Datensatz();
            if (liste.isOpen() && liste.RecordCount() > 0) {
                // The clone or list may stand on another row, so it is moved to the first one
                // before its bookmark is handed to the input.
                liste.MoveFirst();
                NrVon->setBookmark(liste.Bookmark());
            }
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("KdHistorie.Form_Load"), fehler);
        }
    }
    // First query, run directly. FensterBereit is still false, so a change signal from setting the
    // number above does not cause an additional one.
    HistorieAbfragen();
    if (!VariableSchriftgröße) SchriftAnwenden(this);

    MenüHistorie = new clsMenuBar(this);
    MenüHistorie->theBar(kSymbolleistenDatei, HistorieWerkzeugDefinition, &ActiveBar21);
    WerkzeugBand = ActiveBar21.band("mitb");
    connect(&ActiveBar21, &bars::Bar::toolClick, this,
            [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
    // Repeated here because the call inside HistorieAbfragen came before the toolbar existed and
    // returned at the missing WerkzeugBand.
    SymbolleisteFreigeben(false);
    QApplication::restoreOverrideCursor();
}

// Runs after loading and again on later activations. Only the first run for an article restores
// the stored status row; FensterBereit is set at the end and from then on the inputs query by
// themselves.
void KdHistorie::Form_Activate() {
    if (!FensterBereit && HistorieArt == ArtikelHistorie) {
        // Row 0 needs no second query, as Form_Load has already queried with it. An index past the
        // end of the list is ignored, so a stored 7 has no effect on a list of 5 entries.
        const int zeile = EinstellungLesen("HistorieArtikelAuswahlOption", "0").toInt();
        // Applied once the window is ready, so the change of row queries like a choice.
        if (zeile > 0 && zeile < TDBCombo1[0]->count())
            QMetaObject::invokeMethod(
                this,
                [this, zeile] {
                    // Setting the index in code does not emit activated, therefore the query has
                    // to be called explicitly.
                    TDBCombo1[0]->setCurrentIndex(zeile);
                    HistorieAbfragen();
                },
                Qt::QueuedConnection);
        TDBGrid1->view()->setFocus();
    }
    FensterBereit = true;
}

// Takes a snapshot of the inputs for the title and the SQL. The view comes from AktuelleAnsicht
// and not from the buttons, so HistorieAbfragen must update that field before calling this.
HistorieAuswahl KdHistorie::Auswahl() const {
    HistorieAuswahl a;
    a.art = HistorieArt;
    a.ansicht = AktuelleAnsicht;
    a.nummer = NrVon->BoundText().toString();
    a.suchvorlage = NrSuchvorlage->currentData().toString();
    // The first three lists belong to the views with the same numbers and are all copied, although
    // just the one of the current view is enabled. The fourth list is the year and applies
    // whatever the view.
    for (int i = 0; i < 3; ++i) a.status[std::size_t(i)] = TDBCombo1[i]->currentIndex();
    a.jahr = TDBCombo1[3]->currentIndex();
    a.bereich = NrVonBis->text();
    a.suchsql = Suche.suchsql;
    a.sortFeld = SortFeld;
    a.sortRichtung = SortRichtung;
    a.spalten = TDBGrid1->columnSet();
    return a;
}

// Fills the list with the saved queries of the current view, the name as text and the SQL as data.
// Selecting entry 0 in code emits no activated signal, so no query starts from here.
void KdHistorie::SuchvorlagenLaden() {
    Suchvorlagen = SuchanfragenLesen(HistorieSuchvorlagenTabelle(AktuelleAnsicht));
    NrSuchvorlage->clear();
    NrSuchvorlage->addItem(kKeineSuchanfrage);
    for (const Suchanfrage& anfrage : Suchvorlagen) NrSuchvorlage->addItem(anfrage.Suchname, anfrage.SQLBefehl);
    // One row more than there are saved queries, for the entry without a query: 3 saved queries
    // give 4 rows if SuchlistenZeilen allows it. The lower bound of 1 covers a limit of 0 or less.
    NrSuchvorlage->setMaxVisibleItems(std::max(1, int(std::min<qsizetype>(Suchvorlagen.size() + 1, SuchlistenZeilen))));
    NrSuchvorlage->setCurrentIndex(0);
}

// Runs the complete query for the current inputs. A change of view first resets what belonged to
// the old view, then loads the grid layout of the new one; a query within the same view keeps the
// search, the range, the sorting and the columns.
void KdHistorie::HistorieAbfragen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AbfrageLäuft = true;
    // The first checked button wins. If none is checked, AktuelleAnsicht keeps its previous value.
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) {
            AktuelleAnsicht = i;
            break;
        }
    // LetzteAnsicht starts at -1, so the first call always counts as a change of view and sets up
    // the layout and the grid helper.
    const bool neueAnsicht = AktuelleAnsicht != LetzteAnsicht;
    if (neueAnsicht) {
        // The saved queries come from a table that depends on the view. Search, range and sorting
        // are reset here, before Auswahl reads them, so that criteria of the old view do not reach
        // the SQL of the new one.
        SuchvorlagenLaden();
        LetzteAnsicht = AktuelleAnsicht;
        SuchZustandLeeren(Suche);
        NrVonBis->clear();
        NrVonBis->setVisible(AktuelleAnsicht == 0);
        ui_->NrVonBis_Beschriftung->setVisible(AktuelleAnsicht == 0);
        ui_->NrVonBis_Beschriftung->setText(HistorieBereichBeschriftung(HistorieArt));
        SortFeld = "IdentNr";
        SortRichtung = "DESC";
    }
    const HistorieAuswahl auswahl = Auswahl();
    setWindowTitle(HistorieTitel(auswahl, NrSuchvorlage->currentText()));
    for (int i = 0; i < 3; ++i) TDBCombo1[i]->setEnabled(i == AktuelleAnsicht);

    // Filled by GridLayoutLaden. If it ends up true, the default columns are set further down,
    // because GridGrundeinstellung works with Data1 and so must wait for the recordset.
    bool ohneLayout = false;
    if (neueAnsicht) {
        TDBGrid1->changeColumns([](grid::ColumnSet& spalten) { spalten.columns.clear(); });
        GridLayoutLaden(TDBGrid1, HistorieLayoutName(HistorieArt, AktuelleAnsicht), SortFeld, SortRichtung, ohneLayout);
        TDBGrid1->setFont(C1Elastic1->font());
    }
    HistorieSQL = zarfin::HistorieSQL(auswahl);
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(HistorieSQL, jet::dbOpenDynaset, jet::dbReadOnly);
        // The count itself is dropped. If counting throws, Data1 and the grid still hold the
        // previous rows, because both are replaced only afterwards.
        satz.RecordCount();
        Data1 = satz;
        TDBGrid1->setRecordset(Data1);
        if (neueAnsicht) {
            if (ohneLayout)
                GridGrundeinstellung(std::int16_t(100 + AktuelleAnsicht), Data1, TDBGrid1, SortFeld, SortRichtung,
                                     false, true);
            // Applied after the layout was loaded, so these settings win over stored ones: the
            // history stays without editing, filter bar or multiple selection. The footer colour
            // is left to a stored layout if there is one.
            TDBGrid1->changeColumns([ohneLayout](grid::ColumnSet& spalten) {
                spalten.alternatingRows = !OhneZebramuster;
                spalten.filterBar = false;
                spalten.multiSelect = false;
                spalten.allowUpdate = false;
                spalten.columnFooters = true;
                if (ohneLayout)
                    for (grid::Column& spalte : spalten.columns) spalte.footerBackColor = 0xFFFF00; // yellow
            });
            TDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
            GridNegativRot(TDBGrid1);
            // Created once, which also connects the sort signal once; a second connection would
            // run two queries for one change of sorting.
            if (!GridHistorie) {
                GridHistorie = new clsGrid(this);
                GridHistorie->theGrid(TDBGrid1, Data1, SortFeld, SortRichtung, QString(),
                                      "Blättern in den vorhandenen Daten");
                // Sorting is done by a new query: the chosen field and direction are copied into
                // the members that Auswahl passes on to the SQL.
                connect(GridHistorie, &clsGrid::GridNeuSortieren, this, [this] {
                    SortFeld = GridHistorie->GridSortFeld();
                    SortRichtung = GridHistorie->GridSortRichtung();
                    HistorieAbfragen();
                });
            }
        }
        // Each successful query opens a new recordset, so the grid helper has to be given the
        // current one again.
        GridHistorie->theGridRs(Data1, windowTitle());
        SpaltenSummenAnzeigen(Data1, TDBGrid1);
        if (FensterBereit) TDBGrid1->setVisible(false);
        // Marks the columns to be merged, ignoring case, so "kundennr" matches "KundenNr".
        // ArtikelNr is merged in view 0 only. This step runs after each successful query, not just
        // after a change of view.
        TDBGrid1->changeColumns([this](grid::ColumnSet& spalten) {
            for (grid::Column& spalte : spalten.columns)
                if (kVerbundeneSpalten.contains(spalte.dataField, Qt::CaseInsensitive) ||
                    (AktuelleAnsicht == 0 && spalte.dataField.compare("ArtikelNr", Qt::CaseInsensitive) == 0))
                    spalte.merge = 1;
        });
        if (FensterBereit) TDBGrid1->setVisible(true);
    } catch (const std::exception& fehler) {
        dialogs::message(jet::errorMessage("Fehler beim Ermitteln der Historie-Daten!", fehler, "\n") + "\n\n" + HistorieSQL);
    }
    // Reached after success and after a caught error alike. Qt stacks override cursors, so the one
    // set at the start needs exactly one restore; an early return above would leave the wait
    // cursor showing.
    SymbolleisteFreigeben(false);
    QApplication::restoreOverrideCursor();
    AbfrageLäuft = false;
}

// A recordset that is closed, empty or fails on counting means no rows here. The error is logged
// and not passed on, so callers can use this in conditions without a try block.
bool KdHistorie::hatDatensätze() const {
    try {
        return Data1.isOpen() && Data1.RecordCount() > 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("KdHistorie"), fehler);
        return false;
    }
}

// Does nothing until Form_Load has set WerkzeugBand, which lets HistorieAbfragen call it at any
// time. The rebuild is needed so that the changed tool states show in the toolbar.
void KdHistorie::SymbolleisteFreigeben(bool AlleFreigeben) {
    if (!WerkzeugBand) return;
    HistorieWerkzeugeFreigeben(*WerkzeugBand, hatDatensätze(), AlleFreigeben);
    if (ActiveBar21View) ActiveBar21View->rebuild();
}

bool KdHistorie::Werkzeug(const QString& name) const {
    const bars::Tool* tool = WerkzeugBand ? WerkzeugBand->tool(name) : nullptr;
    return tool && tool->enabled && tool->visible;
}

// The tool is checked again here because calls also come from the Escape key and not just from a
// click. An unknown, disabled or hidden tool is ignored.
void KdHistorie::ActiveBar21_ToolClick(const QString& werkzeug) {
    if (!Werkzeug(werkzeug)) return;
    if (werkzeug == u"Schließen") {
        close();
    } else if (werkzeug == u"Suchen") {
        Suchen();
    } else if (werkzeug == u"DruckenTabelle") {
        GridDrucken(TDBGrid1, windowTitle());
    } else if (werkzeug == u"Export") {
        Exportieren();
    } else if (werkzeug == u"Drucken") {
        Drucken();
    }
}

// Exports from a clone, which has a current row of its own, so Data1 stays on its row. The command
// receives the address of the local clone and may use it only until it returns.
void KdHistorie::Exportieren() {
    jet::Recordset zeilen;
    try {
        // The export writes from the clone's current row: all rows of the history.
        zeilen = Data1.Clone();
        zeilen.MoveFirst();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("KdHistorie.Export"), fehler);
        return;
    }
    const QString kontext = HistorieArt == ArtikelHistorie ? "ArtikelHistorie" : "KundenHistorie";
    // Tests whether the command gave an answer at all, not whether the answer was true. An export
    // that answers false therefore gives no message here.
    if (!BefehlAufrufen<bool>(DatenexportBefehl,
                              DatenexportAufruf{this, kontext, HistorieSQL, &zeilen, nullptr, std::nullopt}))
        NichtVerfügbar(QStringLiteral("Export"));
}

// The dialog works on Suche itself, so the old condition is kept for comparison. If it is
// unchanged, for example after cancelling, no query runs.
void KdHistorie::Suchen() {
    AlterWert = Suche.suchsql;
    bool suchenErsetzen = false;
    SuchDialogAufrufen(Suche, Data1, this, C1Elastic1->font(), suchenErsetzen);
    if (Suche.suchsql == AlterWert) return;
    HistorieAbfragen();
}

void KdHistorie::TDBGrid1_DblClick() {
    if (!hatDatensätze()) return;
    QVariant nummer;
    try {
        // The selected grid row can differ from the current row of Data1, so Data1 is moved to it
        // first. With an empty bookmark the value is read from wherever Data1 stands.
        const QByteArray zeile = TDBGrid1->bookmark();
        if (!zeile.isEmpty()) Data1.setBookmark(zeile);
        nummer = Data1.value(AktuelleAnsicht == 2 ? "VorgangNr" : "Nummer");
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("KdHistorie.TDBGrid1_DblClick"), fehler);
        return;
    }
    // The transaction window is another area's: it is asked by command to show the transaction.
    const std::optional<bool> gezeigt = BefehlAufrufen<bool>(VorgangsmaskeBefehl, Vorgangsaufruf{nummer.toInt()});
    // Three results are told apart: no value means that nothing handled the command, false brings
    // this window back to the front, and true leaves the transaction window there.
    if (!gezeigt) {
        dialogs::message(NichtVerfügbarText("Vorgangsmaske"));
        return;
    }
    if (!*gezeigt) activateWindow();
}

// Connects the inputs to HistorieAbfragen. QComboBox::activated fires for a user's choice and not
// for setCurrentIndex, so refilling the lists in code does not query. The number input queries
// only while its list is closed, so moving through the open list does not start a query per row.
void KdHistorie::SteuerelementeVerbinden() {
    for (QPushButton* knopf : Option1)
        connect(knopf, &QPushButton::clicked, this, [this] {
            if (!FensterBereit) return;
            HistorieAbfragen();
        });
    for (QComboBox* liste : TDBCombo1)
        connect(liste, &QComboBox::activated, this, [this] {
            if (FensterBereit) HistorieAbfragen();
        });
    connect(NrVon, &grid::TDBCombo::ItemChange, this, [this] {
        if (FensterBereit && !NrVon->IsOpen()) HistorieAbfragen();
    });
    connect(NrSuchvorlage, &QComboBox::activated, this, [this] { HistorieAbfragen(); });
    NrVonBis->installEventFilter(this);
    NrSuchvorlage->installEventFilter(this);
    // Item views receive their mouse events in the viewport, so a filter on the view itself would
    // miss the double click.
    TDBGrid1->view()->viewport()->installEventFilter(this);
    installEventFilter(this);
}

// Handles what the signals do not cover. The range is queried on leaving the field, and only if
// its text changed since it got the focus: "12" altered to "15" queries once, "12" left alone does
// not. Delete in the saved-query list returns to entry 0, and Escape closes the window like the
// tool.
bool KdHistorie::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    if (watched == NrVonBis && typ == QEvent::FocusIn) AlterWert = NrVonBis->text();
    if (watched == NrVonBis && typ == QEvent::FocusOut && NrVonBis->text() != AlterWert && FensterBereit) {
        AlterWert = NrVonBis->text();
        HistorieAbfragen();
    }
    if (watched == NrSuchvorlage && typ == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        NrSuchvorlage->hidePopup();
        NrSuchvorlage->setCurrentIndex(0);
        HistorieAbfragen();
        return true;
    }
    // The event is not consumed, so the grid still handles the double click itself.
    if (watched == TDBGrid1->view()->viewport() && typ == QEvent::MouseButtonDblClick) TDBGrid1_DblClick();
    if (watched == this && typ == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ActiveBar21_ToolClick("Schließen");
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// entladen_ makes the saving happen once, even if the window receives another close event. In an
// empty history the tools are enabled first, because Form_Unload then hands the toolbar to
// LayoutSpeichern.
void KdHistorie::closeEvent(QCloseEvent* event) {
    if (!entladen_) {
        if (!hatDatensätze()) SymbolleisteFreigeben(true);
        Form_Unload();
    }
    event->accept();
}

// Writes the settings under the keys that Form_Load and Form_Activate read. The toolbar layout is
// saved only if neither of the two options for fixing it is set.
void KdHistorie::Form_Unload() {
    entladen_ = true;
    if (MenüHistorie && !IconFensterFixierenAktuell && !IconFensterFixierenKomplett) MenüHistorie->LayoutSpeichern();
    const int ansicht = Option1[0]->isChecked() ? 0 : Option1[1]->isChecked() ? 1 : 2;
    EinstellungSchreiben("HistorieOptionen" + QString::number(HistorieArt), QString::number(ansicht));
    if (HistorieArt == ArtikelHistorie)
        EinstellungSchreiben("HistorieArtikelAuswahlOption", QString::number(TDBCombo1[0]->currentIndex()));
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
}

// The number has to be set before the window is shown, since showing it loads the data. A kind
// other than ArtikelHistorie opens a customer history, and an empty number leads Form_Load to the
// first row of the list.
void HistorieZeigen(int art, const QString& nummer) {
    auto* fenster = new KdHistorie;
    if (art == ArtikelHistorie) fenster->artnr(nummer);
    else fenster->kdnr(nummer);
    ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
}

void HistorieBefehleRegistrieren() {
    BefehlRegistrieren("KundenHistorie", [](const Befehlsaufruf&) { HistorieZeigen(KundenHistorie, QString()); });
    BefehlRegistrieren("ArtikelHistorie", [](const Befehlsaufruf&) { HistorieZeigen(ArtikelHistorie, QString()); });
    // From a master-data window or a list: kind 1 articles, else persons' accounts, the number in suche.
    BefehlRegistrieren("KdHistorie", [](const Befehlsaufruf& aufruf) {
        HistorieZeigen(aufruf.argument == 1 ? ArtikelHistorie : KundenHistorie, aufruf.suche);
    });
}

} // namespace zarfin
