// The Vario table of the transaction window: its rows over VarioDaten, typed
// values checked and written into the row in edit, the keys and the popup
// menu "Tabellen-Funktionen" that add, move and delete rows.
#include "database/Feldbeschriftungen.h"
#include "core/DateiHilfen.h"
#include "core/FremdesProgramm.h"
#include "core/Einstellungen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/system/windows/OpenDocument.h"
#include "shell/windows/MDIForm1.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

namespace zarfin {

// Two columns, title and value, over the rows of VarioDaten; the value shows in
// its display format and is edited as plain text.
class VarioModell : public QAbstractTableModel {
public:
    // The model keeps no rows of its own and reads VarioDaten of the window at every call. Code
    // that adds, removes or swaps rows there must call neuLesen() afterwards. As a child of the
    // window the model is deleted along with it.
    explicit VarioModell(Vorgangsmaske* fenster) : QAbstractTableModel(fenster), fenster_(fenster) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(fenster_->VarioDaten.Count(1));
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const qint64 zeile = index.row();
        // The value column is formatted from the whole row, so the text shown can differ from the
        // text stored.
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? fenster_->VarioDaten.Value(zeile, VarioTitel).toString()
                                       : VarioWertAnzeigen(fenster_->VarioDaten, zeile);
        // The editor starts from the stored text. If it got the display format, formatted text
        // would come back through setData as if typed.
        if (role == Qt::EditRole)
            return WertAlsTextSpalte(index.column() == 0 ? VarioTitel : VarioWert, zeile);
        if (role == Qt::BackgroundRole && index.column() == 1 && werteHervorgehoben) return QColor(255, 255, 0);
        return {};
    }

    // Titles and values are released by different switches: titles by titelBearbeitung, whether or
    // not a transaction is edited, and values by the window's VorgangInBearbeitung.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const bool editierbar = index.column() == 0 ? titelBearbeitung : fenster_->VorgangInBearbeitung;
        return editierbar ? f | Qt::ItemIsEditable : f;
    }

    // A title belongs to the table's layout, so it is stored in the field list at once. A value
    // belongs to the transaction and goes through TDBGrid3_WertÜbernehmen, which may refuse it;
    // the result is then false and no dataChanged is sent.
    bool setData(const QModelIndex& index, const QVariant& wert, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        if (index.column() == 0) {
            fenster_->VarioDaten.setValue(index.row(), VarioTitel, wert.toString());
            fenster_->VarioFelderSpeichern();
        } else if (!fenster_->TDBGrid3_WertÜbernehmen(index.row(), wert.toString())) {
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

    // A reset makes the view drop its current cell. Callers that want to keep the cursor set it
    // again afterwards, because VarioEreignis falls back to row 0 when there is no current cell.
    void neuLesen() {
        beginResetModel();
        endResetModel();
    }

    void werteHervorheben(bool an) {
        if (werteHervorgehoben == an) return;
        werteHervorgehoben = an;
        // An empty table has no valid index to span, and only the background role is announced, as
        // texts stay the same.
        if (rowCount() > 0) emit dataChanged(index(0, 1), index(rowCount() - 1, 1), {Qt::BackgroundRole});
    }

    // Switched by Ctrl+Shift+T and by the popup menu, and cleared by VarioTitelBearbeitungAus.
    bool titelBearbeitung = false;

private:
    QString WertAlsTextSpalte(int spalte, qint64 zeile) const {
        const QVariant wert = fenster_->VarioDaten.Value(zeile, spalte);
        return wert.isNull() ? QString() : wert.toString();
    }

    Vorgangsmaske* fenster_;
    bool werteHervorgehoben = false; // the value column in yellow
};

// The order counts: the flag decides where the field list is read from, and the list goes into
// ZahlungsfelderBeschriften together with VarioDaten and ZahlungsfeldZeilen before the model is
// put on the view. The view is created without a parent and gets one when it is placed in a
// layout.
void Vorgangsmaske::VarioTabelleAnlegen() {
    VarioFelderAusDatenbank = VarioFelderAusDatenbankLesen();
    QString liste = VarioFeldlisteLesen(VarioFelderAusDatenbank);
    ZahlungsfelderBeschriften(liste, VarioDaten, ZahlungsfeldZeilen);
    TDBGrid3 = new QTableView;
    TDBGrid3->setObjectName("TDBGrid3");
    varioModell_ = new VarioModell(this);
    TDBGrid3->setModel(varioModell_);
    TDBGrid3->horizontalHeader()->hide();
    TDBGrid3->verticalHeader()->hide();
    TDBGrid3->horizontalHeader()->setStretchLastSection(true);
    TDBGrid3->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    TDBGrid3->verticalHeader()->setDefaultSectionSize(TDBGrid3->fontMetrics().height() + 6);
    // Without a selection the table works by its current cell alone; keys, menu and help text all
    // go by currentIndex().
    TDBGrid3->setSelectionMode(QAbstractItemView::NoSelection);
    TDBGrid3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    TDBGrid3->setMinimumWidth(220);
    // Eight rows are visible at rest: with rows of 22 pixels that is 176. The height is kept
    // because VarioHöheAnpassen lifts the limit and has to restore it.
    varioHöhe_ = 8 * TDBGrid3->verticalHeader()->defaultSectionSize();
    TDBGrid3->setMaximumHeight(varioHöhe_);
    // Focus and key events reach the view, mouse events its viewport, so the filter has to sit on
    // both. VarioEreignis handles the two kinds.
    TDBGrid3->installEventFilter(this);
    TDBGrid3->viewport()->installEventFilter(this);
    // setModel() gives the view a new selection model, so this connection must come after it and
    // would have to be made again if another model were set.
    connect(TDBGrid3->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& aktuell) {
        if (!VorgangInBearbeitung || !aktuell.isValid()) return;
        const QString feld = Feldbeschriftung(QStringLiteral("Vorgang"), VarioDaten.Value(aktuell.row(), VarioFeld).toString());
        HilfeZeigen(aktuell.column() == 0
                        ? "Eingabe Spaltentitel (Eingabefeld: " + feld + ")"
                        : "Eingabe " + VarioDaten.Value(aktuell.row(), VarioTitel).toString() + " (Eingabefeld: " + feld + ")");
    });
}

