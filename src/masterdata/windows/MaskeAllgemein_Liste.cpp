// The search list of the master-data window: its query, panel layout, the
// current record, the full-text and position boxes, the list's keys and the
// navigator.
#include "core/NavigatorTipps.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "masterdata/Stammliste.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "masterdata/windows/Detailgrids.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "ui/windows/clsGrid.h"
#include "ui_MaskeAllgemein.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

namespace zarfin {

namespace {

// Keeps the list, the inputs and the detail grids on one record. A changed search text, sort order
// or search dialog ends in StammlisteAbfragen, which puts a new recordset into Data1, hands it to
// the grid and finishes in Data1_Reposition; a row move reaches that same method through the
// grid's RowColChange. angezeigt_ holds the bookmark of the record last loaded, so repeated
// signals for it are dropped. Zwischentext and PositionsText hold the search texts already dealt
// with. While BearbeitungsModus is set, the row, search-text and navigator handlers return without
// effect.
struct ListenSanduhr {
    ListenSanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ListenSanduhr() { QApplication::restoreOverrideCursor(); }
};

const QString kListenhilfe = QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick");
// The field the navigator shows in browse mode.
const QString kNavigatorfeld = QStringLiteral("Suchname");
const int kNavigatorteile[] = {input::RecordNavigator::First, input::RecordNavigator::Last, input::RecordNavigator::PreviousPage,
                               input::RecordNavigator::NextPage, input::RecordNavigator::Previous, input::RecordNavigator::Next};

} // namespace

// Meant to run once per window: a second call would make the connections twice, and one typed
// character would then run its handler twice.
void MaskeAllgemein::SteuerelementeVerbinden() {
    for (input::TDBText* box : {Volltextsuche, PosSuche}) {
        box->setClearKey(0);
        box->setEnterHandler(&TabulatorWeiter);
        box->installEventFilter(this);
    }
    // The text found on entering is kept, so that Volltextsuche_LostFocus can tell a real change
    // from a mere visit to the box and runs no query for the latter.
    connect(Volltextsuche, &input::TDBText::focusEntered, this, [this] {
        EingabefeldFokus(Volltextsuche, Volltextsuche->toolTip());
        Zwischentext = Volltextsuche->text();
    });
    connect(PosSuche, &input::TDBText::focusEntered, this, [this] {
        EingabefeldFokus(PosSuche, PosSuche->toolTip());
        PositionsText = PosSuche->text();
    });
    connect(Volltextsuche, &QLineEdit::textChanged, this, &MaskeAllgemein::Volltextsuche_Change);
    // F4 opens the box's editing area for a longer search text; closing it returns to the box.
    Volltextsuche->setDropDownKey(Qt::Key_F4);
    connect(Volltextsuche, &input::TDBText::closeUp, this, [this] { Volltextsuche->setFocus(); });
    connect(PosSuche, &QLineEdit::textChanged, this, &MaskeAllgemein::PosSuche_Change);

    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, [this] {
        const QByteArray zeichen = TDBGrid1->bookmark();
        // A change of column alone moves no record.
        if (zeichen.isEmpty() || BearbeitungsModus || zeichen == angezeigt_) return;
        // The recordset is moved only when it stands elsewhere, as after a click in the grid;
        // after PosSuche_Change it is already there. If the move fails, the window still loads
        // whatever record Data1 is on.
        try {
            if (Data1.Bookmark() != zeichen) Data1.setBookmark(zeichen);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Reposition"), fehler);
        }
        Data1_Reposition();
    });
    // Enter in the filter row or in an open cell editor belongs to that input, so just a plain row
    // starts the edit.
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool*) {
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && !TDBGrid1->filterRowFocus() && !TDBGrid1->editActive())
            ActiveBar21_ToolClick("Ändern");
    });
    // Both widgets need the filter: focus and key events arrive at the view, while mouse and
    // resize events arrive at its viewport.
    TDBGrid1->view()->installEventFilter(this);
    TDBGrid1->view()->viewport()->installEventFilter(this);

    connect(SSDBData1, &input::RecordNavigator::Move, this, &MaskeAllgemein::Navigieren);
    for (int teil : kNavigatorteile) SSDBData1->button(input::RecordNavigator::Part(teil))->installEventFilter(this);
    connect(C1Elastic1, &QSplitter::splitterMoved, this, [this] {
        // Keeps the dragged width as a percentage: sizes of 300 and 900 give 25. With the list
        // hidden (SuchlisteAnzeige of 2 or more) the share would be 0 and the width to come back
        // to would be lost; the test of gesamt prevents a division by zero.
        const QList<int> größen = C1Elastic1->sizes();
        const int gesamt = größen.value(0) + größen.value(1);
        if (FensterAktiviert && SuchlisteAnzeige < 2 && gesamt > 0) SuchlisteBreite = float(größen.value(0)) * 100.0f / float(gesamt);
    });
    TastenvorschauEinrichten();
}

