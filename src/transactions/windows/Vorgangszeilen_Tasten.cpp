// The keyboard commands of the line grid (line kind, insert, delete, move, the
// look-ups, copy from the line above, the formatted text) and the line-area
// buttons beside it.
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "core/windows/Suchdialoge.h"
#include "core/windows/Eingabefelder.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/report/windows/RtfEditor.h"
#include "platform/system/AfterKey.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "transactions/Provisionsaufruf.h"
#include "transactions/Betragsrundung.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeilenmitnahme.h"
#include "ui/Befehlsregister.h"
#include "shell/windows/F6Kopie.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/GridDatensatzHilfen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace zarfin {

namespace {

// The cell editor of the grid, when one is open.
QLineEdit* zellEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

} // namespace

// Switches the line area between browsing (Blättern true) and editing. Grid rights and buttons
// follow the flag together. ZeilenGeändert is cleared on entering editing and left alone on the
// way back, so what the editing methods set there outlives the switch to browsing.
void Vorgangsmaske::ZeilenbereichModus(bool Blättern) {
    TDBGrid2->changeColumns([Blättern](grid::ColumnSet& s) { s.allowUpdate = s.allowAddNew = s.allowDelete = !Blättern; });
    TDBGrid2->setDesignMode(false);
    TDBGrid2->setMarqueeStyle(grid::TDBGrid::Marquee::FloatingEditor);
    for (QPushButton* knopf : Command1)
        if (knopf) knopf->setEnabled(!Blättern);
    if (!Blättern) ZeilenGeändert = false;
    LetzteEingabespalte = -1;
    const QList<int> folge = TDBGrid2->columnSet().displayOrder();
    // The last hit wins, so LetzteEingabespalte ends up as a position in the display order, not a
    // column index. With the order {2, 0, 1} and column 1 locked, positions 0 and 1 qualify and
    // the result is 1, which stands for column 0. It stays -1 when no column is both visible and
    // unlocked.
    for (int position = 0; position < folge.size(); ++position) {
        const grid::Column& c = TDBGrid2->columnSet().columns[folge[position]];
        if (c.visible && !c.locked) LetzteEingabespalte = position;
    }
}