// Takes a value for one row, typed or chosen as a file: it looks up the field's type, has the text
// checked, stores it in VarioDaten and passes the rows on to the header being edited. True means
// stored; on false VarioDaten is unchanged.
bool Vorgangsmaske::TDBGrid3_WertÜbernehmen(qint64 zeile, const QString& text) {
    if (!EreignisseAktiv || !VorgangInBearbeitung) return false;
    // If the field cannot be looked up, the value is checked as text and the input goes on.
    int typ = jet::dbText;
    try {
        typ = Data1Vorgang.Fields()[VarioDaten.Value(zeile, VarioFeld).toString()].Type();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.TDBGrid3_BeforeColUpdate"), fehler);
    }
    const VarioEingabe e = VarioWertPrüfen(typ, text, VarioDaten, zeile);
    // Message and acceptance are separate results: an accepted value may still come with a
    // message.
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung);
    if (!e.angenommen) {
        // The cell stays in editing with the typed text.
        const QModelIndex zelle = varioModell_->index(int(zeile), 1);
        // This runs inside the view's own commit, and the view closes its editor after setData
        // returns. Opening it again has to wait for the next pass of the event loop. With TDBGrid3
        // as context the call lapses if the table is gone by then.
        QTimer::singleShot(0, TDBGrid3, [this, zelle] { TDBGrid3->edit(zelle); });
        return false;
    }
    // A cleared cell is stored as null, not as an empty string.
    VarioDaten.setValue(zeile, VarioWert, e.text.isEmpty() ? QVariant() : QVariant(e.text));
    // After the grid's update: every row's value into the transaction being edited.
    VarioWerteSchreiben(VarioDaten, BelegInArbeit.kopf, Data1Vorgang.Fields());
    return true;
}

// Called after every change to titles, order or number of rows. The target is the one
// VarioFelderAusDatenbank names at the moment of the call.
void Vorgangsmaske::VarioFelderSpeichern() {
    VarioFeldlisteSchreiben(VarioFelderAusDatenbank, VarioFeldliste(VarioDaten));
}

