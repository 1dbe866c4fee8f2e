// The overview page: the filter lists, the overview query from the six filter
// sources and the events of its controls.
#include "core/ArbeitsplatzOptionen.h"
#include "core/NavigatorTipps.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/Hinweisnotiz.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "masterdata/Stammliste.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "shell/Programmstart.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"
#include "ui/windows/clsGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace zarfin {

namespace {
// Fills the filter lists of the overview, connects its controls and turns their state into the
// query behind TDBGrid1. Changes to the lists, the full text and the grid's sorting end in
// ÜbersichtAbfragen, which collects the filters, reopens Data1, binds it to the grid and finishes
// with Data1_Reposition. EreignisseAktiv set to false keeps the filter handlers from querying and
// lets ÜbersichtAbfragen skip its display work. An event filter on the whole application handles
// keys, focus and mouse before the controls receive them.
const QString kListenhilfe = QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick");
const QString kKeineSuchanfrage = QStringLiteral("Keine Suchanfrage ausgewählt");

const QString kHinweisVorgangsart = QStringLiteral(
    "Eingrenzung der anzuzeigenden Vorgänge nach der Vorgangsart.\r"
    "Die hier erscheinden Texte sind variabel und können bei den\r"
    "allgemeinen Einstellungen auf der Seite 'IdentNr/Vorgaben'\r"
    "festgelegt werden.");
const QString kHinweisStatus = QStringLiteral(
    "Eingrenzung der anzuzeigenden Vorgänge nach diversen vordefinierten\r"
    "Kriterien. Zur Auswahl stehen hier z.B. aktive oder verbuchte Vorgänge,\r"
    "oder Vorgänge mit einem WV- oder Vorgangsdatum etc.");
const QString kHinweisEinzeldruck = QStringLiteral(
    "Ein/Ausschaltung des speziellen Einzeldurck-Modus mit der\r"
    "Möglichkeit speziell zugewiesene Reports zu verwenden, bei\r"
    "denen die Kopienzahl eine Grafik festlegt, die an den Report\r"
    "übermittelt wird.\r"
    "\r"
    "Die Einstellungen dafür müssen Sie bei den allgemeinen\r"
    "Einstellungen auf der Seite 'Wasserzeichen' vornehmen.");
const QString kHinweisSelektiv = QStringLiteral(
    "Ein/Ausschaltung des Selektiv-Modus für Drucken und Löschen.\r"
    "Bei Einschaltung werden nur diese beiden Funktionen zugelassen.\r"
    "In der Übersichtstabelle wird dann auf einen Markierungsmodus\r"
    "umgeschaltet, so dass Vorgänge markiert werden können, auf die\r"
    "eine der beiden Funktionen angewandt werden soll.\r"
    "\r"
    "Die Markierung erfolgt durch Mausklick an den linken Tabellenrand.\r"
    "Bei gedrückter Shift-Taste markieren Sie einen Bereich, bei gedrückter\r"
    "Strg-Taste markieren Sie mehrere nicht zusammenhängende Einzelzeilen.\r"
    "Wenn Sie oben links in die Tabellenecke klicken, werden alle Zeilen\r"
    "markiert bzw. die Markierung wieder aufgehoben.");
const QString kHinweisSeiten = QStringLiteral(
    "Umschalten zwischen den verschiedenen Seiten der Vorgangsmaske.\r"
    "Hier stehen folgende Seiten zur Verfügung:\r"
    "\r"
    "- Übersicht\r"
    "  Zeigt in einer Tabelle alle Vorgänge an. Außerdem können Vorgänge\r"
    "  durch Auswahllisten eingegrenzt werden und spezielle Modi eingeschaltet\r"
    "  werden, um einen Einzeldruck mit Wasserzeichen-Verwaltung oder einen\r"
    "  Selektiv-Modus einzuschalten\r"
    "\r"
    "- Einzelpositionen\r"
    "  Zeigt die Einzelzeilen an, aus denen ein Vorgang besteht. Außerdem erscheinen\r"
    "  auf dieser Seite die wichtigsten allgemeinen Angaben zu dem Einzelvorgang\r"
    "  wie Rechnungs-Nr, Datum, Betreff, Zahlung etc.\r"
    "\r"
    "- Sonstiges\r"
    "  Hier werden weitere allgemeine Angaben zu dem Einzelvorgang angezeigt,\r"
    "  wie z.b. Alternative Rechnungs- oder Lieferanschriften, Gewinnermittlung\r"
    "  und Vorgabewerte für USt-Schlüssel, Provision etc.");
} // namespace

