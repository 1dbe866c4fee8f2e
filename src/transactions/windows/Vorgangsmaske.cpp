// Loading, activating and closing the transaction window, the current
// transaction's row, and its command in the main window.
#include "transactions/windows/Vorgangsmaske.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/RechtPrüfen.h"
#include "core/SystemAbfragen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/windows/BarView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "shell/Programmstart.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/MDIForm1.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/Vorgangsaufruf.h"
#include "transactions/VorgangWerkzeuge.h"
#include "ui/Befehlsregister.h"
#include "ui/GridGrundeinstellung.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridDropDownListe.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"
#include "ui/windows/clsGrid.h"
#include "ui_Vorgangsmaske.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>

namespace zarfin {

// Construction only builds and wires the controls. The options, the database rows and the toolbar
// wait for Form_Load, which the first show event runs, so a window that was created but never
// shown has no open recordsets and no toolbar band.
Vorgangsmaske::Vorgangsmaske(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::VorgangsmaskeInhalt>()) {
    setObjectName("Vorgangsmaske");
    setWindowTitle("Vorgänge bearbeiten");
    ui_->setupUi(SymbolleistenHülle(this, hülle_));

    // These public pointers alias widgets that setupUi has just created, so they are null until it
    // has run and must be assigned before anything goes through them, as the TDBGrid1 and
    // SSDBData1 calls below do.
    C1Tab1 = ui_->C1Tab1;
    Combo1[0] = ui_->Combo1_0;
    Combo1[1] = ui_->Combo1_1;
    NrSuchvorlage = ui_->NrSuchvorlage;
    MskCheck2 = ui_->MskCheck_2;
    MskCheck3 = ui_->MskCheck_3;
    Volltextsuche = ui_->Volltextsuche;
    TDBGrid1 = ui_->TDBGrid1;
    TDBGrid1->view()->setAccessibleName(QStringLiteral("Übersicht"));
    SSDBData1 = ui_->SSDBData1;
    SSDBData1->setCaption("Vorgang");
    ZeilenbereichAufbauen();
    SteuerelementeVerbinden();
}

// Defaulted here rather than in the header, because the unique_ptr member needs the complete Ui
// type to delete it and the header only forward-declares that type.
Vorgangsmaske::~Vorgangsmaske() = default;

// Qt sends a show event each time the window reappears, so geladen_ limits loading to the first
// one. It is set before the two calls because Form_Activate returns at once while it is false.
void Vorgangsmaske::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geladen_) return;
    geladen_ = true;
    Form_Load();
    Form_Activate();
}

