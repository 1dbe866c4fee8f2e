/*
 * Edits a list of output columns in a grid that works directly on the member array tabelle_.
 * AufrufParameter has to run before the dialog is shown: it parses the definition passed in, or
 * the stored layout if that is empty, and attaches the drop-down lists. Each edited row goes
 * through zeilePrüfen before the grid stores it, and the table is sorted afterwards. speichern
 * turns the table into text, which the caller fetches with pAbbruch once the dialog has closed.
 */
#include "correspondence/windows/OptionenEinzelzeilen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/EnterAlsTab.h"
#include "correspondence/Ausgabespalten.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kHilfeKontext = 2105;
// The one column of the drop-down lists, by name, as lists find their values.
const QString kWert = QStringLiteral("Wert");

// The array bounds are inclusive: two values give rows 0 to 1, and an empty list gives the upper
// bound -1, so no rows. Assigning into the existing object keeps its address, which the drop-down
// list holds.
void listeFüllen(grid::DatenArray& liste, const QStringList& werte) {
    liste = grid::DatenArray(0, werte.size() - 1, 0, 0);
    liste.setColumnNames({kWert});
    for (qsizetype i = 0; i < werte.size(); ++i) liste.setValue(i, 0, werte[i]);
}

} // namespace

OptionenEinzelzeilen::OptionenEinzelzeilen(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionenEinzelzeilen");
    setWindowTitle(QStringLiteral("Aufbau Einzelzeilen EMail-Versand"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Optionen", "32.ico")));

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    const struct {
        const char* text;
        const char* tipp;
        const char* bild;
        const char* endung;
    } knöpfe[] = {{"Abbruch", "Schließt das Fenster", "Abbruch", IconFensterToolbarKlein ? "16.ICO" : "32.ICO"},
                  {"Speichern", "Speichert die Ausgabespalten", "OK", IconFensterToolbarKlein ? "16.ICO" : ".ICO"}};
    auto* leiste = new QHBoxLayout;
    leiste->addStretch();
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knöpfe[i].text), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QString::fromUtf8(knöpfe[i].tipp));
        Command1[i]->setIcon(QIcon(bars::iconFile(GrafikOrdner, knöpfe[i].bild, knöpfe[i].endung)));
        // Keeps Enter in the grid from pressing a button, which push buttons in a dialog would
        // otherwise allow.
        Command1[i]->setAutoDefault(false);
    }
    // Index 1, "Speichern", is placed to the left of index 0, "Abbruch".
    leiste->addWidget(Command1[1]);
    leiste->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(TDBGrid1, 1);
    spalte->addLayout(leiste);
    connect(Command1[0], &QPushButton::clicked, this, &OptionenEinzelzeilen::abbrechen);
    connect(Command1[1], &QPushButton::clicked, this, &OptionenEinzelzeilen::speichern);

    using G = grid::TDBGrid;
    connect(TDBGrid1, &G::BeforeUpdate, this, &OptionenEinzelzeilen::zeilePrüfen);
    connect(TDBGrid1, &G::AfterUpdate, this, [this] {
        // Sorted once the grid has finished with the stored row.
        QTimer::singleShot(0, this, [this] {
            AusgabespaltenSortieren(tabelle_);
            TDBGrid1->reload();
        });
    });
    connect(TDBGrid1, &G::Error, this, [](int, int* antwort) { *antwort = 0; });
    connect(TDBGrid1, &G::KeyDown, this, [this](int taste, bool* verbraucht) {
        // Left or right on a cell that is not being edited opens its editor with the cursor at the
        // start. Columns before SpaltePosition and empty cells are skipped, so there the arrow
        // keeps its usual movement.
        if ((taste != Qt::Key_Left && taste != Qt::Key_Right) || TDBGrid1->editActive()) return;
        const int spalte = TDBGrid1->currentColumn();
        if (spalte < SpaltePosition || TDBGrid1->columnText(spalte).isEmpty()) return;
        TDBGrid1->setEditActive(true);
        if (auto* zelle = qobject_cast<QLineEdit*>(TDBGrid1->cellEditor())) zelle->setCursorPosition(0);
        *verbraucht = true;
    });
    qApp->installEventFilter(this);
}