// Handles typing in the Zeilenart column, where one key sets the whole value. True means the key
// is used up and the caller stops; false hands it on to the rest of TDBGrid2_KeyDown.
bool Vorgangsmaske::TDBGrid2_KeyPress(int taste) {
    if (!VorgangInBearbeitung || SpaltenFeld(TDBGrid2->currentColumn()) != u"Zeilenart") return false;
    // Qt's codes from Key_Space to Key_ydiaeresis are the Latin-1 characters. Arrows, Enter and
    // function keys lie far above that range, so they pass through and still work in this column.
    const bool zeichen = (taste >= Qt::Key_Space && taste <= Qt::Key_ydiaeresis) || taste == Qt::Key_Backspace;
    if (!zeichen || (TDBGrid2->keyModifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    static const std::pair<int, const char*> arten[] = {{Qt::Key_A, "A"}, {Qt::Key_T, "T"},    {Qt::Key_Z, "Z"},
                                                        {Qt::Key_S, "S"}, {Qt::Key_Plus, "+"}, {Qt::Key_Minus, "-"}};
    const auto art = std::find_if(std::begin(arten), std::end(arten), [taste](const auto& a) { return a.first == taste; });
    // A character that is no line kind is swallowed without changing the cell, so typing cannot
    // put a value outside the table into the column. Backspace ends here too and therefore does
    // not empty the cell.
    if (art == std::end(arten)) return true;
    const int spalte = TDBGrid2->currentColumn();
    // The value is set from code, and the two column handlers are then called directly, before and
    // after in that order, so the rest of the line reacts as it does to an edit of the cell. Only
    // then does the cursor move on, because both handlers work with the column remembered above.
    TDBGrid2->setColumnValue(spalte, QString::fromLatin1(art->second));
    bool abbruch = false;
    TDBGrid2_BeforeColUpdate(spalte, abbruch);
    TDBGrid2_AfterColUpdate(spalte);
    TabulatorWeiter();
    return true;
}

// Dispatches a key pressed in the line grid. Setting verbraucht keeps the key from the grid; a
// return without it leaves the key to the grid's own handling. Line kinds come first, then the
// keys with fixed meaning, and last the function keys, whose meaning depends on the column.
void Vorgangsmaske::TDBGrid2_KeyDown(int taste, bool& verbraucht) {
    if (TDBGrid2_KeyPress(taste)) {
        verbraucht = true;
        return;
    }
    if (!VorgangInBearbeitung) return;
    const Qt::KeyboardModifiers mod = TDBGrid2->keyModifiers();
    const bool strgOderUmschalt = mod & (Qt::ControlModifier | Qt::ShiftModifier);
    grid::GridModel* modell = TDBGrid2->model();
    const qint64 zeile = TDBGrid2->currentRow();
    // 0 a stored line, 1 the empty new-line row, 2 a new line begun but not stored.
    const int neueZeile = zeile != modell->addNewRow() ? 0 : modell->editRow() == zeile ? 2 : 1;
    const int spalte = TDBGrid2->currentColumn();
    switch (taste) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Only a filled cell that is not yet being edited is opened by an arrow. In an open editor
        // the arrows move the caret, and on an empty cell they keep their normal effect.
        if (TDBGrid2->editActive() || TDBGrid2->columnText(spalte).isEmpty()) return;
        TDBGrid2->setEditActive(true);
        if (QLineEdit* editor = zellEditor()) editor->setCursorPosition(taste == Qt::Key_Left ? 0 : int(editor->text().size()));
        verbraucht = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (strgOderUmschalt && TDBGrid2->marqueeStyle() == grid::TDBGrid::Marquee::SolidCellBorder) {
            // A line break at the caret; the cell stays in editing. Taken here, so the key
            // that the editor passes on to the grid breaks the line once.
            if (!TDBGrid2->editActive()) {
                TDBGrid2->setEditActive(true);
                if (QLineEdit* editor = zellEditor()) editor->end(false);
            }
            if (QLineEdit* editor = zellEditor()) editor->insert("\r\n");
            verbraucht = true;
            return;
        }
        // LetzteEingabespalte is a display position, so the column index has to be translated with
        // indexOf before comparing. The rule covers the untouched new-line row only: once a new
        // line has been begun, neueZeile is 2 and Enter goes the ordinary way.
        if (neueZeile == 1 && TDBGrid2->columnSet().displayOrder().indexOf(spalte) == LetzteEingabespalte) {
            if (Optionen.SpeicherfeldModus == 2) ActiveBar21_ToolClick("Neu");
            else TabulatorWeiter();
            verbraucht = true;
        } else if (TDBGrid2->dropDownOpen()) {
            // The pressed Enter takes the list's row into the cell; then the cell is confirmed.
            QMetaObject::invokeMethod(this, [this] { TDBGrid2->setEditActive(false); }, Qt::QueuedConnection);
        }
        return;
    case Qt::Key_Escape:
        // The open list closes by itself and leaves the cell as it was.
        if (TDBGrid2->dropDownOpen()) return;
        // Escape works in stages, one per press: an open list closes, then pending changes of the
        // row are dropped and the totals calculated again, and only with nothing left to undo does
        // it lead to "Schließen".
        if (TDBGrid2->DataChanged()) {
            TDBGrid2->cancelUpdate();
            VorgangBerechnen(false);
            return;
        }
        if (TDBGrid2->marqueeStyle() != grid::TDBGrid::Marquee::FloatingEditor) {
            TDBGrid2->setMarqueeStyle(grid::TDBGrid::Marquee::FloatingEditor);
        }
        // Cancelling may ask first.
        system::afterKey(this, taste, [this] { ActiveBar21_ToolClick("Schließen"); });
        verbraucht = true;
        return;
    case Qt::Key_Delete:
        // Delete without a modifier is left to the grid as a normal editing key; with Ctrl, Shift
        // or Alt it removes a stored line. Clearing the selection first keeps rows marked earlier
        // out of the deletion.
        if (!(mod & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) || neueZeile != 0) return;
        TDBGrid2->clearSelectedRows();
        TDBGrid2->deleteSelected();
        verbraucht = true;
        return;
    case Qt::Key_Insert: {
        if (!strgOderUmschalt || neueZeile != 0) return;
        // An empty number is turned into zero and stops the insert, since the new line is placed
        // by the number of the current one.
        const int nummer = LeerZuNull(TDBGrid2->columnValue(Spalte("ZeilenNr"))).toInt();
        if (nummer <= 0) return;
        ZeileEinfügen(std::int16_t(nummer));
        verbraucht = true;
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!strgOderUmschalt || neueZeile != 0) return;
        // Goes the same way as the buttons: index 1 moves the line up, index 0 down. The column is
        // set again afterwards so that the cursor stays in the cell column it was in before the
        // move.
        Command1_Click(taste == Qt::Key_Up ? 1 : 0);
        TDBGrid2->setCurrentColumn(spalte);
        verbraucht = true;
        return;
    default: break;
    }
    using Z = Zeilentaste;
    // A key without a function in this column returns unconsumed; the others fall through to the
    // end and are consumed. Calls that open a window go through afterKey. Column and F3 flag are
    // captured by value because the lambda runs after this method has returned.
    switch (ZeilenFunktionstaste(taste)) {
    case Z::Keine: return;
    case Z::Liste:
        if (TDBGrid2->dropDownOpen()) TDBGrid2->closeDropDown();
        else TDBGrid2->openDropDown();
        break;
    case Z::Nachschlagen: system::afterKey(this, taste, [this, f3 = taste == Qt::Key_F3] { NachschlagenInListe(f3); }); break;
    case Z::Provision:
        system::afterKey(this, taste, [this, spalte, f3 = taste == Qt::Key_F3] { ProvisionsschlüsselWählen(spalte, f3); });
        break;
    case Z::Kopie: AusZeileDarüber(); break;
    case Z::Info: system::afterKey(this, taste, [this] { Command1_Click(4); }); break;
    // Its release edits the text.
    case Z::Text: break;
    }
    verbraucht = true;
}

// Decides what a function key means in the current column and changes nothing itself, so the rules
// stay apart from the actions in TDBGrid2_KeyDown. F3 and F5 give the same answer here; the caller
// tells them apart, as F3 also hands over the typed text as a search.
Vorgangsmaske::Zeilentaste Vorgangsmaske::ZeilenFunktionstaste(int taste) const {
    const int spalte = TDBGrid2->currentColumn();
    const QString feld = SpaltenFeld(spalte);
    switch (taste) {
    case Qt::Key_F4: return TDBGrid2->columnDropDown(spalte) ? Zeilentaste::Liste : Zeilentaste::Keine;
    case Qt::Key_F3:
    case Qt::Key_F5:
        if (feld.compare("ArtikelNr", Qt::CaseInsensitive) == 0) return Zeilentaste::Nachschlagen;
        if (feld.compare("Provision", Qt::CaseInsensitive) == 0 || feld.compare("Provision2", Qt::CaseInsensitive) == 0)
            return Zeilentaste::Provision;
        return Zeilentaste::Keine;
    case Qt::Key_F6: return Zeilentaste::Kopie;
    case Qt::Key_F7:
        // Depends on the kind of the current line, not on the column the cursor is in: F7 works
        // from any cell of an "A" line.
        return TDBGrid2->columnValue(Spalte(Spalten.Zeilenart)).toString() == u"A" ? Zeilentaste::Info : Zeilentaste::Keine;
    case Qt::Key_F12: return Zeilentaste::Text;
    default: return Zeilentaste::Keine;
    }
}

// Handles the keys that act on release. Outside editing, Delete triggers "Löschen" for the
// transaction; during editing the line's deletion has already been dealt with on the press, so the
// release is just consumed. F12 opens the text editor here, the press having been consumed without
// effect.
bool Vorgangsmaske::TDBGrid2_KeyUp(int taste) {
    if (taste == Qt::Key_Delete) {
        if (!VorgangInBearbeitung) ActiveBar21_ToolClick("Löschen");
        return true;
    }
    if (taste != Qt::Key_F12) return false;
    if (VorgangInBearbeitung)
        system::afterKey(this, taste, [this] {
            QString text = TDBGrid2->columnValue(Spalte("RTFText")).toString();
            ZeilenRTFTextBearbeiten(text);
            TDBGrid2->view()->setFocus();
        });
    return true;
}

// The edited text goes back through the RTFText column, and only when the dialog is accepted. Text
// is input alone: it is emptied in either case, so a caller must not read a result from it.
void Vorgangsmaske::ZeilenRTFTextBearbeiten(QString& Text) {
    report::RtfEditor editor(Text, this);
    editor.setFont(font());
    if (editor.exec() == QDialog::Accepted) TDBGrid2->setColumnValue(Spalte("RTFText"), editor.rtf());
    Text.clear();
}

void Vorgangsmaske::ZeileEinfügen(std::int16_t ZeilenNr) {
    // What was typed into the line goes in before the lines are read again.
    if (!ZeilenSchreibbar() || TDBGrid2->update() != grid::Outcome::Done) return;
    try {
        // The qualification is needed: inside the class the plain name finds this member, which
        // would hide the free function that writes to the database.
        zarfin::ZeileEinfügen(HauptDatenbank, Kopfwert("Nummer").toInt(), ZeilenNr, Zeilenvorgabe("VorgabeUSt"),
                              Zeilenvorgabe("VorgabeProvision"));
        Data2.Requery();
    } catch (const std::exception& fehler) {
        Protokollieren("ZeileEinfügen", fehler);
    }
    // The column is remembered before the grid gets its recordset again and is restored at the
    // end, so the cursor returns to the same column.
    const int spalte = TDBGrid2->currentColumn();
    TDBGrid2->setRecordset(Data2);
    try {
        const std::vector<Vorgangszeile> zeilen = GespeicherteZeilen(nullptr);
        // The position in the list is used as the grid row, so GespeicherteZeilen and Data2 must
        // deliver the lines in the same order. The cursor goes to the line that now carries the
        // number passed in.
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            if (zeilen[i].ZeilenNr == ZeilenNr) TDBGrid2->setCurrentRow(qint64(i));
    } catch (const std::exception& fehler) {
        // The line is stored; only the cursor stays where it was.
        Protokollieren("ZeileEinfügen", fehler);
    }
    TDBGrid2->setCurrentColumn(spalte);
    ZeilenGeändert = true;
}

// Fills the current cell from the same column one row up: in row 3 the value comes from row 2. Row
// 0 has nothing above it and keeps its value, but a list attached to the column is opened there as
// well, and the column's before-update handler runs in both cases.
void Vorgangsmaske::AusZeileDarüber() {
    const qint64 zeile = TDBGrid2->currentRow();
    const int spalte = TDBGrid2->currentColumn();
    if (zeile > 0) TDBGrid2->setColumnValue(spalte, TDBGrid2->model()->value(zeile - 1, spalte));
    if (TDBGrid2->columnDropDown(spalte) && !TDBGrid2->dropDownOpen()) TDBGrid2->openDropDown();
    bool abbruch = false;
    TDBGrid2_BeforeColUpdate(spalte, abbruch);
}

// Lets the user pick the number for the current cell from the search list. Text and caret must be
// read before the drop-down is closed and the edit discarded, because afterwards what was typed is
// gone.
void Vorgangsmaske::NachschlagenInListe(bool f3) {
    const bool artikel = ArtikelNrListe == Zeilenliste::Artikel;
    const int spalte = TDBGrid2->currentColumn();
    // What the open cell holds: a new line has no stored value to search for.
    const auto* editor = qobject_cast<const QLineEdit*>(TDBGrid2->cellEditor());
    const QString text = TDBGrid2->currentCellText();
    QString suchtext;
    if (f3) {
        // F3 searches for what stands left of the caret: "ABC123" with the caret after the third
        // character searches "ABC". Without an open editor the whole cell text counts; with the
        // caret at the start the search text stays empty, as it does for F5.
        const int caret = editor ? editor->cursorPosition() : int(text.size());
        if (!text.isEmpty() && caret > 0) suchtext = text.left(caret);
    }
    TDBGrid2->closeDropDown();
    // What was typed is a search, not the cell's value: a cancelled list leaves the cell as it was.
    TDBGrid2->discardEdit();
    SuchlisteAnfrage anfrage;
    const QString basis = ListenAbfrage(ArtikelNrListe);
    try {
        anfrage.RecSet = HauptDatenbank.OpenRecordset(ListenAbfrage(ArtikelNrListe, true), jet::dbOpenDynaset, jet::dbReadOnly);
    } catch (const std::exception& fehler) {
        Protokollieren("NachschlagenInListe", fehler);
        return;
    }
    anfrage.Suchfeld = "Nummer";
    anfrage.SQLText = basis;
    anfrage.ft = font();
    anfrage.VorgabeSuchRec = text;
    anfrage.F3SuchText = suchtext;
    anfrage.Videofeld = "Suchname";
    anfrage.StammArt = artikel ? 1 : 4;
    if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
        try {
            // A bookmark is valid only for the recordset it came from, so the chosen record is
            // read through the request's own recordset. The number is then treated like a typed
            // one, with the after-update handler filling in what depends on it.
            anfrage.RecSet.setBookmark(*zeichen);
            TDBGrid2->setColumnValue(spalte, anfrage.RecSet.value("Nummer"));
            TDBGrid2_AfterColUpdate(spalte);
        } catch (const std::exception& fehler) {
            Protokollieren("NachschlagenInListe", fehler);
        }
    }
    TDBGrid2->view()->setFocus();
}