// Events are swallowed only where EingabeEreignis claims them. The reactions further down run
// beside the widget's own handling, because the event is passed on at the end.
bool MaskeAllgemein::eventFilter(QObject* watched, QEvent* event) {
    if (EingabeEreignis(watched, event)) return true;
    if (event->type() == QEvent::Enter)
        for (int teil : kNavigatorteile)
            if (watched == SSDBData1->button(input::RecordNavigator::Part(teil))) {
                // The tip is made anew whenever the mouse enters a button, so its count fits the
                // current list. A closed recordset or a failed count leaves -1, which differs from
                // the 0 of an empty list.
                qint64 anzahl = -1;
                try {
                    if (Data1.isOpen()) anzahl = Data1.RecordCount();
                } catch (const std::exception& fehler) {
                    jet::logError(QStringLiteral("MaskeAllgemein.Navigator"), fehler);
                }
                if (const std::optional<QString> tipp = NavigatorTipp(teil, long(anzahl), kNavigatorfeld))
                    static_cast<QWidget*>(watched)->setToolTip(*tipp);
            }
    // A typed full text is searched when the box is left; Volltextsuche_Change acts on an emptied
    // box alone.
    if (watched == Volltextsuche && event->type() == QEvent::FocusOut) Volltextsuche_LostFocus();
    if (event->type() == QEvent::FocusOut && watched == Zahlfeld(Masken.Sonderelemente.ZielGewinnProzentIndex))
        MskZahl_LostFocus(Masken.Sonderelemente.ZielGewinnProzentIndex);
    if (watched == TDBGrid1->view()) {
        if (event->type() == QEvent::FocusIn) HilfeZeigen(kListenhilfe);
        if (event->type() == QEvent::KeyRelease) {
            // Delete in the filter row edits the filter text and must not reach the record. Escape
            // is limited to browse mode because "Schließen" would cancel the edit while one is
            // open.
            const int taste = static_cast<QKeyEvent*>(event)->key();
            if (taste == Qt::Key_Delete && !TDBGrid1->filterRowFocus()) ActiveBar21_ToolClick("Löschen");
            else if (taste == Qt::Key_Escape && !BearbeitungsModus) ActiveBar21_ToolClick("Schließen");
        }
    }
    if (watched == TDBGrid1->view()->viewport() && event->type() == QEvent::Resize) C1Elastic1_ResizeChildren();
    if (watched == TDBGrid1->view()->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        !TDBGrid1->filterRowFocus() && !TDBGrid1->editActive())
        ActiveBar21_ToolClick("Ändern");
    return QWidget::eventFilter(watched, event);
}

void MaskeAllgemein::C1Elastic1_ResizeChildren() {
    // The list takes the outer panel's font; the navigator's page buttons move as many records as it shows.
    if (TDBGrid1->font() != C1Elastic1->font()) TDBGrid1->setFont(C1Elastic1->font());
    // Whole rows per page: a viewport 410 pixels high with rows of 20 gives a step of 20. The
    // lower bounds of 1 prevent a division by zero and a page button that moves nothing.
    const int zeile = std::max(1, TDBGrid1->view()->verticalHeader()->defaultSectionSize());
    SSDBData1->setPageStep(std::max(1, TDBGrid1->view()->viewport()->height() / zeile));
}