OptionenEinzelzeilen::~OptionenEinzelzeilen() {
    qApp->removeEventFilter(this);
    // The grid and its lists read the tables of this window: they go before them,
    // and a list that closes on the way tells this window no more.
    if (felderDrop_) felderDrop_->disconnect(this);
    // Left to Qt, child widgets would be deleted in the base class destructor, which runs after
    // tabelle_ and the list arrays have been destroyed.
    qDeleteAll(findChildren<grid::TDBGrid*>(Qt::FindDirectChildrenOnly));
}

// Builds a one-column drop-down list and binds it to the named grid column. The list receives the
// address of werte, so the array must outlive it; the callers pass members of this dialog.
grid::TDBDropDown* OptionenEinzelzeilen::liste(grid::DatenArray& werte, const QString& spalte) {
    auto* drop = new grid::TDBDropDown(this);
    drop->setObjectName("Liste" + spalte);
    grid::ColumnSet spalten = grid::plainColumns({kWert});
    spalten.columns[0].caption.clear();
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    drop->setColumnSet(spalten);
    drop->setArray(&werte);
    drop->view()->horizontalHeader()->hide();
    drop->setDataField(kWert);
    TDBGrid1->setColumnDropDown(spalte, drop);
    return drop;
}

void OptionenEinzelzeilen::AufrufParameter(const QFont& Schrift, const QString& myAktDefinition) {
    // Also remembered for speichern: an empty definition means the stored layout is being edited
    // and has to be written back, while a passed one is handed back to the caller as text.
    gespeicherterAufbau_ = myAktDefinition.isEmpty();
    AusgabespaltenLesen(gespeicherterAufbau_ ? ZeilenaufbauLesen() : myAktDefinition, tabelle_);

    // The columns are named by their index, and liste uses these names below to attach the lists
    // to columns 0, 3 and 4; the visible titles are set separately.
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4"});
    const QStringList titel = {"Ausgabefeld", "Position", QStringLiteral("Länge"), "Ausrichtung", "Format"};
    for (int s = 0; s < titel.size(); ++s) spalten.columns[s].caption = titel[s];
    spalten.columns[SpalteAusgabefeld].width = 2700;
    spalten.caption = QStringLiteral("Vorhandene Ausgabespalten");
    spalten.alternatingRows = !OhneZebramuster;
    spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = true;
    spalten.extendRightColumn = true;
    TDBGrid1->setColumnSet(spalten);
    TDBGrid1->setArray(&tabelle_);

    felder_ = VorgangszeilenFelder();
    listeFüllen(felderListe_, AusgabefeldAuswahl(felder_));
    listeFüllen(ausrichtungListe_, {"links", "rechts"});
    // Starts empty, because the suggestions depend on the field; formatVorschlägeFüllen fills it
    // when a field is picked.
    listeFüllen(formatListe_, {});
    felderDrop_ = liste(felderListe_, "0");
    liste(ausrichtungListe_, "3");
    liste(formatListe_, "4");
    // The field list shows all its entries at once.
    QTableView* v = felderDrop_->view();
    // The height is both frame edges plus 2 plus one row height per entry: with a frame of 1, rows
    // of 24 and 10 entries it is 2 + 2 + 240 = 244.
    felderDrop_->resize(240, 2 * v->frameWidth() + 2 + v->verticalHeader()->defaultSectionSize() * int(felderListe_.Count(1)));
    connect(felderDrop_, &grid::TDBDropDown::DropDownClose, this, &OptionenEinzelzeilen::formatVorschlägeFüllen);

    setFont(Schrift);
    // Runs after the grid and the lists exist, since widgets created later would not be reached.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(Schrift);

    FensterPosition(this, false, false, 70);
}

// Returns whether the dialog was cancelled and puts the resulting text into sRück, which is empty
// after a cancel.
bool OptionenEinzelzeilen::pAbbruch(QString& sRück) const {
    sRück = ergebnis_;
    return abbruch_;
}

