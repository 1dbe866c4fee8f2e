/*
 * Shows the rows that belong to a master record in grids, one per slot, lets them be edited and
 * takes part in saving the record. UntertabellenLaden opens a recordset per slot for the current
 * key, sets up columns and signals the first time, and then the rights; the signals lead into the
 * checks, key actions and lookups. A save needs the order OffeneZeilenPrüfen,
 * OffeneZeilenSchreiben and, if the write was rolled back, ZeilenZurücknehmen. These steps share
 * bearbeitung_ and schlüssel_: the mode decides which handlers act, the key ties a row to its
 * record.
 */
#include "masterdata/windows/Detailgrids.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "masks/windows/Maskenbereich.h"
#include "masterdata/DetailKopie.h"
#include "masterdata/DetailTasten.h"
#include "masterdata/KundenVario.h"
#include "masterdata/windows/MaskeKundenVarTab.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/pages/windows/TabStrip.h"
#include "platform/system/AfterKey.h"
#include "reports/GespeicherteVorschau.h"
#include "shell/windows/MDIForm1.h"
#include "ui/windows/GridDropDownListe.h"
#include "ui/windows/GridLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

namespace zarfin {

namespace {
// At 96 dpi an inch of 1440 twips has 96 pixels; a grid 400 pixels wide is 6000 twips.
constexpr int kTwipsProPixel = 15;

// The open editor of the grid's current cell.
QLineEdit* zellEditor(const grid::TDBGrid* grid) {
    // Null when no editor is open or the cell's widget is no line edit, so every caller tests the
    // result.
    return qobject_cast<QLineEdit*>(grid->view()->indexWidget(grid->view()->currentIndex()));
}

// F4 opens or closes the list of a column that has one.
bool listenTaste(const grid::TDBGrid* grid, int taste) {
    return taste == Qt::Key_F4 && grid->columnDropDown(grid->currentColumn());
}

QString spaltenFeld(const grid::TDBGrid* grid) {
    const int spalte = grid->currentColumn();
    return spalte >= 0 && spalte < grid->columnSet().columns.size() ? grid->columnSet().columns[spalte].dataField : QString();
}

// The focus to the control after the grid, as Tab outside a grid does (a Tab
// inside the grid would only move to the next cell).
void fokusWeiter(grid::TDBGrid* grid) {
    QWidget* w = grid;
    // The focus chain is a ring, so coming back to the grid means that nothing else can take the
    // focus, which then stays where it is.
    while ((w = w->nextInFocusChain()) && w != grid)
        if (!grid->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void statusSetzen(const QString& text) {
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(text);
}

Feldgröße feldgrößen(const jet::Recordset& zeilen) {
    // The recordset is held by reference, so the returned function must not outlive it; einrichten
    // and VarioSpaltenEinrichten use it up at once.
    return [&zeilen](const QString& feld) {
        try {
            return int(zeilen.Fields()[feld].Size());
        } catch (const std::exception& fehler) {
            jet::logIgnored(QStringLiteral("Detailgrids"), fehler);
            return 0; // a column the query does not deliver takes any length
        }
    };
}

// The current cell framed: ten narrow account columns, or six free texts, show
// at a glance which one takes the typing.
constexpr auto kZelleGerahmt = grid::TDBGrid::Marquee::SolidCellBorder;
} // namespace

Detailgrids::Detailgrids(MaskenFensterZustand& zustand, Maskenbereich& fläche, QObject* parent)
    : QObject(parent), zustand_(zustand), fläche_(fläche) {
    // The grid whose key column each list serves limits its width.
    const int gridSlot[] = {0, 1, 4};
    for (int j = 0; j < 3; ++j) {
        auto* liste = new grid::TDBDropDown(&fläche_);
        liste->setObjectName(QStringLiteral("MskDrop_%1").arg(j));
        DropDowns[std::size_t(j)] = new GridDropDownListe(
            liste, DropDownStartwert,
            [this, slot = gridSlot[j]] {
                // Looked up at each call, since the mask may not have this grid; without one the
                // limit is 0.
                const grid::TDBGrid* grid = fläche_.MskGrid(slot);
                return grid ? double(grid->width() * kTwipsProPixel) : 0.0;
            },
            this);
    }
    connect(&fläche_, &Maskenbereich::GridDropDownAnpassen, this, [this](int j, double grenze, const QFont& schrift) {
        if (j < 0 || j >= int(DropDowns.size())) return;
        grid::TDBDropDown* liste = DropDowns[std::size_t(j)]->MskDrop;
        DropDownGrößeAnpassen(liste, grenze, schrift, liste->model()->recordCount());
    });
}

void Detailgrids::DropDownsNeuAbfragen() {
    const auto vorhanden = [this](int slot) { return zustand_.Sonderelemente.UntertabellenSeite[std::size_t(slot)] >= 0; };
    QList<int> listen;
    if (StammArt == 1 && vorhanden(1)) listen << 1;
    if (StammArt == 1 && vorhanden(4)) listen << 2;
    if (StammArt == 2 && vorhanden(0)) listen << 0;
    for (int j : listen)
        if (!DropDowns[std::size_t(j)]->DropDownSQL.isEmpty()) DropDowns[std::size_t(j)]->neuAbfragen();
}

void Detailgrids::UntertabellenLaden(const QVariant& AktuellerSchlüssel, bool Bearbeitungsmodus) {
    if (!FensterBereit) return;
    schlüssel_ = AktuellerSchlüssel;
    bearbeitung_ = Bearbeitungsmodus;
    // Pages count from 1 and tabs from 0; a mask without a tab control has page 1 alone.
    const int seite = fläche_.C1Tab1() ? fläche_.C1Tab1()->currentTab() + 1 : 1;
    for (int slot : ZuLadendeSlots(StammArt, seite, zustand_.Sonderelemente.UntertabellenSeite, DetailGeladen)) {
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        if (!grid) continue;
        öffnen(slot);
        if (!zustand_.UntertabelleEingerichtet[std::size_t(slot)]) einrichten(slot);
        // Has to come before the cursor search below, which looks at the allowFocus flags set
        // here.
        rechteSetzen(slot, Bearbeitungsmodus);
        if (Bearbeitungsmodus && grid->model()->editRow() < 0 && grid->model()->recordCount() > 0) {
            // The cursor to the first row's leftmost shown cell that takes it, never a hidden key.
            grid->setCurrentRow(0);
            const grid::ColumnSet& spalten = grid->columnSet();
            for (int spalte : spalten.displayOrder())
                if (spalten.columns[spalte].visible && spalten.columns[spalte].allowFocus) {
                    grid->setCurrentColumn(spalte);
                    break;
                }
            // The revenue account of VAT key 1 is the one usually entered.
            if (StammArt == 2 && slot == 3) {
                grid->setCurrentColumn(grid->columnSet().indexOf("Erlöskonto1"));
                grid->changeColumns([](grid::ColumnSet& spalten) { spalten.extendRightColumn = false; });
            }
        }
        // ZuLadendeSlots gets this flag on the next call when it picks the slots to load.
        DetailGeladen[std::size_t(slot)] = true;
    }
}

// Opens or re-reads the rows of one slot for schlüssel_ and binds them to the grid; zeilenKopieren
// and ZeilenZurücknehmen call it again to show what the tables hold by then. The slot must exist
// for StammArt, as the table description is used without a test. An error is logged and goes no
// further.
void Detailgrids::öffnen(int slot) {
    const DetailTabelle* tabelle = DetailTabelleVon(StammArt, slot);
    try {
        DataGrid[std::size_t(slot)] =
            HauptDatenbank.OpenRecordset(DetailAbfrage(StammArt, slot, schlüssel_), jet::dbOpenDynaset,
                                         jet::dbSeeChanges, tabelle->nurLesen ? int(jet::dbReadOnlyLock) : int(SperrModus));
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        // The first binding makes the columns afresh; the caption the mask gave stays.
        const QString titel = grid->columnSet().caption;
        grid->setRecordset(DataGrid[std::size_t(slot)]);
        if (grid->columnSet().caption != titel)
            grid->changeColumns([&titel](grid::ColumnSet& spalten) { spalten.caption = titel; });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.UntertabellenLaden"), fehler);
    }
}

// Runs for a slot whenever UntertabelleEingerichtet is not set. The drop-down list is prepared
// before the columns that refer to it, and in slot 5 of an account the user's layout is laid on
// the columns before DetailSpaltenSetzen works on them. ergebnis is filled inside changeColumns
// and then says which fields get a list and which column is the last.
void Detailgrids::einrichten(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    if (const DetailDropDown* liste = DetailDropDownVon(StammArt, slot))
        DropDowns[std::size_t(liste->nummer)]->einrichten(liste->sql, liste->schlüsselfeld, liste->layoutname, liste->layoutcode,
                                                           fläche_.referenzschrift());
    DetailSpaltenErgebnis ergebnis;
    const int breite = grid->width() * kTwipsProPixel;
    if (StammArt == 2 && slot == 5) VarioSpaltenEinrichten(slot);
    const Feldgröße größe = feldgrößen(DataGrid[std::size_t(slot)]);
    grid->changeColumns([&](grid::ColumnSet& spalten) { ergebnis = DetailSpaltenSetzen(StammArt, slot, spalten, breite, größe); });
    for (auto it = ergebnis.dropDown.cbegin(); it != ergebnis.dropDown.cend(); ++it)
        grid->setColumnDropDown(it.key(), DropDowns[std::size_t(it.value())]->MskDrop);
    // A negative value means no answer, and what VarioSpaltenEinrichten may have stored stays.
    if (ergebnis.letzteSpalte >= 0) DetailLetzteSpalte[std::size_t(slot)] = ergebnis.letzteSpalte;
    DropDownSpalten[std::size_t(slot)] = ergebnis.dropDown;
    zustand_.UntertabelleEingerichtet[std::size_t(slot)] = true;
    verbinden(slot);
}

void Detailgrids::verbinden(int slot) {
    // The columns can be set up again, but a second connect would run every handler twice for each
    // signal.
    if (verbunden_[std::size_t(slot)]) return;
    verbunden_[std::size_t(slot)] = true;
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    // A refused write gets the usual database box instead of the grid's bare text.
    connect(grid, &grid::TDBGrid::Error, this, [this, grid](int fehler, int* antwort) {
        *antwort = 0;
        // Through melden, so a refusal during a save is held back until the rows are restored.
        melden(jet::errorMessage({}, fehler, grid->errorText(), "\n"));
    });
    connect(grid, &grid::TDBGrid::BeforeInsert, this, [this, slot](bool* abbrechen) {
        const jet::Recordset& zeilen = DataGrid[std::size_t(slot)];
        if (!DetailNeueZeileErlaubt(StammArt, slot, zeilen.isOpen() ? zeilen.RecordCount() : 0)) *abbrechen = true;
    });
    connect(grid, &grid::TDBGrid::BeforeColUpdate, this, [this, slot](int spalte, const QVariant&, bool* abbrechen) {
        if (!spalteUmwandeln(slot, spalte)) *abbrechen = true;
    });
    connect(grid, &grid::TDBGrid::BeforeUpdate, this, [this, slot](bool* abbrechen) { zeilePrüfen(slot, abbrechen); });
    connect(grid, &grid::TDBGrid::KeyDown, this, [this, slot](int t, bool* verbraucht) { tasteGedrückt(slot, t, verbraucht); });
    connect(grid, &grid::TDBGrid::RowColChange, this, [this, slot] {
        statushilfe(slot);
        rahmenNachSpalte(slot);
    });
    connect(grid->view(), &QTableView::doubleClicked, this, [this, slot] { vorschauZeigen(slot); });
    connect(grid, &grid::TDBGrid::MouseUp, this, [this, slot](Qt::MouseButton knopf) {
        if (knopf == Qt::RightButton) varioPopup(slot);
    });
    grid->view()->installEventFilter(this);
    // Focus and keys arrive at the view, new cell editors as children of the viewport, so both are
    // watched.
    grid->view()->viewport()->installEventFilter(this);
    // Slot 0 of an article is the bill of material, whose rows decide the article's price: storing
    // or deleting one asks for a new calculation.
    if (StammArt == 1 && slot == 0) {
        connect(grid, &grid::TDBGrid::AfterUpdate, this, &Detailgrids::PreisNeuBerechnen);
        connect(grid, &grid::TDBGrid::AfterDelete, this, [this] {
            if (FensterBereit) emit PreisNeuBerechnen();
        });
    }
}

// Converts the cell's typed value to its field's type and puts the result back into the model;
// false, when no conversion is possible, makes BeforeColUpdate cancel. Outside an edit, without a
// row in edit or in a column without a field, the value passes unchanged.
bool Detailgrids::spalteUmwandeln(int slot, int spalte) {
    if (!FensterBereit || !bearbeitung_) return true;
    grid::GridModel* modell = fläche_.MskGrid(slot)->model();
    const qint64 zeile = modell->editRow();
    if (zeile < 0 || modell->fieldOf(spalte) < 0) return true;
    const std::optional<QVariant> wert = DetailSpalteUmwandeln(modell->fieldType(spalte), modell->value(zeile, spalte));
    if (!wert) return false;
    modell->setCellValue(zeile, spalte, *wert);
    return true;
}

// Expects a row in edit. DetailZeilePrüfen reads the cells through wert, which gives an invalid
// QVariant for a column the grid lacks. On an error the message comes first, then the page, the
// cell and the focus, so that the user ends up on the refused value.
bool Detailgrids::zeileGeprüft(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const grid::GridModel* modell = grid->model();
    const qint64 zeile = modell->editRow();
    const grid::ColumnSet& spalten = grid->columnSet();
    auto wert = [&](const QString& feld) {
        const int spalte = spalten.indexOf(feld);
        return spalte < 0 ? QVariant() : modell->value(zeile, spalte);
    };
    const std::optional<DetailZeilenFehler> fehler = DetailZeilePrüfen(StammArt, slot, wert, schlüssel_);
    if (!fehler) return true;
    melden(fehler->text);
    seiteZeigen(slot);
    if (const int spalte = spalten.indexOf(fehler->spalte); spalte >= 0) grid->setCurrentColumn(spalte);
    grid->setFocus();
    return false;
}

// Runs before the grid stores a row: the check first, then the values the user does not type. The
// link field takes schlüssel_, which ties the row to the current master record. In a bill of
// material with 3 stored rows, 0 to 2, an index of 3 or more is a new row and gets the next LfdNr.
void Detailgrids::zeilePrüfen(int slot, bool* abbrechen) {
    if (!FensterBereit || !bearbeitung_) return;
    if (!zeileGeprüft(slot)) {
        *abbrechen = true;
        return;
    }
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    grid::GridModel* modell = grid->model();
    const qint64 zeile = modell->editRow();
    const grid::ColumnSet& spalten = grid->columnSet();
    if (const int spalte = spalten.indexOf(DetailVerknüpfungsfeld(StammArt, slot)); spalte >= 0)
        modell->setCellValue(zeile, spalte, schlüssel_);
    // A new component goes to the end of the bill of material.
    if (StammArt == 1 && slot == 0 && zeile >= modell->recordCount())
        if (const int spalte = spalten.indexOf("LfdNr"); spalte >= 0)
            modell->setCellValue(zeile, spalte, NächsteNummerAusFeld(DataGrid[0], "LfdNr"));
}

void Detailgrids::zeilenKopieren(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    // The row in edit is given up first, because öffnen below replaces the recordset it belongs
    // to.
    if (grid->model()->editRow() >= 0) grid->model()->cancelUpdate();
    SuchlisteAnfrage anfrage;
    // A clone has its own position, so the search and the setBookmark below leave the window's
    // current record alone.
    anfrage.RecSet = zustand_.Data1.Clone();
    anfrage.Suchfeld = Schlüsselfeld;
    anfrage.SQLText = BasisSQL;
    anfrage.ft = fläche_.referenzschrift();
    // The record itself is left out of the choice, or its rows could be copied onto itself.
    anfrage.AufrufSuchVorgabe = Schlüsselfeld + " <> " + jet::sql::quoted(schlüssel_.toString());
    anfrage.Videofeld = "Suchname";
    anfrage.StammArt = std::int16_t(StammArt);
    anfrage.SonderTitel = "Kopie " + grid->columnSet().caption;
    const std::optional<QByteArray> wahl = SuchlisteAufrufen(anfrage);
    if (!wahl) return;
    try {
        anfrage.RecSet.setBookmark(*wahl);
        const QString quelle = anfrage.RecSet.value(Schlüsselfeld).toString();
        // Zero rows copied means nothing changed, so neither the grid nor the price is refreshed.
        if (DetailZeilenKopieren(StammArt, slot, quelle, schlüssel_) == 0) return;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.DetailZeilenKopieren"), fehler);
        return;
    }
    öffnen(slot);
    if (StammArt == 1 && slot == 0) emit PreisNeuBerechnen();
    grid->setFocus();
}

bool Detailgrids::eventFilter(QObject* watched, QEvent* event) {
    // The area asked for the grids below is gone by then.
    if (entladen_) return QObject::eventFilter(watched, event);
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot) {
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        if (!grid || !verbunden_[std::size_t(slot)]) continue;
        // Cell editors are descendants of the view and so count as their grid's.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w != grid->view() && !grid->view()->isAncestorOf(w))) continue;
        if (event->type() == QEvent::FocusIn && w == grid->view() && bearbeitung_)
            statusSetzen(grid->columnSet().caption + " bearbeiten");
        // A cell editor gets the same watch as the grid.
        if (event->type() == QEvent::ChildAdded && w == grid->view()->viewport())
            if (auto* kind = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) kind->installEventFilter(this);
        // The grid's keys come before the window's shortcuts (F3 is also the search tool's key,
        // Ctrl+F4 opens a cell's list rather than closing the window).
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting this event makes Qt send the key on as an ordinary key press instead of a
            // window shortcut. Only keys with an action in this cell are claimed; the others keep
            // their shortcuts.
            auto* taste = static_cast<QKeyEvent*>(event);
            if (listenTaste(grid, taste->key()) ||
                aktionFür(slot, taste->key(), taste->modifiers()) != DetailTastenAktion::Keine)
                taste->accept();
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Detailgrids::statushilfe(int slot) {
    if (!bearbeitung_) return;
    const grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const int spalte = grid->currentColumn();
    if (spalte < 0 || spalte >= grid->columnSet().columns.size()) return;
    const grid::Column& c = grid->columnSet().columns[spalte];
    statusSetzen(DetailStatushilfe(grid->columnSet().caption, c.caption.isEmpty() ? c.dataField : c.caption, c.merge != 0));
}

// Collects the state of the current cell and lets DetailTaste choose the action. It is asked twice
// for one key press, by eventFilter to claim the key and by tasteGedrückt to act on it, so it must
// change nothing, or the two answers could differ.
DetailTastenAktion Detailgrids::aktionFür(int slot, int taste, Qt::KeyboardModifiers umschalt) const {
    if (!bearbeitung_) return DetailTastenAktion::Keine;
    const grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const grid::GridModel* modell = grid->model();
    const qint64 zeile = grid->currentRow();
    const int spalte = grid->currentColumn();
    const QLineEdit* editor = zellEditor(grid);
    DetailTastenLage lage;
    lage.StammArt = StammArt;
    lage.Slot = slot;
    lage.zelleBearbeitet = grid->editActive();
    lage.zellTextLeer = grid->columnText(spalte).isEmpty();
    lage.letzteSpalte = spalte == DetailLetzteSpalte[std::size_t(slot)];
    lage.neueZeile = zeile >= 0 && zeile == modell->addNewRow();
    // A new row counts as empty while it is not yet in edit and no open editor holds text.
    lage.leereNeueZeile = lage.neueZeile && modell->editRow() != zeile && (!editor || editor->text().isEmpty());
    // Text typed into an open cell counts as a change of the row.
    lage.änderungen = grid->DataChanged() || lage.zelleBearbeitet;
    lage.dropDown = DropDownSpalten[std::size_t(slot)].contains(spaltenFeld(grid));
    return DetailTaste(taste, umschalt, lage);
}

void Detailgrids::tasteGedrückt(int slot, int taste, bool* verbraucht) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    if (grid->dropDownOpen() && (taste == Qt::Key_Escape || taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
        // The open list closes on Esc and takes its row on Enter; then the cell is confirmed.
        if (taste != Qt::Key_Escape)
            QMetaObject::invokeMethod(grid, [grid] { grid->setEditActive(false); }, Qt::QueuedConnection);
        // verbraucht stays untouched, so the key still gets to the list.
        return;
    }
    if (listenTaste(grid, taste)) {
        if (grid->dropDownOpen()) grid->closeDropDown();
        else grid->openDropDown();
        *verbraucht = true;
        return;
    }
    const QString feld = spaltenFeld(grid);
    QLineEdit* editor = nullptr;
    using A = DetailTastenAktion;
    const A aktion = aktionFür(slot, taste, grid->keyModifiers());
    if (aktion == A::Keine) return;
    *verbraucht = true;
    switch (aktion) {
    case A::EditierenRechts:
    case A::EditierenLinks:
        grid->setEditActive(true);
        // The caret goes behind the text, for EditierenLinks one place back: in 1234 it stands
        // after the 4 or between 3 and 4.
        if ((editor = zellEditor(grid))) {
            editor->deselect();
            editor->end(false);
            if (aktion == A::EditierenLinks) editor->cursorBackward(false);
        }
        break;
    case A::Zeilenumbruch:
        grid->setEditActive(true);
        if ((editor = zellEditor(grid))) editor->insert("\r\n");
        break;
    case A::Weiter: fokusWeiter(grid); break;
    case A::Verwerfen: grid->cancelUpdate(); break;
    case A::Schließen:
        // The cell editor's frame comes back before the edit of the record ends, which may ask first.
        grid->setMarqueeStyle(grid::TDBGrid::Marquee::FloatingEditor);
        system::afterKey(this, taste, [this] { emit BearbeitungAbbrechen(); });
        break;
    case A::ZeileLöschen:
        // Without a selection the grid deletes the current row alone.
        grid->clearSelectedRows();
        grid->deleteSelected();
        break;
    case A::Nachschlagen:
        // List number and F3 flag are fixed here, from the column and key of this press, and
        // travel into the call by value.
        system::afterKey(this, taste, [this, slot, liste = DropDownSpalten[std::size_t(slot)].value(feld), f3 = taste == Qt::Key_F3] {
            nachschlagen(slot, liste, f3);
        });
        break;
    case A::Zellenkopie: zellenkopie(slot); break;
    case A::Zeilenkopie: system::afterKey(this, taste, [this, slot] { zeilenKopieren(slot); }); break;
    case A::Keine: break;
    }
}

// Lets the user pick a record from the search dialog of the column's list and puts its key into
// the current cell. Without a choice no value is set; the focus returns to the grid either way.
void Detailgrids::nachschlagen(int slot, int liste, bool f3) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const int spalte = grid->currentColumn();
    const QLineEdit* editor = zellEditor(grid);
    const QString text = grid->currentCellText();
    // F3 searches for what stands left of the caret.
    const QString suchtext = f3 && editor && editor->cursorPosition() > 0 ? text.left(editor->cursorPosition()) : QString();
    // The editor goes with this call, so caret and text had to be read above: in Schraube with the
    // caret after 4 letters F3 searches for Schr, with the caret at the start for nothing.
    grid->setEditActive(false);
    const DetailNachschlageliste l = DetailNachschlagen(liste);
    SuchlisteAnfrage anfrage;
    try {
        anfrage.RecSet = HauptDatenbank.OpenRecordset(l.abfrage, jet::dbOpenDynaset, jet::dbReadOnly);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.MskGrid_KeyDown"), fehler);
        return;
    }
    anfrage.Suchfeld = l.Suchfeld;
    anfrage.SQLText = l.SQLText;
    anfrage.ft = fläche_.referenzschrift();
    anfrage.VorgabeSuchRec = text;
    anfrage.AufrufSuchVorgabe = l.AufrufSuchVorgabe;
    anfrage.F3SuchText = suchtext;
    anfrage.Videofeld = "Suchname";
    anfrage.StammArt = std::int16_t(l.StammArt);
    if (const std::optional<QByteArray> wahl = SuchlisteAufrufen(anfrage)) {
        try {
            anfrage.RecSet.setBookmark(*wahl);
            grid->setColumnValue(spalte, anfrage.RecSet.value(l.Suchfeld));
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.MskGrid_KeyDown"), fehler);
        }
    }
    grid->view()->setFocus();
}

void Detailgrids::zellenkopie(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const qint64 zeile = grid->currentRow();
    const int spalte = grid->currentColumn();
    // Row 0 has no row above it to copy from; its list below opens all the same.
    if (zeile > 0 && spalte >= 0) {
        grid->setEditActive(false);
        grid->setColumnValue(spalte, grid->model()->value(zeile - 1, spalte));
    }
    if (grid->columnDropDown(spalte) && !grid->dropDownOpen()) grid->openDropDown();
    // Checked as if typed, but a value the check refuses stays in the cell.
    spalteUmwandeln(slot, spalte);
}

void Detailgrids::vorschauZeigen(int slot) {
    if (bearbeitung_ || StammArt != 2 || slot != 6) return;
    const grid::TDBGrid* grid = fläche_.MskGrid(slot);
    QString inhalt, datei;
    try {
        const jet::Recordset& kontakte = DataGrid[std::size_t(slot)];
        if (!kontakte.isOpen() || kontakte.RecordCount() == 0) return;
        // Positioned on a clone, so that the grid's own recordset keeps its current record.
        jet::Recordset zeile = kontakte.Clone();
        zeile.setBookmark(grid->bookmark());
        inhalt = zeile.value("VorschauLLDateiinhalt").toString();
        datei = zeile.value("VorschauLLDateiname").toString();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.MskGrid_DblClick"), fehler);
        return;
    }
    // Both parts are needed; a contact without a stored preview does nothing on a double click.
    if (!inhalt.isEmpty() && !datei.isEmpty()) HistorieVorschauAnzeigen(inhalt, datei, fläche_.window());
}

// Reads the user's column layout from the settings and applies it, at the first set-up and again
// after the layout dialog. The settings key depends on the mask's format and file and is kept in
// VarioLayoutSchlüssel, since varioPopup hands it to the dialog; VarioLayoutVorgabe is the
// default.
void Detailgrids::VarioSpaltenEinrichten(int slot) {
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    VarioLayoutSchlüssel = VarioLayoutSchlüsselVon(zustand_.Maske.Maskenformat, zustand_.Maske.Benutzermaskendatei);
    const VarioLayout layout = VarioLayoutZerlegen(EinstellungLesen(VarioLayoutSchlüssel, VarioLayoutVorgabe, true));
    int letzte = -1;
    const int breite = grid->width() * kTwipsProPixel;
    const Feldgröße größe = feldgrößen(DataGrid[std::size_t(slot)]);
    grid->changeColumns([&](grid::ColumnSet& spalten) { letzte = VarioSpaltenSetzen(spalten, layout, breite, größe); });
    grid->setMarqueeStyle(kZelleGerahmt);
    if (letzte >= 0) DetailLetzteSpalte[std::size_t(slot)] = letzte;
}

void Detailgrids::varioPopup(int slot) {
    MDIForm1* haupt = MDIForm1::Instanz();
    if (bearbeitung_ || StammArt != 2 || slot != 5 || !haupt) return;
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    if (haupt->PopupAuswahl({"Tabellen-Layout bearbeiten;Generator;", QString(), "Abbruch;Ende"}, true, nullptr,
                            "Kunden-Variotabelle", 0, 0, -1) == 1) {
        MaskeKundenVarTab dialog(fläche_.window());
        dialog.daten(VarioLayoutSchlüssel, EinstellungLesen(VarioLayoutSchlüssel, VarioLayoutVorgabe, true));
        dialog.exec();
        // Read anew whatever the dialog's outcome: if nothing was stored, the same layout is
        // applied again.
        VarioSpaltenEinrichten(slot);
    }
    grid->view()->setFocus();
}

// UntertabellenSeite counts pages from 1, so page 3 is tab 2; below 1 the shown page stays.
void Detailgrids::seiteZeigen(int slot) {
    // A grid on another page than the one shown comes into view, as a required input does.
    if (const int seite = zustand_.Sonderelemente.UntertabellenSeite[std::size_t(slot)]; seite >= 1 && fläche_.C1Tab1())
        fläche_.C1Tab1()->setCurrentTab(seite - 1);
}

// Open means a cell being typed in or a row in edit. A grid that was never connected counts as
// closed.
bool Detailgrids::zeileOffen(int slot) const {
    const grid::TDBGrid* grid = fläche_.MskGrid(slot);
    return grid && verbunden_[std::size_t(slot)] && (grid->editActive() || grid->model()->editRow() >= 0);
}

// While OffeneZeilenSchreiben runs, no box may wait for the user in the middle of the write, so
// the text is kept for ZeilenZurücknehmen to show. Only the last text is kept.
void Detailgrids::melden(const QString& text) {
    if (schreiben_) zurückgehalten_ = text;
    else dialogs::message(text);
}

// First step of a save, without storing a row: the open cell is taken into its row and a changed
// row is checked, slot by slot up to the first refusal, which gets the focus.
bool Detailgrids::OffeneZeilenPrüfen() {
    // A save begins: what an earlier one wrote is not taken back by this one.
    geschrieben_.clear();
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot) {
        if (!zeileOffen(slot)) continue;
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        // The text still in an open cell belongs to the row; one the cell refuses stops the save there.
        if (!grid->takeOpenCell()) {
            // A grid on a page not shown takes the focus once its page is.
            seiteZeigen(slot);
            if (QWidget* zelle = grid->cellEditor()) zelle->setFocus();
            return false;
        }
        if (FensterBereit && bearbeitung_ && grid->model()->hasChanges() && !zeileGeprüft(slot)) return false;
    }
    return true;
}

// Second step of a save: stores the open rows and notes each changed one beforehand, so that
// ZeilenZurücknehmen can bring the typing back. The notes stay after success too, because the
// record's own write may still fail and roll the rows back with it.
bool Detailgrids::OffeneZeilenSchreiben() {
    geschrieben_.clear();
    zurückgehalten_.clear();
    abgelehnt_ = -1;
    // Set back on every way out, exceptions included.
    const QScopedValueRollback<bool> schreiben(schreiben_, true);
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot) {
        if (!zeileOffen(slot)) continue;
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        grid->setEditActive(false);
        const grid::GridModel* modell = grid->model();
        const qint64 zeile = modell->editRow();
        if (zeile >= 0 && modell->hasChanges()) {
            // A new row has no bookmark yet, and the empty one marks it as new for
            // ZeilenZurücknehmen.
            GeschriebeneZeile g{slot, zeile == modell->addNewRow() ? QByteArray() : modell->source()->bookmark(zeile), {}};
            for (int spalte = 0; spalte < modell->columnCount(); ++spalte) g.werte << modell->value(zeile, spalte);
            // Noted before update(), which ends the edit, and so also for the row that is refused.
            geschrieben_ << g;
        }
        if (grid->update() != grid::Outcome::Done) {
            abgelehnt_ = slot;
            return false;
        }
    }
    return true;
}

// Call it once the transaction is rolled back: it reads the rows again and would otherwise show
// the written state. The noted rows go back into edit with their typed values, then the grid that
// refused gets the focus, and the held-back message comes last, over the restored rows.
void Detailgrids::ZeilenZurücknehmen() {
    for (const GeschriebeneZeile& g : std::as_const(geschrieben_)) {
        grid::TDBGrid* grid = fläche_.MskGrid(g.slot);
        // The rows as stored again; the one typed goes back into edit where it was.
        öffnen(g.slot);
        grid::GridModel* modell = grid->model();
        const qint64 zeile = g.lesezeichen.isEmpty() ? modell->addNewRow() : modell->source()->rowOf(g.lesezeichen);
        if (zeile < 0) continue;
        // Only bound cells that differ are set, so untouched ones do not count as changes.
        for (int spalte = 0; spalte < g.werte.size() && spalte < modell->columnCount(); ++spalte)
            if (modell->fieldOf(spalte) >= 0 && g.werte[spalte] != modell->value(zeile, spalte))
                modell->setCellValue(zeile, spalte, g.werte[spalte]);
        grid->setCurrentRow(zeile);
    }
    geschrieben_.clear();
    if (grid::TDBGrid* grid = abgelehnt_ >= 0 ? fläche_.MskGrid(abgelehnt_) : nullptr) {
        seiteZeigen(abgelehnt_);
        grid->view()->setFocus();
    }
    // Emptied before the box opens, so the text is shown once.
    if (!zurückgehalten_.isEmpty()) dialogs::message(std::exchange(zurückgehalten_, QString()));
}

// Tells whether the grids hold input: in every case a cell or row in edit, for a new record also
// rows already stored under its key.
bool Detailgrids::ZeilenEingegeben(bool neuerDatensatz) const {
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot) {
        const auto i = std::size_t(slot);
        grid::TDBGrid* grid = fläche_.MskGrid(slot);
        if (!grid || !verbunden_[i]) continue;
        if (grid->editActive() || grid->model()->editRow() >= 0 || grid->DataChanged()) return true;
        if (!neuerDatensatz || !DetailGeladen[i]) continue;
        try {
            if (DataGrid[i].isOpen() && DataGrid[i].RecordCount() > 0) return true;
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.ZeilenEingegeben"), fehler);
            // Unreadable rows count as entered, so the record is not taken for empty by mistake.
            return true;
        }
    }
    return false;
}