// Inserts a field of the transaction table at position zeile. The Insert key passes the current
// row, and the menu can also pass one past the last row to append.
void Vorgangsmaske::VarioFeldHinzufügen(qint64 zeile) {
    QStringList felder;
    try {
        // If reading breaks off, the names gathered so far are still offered.
        for (const jet::Field& feld : Data1Vorgang.Fields()) felder << feld.Name();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.VarioFeldHinzufügen"), fehler);
    }
    const QStringList kandidaten = VarioKandidaten(felder, VarioDaten);
    if (kandidaten.isEmpty()) {
        dialogs::message("Es sind keine weitere Eingabefelder zur Platzierung in der Variotabelle vorhanden!\r\r"
                         "Mit dem separaten Datenbank-Werkzeug können Sie der Datenbank weitere Felder hinzufügen;\r"
                         "wie das geht, beschreibt das Handbuch.");
        TDBGrid3->setFocus();
        return;
    }
    QStringList einträge;
    for (const QString& feld : kandidaten) einträge << feld + ";Kopieren";
    // The blank entry and the cancel entry follow the fields, so a choice from 1 to the number of
    // candidates is a field. With three candidates, choice 2 takes kandidaten[1], and anything
    // above 3 changes nothing.
    einträge << QString() << "Hinzufügen abbrechen;Ende";
    MDIForm1* haupt = MDIForm1::Instanz();
    const int wahl = haupt ? haupt->PopupAuswahl(einträge, false, this, "Zeile hinzufügen", 0, 0, -1) : 0;
    if (wahl >= 1 && wahl <= kandidaten.size()) {
        const QString feld = kandidaten[wahl - 1];
        // Kopfwert supplies the field's present value, from the edited header or else from the
        // shown record, so the new row is filled at once.
        VarioFeldEinfügen(VarioDaten, ZahlungsfeldZeilen, zeile, feld, Kopfwert(feld));
        varioModell_->neuLesen();
        VarioFelderSpeichern();
        // The cursor goes to the value while a transaction is edited, otherwise to the title. It
        // has to be set after neuLesen(), which drops it.
        TDBGrid3->setCurrentIndex(varioModell_->index(int(zeile), VorgangInBearbeitung ? 1 : 0));
    }
    TDBGrid3->setFocus();
}

// False means that nothing was swapped; then neither the view nor the stored field list is
// touched.
bool Vorgangsmaske::VarioZeileVerschieben(bool aufwärts, qint64 zeile) {
    if (!VarioZeileTauschen(VarioDaten, ZahlungsfeldZeilen, aufwärts, zeile)) return false;
    varioModell_->neuLesen();
    // The cursor follows the moved row: row 3 moved up is row 2 afterwards, so pressing the key
    // again moves the same row on.
    TDBGrid3->setCurrentIndex(varioModell_->index(int(aufwärts ? zeile - 1 : zeile + 1), 1));
    VarioFelderSpeichern();
    return true;
}

void Vorgangsmaske::VarioZeileLöschen(qint64 zeile) {
    // An empty table reaches this with row 0, because VarioEreignis uses 0 when no cell is
    // current.
    if (zeile < 0 || zeile >= VarioDaten.Count(1)) return;
    VarioDaten.DeleteRows(zeile);
    // The rows below the deleted one move up by one, so the positions held in ZahlungsfeldZeilen
    // must be worked out again before the view reads the rows.
    ZahlungsfeldZeilenErmitteln(VarioDaten, ZahlungsfeldZeilen);
    varioModell_->neuLesen();
    VarioFelderSpeichern();
}

// Switches between the resting height and an enlarged table lying over its neighbours. A set
// varioPlatz_ is the mark of the enlarged state, so asking for the state already in force does
// nothing, and focus events may call this repeatedly.
void Vorgangsmaske::VarioHöheAnpassen(bool größer) {
    if (!varioRaster_ || größer == (varioPlatz_ != nullptr)) return;
    int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
    if (größer) {
        // The table grows only when the line grid is the taller of the two.
        if (TDBGrid2->height() <= TDBGrid3->height()) return;
        // The table leaves the layout, which would pull it back, and a place holder keeps its cell.
        const QRect platz = TDBGrid3->geometry();
        // The cell must be read before the table leaves the layout, as indexOf() no longer finds
        // it afterwards.
        varioRaster_->getItemPosition(varioRaster_->indexOf(TDBGrid3), &zeile, &spalte, &zeilen, &spalten);
        varioPlatz_ = new QWidget(TDBGrid3->parentWidget());
        varioPlatz_->setFixedSize(platz.size());
        varioRaster_->removeWidget(TDBGrid3);
        varioRaster_->addWidget(varioPlatz_, zeile, spalte, zeilen, spalten);
        // The height limit has to go first, or setGeometry would be cut back to varioHöhe_. The
        // new height is the old one plus that of the line grid: 176 and 400 pixels give 576.
        TDBGrid3->setMaximumHeight(QWIDGETSIZE_MAX);
        TDBGrid3->setGeometry(platz.adjusted(0, 0, 0, TDBGrid2->height()));
        TDBGrid3->raise();
        return;
    }
    // On the way back it is the place holder that knows the cell. It is removed before the table
    // takes the cell again.
    varioRaster_->getItemPosition(varioRaster_->indexOf(varioPlatz_), &zeile, &spalte, &zeilen, &spalten);
    varioRaster_->removeWidget(varioPlatz_);
    delete varioPlatz_;
    varioPlatz_ = nullptr;
    TDBGrid3->setMaximumHeight(varioHöhe_);
    varioRaster_->addWidget(TDBGrid3, zeile, spalte, zeilen, spalten);
}