// ÜbersichtAbfragen passes the two Combo1 lists on as bare positions, so the order of their
// entries is part of the query's meaning: the appended invoice and credit-note entry has to stay
// last, behind the regular kinds. Saved queries carry their SQL as item data instead; the first
// entry has none and so yields an empty text.
void Vorgangsmaske::FilterlistenFüllen() {
    Combo1[0]->addItem("Alle");
    Combo1[0]->addItems(VorgangsartAnzeigetexte());
    if (ErweiterteVorgangsartAuswahl) Combo1[0]->addItem(RechnungUndGutschriftAnzeigetext());
    Combo1[0]->setCurrentIndex(0);
    Combo1[1]->addItems(StatusFilterEinträge());
    Combo1[1]->setCurrentIndex(0);
    Suchvorlagen = SuchanfragenLesen("Vorgang");
    NrSuchvorlage->addItem(kKeineSuchanfrage);
    for (const Suchanfrage& anfrage : Suchvorlagen) NrSuchvorlage->addItem(anfrage.Suchname, anfrage.SQLBefehl);
    // Counts the "no query" entry as well: 3 saved queries open a list of 4 rows, unless
    // SuchlistenZeilen is smaller. The outer max keeps at least one row visible.
    NrSuchvorlage->setMaxVisibleItems(std::max(1, int(std::min<qsizetype>(Suchvorlagen.size() + 1, SuchlistenZeilen))));
    NrSuchvorlage->setCurrentIndex(0);
}

// The combo boxes are connected through activated, which Qt sends for a user's choice but not for
// setCurrentIndex. Code that changes a selection therefore has to call ÜbersichtAbfragen itself,
// as NrSuchvorlageLeeren does.
void Vorgangsmaske::SteuerelementeVerbinden() {
    for (QComboBox* combo : Combo1) {
        connect(combo, &QComboBox::activated, this, [this] {
            if (EreignisseAktiv) ÜbersichtAbfragen();
        });
    }
    // The status help of the two lists; their tool tips carry the balloon notes.
    Combo1[0]->setStatusTip("Eingrenzung der anzuzeigenden Vorgänge nach der Vorgangsart");
    Combo1[1]->setStatusTip("Eingrenzung der anzuzeigenden Vorgänge nach diversen Kriterien");
    Combo1[0]->setToolTip(Hinweisnotiz(kHinweisVorgangsart));
    Combo1[1]->setToolTip(Hinweisnotiz(kHinweisStatus));
    MskCheck3->setToolTip(Hinweisnotiz(kHinweisEinzeldruck));
    MskCheck2->setToolTip(Hinweisnotiz(kHinweisSelektiv));
    C1Tab1->setToolTip(Hinweisnotiz(kHinweisSeiten));
    connect(NrSuchvorlage, &QComboBox::activated, this, [this] {
        if (EreignisseAktiv) ÜbersichtAbfragen();
    });
    Volltextsuche->setClearKey(0);
    Volltextsuche->setEnterHandler(&TabulatorWeiter);
    // The text at entry is the reference against which Volltextsuche_Change and
    // Volltextsuche_LostFocus decide whether a new query is needed.
    connect(Volltextsuche, &input::TDBText::focusEntered, this, [this] {
        EingabefeldFokus(Volltextsuche, Volltextsuche->toolTip());
        VolltextBeimEintritt = Volltextsuche->text();
    });
    connect(Volltextsuche, &QLineEdit::textChanged, this, &Vorgangsmaske::Volltextsuche_Change);
    // Marked rows are dropped when the mode ends, so no selection outlives it. The tools are set
    // again because WerkzeugeFreigeben reads this check box.
    connect(MskCheck2, &QCheckBox::toggled, this, [this](bool an) {
        TDBGrid1->changeColumns([an](grid::ColumnSet& spalten) { spalten.multiSelect = an; });
        if (!an) TDBGrid1->clearSelectedRows();
        WerkzeugeFreigeben(false);
    });
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, [this] {
        const QByteArray zeichen = TDBGrid1->bookmark();
        // While a transaction is being edited, Data1 and the header must not move to another row,
        // so row changes are ignored.
        if (zeichen.isEmpty() || VorgangInBearbeitung) return;
        try {
            // Data1 is moved only if it is not already on the grid's row. If the move fails, the
            // error is logged and Data1_Reposition still runs.
            if (Data1.Bookmark() != zeichen) Data1.setBookmark(zeichen);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.Reposition"), fehler);
        }
        Data1_Reposition();
    });
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool*) {
        // In the filter row Enter belongs to the filter input and must not open the transaction
        // for editing.
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && !TDBGrid1->filterRowFocus())
            ActiveBar21_ToolClick("Ändern");
    });
    connect(C1Tab1, &QTabWidget::currentChanged, this, [this] { VorgangTitelSetzen(); });
    connect(SSDBData1, &input::RecordNavigator::Move, this, [this](int, int schritt) {
        // Without rows the upper bound of the clamp below would be -1, under its lower bound,
        // which std::clamp does not allow.
        if (!hatDatensätze()) return;
        const qint64 anzahl = Data1.RecordCount();
        // A position of -1 (no current row) counts as 0. With 10 rows, position 3 and step 1 lead
        // to row 4, while position 9 and step 1 stay on row 9. Steps of the full row count or more
        // lead to the first or last row.
        const qint64 zeile = std::clamp<qint64>(std::max<qint64>(Data1.AbsolutePosition(), 0) + schritt, 0, anzahl - 1);
        TDBGrid1->setCurrentRow(schritt <= -anzahl ? 0 : schritt >= anzahl ? anzahl - 1 : zeile);
    });
    // One filter on the application sees every key first (key preview) and the events of the page's controls.
    qApp->installEventFilter(this);
}