// Shared entry for the buttons beside the grid and for the keyboard, which passes 0 and 1 for
// moving a line and 4 for the article information. The index is therefore a fixed contract with
// TDBGrid2_KeyDown; renumbering the buttons means changing both places.
void Vorgangsmaske::Command1_Click(int Index) {
    switch (Index) {
    case 0:
    case 1: ZeileBewegen(Index == 1); break;
    case 2:
    case 3: AnschriftWählen(Index); break;
    case 4:
        ArtikelInformationen();
        break;
    case 5: Provisionsschlüssel(); break;
    default: break;
    }
}

void Vorgangsmaske::ArtikelInformationen() {
    // The right is checked only for an "A" line, since the left condition already ends the method
    // for other kinds.
    if (TDBGrid2->columnValue(Spalte(Spalten.Zeilenart)).toString() != u"A" || !RechtPrüfen(69)) return;
    const QString artikel = TDBGrid2->columnValue(Spalte("ArtikelNr")).toString();
    // No result object means that the command could not be served, which is reported. The window
    // also opens while browsing, but its result enters the line only during editing.
    const std::optional<ArtikelInfoergebnis> ergebnis = BefehlAufrufen<ArtikelInfoergebnis>(
        ArtikelInfoBefehl, ArtikelInfoaufruf{KundenNr->text(), artikel, TDBGrid2->font().toString()});
    if (!ergebnis) NichtVerfügbar("Artikel-Informationen");
    else if (VorgangInBearbeitung) ArtikelInfoÜbernehmen(*ergebnis, artikel);
    TDBGrid2->view()->setFocus();
}