// Each database step has its own try block: a failure is logged and the rest of the window is
// still built. Later code therefore cannot assume open recordsets, which is why hatDatensätze and
// Data1_Reposition test isOpen first.
void Vorgangsmaske::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowIcon(QIcon(GrafikOrdner + "Vorgang32.ico"));
    VorgangOptionenLesen(Optionen);
    FilterlistenFüllen();
    MskCheck3->setChecked(EinstellungLesen("KopienWasserzeichenDruckEinzelmodus", "0").toInt() != 0);
    try {
        // A new transaction this workstation left unsaved (a crash, an ended program) goes.
        UngespeicherteVorgängeEntfernen(HauptDatenbank, {{}, ComputerName(), WindowsBenutzername(), {}});
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Form_Load"), fehler);
    }
    try {
        // Opened as a table because Data1_Reposition finds its row with Seek, which works on a
        // table-type recordset with a current index. The lock mode is fixed at this point: a
        // SperrModus of 2 gives pessimistic locking, any other value optimistic.
        Data1Vorgang = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable, 0,
                                                    SperrModus == 2 ? jet::dbPessimistic : jet::dbOptimistic);
        Data1Vorgang.setIndex("PrimaryKey");
        // The lines of no transaction, until the overview shows one.
        Data2 = HauptDatenbank.OpenRecordset(ZeilenAbfrage(-1), jet::dbOpenDynaset);
        TDBGrid2->setRecordset(Data2);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Form_Load"), fehler);
    }
    KopfEingabenAnlegen();
    // Of all values, -1 alone passes false to ZeilenGridLayout. The value is kept in
    // ZeilenSpaltenVorgabe because Form_Unload writes it back into the options.
    ZeilenSpaltenVorgabe = qint16(Optionen.ZeilenSpaltenAufbau);
    ZeilenGridLayout(ZeilenSpaltenVorgabe != -1);
    ZeilenbereichModus(true);

    // Stays false unless GridLayoutLaden reports that no layout was found. The basic grid setup
    // then runs after ÜbersichtAbfragen, since it is handed Data1 as well as the grid.
    bool ohneLayout = false;
    GridLayoutLaden(TDBGrid1, "StammListe" + objectName(), ÜbersichtSortFeld, ÜbersichtSortRichtung, ohneLayout);
    ÜbersichtAbfragen();
    if (ohneLayout) GridGrundeinstellung(3, Data1, TDBGrid1, ÜbersichtSortFeld, ÜbersichtSortRichtung, false, false);
    // Applied after the layout has been loaded, so these three settings win over whatever the
    // layout brought. The footer setting makes a round trip: Form_Unload reads it from the grid
    // back into Optionen.ZeilenSummierung.
    TDBGrid1->changeColumns([this](grid::ColumnSet& spalten) {
        spalten.alternatingRows = !OhneZebramuster;
        spalten.filterBar = true;
        spalten.columnFooters = Optionen.ZeilenSummierung;
    });
    TDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNegativRot(TDBGrid1);
    ÜbersichtGrid = new clsGrid(this);
    ÜbersichtGrid->theGrid(TDBGrid1, Data1, ÜbersichtSortFeld, ÜbersichtSortRichtung, "Vorgangs-Liste", QString());
    connect(ÜbersichtGrid, &clsGrid::GridNeuSortieren, this, &Vorgangsmaske::ÜbersichtGrid_GridNeuSortieren);
    if (!VariableSchriftgröße) SchriftAnwenden(this);

    MenüLeiste = new clsMenuBar(this);
    // The bar is handed over to be filled from its definition before the band "mitb" is looked up
    // and the view is built on it. Moving either of those ahead of this call would have them work
    // on an empty bar.
    MenüLeiste->theBar(VorgangSymbolleistenDatei, VorgangWerkzeugDefinition, &ActiveBar21);
    MenüLeiste->AusblendenTools(VorgangZeilenWerkzeuge);
    WerkzeugBand = ActiveBar21.band("mitb");
    connect(&ActiveBar21, &bars::Bar::toolClick, this, [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
    WerkzeugeFreigeben(false);
    QApplication::restoreOverrideCursor();
}

// Has two roles, told apart by EreignisseAktiv. The first activation restores the kind filter,
// selects the first row and loads it; later ones only query the drop-down lists again, and only
// once those have been built.
void Vorgangsmaske::Form_Activate() {
    // The frame can be activated before the window is shown; the first show loads and activates it.
    if (!geladen_) return;
    if (!EreignisseAktiv) {
        // Must be set before Data1_Reposition is called below, which returns without showing
        // anything while the flag is false.
        EreignisseAktiv = true;
        if (ErweiterteVorgangsartAuswahl) {
            const int art = EinstellungLesen("VorgangsmaskeSelektionVorgangsart", "0").toInt();
            // Index 0 needs no second query, since it is also what a missing or non-numeric
            // setting yields. The upper bound covers a list shorter than when the index was
            // stored: a stored 7 with five entries leaves the selection alone.
            if (art > 0 && art < Combo1[0]->count()) {
                Combo1[0]->setCurrentIndex(art);
                ÜbersichtAbfragen();
            }
        }
        if (hatDatensätze()) TDBGrid1->setCurrentRow(0);
        Data1_Reposition();
        SpaltenSummenAnzeigen(Data1, TDBGrid1);
        TDBGrid1->view()->setFocus();
    } else if (SuchlistenGeladen) {
        // Rows changed in other windows show in the lists.
        for (GridDropDownListe* liste : ZeilenDropDowns) liste->neuAbfragen();
    }
    EreignisseAktiv = true;
}

// Carries the overview's current row to the rest of the window: its Nummer positions Data1Vorgang,
// then header, lines and title are refreshed in turn. Those three run even when there is no row or
// the seek threw, so an empty overview also reaches the display.
void Vorgangsmaske::Data1_Reposition() {
    if (!EreignisseAktiv) return;
    try {
        if (hatDatensätze() && !Data1.Eof() && !Data1.Bof() && Data1Vorgang.isOpen())
            Data1Vorgang.Seek("=", {Data1.value("Nummer")});
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Data1_Reposition"), fehler);
    }
    KopfAnzeigen();
    VorgangszeilenLaden();
    VorgangTitelSetzen();
}

void Vorgangsmaske::closeEvent(QCloseEvent* event) {
    // Closing during an edit asks as the own cancel does: nothing is lost silently.
    if (!entladen_ && !BearbeitungBeenden()) {
        event->ignore();
        return;
    }
    // Form_Unload sets entladen_, so a further close event is accepted without asking again or
    // storing the settings twice.
    if (!entladen_) {
        Form_QueryUnload();
        Form_Unload();
    }
    event->accept();
}

void Vorgangsmaske::Form_QueryUnload() {
    if (!hatDatensätze()) WerkzeugeFreigeben(true);
}

// Stores what the window remembers between sessions, ends an edit still running and closes the
// transaction row. Options are read from the live controls, so this has to run while the grid and
// the filter lists still exist.
void Vorgangsmaske::Form_Unload() {
    entladen_ = true;
    Optionen.ZeilenSummierung = TDBGrid1->columnSet().columnFooters;
    Optionen.ZeilenSpaltenAufbau = ZeilenSpaltenVorgabe;
    VorgangOptionenSchreiben(Optionen);
    if (ErweiterteVorgangsartAuswahl) EinstellungSchreiben("VorgangsmaskeSelektionVorgangsart", QString::number(Combo1[0]->currentIndex()));
    // A normal close has already ended the edit through BearbeitungBeenden, so this matters when
    // the method is reached by another way. The row is held in Edit during a change and has to be
    // released before the recordset is closed.
    if (VorgangInBearbeitung) {
        try {
            Data1Vorgang.CancelUpdate();
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.Form_Unload"), fehler);
        }
        EingabeModusSetzen(true, false);
    }
    if (MenüLeiste) MenüLeiste->LayoutSpeichern();
    Data1Vorgang.Close();
    HilfeZeigen("");
    emit Entladen();
}

// A recordset that is not open and one whose count cannot be read both count as empty, so callers
// need no error handling of their own.
bool Vorgangsmaske::hatDatensätze() const {
    try {
        return Data1.isOpen() && Data1.RecordCount() > 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske"), fehler);
        return false;
    }
}

void Vorgangsmaske::VGKdNr(const QString& KdNrText) {
    if (VorgangInBearbeitung) {
        // A wait cursor set by the caller would otherwise stay over the message box while the user
        // has to answer it.
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        dialogs::message("In der Vorgangsmaske wird gerade ein Vorgang bearbeitet!\r"
                         "Bitte speichern Sie erst diesen Vorgang und rufen dann die Funktion erneut auf.");
        if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->StammdatenLaden(2, "Kunden");
        HilfeZeigen("Blättern in den Daten, Ändern per<ENTER>/Doppelklick");
        return;
    }
    // When the window cannot be brought forward, show() delivers the first show event and with it
    // Form_Load, so the toolbar exists before "Neu" is dispatched.
    if (!FensterNachVorne(objectName())) {
        show();
        activateWindow();
    }
    ActiveBar21_ToolClick("Neu");
    // A refused "Neu" leaves the transaction shown as it was.
    if (!VorgangInBearbeitung || !VorgangNeu) return;
    KundenNr->setText(KdNrText);
    // Choosing the stored row runs the take-over; a number that is not stored is shown as such.
    KundenNr->setBoundText(KdNrText);
    FokusWert = KundenNr->text();
    if (KundenNr->BoundText().toString().isEmpty()) KundeÜbernehmen(true);
    MskText[2]->setFocus();
}

bool Vorgangsmaske::VorgangZeigen(qint32 Nummer) {
    if (VorgangInBearbeitung || !hatDatensätze()) return false;
    try {
        // The search runs on a clone, so a number that the overview does not list leaves Data1 and
        // the grid on their present row. Only a hit is carried over, by bookmark, to both of them.
        jet::Recordset zeilen = Data1.Clone();
        zeilen.FindFirst(QStringLiteral("Nummer = %1").arg(Nummer));
        if (zeilen.NoMatch()) return false;
        Data1.setBookmark(zeilen.Bookmark());
        TDBGrid1->setBookmark(zeilen.Bookmark());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.VorgangZeigen"), fehler);
        return false;
    }
    Data1_Reposition();
    setFocus();
    if (C1Tab1->currentIndex() != 1) C1Tab1->setCurrentIndex(1);
    return true;
}

namespace {

// The window exists once in the main window; the first call makes it. Every way
// into it (menu, lists, master data, history, follow-ups) meets its right.
Vorgangsmaske* fensterÖffnen() {
    MDIForm1* haupt = MDIForm1::Instanz();
    // Callers have to expect null, which means that there is no main window or that the right was
    // refused.
    if (!haupt || !RechtPrüfen(26)) return nullptr;
    auto* fenster = haupt->findChild<Vorgangsmaske*>();
    if (!fenster) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        fenster = new Vorgangsmaske;
        // The callback may fire before the window has been shown; Form_Activate ignores such a
        // call and the first show makes up for it.
        ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
        QApplication::restoreOverrideCursor();
    } else {
        FensterNachVorne(fenster->objectName());
    }
    haupt->Hilfe("");
    return fenster;
}

} // namespace