// Sees the events of every object in the application, so each branch first tests watched.
// Returning true swallows the event; branches that only show help or change colours let it go on.
// The order matters: the Vario table, the header fields and the line grid get their keys before
// the window-wide key handling, which in turn precedes the combo boxes and the overview grid.
bool Vorgangsmaske::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    if (TDBGrid3 && (watched == TDBGrid3 || watched == TDBGrid3->viewport()) && VarioEreignis(event)) return true;
    if ((typ == QEvent::FocusIn || typ == QEvent::FocusOut) && watched->property("Hervorheben").toBool()) {
        auto* feld = static_cast<QWidget*>(watched);
        QPalette farben = feld->palette();
        // Leaving the field restores the application's base colour whatever the option says, so a
        // field coloured earlier does not stay yellow if the option is switched off meanwhile.
        farben.setColor(QPalette::Base, typ == QEvent::FocusIn && Optionen.HintergrundHervorheben
                                            ? QColor(255, 255, 0)
                                            : QApplication::palette(feld).color(QPalette::Base));
        feld->setPalette(farben);
    }
    // isValid separates header field 0 from a control without this property, as toInt gives 0 for
    // both.
    if (typ == QEvent::KeyRelease && watched->property("KopfIndex").isValid()) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        const int index = watched->property("KopfIndex").toInt();
        const bool anschrift = index == 5 || index == 6;
        // F5 works in each header field, F4 only in fields 5 and 6 and without a modifier, so
        // Alt+F4 is not caught here. The release is swallowed and does not reach TasteBehandeln
        // below.
        if (taste->key() == Qt::Key_F5 ||
            (anschrift && taste->key() == Qt::Key_F4 && taste->modifiers() == Qt::NoModifier)) {
            MskText_F5(index);
            return true;
        }
    }
    if (typ == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        watched->property("Kontextmenü").toBool()) {
        KontextmenüZeigen(false);
        return true;
    }
    // Cell editor and grid view are separate widgets, so both are tested. A key that
    // TDBGrid2_KeyUp does not handle goes on to the window's keys.
    if (typ == QEvent::KeyRelease && TDBGrid2 && (watched == TDBGrid2->view() || watched == TDBGrid2->cellEditor()) &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat() && TDBGrid2_KeyUp(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (TDBGrid2 && watched == TDBGrid2->view() && typ == QEvent::FocusIn) ZeilenStatushilfeZeigen();
    for (QPushButton* knopf : Command1)
        if (knopf && watched == knopf && typ == QEvent::FocusIn) HilfeZeigen(knopf->toolTip());
    // Key preview: the window's own keys whatever control has the focus.
    if ((typ == QEvent::KeyPress || typ == QEvent::KeyRelease) && isActiveWindow() && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(watched)) && QApplication::focusWidget() == watched) {
        // Qt offers a key that the focused widget ignores to its parents in turn, and this filter
        // sees each of those deliveries. The test for the focus widget makes TasteBehandeln run
        // once per press and once per release; its last argument tells the two apart.
        auto* taste = static_cast<QKeyEvent*>(event);
        if (!taste->isAutoRepeat() && TasteBehandeln(taste->key(), taste->modifiers(), typ == QEvent::KeyRelease))
            return true;
    }
    if (watched == NrSuchvorlage && typ == QEvent::FocusIn)
        HilfeZeigen("Auswahl einer gespeicherten Suchanfrage, Löschen(ENTF)");
    // Reached only if TasteBehandeln has not consumed the key. Delete resets the selection instead
    // of reaching the combo box.
    if (watched == NrSuchvorlage && typ == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Delete) {
            NrSuchvorlageLeeren();
            return true;
        }
        if (EnterAlsTab(watched, event)) return true;
    }
    for (QComboBox* combo : Combo1) {
        if (watched != combo) continue;
        if (typ == QEvent::FocusIn) HilfeZeigen(combo->statusTip());
        if (EnterAlsTab(watched, event)) return true;
    }
    // The event is not swallowed, so the field still gets its own focus handling after the query.
    if (watched == Volltextsuche && typ == QEvent::FocusOut) Volltextsuche_LostFocus();
    if (typ == QEvent::Enter)
        for (int teil = input::RecordNavigator::First; teil <= input::RecordNavigator::Next; ++teil)
            if (watched == SSDBData1->button(input::RecordNavigator::Part(teil))) {
                // Enter here is the mouse pointer moving onto a navigator button, not the key. The
                // tip is built at that moment so that it matches the current record count; -1
                // stays if the recordset is closed or counting fails.
                qint64 anzahl = -1;
                try {
                    if (Data1Vorgang.isOpen()) anzahl = Data1Vorgang.RecordCount();
                } catch (const std::exception& fehler) {
                    jet::logError(QStringLiteral("Vorgangsmaske.Navigator"), fehler);
                }
                if (const std::optional<QString> tipp = NavigatorTipp(teil, long(anzahl), "IdentNr"))
                    static_cast<QWidget*>(watched)->setToolTip(*tipp);
            }
    if (watched == TDBGrid1->view()) {
        if (typ == QEvent::FocusIn) HilfeZeigen(kListenhilfe);
        // Deleting acts on the release of the key, and not in the filter row, where the key edits
        // the filter text.
        if (typ == QEvent::KeyRelease) {
            const int taste = static_cast<QKeyEvent*>(event)->key();
            if (taste == Qt::Key_Delete && !TDBGrid1->filterRowFocus()) ActiveBar21_ToolClick("Löschen");
        }
    }
    // Qt delivers mouse events to the viewport of an item view, while focus and keys go to the
    // view itself, hence the different object from the branch above.
    if (watched == TDBGrid1->view()->viewport() && typ == QEvent::MouseButtonDblClick && !TDBGrid1->filterRowFocus())
        ActiveBar21_ToolClick("Ändern");
    return QWidget::eventFilter(watched, event);
}