// Takes over one kind of result per call, tested in the order price, back orders, serial number. A
// price counts only together with an article number; otherwise the next kind is tried.
void Vorgangsmaske::ArtikelInfoÜbernehmen(const ArtikelInfoergebnis& ergebnis, const QString& artikel) {
    // Another article first goes into the line and prices it, as if typed.
    const auto artikelSetzen = [&] {
        // The same article is not set again, as that would price the line anew for no change.
        if (ergebnis.ArtikelNr.isEmpty() || ergebnis.ArtikelNr == artikel) return;
        const int spalte = Spalte("ArtikelNr");
        TDBGrid2->setColumnValue(spalte, ergebnis.ArtikelNr);
        TDBGrid2_AfterColUpdate(spalte);
    };
    if (ergebnis.Preis && !ergebnis.ArtikelNr.isEmpty()) {
        // The article has to go in before the price: its after-update handler prices the line and
        // would otherwise overwrite the price chosen in the window. The price then goes into the
        // gross or net column according to BruttoModus, and that column's handler carries it
        // further.
        artikelSetzen();
        const int spalte = Spalte(BruttoModus ? "EinzelPreisBrutto" : "EinzelPreisNetto");
        const jet::Currency preis =
            GeldAusDouble(*ergebnis.Preis, AktuelleBerechnungseinstellungen().Preisdezimalstellen);
        TDBGrid2->setColumnValue(spalte, preis.toDouble());
        TDBGrid2_AfterColUpdate(spalte);
    } else if (!ergebnis.Rückstände.isEmpty()) {
        RückständeÜbernehmen(ergebnis.Rückstände);
    } else if (!ergebnis.SerienNr.isEmpty()) {
        artikelSetzen();
        const int spalte = Spalte("SerienNr");
        TDBGrid2->setColumnValue(spalte, ergebnis.SerienNr);
        TDBGrid2_AfterColUpdate(spalte);
    }
}