// Works on rows whose field name contains "Variofeld". With wählen a file is picked and its path
// becomes the value, without it the file named in the value is opened.
void Vorgangsmaske::VarioDatei(qint64 zeile, bool wählen) {
    if (!VarioDaten.Value(zeile, VarioFeld).toString().contains("Variofeld", Qt::CaseInsensitive)) return;
    const QString pfad = VarioDaten.Value(zeile, VarioWert).toString();
    if (!wählen) {
        // The release is asked for only when the file exists, and the document opens only when
        // both tests pass.
        if (DateiVorhanden(pfad) && FremdesDokumentFreigeben(DateisystemPfad(pfad))) system::openDocument('"' + pfad + '"');
        return;
    }
    // The dialog starts at the file already entered, or in the database's folder when the value is
    // empty.
    const QString start = pfad.isEmpty() ? OrdnerVonPfad(DatenbankPfad) : pfad;
    const std::optional<QString> datei =
        dialogs::current().openFile("Dateiauswahl Variofeld", start, "PDF-Dateien (*.PDF);;Alle Dateien (*.*)");
    if (!datei || datei->isEmpty()) return;
    // Checked and written back as if typed.
    varioModell_->setData(varioModell_->index(int(zeile), 1), *datei, Qt::EditRole);
}

// Handles the events filtered from the table and its viewport. True means the event is used up;
// false lets the table treat it in its own way.
bool Vorgangsmaske::VarioEreignis(QEvent* event) {
    const qint64 zeile = TDBGrid3->currentIndex().isValid() ? TDBGrid3->currentIndex().row() : 0;
    if (event->type() == QEvent::FocusIn && VorgangInBearbeitung) {
        if (Optionen.VarioEingabemodusGrößer) VarioHöheAnpassen(true);
        if (Optionen.HintergrundHervorheben) varioModell_->werteHervorheben(true);
    }
    // Unlike gaining the focus, losing it is handled without asking whether a transaction is
    // edited, so the enlarged table and the yellow column are also taken back when editing has
    // ended meanwhile.
    if (event->type() == QEvent::FocusOut) {
        // A popup menu or another window takes the focus only for a while; an editor in a cell stays inside.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(event)->reason();
        if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason &&
            !TDBGrid3->isAncestorOf(QApplication::focusWidget())) {
            VarioHöheAnpassen(false);
            if (Optionen.HintergrundHervorheben) varioModell_->werteHervorheben(false);
        }
    }
    if (event->type() == QEvent::ShortcutOverride && VorgangInBearbeitung) {
        // Ctrl+F4 and Shift+F4 belong to the table while a transaction is edited, not to closing the window.
        auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_F4 && (taste->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            // Accepting the override makes Qt deliver the combination as an ordinary key press,
            // which the F4 case below then receives.
            taste->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && VorgangInBearbeitung) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        const bool zusatz = taste->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool strgUmschalt = (taste->modifiers() & Qt::ControlModifier) && (taste->modifiers() & Qt::ShiftModifier);
        switch (taste->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Plain arrows stay with the table. So does an arrow with a modifier when no swap was
            // possible; the cursor then moves as usual.
            return zusatz && VarioZeileVerschieben(taste->key() == Qt::Key_Up, zeile);
        case Qt::Key_Delete:
            if (!zusatz) return false;
            VarioZeileLöschen(zeile);
            return true;
        case Qt::Key_Insert:
            if (!zusatz) return false;
            VarioFeldHinzufügen(zeile);
            return true;
        case Qt::Key_T:
            if (!strgUmschalt) return false;
            varioModell_->titelBearbeitung = !varioModell_->titelBearbeitung;
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter leaves the table only from the last row and with no cell editor open: of five
            // rows that is row index 4. Elsewhere the table keeps the key.
            if (zeile != VarioDaten.Count(1) - 1 || VarioEditorOffen()) return false;
            TabulatorWeiter();
            return true;
        case Qt::Key_F4:
            if (!(taste->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return false;
            // Ctrl+F4 picks a file and Shift+F4 opens it; with both modifiers the picking wins.
            VarioDatei(zeile, taste->modifiers() & Qt::ControlModifier);
            return true;
        default: return false;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(event);
        // While a transaction is edited the menu needs Ctrl with the right button; otherwise the
        // right button alone is enough.
        if (maus->button() != Qt::RightButton || (VorgangInBearbeitung && !(maus->modifiers() & Qt::ControlModifier)))
            return false;
        const QModelIndex unter = TDBGrid3->indexAt(maus->position().toPoint());
        // A click below the last row acts on the current row.
        const qint64 r = unter.isValid() ? unter.row() : zeile;
        if (unter.isValid()) TDBGrid3->setCurrentIndex(unter);
        const qint64 letzte = VarioDaten.Count(1) - 1;
        const QStringList einträge = VarioMenüEinträge({VarioDaten.Value(r, VarioTitel).toString(), r, letzte,
                                                        VorgangInBearbeitung, varioModell_->titelBearbeitung,
                                                        Optionen.VarioEingabemodusGrößer, VarioFelderAusDatenbank});
        MDIForm1* haupt = MDIForm1::Instanz();
        const int wahl = haupt ? haupt->PopupAuswahl(einträge, true, this, "Tabellen-Funktionen", 0, 0, -1) : 0;
        // The numbers are positions in the list from VarioMenüEinträge; a change to the order
        // there has to be followed here.
        switch (wahl) {
        case 1: VarioFeldHinzufügen(r); break;
        case 2: VarioFeldHinzufügen(letzte + 1); break;
        case 4: VarioZeileVerschieben(false, r); break;
        case 5: VarioZeileVerschieben(true, r); break;
        case 6: VarioZeileLöschen(r); break;
        case 8:
            varioModell_->titelBearbeitung = !varioModell_->titelBearbeitung;
            TDBGrid3->setCurrentIndex(varioModell_->index(int(r), varioModell_->titelBearbeitung ? 0 : 1));
            break;
        case 10:
            Optionen.VarioEingabemodusGrößer = !Optionen.VarioEingabemodusGrößer;
            // Outside editing only the option changes, and the table grows the next time it gains
            // the focus during an edit.
            if (VorgangInBearbeitung) VarioHöheAnpassen(Optionen.VarioEingabemodusGrößer);
            break;
        case 11:
            // From here on VarioFelderSpeichern writes to the other place. The rows on show stay
            // as they are.
            VarioFelderAusDatenbank = !VarioFelderAusDatenbank;
            EinstellungSchreiben("VarioTabFelderausMDB", VarioFelderAusDatenbank ? "-1" : "0");
            break;
        default: break;
        }
        TDBGrid3->setFocus();
        return true;
    }
    return false;
}

void Vorgangsmaske::VarioTitelBearbeitungAus() {
    if (varioModell_) varioModell_->titelBearbeitung = false;
    if (TDBGrid3 && VarioDaten.Count(1) > 0) TDBGrid3->setCurrentIndex(varioModell_->index(0, 1));
}

// Cell editors are children of the viewport, so a focused widget with that parent means a cell is
// being typed in. Enter is then left to the editor.
bool Vorgangsmaske::VarioEditorOffen() const {
    const QWidget* fokus = QApplication::focusWidget();
    return TDBGrid3 && fokus && fokus->parentWidget() == TDBGrid3->viewport();
}

// May be called before VarioTabelleAnlegen has created the model; it then does nothing.
void Vorgangsmaske::VarioAnzeigen() {
    if (varioModell_) varioModell_->neuLesen();
}

} // namespace zarfin
