// Loading, activating and closing the master-data window, and its command in
// the main window.
#include "masterdata/windows/MaskeAllgemein.h"
#include "masterdata/windows/Detailgrids.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/BearbeitungBeenden.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "masterdata/StammArt.h"
#include "masterdata/Stammliste.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/bars/windows/BarView.h"
#include "masks/Maskenaufbau.h"
#include "platform/input/windows/RecordNavigator.h"
#include "core/windows/FensterPosition.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/clsGrid.h"
#include "ui_MaskeAllgemein.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>

namespace zarfin {

// Builds the parts that are the same for any kind of master data. The order matters: the mask area
// works on Masken, and the detail grids need both. The kind is unknown here; daten sets it
// afterwards, and Form_Load builds the actual mask at the first show.
MaskeAllgemein::MaskeAllgemein(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MaskeAllgemeinInhalt>()) {
    setObjectName("MaskeAllgemein");
    ui_->setupUi(SymbolleistenHülle(this, hülle_));

    C1Elastic1 = ui_->C1Elastic1;
    C1Elastic2 = ui_->C1Elastic2;
    Volltextsuche = ui_->Volltextsuche;
    PosSuche = ui_->PosSuche;
    TDBGrid1 = ui_->TDBGrid1;
    TDBGrid1->view()->setAccessibleName(QStringLiteral("Liste"));
    Maskenfläche = new Maskenbereich(Masken, ui_->Datenbereich);
    Details = new Detailgrids(Masken, *Maskenfläche, this);
    connect(Maskenfläche, &Maskenbereich::UntertabellenLaden, this,
            [this] { Details->UntertabellenLaden(AktuellerSchlüssel, BearbeitungsModus); });
    connect(Details, &Detailgrids::PreisNeuBerechnen, this, [this] {
        // An index of 0 or less means that the mask has no such button, and the signal is then
        // ignored.
        const int knopf = Masken.Sonderelemente.StücklisteBerechnenIndex;
        if (knopf > 0) MskCommand_Click(knopf);
    });
    connect(Details, &Detailgrids::BearbeitungAbbrechen, this, [this] { ActiveBar21_ToolClick("Schließen"); });
    Maskenfläche->setObjectName("Maskenfläche");
    // Below its least size the mask scrolls instead of squeezing its inputs.
    auto* rollbereich = new QScrollArea(ui_->Datenbereich);
    rollbereich->setObjectName("Maskenrollbereich");
    rollbereich->setFrameShape(QFrame::NoFrame);
    rollbereich->setWidgetResizable(true);
    // A scroll area accepts the focus by default; without this the Tab key would stop on it
    // between the inputs.
    rollbereich->setFocusPolicy(Qt::NoFocus);
    rollbereich->setWidget(Maskenfläche);
    ui_->DatenbereichLayout->addWidget(rollbereich);
    Filteranzeige = new QLabel(this);
    Filteranzeige->setObjectName("Filteranzeige");
    Filteranzeige->setFrameShape(QFrame::StyledPanel);
    Filteranzeige->setFrameShadow(QFrame::Sunken);
    Filteranzeige->setWordWrap(true);
    Filteranzeige->setAutoFillBackground(true);
    QPalette hinweis = Filteranzeige->palette();
    hinweis.setColor(QPalette::Window, QColor(255, 255, 200));
    hinweis.setColor(QPalette::WindowText, Qt::black);
    Filteranzeige->setPalette(hinweis);
    Filteranzeige->hide();
    ui_->InhaltLayout->addWidget(Filteranzeige);
    SSDBData1 = Maskenfläche->SSDBData1();
    C1Elastic1->setStretchFactor(1, 1);
    SteuerelementeVerbinden();
    GestalterVerbinden();
    MskEditCBInp = new input::TDBText(this);
    MskEditCBInp->setObjectName("MskEditCBInp");
    MskEditCBInp->hide();
    MskEditCBInp->setEnterHandler(&TabulatorWeiter);
    MskEditCBInp->setArrowExit(PfeiltastenVerlassen ? input::InputLine::ArrowsLeave : input::InputLine::ArrowsInside);
    connect(MskEditCBInp, &input::TDBText::closeUp, this, &MaskeAllgemein::MskEditCBInp_CloseUp);
}

MaskeAllgemein::~MaskeAllgemein() {
    // The application's events while the window's parts are destroyed must not reach it.
    delete tastenfilter_;
    // Called while Masken and the mask area, which the detail grids were given in the constructor,
    // still exist. As a child widget the mask area is destroyed later, by the QWidget base.
    Details->Entladen();
}

// Sets the kind of master data and must run before the window is shown, because Form_Load reads
// these fields. An unknown kind returns at once and leaves the window as it was.
void MaskeAllgemein::daten(int art) {
    const std::optional<StammArtDaten> d = StammArtLesen(art);
    if (!d) return;
    StammArtFenster = art;
    TabellenName = d->TabellenName;
    BasisSQL = d->BasisSQL;
    Schlüsselfeld = d->Schlüsselfeld;
    Hilfekontext = d->Hilfekontext;
    IconWerkzeug = d->IconWerkzeug;
    try {
        TabellenDefinition = HauptDatenbank.TableDefs()[d->Tabelle];
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.daten"), fehler);
    }
    // Position, sorting and search all start out on the key field; the grid layout is loaded later
    // with this sorting as its input.
    PositionsFeld = SortierFeld = SuchfeldF5 = Schlüsselfeld;
    SortierRichtung = "ASC";
    Maske.StammArt = art;
    Maske.StammName = TabellenName;
    // The detail grids keep their own copies of kind, key field and SQL, so these have to change
    // together with the window's.
    Details->StammArt = art;
    Details->Schlüsselfeld = Schlüsselfeld;
    Details->BasisSQL = BasisSQL;
}

// The first show loads the window, after daten has been called. geladen_ stops later show events
// from building the mask and the toolbar again.
void MaskeAllgemein::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geladen_) return;
    geladen_ = true;
    Form_Load();
    Form_Activate();
}