// Sets both commission keys of the current line from one dialog. The dialog can be opened while
// browsing too, but then its result is dropped.
void Vorgangsmaske::Provisionsschlüssel() {
    TDBGrid2->view()->setFocus();
    const std::optional<ProvSchlüsselergebnis> ergebnis =
        BefehlAufrufen<ProvSchlüsselergebnis>(ProvSchlüsselDialogBefehl, ProvSchlüsselaufruf{font().toString()});
    if (!ergebnis) {
        NichtVerfügbar("Provisionsschlüssel");
        return;
    }
    if (!ergebnis->OK || !VorgangInBearbeitung) return;
    const std::pair<const char*, int> schlüssel[] = {{"Provision", ergebnis->Prov1}, {"Provision2", ergebnis->Prov2}};
    for (const auto& [feld, wert] : schlüssel) {
        // A negative key means that none was chosen and the column keeps its value, while 0 is
        // written like any other key. With Prov1 = 3 and Prov2 = -1, Provision becomes 3 and
        // Provision2 stays. A negative column index skips a field the grid does not have.
        if (wert < 0) continue;
        const int spalte = Spalte(feld);
        if (spalte < 0) continue;
        TDBGrid2->setColumnValue(spalte, wert);
        TDBGrid2_AfterColUpdate(spalte);
    }
    VertreterÜbernehmen(ergebnis->Vertreter1, ergebnis->Vertreter2);
    TDBGrid2->view()->setFocus();
}