// Rebuilds the list from BasisSQL, the search conditions, the grid's columns and the sort order.
// Callers set SuchZustandFenster, FilterText or the sort fields first, since the query is made
// from these members and not from parameters.
void MaskeAllgemein::StammlisteAbfragen() {
    ListenSanduhr sanduhr;
    StammlistenBedingungen bedingungen{SuchZustandFenster.suchsql, FilterText, {}};
    // The criterion is built against the old Data1, so this has to happen before the recordset is
    // replaced below.
    if (!Volltextsuche->text().isEmpty()) bedingungen.Volltext = SuchkriteriumAusEingabe(Volltextsuche->text(), Data1);
    const QString sql = StammlistenSQL(BasisSQL, bedingungen, TDBGrid1->columnSet(), SortierFeld, SortierRichtung);
    // Remembers the column at the left edge, because the grid gets a new recordset below. The
    // logical index is kept, and turned back into a visual one afterwards, so that columns the
    // user has moved are found again; -1 means nothing to restore.
    const int ersteSpalte = FensterAktiviert ? TDBGrid1->view()->horizontalHeader()->logicalIndexAt(0) : -1;
    Data1 = StammlisteÖffnen(HauptDatenbank, sql, BasisSQL, Schlüsselfeld);
    const QString hinweis = StammlistenFilterHinweis(bedingungen);
    Filteranzeige->setText(hinweis);
    Filteranzeige->setToolTip(hinweis);
    Filteranzeige->setVisible(!hinweis.isEmpty());
    TDBGrid1->setRecordset(Data1);
    if (hatDatensätze()) TDBGrid1->setCurrentRow(0);
    if (FensterAktiviert) {
        if (ersteSpalte >= 0) TDBGrid1->view()->horizontalHeader()->setOffsetToSectionPosition(
            TDBGrid1->view()->horizontalHeader()->visualIndex(ersteSpalte));
        if (Suchliste) Suchliste->theGridRs(Data1, QString());
        SymbolleisteDatensatzFreigabe(false);
    }
    // Called even when no row was selected: an empty result brings no row change, yet the key must
    // become null and the inputs and detail grids must follow.
    Data1_Reposition();
}

// Translates SuchlisteAnzeige and SuchlisteBreite into splitter sizes. Above 1 the panel is hidden
// and the mask gets the whole width, while SuchlisteBreite stays stored for the next time the list
// is shown.
void MaskeAllgemein::SuchlistenBereichAnordnen() {
    SuchlisteBreite = SuchlistenBreiteWirksam(SuchlisteBreite);
    const int gesamt = std::max(C1Elastic1->width(), 1);
    QWidget* panel = ui_->Suchpanel;
    if (SuchlisteAnzeige > 1) {
        panel->hide();
        C1Elastic1->setSizes({0, gesamt});
        return;
    }
    panel->show();
    // At a total of 1200 pixels and 25 percent the list gets 300 and the mask 900. The second size
    // is the remainder, so rounding loses no pixel.
    const int links = int(float(gesamt) * SuchlisteBreite / 100.0f);
    C1Elastic1->setSizes({links, gesamt - links});
    if (FensterAktiviert) TDBGrid1->show();
    C1Elastic2->setVisible(SuchlisteMitVolltextsuche);
}

void MaskeAllgemein::Data1_Reposition() {
    // Cleared first, so that a bookmark that cannot be read leaves no old mark behind; the next
    // row change then loads the record instead of being taken for a repetition.
    angezeigt_.clear();
    if (hatDatensätze()) {
        try {
            angezeigt_ = Data1.Bookmark();
            AktuellerSchlüssel = Data1.value(SuchfeldF5);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Reposition"), fehler);
        }
    } else {
        AktuellerSchlüssel = QVariant();
    }
    GebundeneEingabenLaden();
    if (Masken.FormGeladen) Maskenfläche->GrafikDateiAnzeigen();
    NavigatorAnzeigen();
    Details->GeladenZurücksetzen();
    // The detail rows are loaded by AktuellerSchlüssel, which therefore has to be settled above
    // before this call.
    Details->UntertabellenLaden(AktuellerSchlüssel, BearbeitungsModus);
}

// The three settings are copied into the window's own members first, as StammlisteAbfragen reads
// them there and not from Suchliste.
void MaskeAllgemein::GridNeuSort_GridNeuSortieren() {
    FilterText = Suchliste->FilterSuchText();
    SortierFeld = Suchliste->GridSortFeld();
    SortierRichtung = Suchliste->GridSortRichtung();
    StammlisteAbfragen();
}