// Serves a window standing on its own. FensterAktiviert holds back activations that arrive before
// the first Form_Activate, when the grid helper and the mask may not exist yet.
void MaskeAllgemein::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Inside the MDI area the area's activation calls Form_Activate.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() && FensterAktiviert)
        Form_Activate();
}

void MaskeAllgemein::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(TabellenName + " bearbeiten");
    setProperty("HelpContextID", Hilfekontext);
    // The icon is borrowed from the tool of the same kind in the main window's toolbar. If the
    // main window, the band, the tool or the picture is missing, the window keeps its default
    // icon.
    if (MDIForm1* haupt = MDIForm1::Instanz())
        if (bars::Band* band = haupt->ActiveBar21.band("miStammdaten"))
            if (const bars::Tool* tool = band->tool(IconWerkzeug); tool && !tool->picture.isEmpty())
                setWindowIcon(QIcon(tool->picture));

    const SuchlistenEinstellungen e = SuchlistenEinstellungenLesen(StammArtFenster);
    SuchlisteAnzeige = e.Anzeige;
    SuchlisteBreite = e.Breite;
    SuchlisteMitVolltextsuche = e.MitVolltextsuche;
    SuchlistenBereichAnordnen();

    // The mask settings, the mask itself and the table's fields are read in this order before
    // MaskeAufbauen, which builds the inputs. The steps that connect and lock inputs must follow
    // it, since the inputs do not exist earlier.
    MaskenEinstellungenLesen(Maske);
    MaskeLaden(Maske);
    try {
        Masken.Tabellendefinition = TabellenfelderLesen(TabellenDefinition);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Form_Load"), fehler);
    }
    Maskenfläche->setReferenzschrift(font());
    Maskenfläche->MaskeAufbauen(true, true);
    // The payment and shipping terms and the warning texts offer the text blocks of their kind.
    for (int nummer : {1, 2, 5}) {
        grid::TDBCombo* combo = Maskenfläche->MskCB(nummer);
        if (!combo) continue;
        try {
            combo->setRecordset(
                HauptDatenbank.OpenRecordset(TextbausteinListeSQL(nummer), jet::dbOpenDynaset, jet::dbReadOnly));
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Form_Load"), fehler);
        }
    }
    EingabenVerbinden();
    EingabeFokusVerbinden();
    DatenfelderSperren(this, true);
    KnöpfeFreigeben(true);

    bool ohneLayout = false;
    // The layout is stored per table. It is loaded before the list is queried, while the default
    // columns for a missing layout are set after the query, because they are made from Data1.
    GridLayoutLaden(TDBGrid1, "StammListe" + TabellenName, SortierFeld, SortierRichtung, ohneLayout);
    StammlisteAbfragen();
    if (ohneLayout) GridGrundeinstellung(qint16(StammArtFenster), Data1, TDBGrid1, SortierFeld, SortierRichtung, false, false);
    // Set after the layout, so the filter bar is on even if a stored layout had it off.
    TDBGrid1->changeColumns([](grid::ColumnSet& spalten) {
        spalten.alternatingRows = !OhneZebramuster;
        spalten.filterBar = true;
    });
    TDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNegativRot(TDBGrid1);
    Suchliste = new clsGrid(this);
    Suchliste->theGrid(TDBGrid1, Data1, SortierFeld, SortierRichtung, TabellenDefinition.Name() + "-Liste", QString());
    connect(Suchliste, &clsGrid::GridNeuSortieren, this, &MaskeAllgemein::GridNeuSort_GridNeuSortieren);
    if (!VariableSchriftgröße) SchriftAnwenden(this);

    Werkzeugleistendatei = StammWerkzeugleistendatei(TabellenName);
    Werkzeugleiste = new clsMenuBar(this);
    Werkzeugleiste->theBar(Werkzeugleistendatei, StammWerkzeugleiste(StammArtFenster), &ActiveBar21);
    WerkzeugBand = ActiveBar21.band("mitb");
    connect(&ActiveBar21, &bars::Bar::toolClick, this,
            [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
    // With no record to work on, the tools for records are switched off. Form_QueryUnload switches
    // them on again before closing.
    if (!hatDatensätze()) SymbolleisteDatensatzFreigabe(false);
    QApplication::restoreOverrideCursor();
}

// The first call finishes the setup that needs a loaded window; later calls refresh the drop-down
// lists. The current record is repositioned on later calls only outside an edit, so that returning
// to the window does not disturb one in progress.
void MaskeAllgemein::Form_Activate() {
    if (!FensterAktiviert) {
        // Set before the other steps, so an activation arriving during them takes the short path
        // below instead of starting the setup again.
        FensterAktiviert = true;
        Details->FensterBereit = true;
        Masken.FormGeladen = true;
        SuchlistenBereichAnordnen();
        Suchliste->theGridRs(Data1, QString());
        Data1_Reposition();
        PreisblockAktivieren();
        TDBGrid1->view()->setFocus();
        if (Maske.Maskenformat > 0) NavigatorFärben();
        return;
    }
    Details->DropDownsNeuAbfragen();
    if (!BearbeitungsModus) Data1_Reposition();
}

// Asks first and unloads second; a refused question leaves the window open and fully working. Once
// entladen_ is set, another close event is accepted without asking or saving again.
void MaskeAllgemein::closeEvent(QCloseEvent* event) {
    // Closing during an edit asks as the own cancel does: nothing is lost silently.
    if (!entladen_ && !BearbeitungBeenden()) {
        event->ignore();
        return;
    }
    if (!entladen_) {
        Form_QueryUnload();
        Form_Unload();
    }
    event->accept();
}

// Returns true if the window may close. Without an open edit, and in design mode, it does so
// without a question.
bool MaskeAllgemein::BearbeitungBeenden() {
    if (!BearbeitungsModus || GestaltenModus) return true;
    // The qualified name is needed because the method hides the free function of the same name.
    // The last callback reports whether the edit is still open, so a save that did not end it can
    // be noticed.
    return zarfin::BearbeitungBeenden("Der Datensatz wird gerade bearbeitet.\r\rSollen die Änderungen gespeichert werden?",
                                      windowTitle(),
                                      {EingabenGetippt(), [this] { Speichern(); }, [this] { Abbrechen(); },
                                       [this] { return BearbeitungsModus; }});
}

// Must run before Form_Unload: it ends design mode and switches the tools of an empty table on
// again before the toolbar layout is saved.
void MaskeAllgemein::Form_QueryUnload() {
    if (GestaltenModus) ActiveBar21_ToolClick("Schließen");
    if (!hatDatensätze()) SymbolleisteDatensatzFreigabe(true);
}

void MaskeAllgemein::Form_Unload() {
    entladen_ = true;
    // An edit still open is discarded as "Schließen" discards it; a new record goes again.
    int aktion = 11;
    bool save = true;
    Data1_Validate(aktion, save);
    // Ends the editing state if Data1_Validate has left it open.
    if (BearbeitungsModus) BearbeitungsModusSetzen(true, false);
    if (Werkzeugleiste) Werkzeugleiste->LayoutSpeichern();
    PreisblockEntladen();
    // Form_Load reads these values, so they are written back only after it has run. Otherwise a
    // window closed before loading would overwrite the stored settings with its initial values.
    if (geladen_) SuchlistenEinstellungenSchreiben(StammArtFenster, {SuchlisteAnzeige, SuchlisteBreite, SuchlisteMitVolltextsuche});
    HilfeZeigen("");
    // Sent last, so a receiver finds the settings already written.
    emit Entladen();
}

// A closed recordset or an error while counting is treated as an empty table, so the callers need
// no error handling of their own.
bool MaskeAllgemein::hatDatensätze() const {
    try {
        return Data1.isOpen() && Data1.RecordCount() > 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein"), fehler);
        return false;
    }
}

void StammdatenBefehleRegistrieren() {
    // A list shows its row here: the first open window of the kind (caption holding
    // the tool's name) moves to the criterion in suche unless it is editing a record.
    BefehlRegistrieren("StammsatzZeigen", [](const Befehlsaufruf& aufruf) {
        const QList<QWidget*> fenster = GeladeneFenster();
        // Starts at 1, so the first entry of the window list is not considered. Windows of other
        // classes fail the cast and are skipped.
        for (int i = 1; i < fenster.size(); ++i) {
            auto* maske = qobject_cast<MaskeAllgemein*>(fenster[i]);
            if (!maske || !maske->windowTitle().contains(aufruf.werkzeug, Qt::CaseInsensitive)) continue;
            const bars::Tool* neu = maske->WerkzeugBand ? maske->WerkzeugBand->tool("Neu") : nullptr;
            // The caption of the tool "Neu" tells whether a record is being edited. The comparison
            // is exact, so a changed caption or shortcut text must be changed here too, or the
            // window would still get the focus but no longer move to the record.
            if (neu && neu->caption == u"&Neu<F9>" && maske->Data1.isOpen() && maske->Data1.RecordCount() > 0) {
                try {
                    // A failed FindFirst leaves no dependable current record, so the old position
                    // is kept and restored. The grid and the mask are then brought to the row on
                    // which Data1 stands.
                    const QByteArray vorher = maske->Data1.Bookmark();
                    maske->Data1.FindFirst(aufruf.suche);
                    if (maske->Data1.NoMatch()) maske->Data1.setBookmark(vorher);
                    maske->TDBGrid1->setBookmark(maske->Data1.Bookmark());
                    maske->Data1_Reposition();
                } catch (const std::exception& fehler) {
                    jet::logError(QStringLiteral("StammsatzZeigen"), fehler);
                }
            }
            // The matching window gets the focus even if it is editing or the criterion found
            // nothing. The return ends the search at the first match.
            maske->setFocus();
            return;
        }
    });
    BefehlRegistrieren("MaskeAllgemein", [](const Befehlsaufruf& aufruf) {
        if (!MDIForm1::Instanz()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto* fenster = new MaskeAllgemein;
        // Has to come before ArbeitsfensterZeigen, because showing the window loads it with the
        // kind set here.
        fenster->daten(aufruf.argument);
        ArbeitsfensterZeigen(fenster, [fenster] {
            // The first activation belongs to showEvent, after Form_Load. Without this check an
            // earlier activation from the MDI area would reach Form_Activate while Suchliste is
            // not yet created.
            if (fenster->FensterAktiviert) fenster->Form_Activate();
        });
        QApplication::restoreOverrideCursor();
    });
}

} // namespace zarfin