// A field taken from the list brings the format suggestions of its type.
void OptionenEinzelzeilen::formatVorschlägeFüllen() {
    const QString gewählt = TDBGrid1->columnText(SpalteAusgabefeld);
    // The list can also close without a choice; if the cell differs from the list's current entry,
    // the present suggestions stay.
    if (gewählt != felderDrop_->currentValue(kWert).toString()) return;
    QStringList vorschläge;
    // Names are compared without regard to case. A field that is not found leaves the suggestions
    // empty, which clears those of the previous field.
    for (const Zeilenfeld& f : std::as_const(felder_))
        if (f.Name.compare(gewählt, Qt::CaseInsensitive) == 0) vorschläge = FormatVorschläge(f.Typ);
    listeFüllen(formatListe_, vorschläge);
    // The array was refilled behind the list's back, so the list has to read it again.
    if (auto* drop = TDBGrid1->columnDropDown(SpalteFormat)) drop->reload();
}

// Decides whether the grid may store the edited row. A refusal sets *abbrechen, shows the reason
// and sends the cursor to the column at fault.
void OptionenEinzelzeilen::zeilePrüfen(bool* abbrechen) {
    // The row in edit, which need not be the current one when the cursor leaves it.
    grid::GridModel* modell = TDBGrid1->model();
    const qint64 zeile = modell->editRow();
    auto text = [modell, zeile](int spalte) { return modell->value(zeile, spalte).toString(); };
    const auto fehler = AusgabespalteFehler(text(SpalteAusgabefeld), text(SpaltePosition), text(SpalteLänge));
    if (!fehler) {
        // A valid row without an alignment is completed with "links" before it is stored; a
        // refused row is left as typed.
        if (text(SpalteAusrichtung).isEmpty()) modell->setCellValue(zeile, SpalteAusrichtung, "links");
        return;
    }
    *abbrechen = true;
    dialogs::message(fehler->Meldung);
    // After the grid has put the cursor back on the refused row.
    QTimer::singleShot(0, this, [this, spalte = fehler->Spalte] { TDBGrid1->setCurrentColumn(spalte); });
}

// Names the base class explicitly: a plain reject() would call the override below, which leads
// back here without end.
void OptionenEinzelzeilen::abbrechen() {
    ergebnis_.clear();
    abbruch_ = true;
    QDialog::reject();
}

// QDialog calls this when the window is closed by its title bar, so that counts as a cancel too.
void OptionenEinzelzeilen::reject() { abbrechen(); }

void OptionenEinzelzeilen::speichern() {
    ergebnis_.clear();
    // A row the check refuses keeps the dialog open at it: what was typed is not lost.
    if (TDBGrid1->update() != grid::Outcome::Done) return;
    // Sorted here directly because the sort after a row update waits for a timer, and the text is
    // built in the next step.
    AusgabespaltenSortieren(tabelle_);
    ergebnis_ = AusgabespaltenText(tabelle_);
    if (gespeicherterAufbau_) {
        // A refused write keeps the dialog open with the layout, so nothing is lost.
        if (const Ergebnis e = ZeilenaufbauSchreiben(ergebnis_); e.istFehlgeschlagen()) {
            // The text was not stored, so it is taken back and pAbbruch cannot return it as a
            // result.
            ergebnis_.clear();
            dialogs::message(e.meldung());
            return;
        }
    }
    accept();
}

void OptionenEinzelzeilen::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    TDBGrid1->view()->setFocus();
}

// Esc belongs to the grid; it does not close the dialog.
void OptionenEinzelzeilen::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(ereignis);
}

bool OptionenEinzelzeilen::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() != QEvent::KeyPress && ereignis->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(objekt);
    // Installed on the application, the filter also sees keys for other windows; these, and keys
    // arriving while the dialog is hidden, pass through.
    if (!isVisible() || !widget || widget->window() != this) return false;
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (ereignis->type() == QEvent::KeyPress) {
        if (taste->key() == Qt::Key_F1) {
            HilfeAufrufen(HilfeThema, kHilfeKontext);
            return true;
        }
        if (EnterAlsTab(widget, ereignis, EnterAufKnopf::Weiter)) return true;
    } else if (taste->key() == Qt::Key_Escape && !taste->isAutoRepeat() && TDBGrid1->isAncestorOf(widget)) {
        const int spalte = TDBGrid1->currentColumn();
        TDBGrid1->cancelUpdate();
        TDBGrid1->setCurrentColumn(spalte);
    }
    return false;
}

} // namespace zarfin