// Picks the key for one commission column; spalte is the column at the time of the key press,
// handed in by the caller.
void Vorgangsmaske::ProvisionsschlüsselWählen(int spalte, bool mitSuchtext) {
    // Letters in the cell search the agents' names; a key number searches nothing.
    QString suchtext = mitSuchtext ? TDBGrid2->currentCellText().trimmed() : QString();
    // "12" converts to a number and is cleared, so the list opens unfiltered; "Mei" does not
    // convert and stays as the search text. Empty text does not convert either and simply stays
    // empty.
    bool zahl = false;
    suchtext.toDouble(&zahl);
    if (zahl) suchtext.clear();
    const std::optional<ProvisionsAuswahlergebnis> ergebnis = BefehlAufrufen<ProvisionsAuswahlergebnis>(
        ProvisionsAuswahlBefehl, ProvisionsAuswahlaufruf{font().toString(), suchtext});
    if (!ergebnis) NichtVerfügbar("Eingabehilfe Provisionsschlüssel");
    else if (ergebnis->OK && VorgangInBearbeitung) {
        TDBGrid2->setColumnValue(spalte, ergebnis->Provision);
        TDBGrid2_AfterColUpdate(spalte);
        VertreterÜbernehmen(ergebnis->Vertreter1, ergebnis->Vertreter2);
    }
    TDBGrid2->view()->setFocus();
}

// An empty name leaves the header field as it is, so choosing a key without an agent erases
// nothing. The commission default is derived after the first agent has been entered; the second
// has no such step.
void Vorgangsmaske::VertreterÜbernehmen(const QString& erster, const QString& zweiter) {
    if (!erster.isEmpty()) {
        KopfTextSetzen(7, erster);
        VertreterProvisionVorgeben();
    }
    if (!zweiter.isEmpty()) KopfTextSetzen(8, zweiter);
}

