// The five grids of the e-invoice dialog: sender variables, customer-field
// mapping and VAT categories store an edited row at once; the unit table is
// stored whole when its grid is left; the check table is read-only.
#include "einvoice/windows/ERg.h"

#include "admin/KontenSchlüssel.h"
#include "core/ArbeitsplatzOptionen.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/ERgEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "ui/windows/Auswahlhilfen.h"
#include "ui/windows/GridZelleBetreten.h"
#include "ui/windows/UStKategorieListe.h"

#include <QLineEdit>
#include <QTableView>

namespace zarfin {

namespace {

// F5 in the sender grid (index 0) offers a variable only while this row is current, so the number
// has to follow the order of rows in VariablenTabelle.
constexpr int kZeileZahlungsreferenz = 10;
// At 96 dpi a pixel is 15 twips (1440 / 96); the grid's column widths are set in twips.
constexpr int kTwipsJePixel = 15;

struct Spalte {
    const char* titel;
    int anteil; // per cent of the grid's width; 0 for the rest
    bool gesperrt;
};

// Names the fields "0", "1", "2" and so on, so a column's place in the list is also its column in
// the bound array. Reordering a list therefore means reordering the array behind it as well.
grid::ColumnSet spaltenAufbau(const QString& titel, std::initializer_list<Spalte> spalten) {
    QStringList felder;
    for (int i = 0; i < int(spalten.size()); ++i) felder << QString::number(i);
    grid::ColumnSet set = grid::plainColumns(felder);
    set.caption = titel;
    int i = 0;
    for (const Spalte& s : spalten) {
        set.columns[i].caption = QString::fromUtf8(s.titel);
        set.columns[i].locked = s.gesperrt;
        // One caption with a line break is enough to give the whole grid a heading of two lines.
        if (set.columns[i].caption.contains(u'\n')) set.headLines = 2;
        ++i;
    }
    set.alternatingRows = !OhneZebramuster;
    set.extendRightColumn = true;
    set.allowUpdate = true;
    return set;
}

// Shares in per cent of the usable width, one row per grid index and one entry per column. Entries
// left out are 0, and such a column gets no width of its own. In the VAT grid 34 + 11 + 11 + 11 =
// 67, which leaves 33 per cent for the category at the right edge.
const int anteile[5][5] = {{45}, {30, 30}, {34, 11, 11, 11}, {50}, {25, 30}};

} // namespace

// Creates one grid and connects its events with the index captured, so one set of handlers serves
// all five. The grid has no columns or data until tabellenEinrichten runs, which needs all five
// slots of TDBGrid1 filled.
grid::TDBGrid* ERg::tabelle(int index, QWidget* eltern, const QString& titel) {
    auto* g = new grid::TDBGrid(eltern);
    g->setObjectName(QStringLiteral("TDBGrid1_%1").arg(index));
    g->setAccessibleName(titel);
    // The table itself is read and typed into by its title.
    g->view()->setAccessibleName(titel);
    // The handlers reach the grid through this slot, so it is filled before any signal is
    // connected.
    TDBGrid1[std::size_t(index)] = g;
    g->installEventFilter(this);
    connect(g, &grid::TDBGrid::AfterColUpdate, this, [this, index](int) { TDBGrid1_AfterColUpdate(index); });
    connect(g, &grid::TDBGrid::KeyDown, this,
            [this, index](int taste, bool* verbraucht) { TDBGrid1_KeyDown(index, taste, verbraucht); });
    return g;
}

void ERg::tabellenEinrichten() {
    grid::ColumnSet variablen =
        spaltenAufbau(QStringLiteral("Absender (ZUGFeRD-Variablen)"), {{"Variable", 45, true}, {"Text", 0, false}});
    grid::ColumnSet kunden = spaltenAufbau(QStringLiteral("Empfänger (Kundendaten)"),
                                           {{"Variable", 30, true},
                                            {"Standard-Datenfeld", 30, true},
                                            {"Alternativ-Datenfeld (Feldliste per F5)", 0, false}});
    grid::ColumnSet ust =
        spaltenAufbau(QStringLiteral("Umsatzsteuer-Prozentsätze, FiBu-Konten und ZUGFeRD-Steuerkategorien"),
                      {{"USt-Schlüssel", 0, true},
                       {"Prozent-\r\nsatz", 0, true},
                       {"Erlös-\r\nkonto", 0, true},
                       {"USt-\r\nkonto", 0, true},
                       {"ZUGFeRD\r\nUSt-Kategorie", 0, false}});
    ust.columns[1].alignment = grid::AlignRight;
    ust.columns[1].numberFormat = QStringLiteral("General Number");
    // The valueItems below pair each category code with its text for this column.
    ust.columns[4].translate = true;
    for (const UStKategorie& k : UStKategorien())
        ust.columns[4].valueItems << grid::ValueItem{QString::fromUtf8(k.code), QString::fromUtf8(k.text)};
    grid::ColumnSet einheiten = spaltenAufbau(QStringLiteral("ZUGFeRD-Ersatztexte Mengenangaben"),
                                              {{"Menge in Zarfin", 50, false}, {"Ersatz durch UnitCode", 0, false}});
    // Of the five grids, the unit table is the one that is given new rows and deletion here.
    einheiten.allowAddNew = true;
    einheiten.allowDelete = true;
    grid::ColumnSet prüfungen = spaltenAufbau(
        QStringLiteral("Prüfungen"), {{"Bereich", 25, true}, {"Variable / Inhalt", 30, true}, {"Hinweis", 0, true}});
    prüfungen.allowUpdate = false;

    // The tables are filled before they are bound to their grids in the loop below.
    ZUGFeRDVariablenVorgabe(VariablenTabelle);
    ZUGFeRDKundenFelderVorgabe(KundenFelderTabelle);
    UStKategorienVorgabe(UStKategorienTabelle);
    ZUGFeRDEinheitenLaden(EinheitenTabelle);
    // An upper bound of -1 under a lower bound of 0 means no rows; the second pair gives the
    // columns 0 to 2.
    Pruefungstabelle.ReDim(0, -1, 0, 2);
    // The order here fixes the grid index: 0 sender, 1 customer fields, 2 VAT, 3 units, 4 checks.
    // The handlers, the save methods and the shares in anteile rely on the same numbers.
    const std::pair<grid::ColumnSet*, grid::DatenArray*> bindungen[] = {{&variablen, &VariablenTabelle},
                                                                      {&kunden, &KundenFelderTabelle},
                                                                      {&ust, &UStKategorienTabelle},
                                                                      {&einheiten, &EinheitenTabelle},
                                                                      {&prüfungen, &Pruefungstabelle}};
    for (int i = 0; i < 5; ++i) {
        TDBGrid1[std::size_t(i)]->setColumnSet(*bindungen[i].first);
        TDBGrid1[std::size_t(i)]->setArray(bindungen[i].second);
    }

    // The fields are passed by name: "4" is the category column and "1" the percentage.
    UStKategorieListeAnhängen(TDBGrid1[2], QStringLiteral("4"), QStringLiteral("1"), KategorienListe);
}

// Once a grid has its first width (hidden pages get theirs when first shown);
// spring mode keeps the shares when the window is resized.
void ERg::spaltenbreitenSetzen(int index) {
    grid::TDBGrid* g = TDBGrid1[std::size_t(index)];
    // The grid less its frame and record selectors; a hidden grid's view has no width yet.
    const int breite = g->width() - 30;
    // Not before the grid has its columns: a resize while the dialog is built would use up the only setting.
    if (breitenGesetzt_[std::size_t(index)] || breite < 50 || g->columnSet().columns.isEmpty()) return;
    // Set before the columns change, so a call that arrives during the change returns at the test
    // above.
    breitenGesetzt_[std::size_t(index)] = true;
    g->changeColumns([&](grid::ColumnSet& set) {
        // The limit of 5 keeps s inside anteile. A grid 630 pixels wide leaves 600; a share of 30
        // gives 600 * 30 / 100 = 180 pixels, or 2700 twips.
        for (int s = 0; s < set.columns.size() && s < 5; ++s)
            if (anteile[index][s] > 0) set.columns[s].width = breite * anteile[index][s] / 100 * kTwipsJePixel;
        set.springMode = true;
    });
}

bool ERg::tabelleÜbernehmen(int index) {
    // A refused cell or row has been told and keeps the focus; nothing of it is stored.
    return TDBGrid1[std::size_t(index)]->update() == grid::Outcome::Done;
}

// Grids 0 to 2 store the edited row at once, grid 3 is only marked as changed, and grid 4 does
// nothing. TDBGrid1_LostFocus calls this too, for an edit that is still pending.
void ERg::TDBGrid1_AfterColUpdate(int index) {
    grid::TDBGrid* g = TDBGrid1[std::size_t(index)];
    if (index == 3) {
        EinheitenGeändert = true;
        return;
    }
    if (index > 2) return;
    // Read before the update, so that the save still names the edited row should the update move
    // the current one.
    const qint64 zeile = g->valueRow();
    if (!tabelleÜbernehmen(index)) return;
    if (index == 0) ZUGFeRDVariableSpeichern(VariablenTabelle, zeile);
    else if (index == 1) ZUGFeRDKundenFeldSpeichern(KundenFelderTabelle, zeile);
    else UStKategorieSpeichern(UStKategorienTabelle, zeile);
}

// Catches what AfterColUpdate has not stored: a pending edit in grids 0 to 2, and the whole unit
// table if it was marked as changed.
void ERg::TDBGrid1_LostFocus(int index) {
    if (index <= 2) {
        if (TDBGrid1[std::size_t(index)]->DataChanged()) TDBGrid1_AfterColUpdate(index);
    } else if (index == 3 && EinheitenGeändert) {
        einheitenSpeichern();
    }
}

// The mark EinheitenGeändert is cleared only after a successful save. After a refused cell or a
// failed save it stays set, so leaving the grid again makes another attempt.
void ERg::einheitenSpeichern() {
    if (!tabelleÜbernehmen(3)) return;
    if (!ZUGFeRDEinheitenSpeichern(EinheitenTabelle)) {
        dialogs::message(QStringLiteral("Die Mengeneinheiten konnten nicht gespeichert werden."), dialogs::Icon::Warning);
        return;
    }
    EinheitenGeändert = false;
}

void ERg::TDBGrid1_KeyDown(int index, int taste, bool* verbraucht) {
    grid::TDBGrid* g = TDBGrid1[std::size_t(index)];
    // While a cell is being edited the arrow keys are not taken here and stay with the editor.
    if ((taste == Qt::Key_Left || taste == Qt::Key_Right) && !g->editActive()) {
        *verbraucht = PfeilInZelle(g, taste);
        return;
    }
    const Qt::KeyboardModifiers mit = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Any one of the three modifiers is enough. Delete alone is left to the grid, as it is needed
    // for clearing text.
    if (taste == Qt::Key_Delete && index == 3 && (g->keyModifiers() & mit)) {
        *verbraucht = true;
        const qint64 zeile = g->currentRow();
        // No current row, or one beyond the array, deletes nothing, though the key still counts as
        // used.
        if (zeile < 0 || zeile > EinheitenTabelle.UpperBound(1)) return;
        // A pending edit is dropped first, so that it cannot end up in the row that moves into the
        // deleted row's place.
        g->cancelUpdate();
        EinheitenTabelle.DeleteRows(zeile);
        g->reload();
        // The selection stays at the same index or falls back to the last row: after deleting row
        // 4 of rows 0 to 4, min(4, 3) selects row 3. An empty table gets no selection.
        if (EinheitenTabelle.Count(1) > 0) g->setCurrentRow(std::min(zeile, EinheitenTabelle.UpperBound(1)));
        // The deletion is not stored yet; that happens when the grid is left.
        EinheitenGeändert = true;
        return;
    }
    if (taste != Qt::Key_F5) return;
    if (index == 0 && g->currentRow() == kZeileZahlungsreferenz) {
        *verbraucht = true;
        variableInZelle(index, false, true, false);
    } else if (index == 1) {
        *verbraucht = true;
        variableInZelle(index, true, true, true);
    }
}

// Lets the user pick a variable and inserts its name into the current cell. The text is not stored
// here but goes the way of a typed edit.
void ERg::variableInZelle(int index, bool mitKunden, bool nurText, bool ohneSatz) {
    grid::TDBGrid* g = TDBGrid1[std::size_t(index)];
    QString variable;
    // Without an open record the selection gets a null pointer, and its last argument is true
    // whatever the caller passed.
    StammdatenVariableEinfuegen(VorgangSatz.isOpen() ? &VorgangSatz : nullptr, mitKunden, variable, nurText, false,
                                ohneSatz || !VorgangSatz.isOpen());
    g->view()->setFocus();
    // Only the editable column takes it; the others are locked.
    if (variable.isEmpty() || g->columnSet().columns.value(g->currentColumn()).locked) return;
    // Edit mode has to be on before the grid can supply a cell editor. QLineEdit::insert puts the
    // name at the cursor and replaces selected text, so the rest of the cell is kept.
    if (!g->editActive()) g->setEditActive(true);
    if (auto* zeile = qobject_cast<QLineEdit*>(g->cellEditor())) zeile->insert(variable);
}

} // namespace zarfin