// Closes an open list first, so that it does not stay over the changed selection. Setting the
// index does not send activated, so the query is started here.
void Vorgangsmaske::NrSuchvorlageLeeren() {
    NrSuchvorlage->hidePopup();
    NrSuchvorlage->setCurrentIndex(0);
    ÜbersichtAbfragen();
}

// Reacts only when the field becomes empty; other typing waits for Volltextsuche_LostFocus.
// Emptying a field that held "abc" at entry queries at once and clears the reference, so leaving
// the empty field does not query a second time.
void Vorgangsmaske::Volltextsuche_Change() {
    if (Volltextsuche->text() == VolltextBeimEintritt || !EreignisseAktiv || VorgangInBearbeitung) return;
    if (!Volltextsuche->text().isEmpty()) return;
    VolltextBeimEintritt.clear();
    ÜbersichtAbfragen();
}

void Vorgangsmaske::Volltextsuche_LostFocus() {
    if (Volltextsuche->text() == VolltextBeimEintritt || !EreignisseAktiv || VorgangInBearbeitung) return;
    // Stored before the query, so a further loss of focus with the same text does nothing. Going
    // from "abc" to "abd" gives one query on leaving the field.
    VolltextBeimEintritt = Volltextsuche->text();
    ÜbersichtAbfragen();
}