void VorgangBefehleRegistrieren() {
    BefehlRegistrieren(VorgangsmaskeBefehl, [](const Befehlsaufruf& aufruf) {
        Vorgangsmaske* fenster = fensterÖffnen();
        // A caller's customer number goes to the open window.
        if (fenster && !aufruf.suche.isEmpty()) fenster->VGKdNr(aufruf.suche);
    });
    // Registered under the same name as the command above, but taking a Vorgangsaufruf and
    // answering with a bool: false when the window could not be opened or VorgangZeigen did not
    // show the transaction.
    BefehlRegistrieren<bool, Vorgangsaufruf>(VorgangsmaskeBefehl, [](const Vorgangsaufruf& aufruf) {
        Vorgangsmaske* fenster = fensterÖffnen();
        return fenster && fenster->VorgangZeigen(aufruf.nummer);
    });
    // The start-up announcement: the overview on the transactions due today.
    BefehlRegistrieren("Wiedervorlage", [](const Befehlsaufruf&) {
        Vorgangsmaske* fenster = fensterÖffnen();
        // A transaction being edited keeps the overview as it is.
        if (!fenster || fenster->VorgangInBearbeitung) return;
        // The filter is only set here; the explicit query that follows makes the overview show it.
        fenster->Combo1[1]->setCurrentIndex(StatusWVDatumHeute);
        fenster->ÜbersichtAbfragen();
    });
    // The article information hands back the back orders the user marked.
    BefehlRegistrieren("RückständeÜbernehmen", [](const Befehlsaufruf& aufruf) {
        MDIForm1* haupt = MDIForm1::Instanz();
        // Looks the window up without opening it, since the marked back orders belong to an edit
        // already under way. With no window the call does nothing.
        if (auto* fenster = haupt ? haupt->findChild<Vorgangsmaske*>() : nullptr)
            fenster->RückständeÜbernehmen(aufruf.suche);
    });
}

} // namespace zarfin