void MaskeAllgemein::Suchen() {
    // The condition from before the dialog is kept for comparison: a dialog that leaves it
    // unchanged causes no new query and the list keeps its place.
    ZwischenWert = SuchZustandFenster.suchsql;
    bool suchenErsetzen = true;
    SuchDialogAufrufen(SuchZustandFenster, Data1, this, font(), suchenErsetzen);
    if (SuchZustandFenster.suchsql != ZwischenWert.toString()) {
        HilfeZeigen("Es wird gesucht...");
        StammlisteAbfragen();
        SymbolleisteDatensatzFreigabe(false);
    }
    TDBGrid1->view()->setFocus();
    if (!suchenErsetzen) return;
    // After a new search Data1 is already the recordset just opened, so the replace dialog is
    // handed the records found and not the former list.
    SuchenErsetzenAufrufen(font(), Schlüsselfeld, TabellenName, Data1);
    // The changed records show at once: the list reads its rows again.
    if (Data1.isOpen() && !(Data1.Bof() && Data1.Eof())) {
        TDBGrid1->reload();
        Data1_Reposition();
    }
    TDBGrid1->view()->setFocus();
}

void MaskeAllgemein::PosSuche_Change() {
    const QString text = PosSuche->text();
    if (text == PositionsText || !FensterAktiviert || BearbeitungsModus || text.isEmpty()) return;
    // The position is looked for in the list without its full-text restriction, so a full text
    // still in the box is lifted and the list is queried again first.
    if (!Volltextsuche->text().isEmpty()) {
        // One query for both boxes: the emptied full-text box needs no second one.
        Zwischentext.clear();
        const QSignalBlocker sperre(Volltextsuche);
        Volltextsuche->clear();
        StammlisteAbfragen();
    }
    if (PositionSuchen(Data1, PositionsFeld, text)) {
        try {
            // Data1 already stands on the hit; the grid follows it. Without a hit both stay where
            // they are.
            TDBGrid1->setBookmark(Data1.Bookmark());
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.PosSuche"), fehler);
        }
        Data1_Reposition();
    }
    // Kept after a miss as well, so the same text is not looked for a second time.
    PositionsText = text;
}

// Reacts to an emptied box only. Typing "Mei" runs no query until the box is left, whereas
// deleting the text lifts the condition at once; Zwischentext is cleared along with it, so leaving
// the box afterwards does not query again.
void MaskeAllgemein::Volltextsuche_Change() {
    const QString text = Volltextsuche->text();
    if (text == Zwischentext || !FensterAktiviert || BearbeitungsModus || !text.isEmpty()) return;
    Zwischentext.clear();
    StammlisteAbfragen();
}

void MaskeAllgemein::Volltextsuche_LostFocus() {
    if (Volltextsuche->text() == Zwischentext || !FensterAktiviert || BearbeitungsModus) return;
    Zwischentext = Volltextsuche->text();
    StammlisteAbfragen();
}

// Moves just the grid's row; its RowColChange then brings Data1 and the inputs along.
// hatDatensätze guarantees at least one row, which keeps the upper bound of the clamp from falling
// below 0.
void MaskeAllgemein::Navigieren(int teil, int schritt) {
    if (BearbeitungsModus || !hatDatensätze()) return;
    const qint64 anzahl = Data1.RecordCount();
    const qint64 zeile = std::max<qint64>(TDBGrid1->currentRow(), 0);
    // With 50 records, row 45 and a step of 20 aim at 65 and end on row 49. First and last ignore
    // the step, and a grid without a current row counts from row 0.
    qint64 ziel = zeile + schritt;
    if (teil == input::RecordNavigator::First) ziel = 0;
    else if (teil == input::RecordNavigator::Last) ziel = anzahl - 1;
    TDBGrid1->setCurrentRow(std::clamp<qint64>(ziel, 0, anzahl - 1));
}

// Reads BearbeitungsModus and NeuerDatensatz, so both must be set before the call. A table without
// the navigator's field, or a failed read, gives an empty caption.
void MaskeAllgemein::NavigatorAnzeigen() {
    if (BearbeitungsModus) {
        SSDBData1->setCaption(NeuerDatensatz ? "Neuen Datensatz eingeben" : "Vorhandenen Datensatz ändern");
        return;
    }
    QString text;
    try {
        if (hatDatensätze() && Data1.Fields().Contains(kNavigatorfeld)) text = WertAlsText(Data1.value(kNavigatorfeld));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Navigator"), fehler);
    }
    SSDBData1->setCaption(text);
}

} // namespace zarfin