// Copies the grid's filter and sorting into the window's own fields, since ÜbersichtAbfragen reads
// those and not the grid. Later queries from other filters thus keep the chosen order.
void Vorgangsmaske::ÜbersichtGrid_GridNeuSortieren() {
    ÜbersichtFilterText = ÜbersichtGrid->FilterSuchText();
    ÜbersichtSortFeld = ÜbersichtGrid->GridSortFeld();
    ÜbersichtSortRichtung = ÜbersichtGrid->GridSortRichtung();
    ÜbersichtAbfragen();
}

// Works in both states of EreignisseAktiv. When it is false, as during Speichern, column
// scrolling, tool states and sums are skipped, and the caller has to set the tools afterwards.
void Vorgangsmaske::ÜbersichtAbfragen() {
    ÜbersichtZustand zustand;
    zustand.suchsql = ÜbersichtSuchZustand.suchsql;
    zustand.filterText = ÜbersichtFilterText;
    zustand.suchvorlage = NrSuchvorlage->currentData().toString();
    try {
        if (!Volltextsuche->text().isEmpty()) {
            // The criterion takes the text fields of the overview as it is open now.
            jet::Recordset felder = Data1.isOpen() ? Data1 : HauptDatenbank.OpenRecordset(ÜbersichtFallbackSQL(), jet::dbOpenSnapshot);
            // Needs the fields of Data1 before it is replaced below; if none is open yet, a
            // snapshot of the fallback query supplies them. On failure the full text drops out and
            // the other filters still apply.
            zustand.volltext = SuchkriteriumAusEingabe(Volltextsuche->text(), felder);
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.ÜbersichtAbfragen"), fehler);
    }
    zustand.vorgangsart = Combo1[0]->currentIndex();
    zustand.status = Combo1[1]->currentIndex();
    zustand.ereignisseAktiv = EreignisseAktiv;
    zustand.sortFeld = ÜbersichtSortFeld;
    zustand.sortRichtung = ÜbersichtSortRichtung;
    zustand.spalten = TDBGrid1->columnSet();
    // The qualifier is needed because the member of the same name hides the free function.
    // Condition and SQL come from the same state, so the stored condition matches the rows shown.
    ÜbersichtBedingung = zarfin::ÜbersichtBedingung(zustand, QDate::currentDate());
    const QString sql = ÜbersichtSQL(zustand, QDate::currentDate());

    // Remembers the leftmost visible column before the new recordset is bound, as a logical index
    // that does not depend on the order on screen. The header's scroll call below expects a visual
    // index, hence the conversion there. -1 means there is nothing to restore.
    const int ersteSpalte = EreignisseAktiv ? TDBGrid1->view()->horizontalHeader()->logicalIndexAt(0) : -1;
    Data1 = StammlisteÖffnen(HauptDatenbank, sql, ÜbersichtBasisSQL, ÜbersichtSortVorgabe);
    TDBGrid1->setRecordset(Data1);
    if (hatDatensätze()) TDBGrid1->setCurrentRow(0);
    if (EreignisseAktiv) {
        if (ersteSpalte >= 0)
            TDBGrid1->view()->horizontalHeader()->setOffsetToSectionPosition(
                TDBGrid1->view()->horizontalHeader()->visualIndex(ersteSpalte));
        if (ÜbersichtGrid) ÜbersichtGrid->theGridRs(Data1, QString());
        WerkzeugeFreigeben(false);
        SpaltenSummenAnzeigen(Data1, TDBGrid1);
        // Applied after each rebinding; the comparison ignores case, so the spelling of the field
        // name in the query does not matter.
        TDBGrid1->changeColumns([](grid::ColumnSet& spalten) {
            for (grid::Column& spalte : spalten.columns)
                if (spalte.dataField.compare("HWGesamtNetto", Qt::CaseInsensitive) == 0) spalte.locked = true;
        });
        // Takes back one override cursor; Qt ignores the call if none is set.
        QApplication::restoreOverrideCursor();
    }
    // Runs even for an empty result and with events off, so the rest of the window follows the new
    // Data1 and not the replaced one.
    Data1_Reposition();
}

} // namespace zarfin