void Vorgangsmaske::RückständeÜbernehmen(const QString& Rückstände) {
    if (!VorgangInBearbeitung) return;
    // Pending input in the current row is dropped, not stored, because the back orders are written
    // to the database and the grid is loaded again from there below.
    TDBGrid2->cancelUpdate();
    QString hinweis;
    // The kind and currency as the header shows them, saved or not.
    QVariantMap kopf = BelegInArbeit.kopf;
    kopf.insert(QStringLiteral("Vorgangsart"), MskCB[1]->BoundText());
    // The returned text is the error and is empty on success. The hint is separate and is shown in
    // both cases.
    const QString fehler = zarfin::RückständeÜbernehmen(Kopfwert("Nummer").toInt(), Rückstände,
                                                        AktuelleBerechnungseinstellungen(), &kopf, &hinweis);
    if (fehler.isEmpty()) ZeilenGeändert = true;
    else dialogs::message(fehler);
    if (!hinweis.isEmpty()) dialogs::message(hinweis, dialogs::Icon::Information, windowTitle());
    // The lines as stored, the new ones priced from their unit price; then the totals.
    VorgangszeilenLaden();
    VorgangBerechnen(false);
    // Puts the cursor on the last row, the zero-based index being one less than the count: 5 lines
    // give row 4. With no lines the result would be -1, which max raises to 0.
    TDBGrid2->setCurrentRow(std::max<qint64>(0, TDBGrid2->model()->recordCount() - 1));
    TDBGrid2->view()->setFocus();
}

// Moves the current line one place up or down. Pending input is stored first, as the swap works on
// stored lines; if that does not succeed, nothing is moved.
void Vorgangsmaske::ZeileBewegen(bool nachOben) {
    if (!ZeilenSchreibbar()) return;
    if (TDBGrid2->update() != grid::Outcome::Done) return;
    // The two lines swap their contents under their numbers: a back order
    // taken over from either goes with its line.
    std::pair<std::int16_t, std::int16_t> nummern{};
    try {
        // The neighbour is looked up in a clone, so stepping to it leaves the position of Data2
        // alone. Both numbers must be read before the swap. At the first or last line there is no
        // neighbour, the second number stays 0 and no references are renumbered.
        jet::Recordset nachbar = Data2.Clone();
        nachbar.setBookmark(TDBGrid2->bookmark());
        nummern.first = std::int16_t(nachbar.value("ZeilenNr").toInt());
        nachOben ? nachbar.MovePrevious() : nachbar.MoveNext();
        if (!nachbar.Bof() && !nachbar.Eof()) nummern.second = std::int16_t(nachbar.value("ZeilenNr").toInt());
    } catch (const std::exception& fehler) {
        Protokollieren("ZeileBewegen", fehler);
    }
    if (ZeileVerschieben(Data2, TDBGrid2, nachOben, "ZeilenNr") && nummern.second != 0) {
        try {
            RückstandsverweiseUmnummerieren(Kopfwert("Nummer").toInt(),
                                            {nummern, {nummern.second, nummern.first}});
        } catch (const std::exception& fehler) {
            Protokollieren("ZeileBewegen", fehler);
            dialogs::message(Vorgangsfehler("Fehler beim Verschieben der Zeile!", fehler));
        }
    }
    VorgangBerechnen(false);
    ZeilenGeändert = true;
}

// Lets the user choose another billing address (index 2, header field 5) or delivery address
// (index 3, header field 6). If the addresses cannot be read, the window is not shown; the focus
// goes to the header field either way.
void Vorgangsmaske::AnschriftWählen(int Index) {
    const bool rechnung = Index == 2;
    const int ziel = rechnung ? 5 : 6;
    F6Kopie fenster(this);
    // The choice comes back from the window; the user's clipboard stays as it is.
    fenster.Rückgabe();
    fenster.setWindowTitle(rechnung ? "Alternative Rechnungsanschrift" : "Alternative Lieferanschrift");
    bool bereit = true;
    try {
        // The customer as typed: a new transaction has it in the input only, not yet in its row.
        fenster.Data1(HauptDatenbank.OpenRecordset(AnschriftenAbfrage(rechnung, KundenNr->text()), jet::dbOpenDynaset,
                                                   jet::dbReadOnly));
        fenster.TDBGrid1->setFont(font());
        // Five times the usual row height leaves room for an entry of several lines.
        fenster.TDBGrid1->changeColumns([](grid::ColumnSet& s) { s.rowHeight *= 5; });
    } catch (const std::exception& fehler) {
        Protokollieren("AnschriftWählen", fehler);
        bereit = false;
    }
    if (bereit) {
        fenster.exec();
        // An empty choice means that nothing was picked, and the address already in the header
        // stays.
        if (!fenster.Gewählt().isEmpty()) KopfTextSetzen(ziel, fenster.Gewählt());
    }
    MskText[ziel]->setFocus();
}

} // namespace zarfin