void Detailgrids::rechteSetzen(int slot, bool Bearbeitungsmodus) {
    // Slot 4 of an account stays read-only in edit mode too; its unlocked cells can still take the
    // cursor.
    const bool ändern = Bearbeitungsmodus && !(StammArt == 2 && slot == 4);
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    grid->changeColumns([ändern, Bearbeitungsmodus](grid::ColumnSet& spalten) {
        spalten.allowUpdate = ändern;
        spalten.allowAddNew = ändern;
        spalten.allowDelete = ändern;
        // Browsing, no cell takes the cell cursor; editing, only the unlocked ones.
        for (grid::Column& c : spalten.columns) c.allowFocus = Bearbeitungsmodus && !c.locked;
    });
    if (StammArt == 2 && slot == 3)
        grid->setMarqueeStyle(Bearbeitungsmodus ? kZelleGerahmt : grid::TDBGrid::Marquee::FloatingEditor);
    // The address grids mark the row being edited with a dotted frame, and nothing while browsing.
    if (StammArt == 2 && (slot == 1 || slot == 2))
        grid->setMarqueeStyle(Bearbeitungsmodus ? grid::TDBGrid::Marquee::DottedRowBorder : grid::TDBGrid::Marquee::NoMarquee);
}

// Follows the cursor from column to column and so replaces the frame rechteSetzen gave the grid.
void Detailgrids::rahmenNachSpalte(int slot) {
    // In an address grid the multi-line address is edited in a dotted frame, the other cells in place.
    if (!bearbeitung_ || StammArt != 2 || (slot != 1 && slot != 2)) return;
    grid::TDBGrid* grid = fläche_.MskGrid(slot);
    const QString feld = spaltenFeld(grid);
    grid->setMarqueeStyle(feld.compare(QStringLiteral("Anschrift"), Qt::CaseInsensitive) == 0
                              ? grid::TDBGrid::Marquee::DottedCellBorder
                              : grid::TDBGrid::Marquee::FloatingEditor);
}

// Switches the mode without reading rows again. Slots the kind lacks or the mask does not show are
// passed over; a grid loaded later gets its rights from UntertabellenLaden.
void Detailgrids::ModusSetzen(bool Bearbeitungsmodus) {
    bearbeitung_ = Bearbeitungsmodus;
    for (int slot = 0; slot < DetailSlotAnzahl; ++slot)
        if (DetailTabelleVon(StammArt, slot) && zustand_.Sonderelemente.UntertabellenSeite[std::size_t(slot)] >= 0 &&
            fläche_.MskGrid(slot))
            rechteSetzen(slot, Bearbeitungsmodus);
}

} // namespace zarfin
